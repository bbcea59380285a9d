// Fuzz target: language files are outside input. Checks that the parser gives the same
// entries however the stream is split, that every stored number and text is well-formed,
// and that ZoLanguage stores the same texts and every lookup ends with a bounded text, made of
// whole characters when the texts are.
#include "core/ZoLanguage.h"
#include "core/ZoLanguageParser.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "tests/support/WholeUtf8.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Each input is parsed three ways into Parsed values that must be equal, then written to a
// language file that ZoLanguage loads, so that its stored map and its lookups can be held against
// the first parse. folder() runs before any parsing, because its first call also sets the log hook
// and the search path. The ZoLanguage instance is shared between inputs, so a run that loads it
// also purges it at the end. A failed check aborts, which makes libFuzzer keep the input.
struct Parsed {
    std::vector<std::pair<int, std::string>> entries;
    int skipped = 0;
    bool operator==(const Parsed& o) const { return entries == o.entries && skipped == o.skipped; }
};

// split must not exceed size, or size - split wraps round to a huge length. With split == size the
// second feed gets zero bytes.
Parsed parse(const char* data, size_t size, size_t split) {
    Parsed out;
    ZoLanguageParser parser([&out](int n, const ZoString& t) {
        // The length is passed along so that a zero byte inside a text survives the copy;
        // otherwise the check for zero bytes below could not see it.
        out.entries.emplace_back(n, std::string(static_cast<const char*>(t), static_cast<size_t>(t.getLength())));
        return true;
    });
    parser.feed(data, split);
    parser.feed(data + split, size - split);
    parser.finish();
    out.skipped = parser.getSkippedCount();
    return out;
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "language_fuzz: broken invariant: %s\n", what);
        std::abort();
    }
}

void quiet(eng::LogPriority, const char*, const char*) {}

const std::string& folder() {
    static const std::string dir = [] {
        eng::setLogHook(&quiet);
        std::string w = eng::FileUtils::getInstance()->getWritablePath() + "language_fuzz/";
        eng::FileUtils::getInstance()->createDirectory(w);
        eng::FileUtils::getInstance()->setSearchPaths({w});
        return w;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const char* data = reinterpret_cast<const char*>(bytes);
    const std::string& dir = folder();

    // The same entries whole, split in two, and byte by byte.
    const Parsed whole = parse(data, size, size);
    // Seven bytes go in as 3 and 4; a single byte goes in as 0 and 1.
    check(parse(data, size, size / 2) == whole, "a split stream parses differently");
    {
        Parsed bytewise;
        ZoLanguageParser parser([&bytewise](int n, const ZoString& t) {
            bytewise.entries.emplace_back(n, std::string(static_cast<const char*>(t), static_cast<size_t>(t.getLength())));
            return true;
        });
        // One-byte pieces put a boundary inside every multi-byte character and every escape, where
        // one split in the middle rarely falls.
        for (size_t i = 0; i < size; ++i) parser.feed(data + i, 1);
        parser.finish();
        bytewise.skipped = parser.getSkippedCount();
        check(bytewise == whole, "a byte-by-byte stream parses differently");
    }
    std::map<int, std::string> firstWins;
    bool wholeCharacters = true; // every text is made of whole UTF-8 characters
    for (const auto& e : whole.entries) {
        check(e.first >= 0, "a negative text number");
        const std::string& t = e.second;
        check(t.size() <= static_cast<size_t>(ZoString::kMaxLength), "a text longer than a string holds");
        // The count 3 is needed: without it the set would end at its own zero byte and hold only
        // tab and CR.
        check(t.find_first_of(std::string("\t\r\0", 3)) == std::string::npos, "a tab, CR or zero byte in a text");
        for (size_t at = t.find('}'); at != std::string::npos; at = t.find('}', at + 1))
            check(at > 0 && t[at - 1] == '\\', "a closing brace without its backslash");
        // emplace keeps the first text of a repeated number: 5 "a" followed by 5 "b" leaves "a".
        // Only texts kept this way count towards wholeCharacters.
        if (firstWins.emplace(e.first, t).second) wholeCharacters = wholeCharacters && nbtest::isWholeUtf8(t.data(), t.size());
    }

    // Through ZoLanguage: the same texts, and lookups that end.
    FILE* f = std::fopen((dir + "zoLanguage_ENU.txt").c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    ZoLanguage* lang = ZoLanguage::shareLanguage();
    lang->loadCache();
    // Equal sizes, together with each stored entry being found below with the same text, prove the
    // two maps equal in both directions.
    check(lang->getTexts().size() == firstWins.size(), "stored texts differ from the parsed ones");
    for (const auto& kv : lang->getTexts()) {
        auto it = firstWins.find(kv.first);
        check(it != firstWins.end() &&
                  it->second == std::string(static_cast<const char*>(kv.second), static_cast<size_t>(kv.second.getLength())),
              "a stored text differs");
    }
    int looked = 0;
    for (const auto& kv : firstWins) {
        // Bounds the time spent per input: the map is ordered, so the 64 lowest numbers are looked
        // up.
        if (++looked > 64) break;
        const ZoString text = lang->getString(kv.first);
        check(text.getLength() <= ZoString::kMaxLength, "a lookup longer than a string holds");
        check(!wholeCharacters || nbtest::isWholeUtf8(text, static_cast<size_t>(text.getLength())),
              "a lookup of whole characters ends in part of one");
        // A count left above 0 would carry over into the lookups that follow, as the instance is
        // shared.
        check(lang->getNestingCount() == 0, "the nesting count is not back at 0");
        check(lang->getString(kv.first) == text, "two lookups differ");
    }
    lang->purgeCache();
    return 0;
}
