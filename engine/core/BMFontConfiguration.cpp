// BMFont text-format parser. Depends on FileUtils' rule for safe relative names.
// Every number is range-checked, so a damaged file fails cleanly instead of
// producing glyphs that read outside their page.
#include "engine/core/BMFontConfiguration.h"

#include "engine/core/FileUtils.h"

#include <cerrno>
#include <cstdlib>

namespace eng {
namespace {

constexpr int kMaxPages = 64;
// Keeps sums of a position and a size within int: at most 16384 + 16384.
constexpr int kMaxPageSide = 16384;
constexpr long kMaxCoord = 1 << 16; // offsets, advances, kerning: generous but overflow-safe
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

struct Field {
    std::string key, value;
};

// Splits "tag key=value key="quoted value" ..." into the tag and its fields.
bool tokenize(const std::string& line, std::string& tag, std::vector<Field>& fields, std::string& error) {
    size_t i = 0, n = line.size();
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < n && isSpace(line[i])) ++i;
    size_t start = i;
    while (i < n && !isSpace(line[i])) ++i;
    // Empty for a blank line, which parse then skips.
    tag = line.substr(start, i - start);
    fields.clear();
    while (true) {
        while (i < n && isSpace(line[i])) ++i;
        if (i >= n) return true;
        size_t keyStart = i;
        while (i < n && line[i] != '=' && !isSpace(line[i])) ++i;
        // Spaces around '=' are not accepted: in "x =5" the key ends at the space and the line
        // fails.
        if (i >= n || line[i] != '=') {
            error = "field without '=': " + line.substr(keyStart, i - keyStart);
            return false;
        }
        Field f;
        f.key = line.substr(keyStart, i - keyStart);
        if (f.key.empty()) {
            error = "field without a name";
            return false;
        }
        ++i; // '='
        // Quotes let a value hold spaces, as in file="my font.png". There are no escapes, so the
        // next quote always ends the value.
        if (i < n && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "unclosed quote in '" + f.key + "'";
                return false;
            }
            f.value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            // May come out empty, as in "x="; readInt then rejects it, and so does the page file
            // check.
            size_t valueStart = i;
            while (i < n && !isSpace(line[i])) ++i;
            f.value = line.substr(valueStart, i - valueStart);
        }
        fields.push_back(std::move(f));
    }
}

// The first match wins when a key is repeated. The pointer is into `fields`, so it is good only
// until the next tokenize clears them.
const Field* findField(const std::vector<Field>& fields, const char* key) {
    for (const Field& f : fields)
        if (f.key == key) return &f;
    return nullptr;
}

bool toLong(const std::string& s, long& out) {
    // Without this check an empty string would pass as 0, since strtol would leave `end` at the
    // start, which is also the end.
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The whole string must be used up, so "12px" fails, as does a number too large for long.
    if (errno != 0 || end != s.c_str() + s.size()) return false;
    out = v;
    return true;
}

// Reads an integer field in [lo, hi]; a missing optional field keeps `out`.
bool readInt(const std::vector<Field>& fields, const char* key, long lo, long hi, bool required, int& out,
             std::string& error) {
    const Field* f = findField(fields, key);
    // For an absent optional field `out` is left alone, so the caller's initial value serves as
    // the default.
    if (!f) {
        if (required) error = std::string("missing '") + key + "'";
        return !required;
    }
    long v = 0;
    if (!toLong(f->value, v) || v < lo || v > hi) {
        error = std::string("bad value of '") + key + "': " + f->value;
        return false;
    }
    // The cast loses nothing because the bounds passed by parse all fit in int.
    out = static_cast<int>(v);
    return true;
}

} // namespace

void BMFontConfiguration::clear() {
    _lineHeight = _base = _scaleW = _scaleH = _fontSize = 0;
    _pageFiles.clear();
    _glyphs.clear();
    _kerning.clear();
}

const BMFontGlyph* BMFontConfiguration::getGlyph(uint32_t codePoint) const {
    auto it = _glyphs.find(codePoint);
    return it == _glyphs.end() ? nullptr : &it->second;
}

int BMFontConfiguration::getKerning(uint32_t first, uint32_t second) const {
    // The first code point fills the high 32 bits, so the pair (65, 86) has a different key from
    // (86, 65). It must be widened before the shift, and parse has to build its keys the same way.
    auto it = _kerning.find((uint64_t(first) << 32) | second);
    return it == _kerning.end() ? 0 : it->second;
}

bool BMFontConfiguration::parse(const std::string& text, std::string& error) {
    clear();
    bool haveCommon = false;
    int pageCount = 0;
    std::vector<bool> pageSeen;
    std::string tag, problem;
    std::vector<Field> fields;
    size_t pos = 0;
    int lineNo = 0;
    // Builds the message, then empties the object, so a failure on a late line leaves no half-read
    // font. It returns false so that callers can return its result directly.
    auto fail = [&](const std::string& why) {
        error = lineNo > 0 ? "line " + std::to_string(lineNo) + ": " + why : why;
        clear();
        return false;
    };
    // With <= the text after the last newline is still read as a line, even when empty. When no
    // newline is left, pos becomes size + 1 and the loop ends.
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        if (line.find('\0') != std::string::npos) return fail("NUL byte");
        if (!tokenize(line, tag, fields, problem)) return fail(problem);
        if (tag.empty()) continue;

        if (tag == "info") {
            int size = 0;
            if (!readInt(fields, "size", -kMaxPageSide, kMaxPageSide, false, size, problem)) return fail(problem);
            // The allowed range is symmetric, so negating cannot overflow; -32 is stored as 32.
            _fontSize = size < 0 ? -size : size; // negative means "match char height"
        } else if (tag == "common") {
            // A second one could shrink the page size or count after glyphs were already checked
            // against the first.
            if (haveCommon) return fail("second 'common' line");
            if (!readInt(fields, "lineHeight", 1, kMaxPageSide, true, _lineHeight, problem) ||
                !readInt(fields, "base", 0, kMaxPageSide, false, _base, problem) ||
                !readInt(fields, "scaleW", 1, kMaxPageSide, true, _scaleW, problem) ||
                !readInt(fields, "scaleH", 1, kMaxPageSide, true, _scaleH, problem) ||
                !readInt(fields, "pages", 1, kMaxPages, true, pageCount, problem))
                return fail(problem);
            haveCommon = true;
            _pageFiles.assign(pageCount, std::string());
            pageSeen.assign(pageCount, false);
        } else if (tag == "page") {
            if (!haveCommon) return fail("'page' before 'common'");
            int id = 0;
            // The upper bound makes id a valid index into both pageSeen and _pageFiles.
            if (!readInt(fields, "id", 0, pageCount - 1, true, id, problem)) return fail(problem);
            const Field* file = findField(fields, "file");
            if (!file || file->value.empty()) return fail("page without a file");
            if (pageSeen[id]) return fail("page " + std::to_string(id) + " given twice");
            // Pages are read relative to the .fnt: a name may go down into folders, never up
            // or out (the same rule as an archive entry's name).
            if (!FileUtils::isSafeEntryName(file->value))
                return fail("page file \"" + file->value + "\" leaves the font's folder");
            pageSeen[id] = true;
            _pageFiles[id] = file->value;
        } else if (tag == "char") {
            // The limits below come from 'common', so it has to be read first.
            if (!haveCommon) return fail("'char' before 'common'");
            int id = 0;
            BMFontGlyph g;
            if (!readInt(fields, "id", 0, long(kMaxCodePoint), true, id, problem) ||
                !readInt(fields, "x", 0, _scaleW, true, g.x, problem) ||
                !readInt(fields, "y", 0, _scaleH, true, g.y, problem) ||
                !readInt(fields, "width", 0, _scaleW, true, g.width, problem) ||
                !readInt(fields, "height", 0, _scaleH, true, g.height, problem) ||
                !readInt(fields, "xoffset", -kMaxCoord, kMaxCoord, false, g.xOffset, problem) ||
                !readInt(fields, "yoffset", -kMaxCoord, kMaxCoord, false, g.yOffset, problem) ||
                !readInt(fields, "xadvance", -kMaxCoord, kMaxCoord, false, g.xAdvance, problem) ||
                !readInt(fields, "page", 0, pageCount - 1, false, g.page, problem))
                return fail(problem);
            // Each value can be in range while the rectangle is not: on a page 256 wide, x = 250
            // and width = 10 both pass above, but reach 260. An empty glyph right on the edge is
            // accepted.
            if (g.x + g.width > _scaleW || g.y + g.height > _scaleH)
                return fail("glyph " + std::to_string(id) + " lies outside its page");
            // A later line with the same id replaces the earlier glyph.
            _glyphs[uint32_t(id)] = g;
        } else if (tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            if (!readInt(fields, "first", 0, long(kMaxCodePoint), true, first, problem) ||
                !readInt(fields, "second", 0, long(kMaxCodePoint), true, second, problem) ||
                !readInt(fields, "amount", -kMaxCoord, kMaxCoord, true, amount, problem))
                return fail(problem);
            // Same key layout as getKerning; a repeated pair keeps its last amount.
            _kerning[(uint64_t(uint32_t(first)) << 32) | uint32_t(second)] = amount;
        }
        // "chars", "kernings" (counts only) and unknown tags carry nothing we need.
    }
    // The remaining checks concern the whole text, and 0 makes fail leave out the line prefix.
    lineNo = 0;
    if (!haveCommon) return fail("no 'common' line");
    // Checked only after the loop because page lines may come in any order, even after the glyphs
    // that use them. On success every page id therefore has a file name.
    for (int i = 0; i < pageCount; ++i)
        if (!pageSeen[i]) return fail("page " + std::to_string(i) + " has no file");
    return true;
}

} // namespace eng
