// Game records: writing and the strict reader. Depends on: KoTileValue, KoTileDeck.
#include "game/rules/KoGameRecord.h"

#include "game/rules/KoTileDeck.h"
#include "game/rules/KoTileValue.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns a game record into lines of text and reads such text back strictly. Writing joins the
// header lines, one line per move and, for an ended game, the score line. parse() takes the first
// four lines by their position and sorts the later ones into moves and the end by their words, so
// the order of the writing functions is the format itself. It fills a local record and hands it
// over only after the last line has passed, so a refused text leaves the caller's record alone.
constexpr int kCells = 16;
// Longer than any game's wall-clock time could be: a bigger number is damage.
constexpr int64_t kMaxMilliseconds = 1000LL * 3600 * 24 * 365 * 100;

// An empty list is written as "-" so that the line keeps a visible field; parse() accepts that
// spelling for the deck alone.
std::string joinList(const std::vector<int>& numbers) {
    if (numbers.empty()) return "-";
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i)
        text += (i ? "," : "") + std::to_string(numbers[i]);
    return text;
}

// Plain decimal digits, no sign, at most `max`.
bool parseUnsigned(const std::string& text, uint64_t max, uint64_t& value) {
    // The largest 64-bit number has 20 digits, so longer text is refused before the loop.
    if (text.empty() || text.size() > 20) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, so v never passes max or wraps. With max 15 and v 1, digit 5
        // gives (15 - 5) / 10 = 1 and passes as 15, while digit 6 gives 0 and is refused. The
        // first test keeps max - digit from going below zero.
        if (digit > max || v > (max - digit) / 10) return false;
        v = v * 10 + digit;
    }
    // A leading zero only for zero itself: one number has one spelling.
    if (text.size() > 1 && text[0] == '0') return false;
    value = v;
    return true;
}

// An empty piece is no number, so "", "1,,2" and "1," are all refused. On failure `out` may hold
// the numbers read so far.
bool parseList(const std::string& text, uint64_t max, std::vector<uint64_t>& out) {
    out.clear();
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        uint64_t v = 0;
        if (!parseUnsigned(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), max, v))
            return false;
        out.push_back(v);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// Every single space separates, so a doubled or trailing space yields an empty word. That changes
// the word count, and parse() then refuses the line.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= line.size()) {
        size_t space = line.find(' ', start);
        if (space == std::string::npos) space = line.size();
        out.push_back(line.substr(start, space - start));
        start = space + 1;
    }
    return out;
}

// Compares with the names the writer uses, so both sides share one table. `direction` stays
// untouched when no name matches.
bool parseDirection(const std::string& word, int& direction) {
    for (int d = 0; d < 4; ++d)
        if (word == KoGameRecord::directionName(d)) {
            direction = d;
            return true;
        }
    return false;
}

// The cast to int keeps the value only because callers have already limited v to INT32_MAX.
bool isCellValue(uint64_t v) { return v == 0 || KoTileValue::isBoardValue(static_cast<int>(v)); }

} // namespace

// The index is the stored direction number, so reordering the names would change the meaning of
// existing records. A number out of range gives "?", which the reader refuses.
const char* KoGameRecord::directionName(int direction) {
    static const char* const names[] = {"right", "up", "left", "down"};
    return direction >= 0 && direction < 4 ? names[direction] : "?";
}

std::string KoGameRecord::headerText() const {
    return std::string(kHeader) + "\nstart " + joinList(start) + "\ndeck " + joinList(deck) + "\nnext " +
           std::to_string(next) + "\n";
}

std::string KoGameRecord::moveLine(const SKoRecordedMove& m) {
    // Whole seconds and a zero-padded remainder: 1250 ms becomes "1.250" and 5 ms becomes "0.005".
    // The reader insists on the three decimals.
    char seconds[40];
    std::snprintf(seconds, sizeof seconds, "%lld.%03lld", static_cast<long long>(m.milliseconds / 1000),
                  static_cast<long long>(m.milliseconds % 1000));
    std::string line = std::string("move ") + seconds + " " + directionName(m.direction) + " enter " +
                       (m.entry < 0 ? "-" : std::to_string(m.entry)) + " tile " +
                       (m.tile <= 0 ? "-" : std::to_string(m.tile)) + " draws ";
    // The list needs at least one draw: an empty one would leave an empty last field, which
    // parseList() refuses.
    for (size_t i = 0; i < m.draws.size(); ++i)
        line += (i ? "," : "") + std::to_string(m.draws[i]);
    return line + "\n";
}

std::string KoGameRecord::endLine(int score) { return "end score " + std::to_string(score) + "\n"; }

std::string KoGameRecord::write() const {
    std::string text = headerText();
    for (const SKoRecordedMove& m : moves)
        text += moveLine(m);
    if (ended) text += endLine(score);
    return text;
}

bool KoGameRecord::parse(const std::string& text, KoGameRecord& record, std::string* problem) {
    KoGameRecord r;
    int lineNumber = 0;
    // Reports whatever lineNumber holds at that moment, so each section sets it before its first
    // check. `problem` may be null.
    auto fail = [&](const std::string& why) {
        if (problem) *problem = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    if (text.find('\0') != std::string::npos || text.find('\r') != std::string::npos) {
        lineNumber = 1;
        return fail("not a text of plain lines");
    }
    std::vector<std::string> lines;
    size_t start = 0;
    // A newline at the end of the text adds no empty line, and a last line without one is still
    // read. A blank line in between is kept and fails as a move line.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lineNumber = 1;
    if (lines.empty() || lines[0] != kHeader) return fail(std::string("the first line is not \"") + kHeader + "\"");
    if (lines.size() < 4) {
        lineNumber = static_cast<int>(lines.size()) + 1;
        return fail("a record needs its header, start, deck and next lines");
    }
    std::vector<uint64_t> numbers;
    lineNumber = 2;
    // rfind() from position 0 is a "starts with" test. It comes first, so substr() is only called
    // on a line long enough for it.
    if (lines[1].rfind("start ", 0) != 0 || !parseList(lines[1].substr(6), INT32_MAX, numbers) ||
        numbers.size() != static_cast<size_t>(kCells))
        return fail("start is not 16 cells");
    for (uint64_t v : numbers) {
        if (!isCellValue(v)) return fail("start holds " + std::to_string(v) + ", which is no tile");
        r.start.push_back(static_cast<int>(v));
    }
    lineNumber = 3;
    if (lines[2].rfind("deck ", 0) != 0) return fail("no deck");
    if (lines[2] != "deck -") {
        // parseList() checks the upper limit only; entry 0 is refused in the loop below.
        if (!parseList(lines[2].substr(5), 4, numbers) || numbers.size() > static_cast<size_t>(KoTileDeck::kMaxEntries))
            return fail("deck is not up to 13 entries of 1 to 4");
        for (uint64_t e : numbers) {
            if (e < 1) return fail("deck entry 0");
            r.deck.push_back(static_cast<int>(e));
        }
    }
    lineNumber = 4;
    uint64_t next = 0;
    // Zero is tested apart because isCellValue() accepts it as an empty cell, but the hand has to
    // hold a tile.
    if (lines[3].rfind("next ", 0) != 0 || !parseUnsigned(lines[3].substr(5), INT32_MAX, next) || next == 0 ||
        !isCellValue(next))
        return fail("next is not a tile");
    r.next = static_cast<int>(next);
    for (size_t i = 4; i < lines.size(); ++i) {
        lineNumber = static_cast<int>(i) + 1;
        const std::vector<std::string> w = words(lines[i]);
        if (r.ended) return fail("a line after the end");
        if (w.size() == 3 && w[0] == "end" && w[1] == "score") {
            uint64_t score = 0;
            if (!parseUnsigned(w[2], INT32_MAX, score)) return fail("the score is not a number");
            r.ended = true;
            r.score = static_cast<int>(score);
            continue;
        }
        // A move line has exactly nine words, the draws being one word joined by commas; the
        // odd-numbered places from 3 on hold fixed labels.
        if (w.size() != 9 || w[0] != "move" || w[3] != "enter" || w[5] != "tile" || w[7] != "draws")
            return fail("not a move line");
        SKoRecordedMove m;
        // Seconds with exactly three decimals.
        const size_t dot = w[1].find('.');
        uint64_t whole = 0, thousandths = 0;
        // The length test comes before the digits are indexed: in "1.250" the dot is at 1 and 5 -
        // 1 = 4, the dot and three digits. The limit on whole seconds keeps the multiplication by
        // 1000 below in range.
        if (dot == std::string::npos || w[1].size() - dot != 4 || !parseUnsigned(w[1].substr(0, dot), INT64_MAX, whole) ||
            w[1][dot + 1] < '0' || w[1][dot + 1] > '9' || w[1][dot + 2] < '0' || w[1][dot + 2] > '9' ||
            w[1][dot + 3] < '0' || w[1][dot + 3] > '9' || whole > static_cast<uint64_t>(kMaxMilliseconds / 1000))
            return fail("the time is not seconds with three decimals");
        thousandths = static_cast<uint64_t>((w[1][dot + 1] - '0') * 100 + (w[1][dot + 2] - '0') * 10 +
                                            (w[1][dot + 3] - '0'));
        m.milliseconds = static_cast<int64_t>(whole * 1000 + thousandths);
        // Equal times are allowed, since two moves may fall in the same millisecond.
        if (!r.moves.empty() && m.milliseconds < r.moves.back().milliseconds) return fail("the time goes back");
        if (!parseDirection(w[2], m.direction)) return fail("no direction " + w[2]);
        uint64_t v = 0;
        // With "-" the entry keeps its default of -1, as the tile below keeps its 0.
        if (w[4] != "-") {
            if (!parseUnsigned(w[4], kCells - 1, v)) return fail("the entry is not a cell 0 to 15");
            m.entry = static_cast<int>(v);
        }
        if (w[6] != "-") {
            if (!parseUnsigned(w[6], INT32_MAX, v) || v == 0 || !isCellValue(v)) return fail("the tile is no tile");
            m.tile = static_cast<int>(v);
        }
        // Both fields are given or both are "-"; "enter 7 tile -" is refused.
        if ((m.entry < 0) != (m.tile == 0)) return fail("a tile is drawn exactly when one enters");
        if (!parseList(w[8], UINT32_MAX, numbers) || numbers.size() > kMaxDrawsPerMove)
            return fail("draws are not 1 to 4 numbers");
        for (uint64_t d : numbers)
            m.draws.push_back(static_cast<uint32_t>(d));
        r.moves.push_back(std::move(m));
    }
    // The only write to the caller's record.
    record = std::move(r);
    return true;
}
