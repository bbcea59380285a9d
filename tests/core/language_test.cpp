// ZoLanguage and its parser: entries, comments, escapes, duplicates, references (also in a
// cycle and fanning out), the cache on and off, language changes, malformed entries.
#include "core/ZoLanguage.h"
#include "core/ZoLanguageParser.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "messaging/ZoMessageDispatch.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/TestFiles.h"
#include "tests/support/WholeUtf8.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The escapes work on two levels: `\\n` and `\\}` put a backslash and a second character into the
// file, while `\t` and `\r\n` put in the real control bytes. Number 5 appears twice, and 4 and 99
// have no entry, which the tests below rely on.
const char* const kEnglish =
    "# greetings\n"
    "1 = {Hello}\n"
    "2 = {Say <string1>\\n}   # a note after an entry\n"
    "3={a\\}b}\n"
    "5 = {first}\n"
    "5 = {second}\n"
    "6 = {tab\tand\r\nline}\n"
    "8 = {gone <string99> here}\n"
    "9 = {<string1>, <string1> and <string3>}\n";

// The language object, the search paths and the director are shared by the whole process, so each
// test sets them up here and hands them back afterwards. The cache is on unless a test turns it
// off.
class LanguageTest : public ::testing::Test {
protected:
    // The search paths are saved before the scratch folder is added, so that TearDown can restore
    // them. The English file is written before the language and cache calls, since these may read
    // it at once.
    void SetUp() override {
        eng::Director::getInstance()->reset();
        dir = nbtest::scratchDir() + "/";
        saved = eng::FileUtils::getInstance()->getSearchPaths();
        eng::FileUtils::getInstance()->addSearchPath(dir, true);
        write("zoLanguage_ENU.txt", kEnglish);
        lang()->setCurrentLanguage(ZoLanguage::kEnglish);
        lang()->setCacheEnable(true);
    }
    // The purge follows the two calls before it because either may load texts from the scratch
    // folder. Texts left in the cache would answer the next test's lookups in place of its own
    // file.
    void TearDown() override {
        lang()->setCurrentLanguage(ZoLanguage::kEnglish);
        lang()->setCacheEnable(true);
        lang()->purgeCache();
        eng::FileUtils::getInstance()->setSearchPaths(saved);
        eng::Director::getInstance()->reset();
    }
    static ZoLanguage* lang() { return ZoLanguage::shareLanguage(); }
    // Rewriting a file does not touch texts already cached, so a test that rewrites the current
    // language's file with the cache on calls loadCache or purgeCache to see the change. The fatal
    // assertion leaves only this helper, and the test body still goes on.
    void write(const std::string& name, const std::string& text) {
        // Written through the engine, which then forgets where it found names before.
        ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile(text, dir + name));
    }
    // Copies the text up to its first zero byte, so the result can be compared after later
    // lookups.
    static std::string text(int number) { return static_cast<const char*>(lang()->getString(number)); }

    std::string dir;
    std::vector<std::string> saved;
};

TEST_F(LanguageTest, EntriesCommentsEscapesDuplicatesAndReferences) {
    EXPECT_EQ(text(1), "Hello");
    // The two characters backslash and n in the file come out as one line break, and the marker is
    // replaced by text 1. The note after the closing brace is not part of the text.
    EXPECT_EQ(text(2), "Say Hello\n");
    EXPECT_EQ(text(3), "a\\}b") << "the brace after a backslash stays, with it";
    EXPECT_EQ(text(5), "first") << "the first text of a number wins";
    EXPECT_EQ(text(6), "taband\nline") << "tabs and carriage returns are dropped, line breaks stay";
    EXPECT_EQ(text(8), "gone  here") << "a reference to a missing number becomes empty";
    EXPECT_EQ(text(9), "Hello, Hello and a\\}b");
    EXPECT_EQ(text(4), "");
    // The numbers are 1, 2, 3, 5, 6, 8 and 9: the second 5 adds nothing, and neither do the failed
    // lookups of 4 and 99.
    EXPECT_EQ(lang()->getTexts().size(), 7u);
    EXPECT_EQ(lang()->getNestingCount(), 0);
}

TEST_F(LanguageTest, CodesAndFileNames) {
    const std::map<int, const char*> codes = {
        {0, "ENU"}, {1, "CHN"}, {2, "FRA"}, {3, "ITA"},  {4, "DEU"},  {5, "ESP"},  {6, ""},   {7, "RUS"},
        {8, "KOR"}, {9, "JPN"}, {10, "HUN"}, {11, "PRT"}, {12, "SAU"}, {13, "NOR"}, {14, "POL"}, {15, ""},
        {-1, ""}};
    for (const auto& c : codes) EXPECT_EQ(lang()->getLanguageShortName(c.first), c.second) << c.first;
    // A language with an empty code still gets a file name, with nothing between the underscore
    // and the dot.
    EXPECT_EQ(lang()->getLanguageFileName(ZoLanguage::kDutch), "zoLanguage_.txt");
    lang()->setFolder("lang");
    EXPECT_EQ(lang()->getLanguageFileName(ZoLanguage::kFrench), "lang/zoLanguage_FRA.txt");
    // TearDown does not reset the folder, so it is cleared here; otherwise later tests would look
    // for their files under "lang/".
    lang()->setFolder("");
}

// Text 1 gives "a" and then text 2, which gives "b" and then text 1 again, so the result grows as
// "abab…" by one character a level. That is why its length can be checked against the nesting
// limit.
TEST_F(LanguageTest, ACycleOfReferencesStopsAtTheDepthLimitWithOneLine) {
    write("zoLanguage_ENU.txt", "1 = {a<string2>}\n2 = {b<string1>}\n3 = {self <string3>}\n");
    lang()->loadCache();
    nbtest::LogCapture log;
    const std::string cycle = text(1);
    EXPECT_EQ(log.count("nested more than"), 1u);
    ASSERT_FALSE(cycle.empty());
    EXPECT_LE(cycle.size(), size_t(ZoLanguage::kMaxNesting));
    EXPECT_EQ(cycle.rfind("ab", 0), 0u);
    EXPECT_EQ(cycle.find('<'), std::string::npos) << "no marker is left";
    EXPECT_EQ(text(3).rfind("self self ", 0), 0u);
    // The capture counts from its creation, so the second line comes from looking up text 3, whose
    // reference is to itself.
    EXPECT_EQ(log.count("nested more than"), 2u) << "one line per lookup";
    EXPECT_EQ(lang()->getNestingCount(), 0);
    EXPECT_EQ(text(1), cycle) << "the same every time";
}

// Each resolved reference adds exactly one "x", so the length of the result is the number of
// references resolved. They all sit side by side in text 1, so the nesting limit plays no part.
TEST_F(LanguageTest, OneLookupResolvesAtMostTheBudgetOfReferences) {
    // Text 1 refers to 2000 others: past the budget a reference gives the empty string.
    std::string file = "1 = {";
    for (int n = 2; n <= 2001; ++n) file += "<string" + std::to_string(n) + ">";
    file += "}\n";
    for (int n = 2; n <= 2001; ++n) file += std::to_string(n) + " = {x}\n";
    write("zoLanguage_ENU.txt", file);
    lang()->loadCache();
    nbtest::LogCapture log;
    EXPECT_EQ(text(1), std::string(ZoLanguage::kMaxReferences, 'x'));
    EXPECT_EQ(log.count("in all"), 1u);
    // Text 2001 is the last one text 1 refers to; looked up directly, it is found, because the
    // earlier lookup's spending does not carry over.
    EXPECT_EQ(text(2001), "x") << "the budget is per lookup";
}

TEST_F(LanguageTest, ReferencesThatFormNewMarkersStayWithinAStringsLength) {
    // Found by fuzzing: empty references join pieces into new markers, so each further round
    // of putting a text in multiplies the text (it asked for gigabytes).
    write("zoLanguage_ENU.txt", "1 $= {a<st $= {a<strin = {a<strin\n3 = {<string3><strin\n3 B% {<string3><string3>rin = {a<s<string4>{<string3><strin\n3 B% {<stri<string6>ng3>}\n");
    lang()->loadCache();
    nbtest::LogCapture log;
    // The exact text is not checked, only that it stays within the limit, that the cut is logged,
    // that nesting returns to zero and that a second lookup agrees.
    const std::string first = text(3);
    EXPECT_LE(first.size(), size_t(ZoString::kMaxLength));
    EXPECT_GE(log.count("too long once its references are put in"), 1u);
    EXPECT_EQ(lang()->getNestingCount(), 0);
    EXPECT_EQ(text(3), first) << "the same every time";
}

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST_F(LanguageTest, ATextCutToAStringsLengthEndsOnAWholeCharacter) {
    struct Case {
        const char* what;
        std::string file;
    };
    // One UTF-8 character each of two, three and four bytes. Text 2 repeats one of them to about
    // 40000 bytes (13333 times 3 is 39999), and text 1 puts it in twice after 0 to 3 letters,
    // which shift where the cut falls.
    const std::string two = "\xc3\xa9", three = "\xe2\x82\xac", four = "\xf0\x9f\x98\x80";
    // In the last case "<str<string5>" becomes "<string3>" once text 5, "ing3>", is put in. Number
    // 3 has no entry, so that new marker then vanishes.
    std::vector<Case> cases;
    // Characters of 2, 3 and 4 bytes put in past a string's length, the cut landing at each
    // byte of one.
    for (const std::string& c : {two, three, four})
        for (int skew = 0; skew < 4; ++skew)
            cases.push_back({"a long reference", std::string("1 = {") + std::string(size_t(skew), 'a') +
                                                     "<string2><string2>}\n2 = {" + repeat(c, 40000 / int(c.size())) +
                                                     "}\n"});
    // Markers formed as pieces are put in, which a later reference to a missing text takes
    // out again: the text shrinks below a string's length after it was cut.
    cases.push_back({"formed markers", "1 = {" + std::string(87, 'b') + repeat("<string2>", 23) +
                                           "<string3>}\n2 = {" + repeat(two + repeat("<str<string5>", 10), 496) +
                                           "}\n5 = {ing3>}\n"});
    for (const Case& c : cases) {
        write("zoLanguage_ENU.txt", c.file);
        lang()->loadCache();
        const std::string t = text(1);
        EXPECT_LE(t.size(), size_t(ZoString::kMaxLength)) << c.what;
        EXPECT_TRUE(nbtest::isWholeUtf8(t.data(), t.size())) << c.what << ", " << t.size() << " bytes";
    }
}

TEST_F(LanguageTest, WithTheCacheOffEachLookupReadsTheFileAndForgetsIt) {
    // Turning the cache off also drops the texts already held, as the next line checks.
    lang()->setCacheEnable(false);
    EXPECT_TRUE(lang()->getTexts().empty());
    EXPECT_EQ(text(2), "Say Hello\n");
    EXPECT_TRUE(lang()->getTexts().empty());
    write("zoLanguage_ENU.txt", "1 = {Bye}\n2 = {Say <string1>}\n");
    EXPECT_EQ(text(2), "Say Bye") << "read again";
    EXPECT_TRUE(lang()->getTexts().empty());

    lang()->setCacheEnable(true);
    EXPECT_EQ(lang()->getTexts().size(), 2u) << "enabling reads the whole file";
    // The new file has no entry 2, and the old text 1 still answers until the purge.
    write("zoLanguage_ENU.txt", "1 = {Changed}\n");
    EXPECT_EQ(text(1), "Bye") << "kept while the cache is on";
    lang()->purgeCache();
    EXPECT_EQ(text(1), "Changed") << "a missing number reads the file again";
}

TEST_F(LanguageTest, ChangingTheLanguageLoadsItsFileAndPosts66) {
    // Records the language number that message 66 carries in its first parameter, stored there as
    // a pointer-sized integer.
    struct Counter : ZoMessageDispatchListener {
        std::vector<intptr_t> languages;
        int onZoMessageProcess(SZoMessageInfo& info) override {
            if (info.messageId == 66) languages.push_back(reinterpret_cast<intptr_t>(info.param1));
            return 0;
        }
    } counter;
    // Pumps the dispatcher before the listener is added, so that messages waiting from SetUp are
    // not counted as this test's own.
    ZoMessageDispatch::shareDispatch()->onTimerMessagePump(0);
    ZoMessageDispatch::shareDispatch()->addListener(&counter, 0);
    write("zoLanguage_FRA.txt", "1 = {Bonjour}\n2 = {Dites <string1>}\n");
    EXPECT_TRUE(lang()->setCurrentLanguage(ZoLanguage::kFrench));
    EXPECT_EQ(lang()->getCurrentLanguageShortName(), "FRA");
    EXPECT_EQ(lang()->getTexts().size(), 2u);
    EXPECT_EQ(text(2), "Dites Bonjour");
    EXPECT_TRUE(lang()->setCurrentLanguage(ZoLanguage::kFrench)) << "no change";
    // The switch succeeds and is announced even without a file; the French texts are dropped, so
    // lookups give the empty string rather than the previous language.
    EXPECT_TRUE(lang()->setCurrentLanguage(ZoLanguage::kPolish)) << "a language without a file";
    EXPECT_TRUE(lang()->getTexts().empty());
    EXPECT_EQ(text(1), "");
    EXPECT_FALSE(lang()->loadCache());
    // The list is compared only after a frame has run, which gives the posted messages their
    // chance to be delivered. French appears once, as setting it again posts nothing.
    eng::Director::getInstance()->stepFrame(1.0f / 60);
    EXPECT_EQ(counter.languages, (std::vector<intptr_t>{ZoLanguage::kFrench, ZoLanguage::kPolish}));
    // The counter lives on the stack, so it must leave the dispatcher before the test returns.
    ZoMessageDispatch::shareDispatch()->removeListener(&counter);
}

TEST(LanguageAsset, TheShippedEnglishTextsReadWithoutASkippedEntry) {
    const std::string assets = std::string(NB_BINARY_DIR) + "/assets/";
    const std::vector<std::string> saved = eng::FileUtils::getInstance()->getSearchPaths();
    // Replaces the whole list instead of adding to it, so the texts can come only from the built
    // assets.
    eng::FileUtils::getInstance()->setSearchPaths({assets});
    ZoLanguage* lang = ZoLanguage::shareLanguage();
    nbtest::LogCapture log;
    ASSERT_TRUE(lang->loadCache()) << assets;
    EXPECT_EQ(log.count("zoLanguage"), 0u) << "no entry skipped";
    EXPECT_GE(lang->getTexts().size(), 24u);
    EXPECT_EQ(lang->getString(10), "Love %s?");
    EXPECT_EQ(lang->getString(11), "Please help give us a good rating");
    EXPECT_EQ(lang->getString(22), "Use the wall to\nadd    &    together.");
    EXPECT_EQ(lang->getString(32), "This is Numbrook");
    // Without the purge, later tests could be answered from the shipped texts.
    lang->purgeCache();
    eng::FileUtils::getInstance()->setSearchPaths(saved);
}

// --- the parser alone ---------------------------------------------------------------------

using Entries = std::vector<std::pair<int, std::string>>;

// Feeds the input in pieces of the given size, which must not be zero or the loop would never end.
// The callback returns true to keep the parser going.
Entries parse(const std::string& input, size_t piece, int* skipped = nullptr) {
    Entries out;
    ZoLanguageParser parser([&out](int n, const ZoString& t) {
        out.emplace_back(n, static_cast<const char*>(t));
        return true;
    });
    for (size_t at = 0; at < input.size(); at += piece)
        parser.feed(input.data() + at, std::min(piece, input.size() - at));
    // Only finish tells the parser that no more input comes, so an entry still open is counted as
    // skipped here; the count is read after it.
    parser.finish();
    if (skipped) *skipped = parser.getSkippedCount();
    return out;
}

TEST(LanguageParser, MalformedEntriesAreSkippedAndTheNextOneIsRead) {
    // A number is limited both in digits and in value: thirty zeros and a 7 read as 7, but
    // 2147483648 is refused. The zero-byte input passes its length, 20, because a plain literal
    // would end at that byte.
    struct Case {
        const char* what;
        std::string input;
        Entries expected;
        int skipped;
    } cases[] = {
        {"no equals sign", "1 {lost}\n2 = {kept}", {{2, "kept"}}, 1},
        {"no brace", "1 = lost}\n2 = {kept}", {{2, "kept"}}, 1},
        {"a letter for a number", "x = {lost}\n2 = {kept}", {{2, "kept"}}, 1},
        {"a line break before the equals sign", "1\n2 = {kept}", {{2, "kept"}}, 1},
        {"31 digits beyond int", std::string(31, '9') + " = {lost}\n2={kept}", {{2, "kept"}}, 1},
        {"32 digits", "0" + std::string(31, '0') + "7 = {lost}\n2={kept}", {{2, "kept"}}, 1},
        {"31 digits with leading zeros", std::string(30, '0') + "7 = {kept}", {{7, "kept"}}, 0},
        {"the largest int", "2147483647 = {max}", {{2147483647, "max"}}, 0},
        {"one above it", "2147483648 = {lost}", {}, 1},
        {"unfinished text", "1 = {kept}\n2 = {never closed", {{1, "kept"}}, 1},
        {"unfinished entry", "1 = {kept}\n2 =", {{1, "kept"}}, 1},
        {"a cut UTF-8 character keeps its brace", "1 = {caf\xC3}\n2 = {\xE2\x82\xAC}", {{1, "caf\xC3"}, {2, "\xE2\x82\xAC"}}, 0},
        {"texts over several lines", "1 = {one\ntwo}\r\n\t2 = {x}", {{1, "one\ntwo"}, {2, "x"}}, 0},
        {"a backslash before other letters stays", "1 = {a\\tb\\\\}c}", {{1, "a\\tb\\\\}c"}}, 0},
        {"comments only", "# 1 = {no}\n   # 2 = {no}", {}, 0},
        {"a zero byte in a text", std::string("1 = {a\0b}\n2 = {kept}", 20), {{2, "kept"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pieces of one byte split every token, pieces of three cut at shifting places, and 4096
        // takes each input whole. The result must not depend on the split.
        for (size_t piece : {size_t(1), size_t(3), size_t(4096)}) {
            // Starts at -1, which no count can be, so a value that was never stored would show.
            int skipped = -1;
            EXPECT_EQ(parse(c.input, piece, &skipped), c.expected) << "pieces of " << piece;
            EXPECT_EQ(skipped, c.skipped) << "pieces of " << piece;
        }
    }
}

TEST(LanguageParser, StopsAtTheWantedNumber) {
    int calls = 0;
    ZoLanguageParser parser([&calls](int n, const ZoString&) {
        ++calls;
        // Returning false at number 2 stops the parser, so entry 3 in the same piece is never
        // reported.
        return n != 2;
    });
    EXPECT_FALSE(parser.feed("1={a}2={b}3={c}", 15));
    EXPECT_TRUE(parser.isStopped());
    EXPECT_EQ(calls, 2);
    // A stopped parser stays stopped: a further piece is refused and the callback is not called
    // again.
    EXPECT_FALSE(parser.feed("4={d}", 5));
    EXPECT_EQ(calls, 2);
}

} // namespace
