// BMFont text parser: a good file, malformed files, and mutated inputs.
#include "engine/core/BMFontConfiguration.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Feeds font descriptions to the parser and checks both what it accepts and how it refuses. This
// sample holds every kind of line the parser reads, plus an unknown tag that it must skip; the
// first tests parse it as it stands or with other line endings. A table of broken texts then pins
// the error message for each fault, and a loop of random edits to the sample checks that whatever
// still parses is consistent. A failed parse must leave the object empty and give a reason.
const char* kGood =
    "info face=\"Comfortaa Bold\" size=-24 bold=1 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=28 base=22 scaleW=128 scaleH=64 pages=2 packed=0\n"
    "page id=0 file=\"demo_0.png\"\n"
    "page id=1 file=\"demo 1.png\"\n"
    "chars count=3\n"
    "char id=65   x=10 y=4 width=14 height=18 xoffset=1 yoffset=4 xadvance=16 page=0 chnl=15\n"
    "char id=66   x=30 y=4 width=12 height=18 xoffset=-1 yoffset=5 xadvance=13 page=1 chnl=15\n"
    "char id=32   x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=7 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n"
    "someFutureTag foo=1 bar=\"x y\"\n";

TEST(BMFontConfiguration, ParsesMetricsPagesGlyphsAndKerning) {
    eng::BMFontConfiguration f;
    std::string error;
    ASSERT_TRUE(f.parse(kGood, error)) << error;
    EXPECT_EQ(f.getLineHeight(), 28);
    EXPECT_EQ(f.getBase(), 22);
    EXPECT_EQ(f.getPageWidth(), 128);
    EXPECT_EQ(f.getPageHeight(), 64);
    // The text says -24; the sign is dropped and only the magnitude is reported.
    EXPECT_EQ(f.getFontSize(), 24);
    ASSERT_EQ(f.getPageFiles().size(), 2u);
    EXPECT_EQ(f.getPageFiles()[0], "demo_0.png");
    EXPECT_EQ(f.getPageFiles()[1], "demo 1.png"); // quoted values keep their spaces
    EXPECT_EQ(f.getGlyphCount(), 3u);
    const eng::BMFontGlyph* a = f.getGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 10);
    EXPECT_EQ(a->y, 4);
    EXPECT_EQ(a->width, 14);
    EXPECT_EQ(a->height, 18);
    EXPECT_EQ(a->xOffset, 1);
    EXPECT_EQ(a->yOffset, 4);
    EXPECT_EQ(a->xAdvance, 16);
    EXPECT_EQ(a->page, 0);
    const eng::BMFontGlyph* b = f.getGlyph('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->xOffset, -1);
    EXPECT_EQ(b->page, 1);
    EXPECT_EQ(f.getGlyph('C'), nullptr);
    EXPECT_EQ(f.getKerning('A', 'B'), -2);
    // Kerning belongs to an ordered pair, so the reverse pair has none, and a missing pair gives 0
    // rather than an error.
    EXPECT_EQ(f.getKerning('B', 'A'), 0);
}

// Two dots inside a file name are not a parent folder, so p..0.png is accepted. The second page
// shows that a value may come without quotes and that a leading ./ is kept as written. The base
// field is left out here, so it is optional.
TEST(BMFontConfiguration, PagesMayLieInSubfoldersOfTheFontsFolder) {
    eng::BMFontConfiguration f;
    std::string error;
    ASSERT_TRUE(f.parse("common lineHeight=20 scaleW=64 scaleH=64 pages=2\npage id=0 file=\"pages/p..0.png\"\n"
                        "page id=1 file=./p1.png\n",
                        error))
        << error;
    EXPECT_EQ(f.getPageFiles()[0], "pages/p..0.png");
    EXPECT_EQ(f.getPageFiles()[1], "./p1.png");
}

TEST(BMFontConfiguration, AcceptsWindowsLineEndings) {
    std::string text = kGood;
    std::string crlf;
    for (char c : text) {
        // Puts a carriage return before each newline. If the parser did not drop it, it would
        // stick to the last field of every line, for example the page file name.
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    eng::BMFontConfiguration f;
    std::string error;
    ASSERT_TRUE(f.parse(crlf, error)) << error;
    EXPECT_EQ(f.getPageFiles()[1], "demo 1.png");
    EXPECT_EQ(f.getGlyph('A')->xAdvance, 16);
}

// The text is not owned: it points into the strings of kBadCases, which have to outlive the cases.
struct BadCase {
    const char* name;
    const char* text;
    const char* errorPart;
};

const std::string kCommon = "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n";
const std::string kPage = "page id=0 file=\"p.png\"\n";

inline void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BMFontMalformed : public ::testing::TestWithParam<BadCase> {};

// In many cases valid lines come before the faulty one, so the empty results show that values
// already read are not left behind after a failure.
TEST_P(BMFontMalformed, FailsWithAReasonAndLeavesNothing) {
    eng::BMFontConfiguration f;
    std::string error;
    EXPECT_FALSE(f.parse(GetParam().text, error));
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << "error was: " << error;
    EXPECT_EQ(f.getGlyphCount(), 0u);
    EXPECT_TRUE(f.getPageFiles().empty());
    EXPECT_EQ(f.getLineHeight(), 0);
}

// The table below refers to these by index, so a new text belongs at the end. Inserting one in the
// middle would pair every later text with the wrong name and error.
const std::string kBadCases[] = {
    "",
    "info size=12\n",
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n",
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\npage id=1 file=\"p.png\"\n",
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"\"\n",
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"p.png\"\npage id=0 file=\"q.png\"\n",
    "common base=16 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"p.png\"\n",
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=0\n",
    "common lineHeight=abc base=16 scaleW=64 scaleH=64 pages=1\n",
    "common lineHeight=20 base=16 scaleW=99999999999999999999 scaleH=64 pages=1\n",
    "char id=65 x=0 y=0 width=4 height=4\ncommon lineHeight=20 scaleW=64 scaleH=64 pages=1\n",
    "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"p.png\"\nchar id=65 x=60 y=0 width=8 height=4\n",
    "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"p.png\"\nchar id=65 x=0 y=0 width=-3 height=4\n",
    "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"p.png\"\nchar id=65 x=0 y=0 width=4 height=4 page=3\n",
    "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"p.png\"\nchar x=0 y=0 width=4 height=4\n",
    "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"p.png\nchar id=65\n",
    "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"p.png\"\nchar id=65 x 0\n",
    "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"p.png\"\nkerning first=65 amount=1\n",
    "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"p.png\"\nchar id=65 x=1x y=0 width=1 height=1\n",
    "common lineHeight=20 scaleW=64 scaleH=64 pages=1\ncommon lineHeight=20 scaleW=64 scaleH=64 pages=1\n",
    "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"../../../../etc/passwd\"\n",
    "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"/etc/passwd\"\n",
    "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"pages/../../p.png\"\n",
    "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=0 file=..\n",
};

// The error parts include the line number where it matters, so the counting is tested too. Some
// limits in numbers: a glyph at x 60 with width 8 ends at 68 on a page 64 wide, and the
// overflowing scaleW is larger than a 64-bit integer can hold. The path pages/../../p.png goes one
// folder down and two up, so it ends above the font's folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, BMFontMalformed,
    ::testing::Values(BadCase{"Empty", kBadCases[0].c_str(), "no 'common'"},
                      BadCase{"NoCommon", kBadCases[1].c_str(), "no 'common'"},
                      BadCase{"NoPageLine", kBadCases[2].c_str(), "page 0 has no file"},
                      BadCase{"PageIdOutOfRange", kBadCases[3].c_str(), "line 2: bad value of 'id'"},
                      BadCase{"EmptyPageFile", kBadCases[4].c_str(), "page without a file"},
                      BadCase{"PageTwice", kBadCases[5].c_str(), "given twice"},
                      BadCase{"NoLineHeight", kBadCases[6].c_str(), "missing 'lineHeight'"},
                      BadCase{"ZeroPages", kBadCases[7].c_str(), "bad value of 'pages'"},
                      BadCase{"NotANumber", kBadCases[8].c_str(), "bad value of 'lineHeight'"},
                      BadCase{"NumberOverflow", kBadCases[9].c_str(), "bad value of 'scaleW'"},
                      BadCase{"CharBeforeCommon", kBadCases[10].c_str(), "line 1: 'char' before 'common'"},
                      BadCase{"GlyphOutsidePage", kBadCases[11].c_str(), "outside its page"},
                      BadCase{"NegativeWidth", kBadCases[12].c_str(), "bad value of 'width'"},
                      BadCase{"GlyphOnMissingPage", kBadCases[13].c_str(), "bad value of 'page'"},
                      BadCase{"CharWithoutId", kBadCases[14].c_str(), "missing 'id'"},
                      BadCase{"UnclosedQuote", kBadCases[15].c_str(), "unclosed quote"},
                      BadCase{"FieldWithoutEquals", kBadCases[16].c_str(), "line 3: field without '='"},
                      BadCase{"KerningWithoutSecond", kBadCases[17].c_str(), "missing 'second'"},
                      BadCase{"TrailingGarbage", kBadCases[18].c_str(), "bad value of 'x'"},
                      BadCase{"SecondCommon", kBadCases[19].c_str(), "second 'common'"},
                      BadCase{"PageUpAndOut", kBadCases[20].c_str(), "line 2: page file \"../../../../etc/passwd\" leaves"},
                      BadCase{"PageAbsolute", kBadCases[21].c_str(), "page file \"/etc/passwd\" leaves"},
                      BadCase{"PageDownThenOut", kBadCases[22].c_str(), "leaves the font's folder"},
                      BadCase{"PageIsParent", kBadCases[23].c_str(), "leaves the font's folder"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Whatever the damage, parsing ends, and a font that parses is internally consistent:
// every glyph lies on an existing page, so a label can never sample outside it.
TEST(BMFontConfiguration, MutatedInputsNeverYieldInconsistentFonts) {
    const std::string base = kGood;
    // Made of the format's own punctuation, digits and keyword letters, so that many edits stay
    // close to valid text. The \xff byte must be followed by a character that is not a hex digit,
    // or the escape would swallow it.
    const std::string alphabet = "=\" \n\r-0123456789xidpagecharfilecommonkerning\t\xff./";
    // The seed is fixed and the sequence of mt19937 is set by the standard, so a failing round can
    // be repeated.
    std::mt19937 rng(20261223);
    int parsed = 0, rejected = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string s = base;
        int edits = 1 + int(rng() % 6);
        // Stops once the text is empty, because the position is taken modulo its length and that
        // would divide by zero.
        for (int e = 0; e < edits && !s.empty(); ++e) {
            size_t at = rng() % s.size();
            switch (rng() % 5) {
            case 0: s[at] = alphabet[rng() % alphabet.size()]; break;
            // An erase that reaches past the end is cut off there by std::string, so no bounds
            // check is needed.
            case 1: s.erase(at, 1 + rng() % 8); break;
            case 2: s.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
            // Cuts the text off at this point, as a partly written file would be. At position 0
            // nothing is left, and the empty text goes to the parser.
            case 3: s.resize(at); break;
            // Copies a piece of up to 40 characters to another place, which can produce repeated
            // fields or tags.
            case 4: s.insert(at, s.substr(rng() % s.size(), 1 + rng() % 40)); break;
            }
        }
        eng::BMFontConfiguration f;
        std::string error;
        if (!f.parse(s, error)) {
            ++rejected;
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(f.getGlyphCount(), 0u);
            continue;
        }
        ++parsed;
        ASSERT_GT(f.getLineHeight(), 0);
        ASSERT_FALSE(f.getPageFiles().empty());
        for (const std::string& page : f.getPageFiles()) {
            ASSERT_FALSE(page.empty());
            ASSERT_NE(page[0], '/') << page;
            // The added slashes let one search find a parent folder at the start, in the middle or
            // at the end of the path: a bare .. becomes /../, while p..0.png does not match.
            ASSERT_EQ(("/" + page + "/").find("/../"), std::string::npos) << page;
        }
        // Looks up codes 0 to 255 only, which covers the sample's ids 32, 65 and 66; glyphs that
        // an edit moved to higher codes are not checked.
        for (uint32_t cp = 0; cp < 256; ++cp) {
            const eng::BMFontGlyph* g = f.getGlyph(cp);
            if (!g) continue;
            ASSERT_GE(g->x, 0);
            ASSERT_GE(g->y, 0);
            ASSERT_GE(g->width, 0);
            ASSERT_GE(g->height, 0);
            // The right and bottom edges may touch the page's limit but not cross it. The whole
            // text is printed on failure so that the case can be turned into a test of its own.
            ASSERT_LE(g->x + g->width, f.getPageWidth()) << s;
            ASSERT_LE(g->y + g->height, f.getPageHeight()) << s;
            ASSERT_GE(g->page, 0);
            // The page number is used as an index into the page files, so it must be below their
            // count.
            ASSERT_LT(size_t(g->page), f.getPageFiles().size());
        }
    }
    // Both outcomes must occur, or the mutations are not exercising the parser.
    EXPECT_GT(parsed, 100);
    EXPECT_GT(rejected, 100);
}

} // namespace
