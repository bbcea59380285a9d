// Checks the resources that the asset pipeline writes into NB_ASSET_DIR:
// every file the game names exists, pictures have 1x/2x/4x pixel sizes, the
// bitmap font is well-formed BMFont text with usable glyphs, and the sounds
// decode, do not clip, and the counting tones rise.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// An unset and an empty NB_ASSET_DIR are treated alike: both fall back to the assets folder of the
// build tree, whose path the build passes in as NB_BINARY_DIR.
std::string assetDir() {
  const char* dir = std::getenv("NB_ASSET_DIR");
  return dir && *dir ? dir : std::string(NB_BINARY_DIR) + "/assets";
}

std::string assetPath(const std::string& name) { return assetDir() + "/" + name; }

struct Size {
  uint32_t w = 0, h = 0;
};

// Reads the pixel size from a PNG's IHDR chunk; false when it is no PNG.
bool pngSize(const std::string& path, Size& size) {
  // The first 24 bytes are enough: 8 of signature, 4 of chunk length, 4 of chunk type, then the
  // width at 16 and the height at 20. A shorter file fails the read and counts as no PNG.
  std::ifstream in(path, std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(kSignature, kSignature + 8, head)) return false;
  if (std::string(reinterpret_cast<char*>(head + 12), 4) != "IHDR") return false;
  // PNG numbers are big-endian: the bytes 00 00 00 3C give 60. Each byte is widened to uint32_t
  // before the shift, because a byte of 0x80 or more shifted by 24 would not fit a signed int.
  auto be32 = [&](int at) {
    return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 |
           uint32_t(head[at + 3]);
  };
  size = Size{be32(16), be32(20)};
  return true;
}

// Runs parallel to kScales: index 0 is the base class at scale 1, and the other two are measured
// against it. Keep both arrays in the same order.
const char* const kClasses[] = {"images-small", "images-medium", "images-large"};
const uint32_t kScales[] = {1, 2, 4};

const char* const kPictures[] = {
    "box_number.png", "box_whole.png", "box_next1.png", "box_next2.png", "box_score.png",
    "box_best_score.png", "name_numbrook.png", "Default.png",
    "btn-home-up.png", "btn-home-down.png", "btn-retry-up.png", "btn-retry-down.png",
    "btn-replay-up.png", "btn-replay-down.png", "btn-rate-up.png", "btn-rate-down.png",
    "btn-play-up.png", "btn-play-down.png", "btn-tutorial-up.png", "btn-tutorial-down.png",
    "btn-more-up.png", "btn-more-down.png",
    "btn-music-up.png", "btn-music-down.png", "btn-music-up-grey.png", "btn-music-down-grey.png",
    "btn-sound-up.png", "btn-sound-down.png", "btn-sound-up-grey.png", "btn-sound-down-grey.png",
};

const char* const kSounds[] = {
    "pop-at-open-and-combine.mp3", "swipe-all.mp3", "swipe-invalid-move.mp3",
    "score1.mp3", "score2.mp3", "score3.mp3", "score4.mp3",
    "score5.mp3", "score6.mp3", "score7.mp3", "score8.mp3",
    "button-all.mp3", "button-start-tryagain-tutorial.mp3", "tutorial-buttons-slide-in.mp3",
    "out-of-moves.mp3", "score-total-after-calculation.mp3", "home-screen.mp3",
    "bg_timeschange.mp3", "bg_timeschange.ogg",
};

// The glyphs that each number.fnt must define; the font test walks this string up to its
// terminating zero.
const char kFontChars[] = "0123456789+";

// Takes the size in images-small as the base, so a picture 60 wide there must be 120 and 240 wide
// in the other classes. A missing file ends the test, while a wrong size is only recorded and the
// loop goes on.
TEST(Assets, EveryPictureExistsInEverySizeClassAtItsScale) {
  for (const char* name : kPictures) {
    SCOPED_TRACE(name);
    Size base;
    ASSERT_TRUE(pngSize(assetPath(std::string(kClasses[0]) + "/" + name), base));
    ASSERT_GT(base.w, 0u);
    ASSERT_GT(base.h, 0u);
    for (int c = 1; c < 3; ++c) {
      Size size;
      ASSERT_TRUE(pngSize(assetPath(std::string(kClasses[c]) + "/" + name), size)) << kClasses[c];
      EXPECT_EQ(size.w, base.w * kScales[c]) << kClasses[c];
      EXPECT_EQ(size.h, base.h * kScales[c]) << kClasses[c];
    }
  }
}

// The pixels of a picture as RGBA32 rows, empty when it cannot be loaded.
std::vector<Uint8> rgbaPixels(const std::string& path, int& w, int& h) {
  std::vector<Uint8> out;
  SDL_Surface* raw = IMG_Load(path.c_str());
  // RGBA32 means the bytes lie in memory as R, G, B, A whatever the machine's byte order, so
  // callers can index them directly. On failure w and h keep the caller's values.
  SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  // The loaded surface is released before the result is tested, so it does not leak when the
  // conversion fails.
  if (raw) SDL_FreeSurface(raw);
  if (!s) return out;
  w = s->w;
  h = s->h;
  for (int y = 0; y < s->h; ++y) {
    // SDL may pad rows, so the row start comes from pitch while only 4 * w bytes are copied.
    // Without the padding two pictures can be compared as plain vectors.
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    out.insert(out.end(), row, row + 4 * s->w);
  }
  SDL_FreeSurface(s);
  return out;
}

// A PNG's IHDR bit depth and colour type, and the filter byte of every row (inflated from
// the IDAT chunks of a non-interlaced 8-bit picture); false when it cannot be read.
bool pngRowFilters(const std::string& path, int& depth, int& colourType, std::vector<int>& filters) {
  std::ifstream in(path, std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto be32 = [&](size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(file.data() + at);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
  };
  // 33 bytes are the signature (8) and the whole IHDR chunk: length 4, type 4, data 13, checksum
  // 4. Below that the fixed offsets 16 to 25 could lie outside the file.
  if (file.size() < 33) return false;
  const uint32_t width = be32(16), height = be32(20);
  depth = static_cast<unsigned char>(file[24]);
  colourType = static_cast<unsigned char>(file[25]);
  std::string idat;
  // Walks the chunks from just after the signature. Each has 12 bytes around its data (length,
  // type, checksum), so the 13-byte IHDR leads from 8 to 33. A chunk that claims more than the
  // file holds means a truncated file.
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t length = be32(at);
    if (at + 12 + length > file.size()) return false;
    // One zlib stream may be split over several IDAT chunks at any byte, so the pieces are joined
    // before they are inflated.
    if (file.compare(at + 4, 4, "IDAT") == 0) idat += file.substr(at + 8, length);
    at += 12 + length;
  }
  const int channels[] = {1, 0, 3, 1, 2, 0, 4}; // by colour type
  // A zero in the table marks a number that is no PNG colour type. The bound on colourType must be
  // tested before it is used as an index.
  if (depth != 8 || colourType > 6 || channels[colourType] == 0) return false;
  // Each row is stored with one filter byte in front of its pixels: an RGBA row 60 pixels wide
  // takes 60 * 4 + 1 = 241 bytes.
  const size_t stride = size_t(width) * channels[colourType] + 1;
  std::vector<Bytef> raw(stride * height);
  // Goes in as the room available and comes back as the bytes produced. Data that is too long
  // makes uncompress fail, and data that is too short shows up in the comparison with raw.size().
  uLongf size = raw.size();
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) != Z_OK ||
      size != raw.size())
    return false;
  filters.clear();
  for (uint32_t y = 0; y < height; ++y) filters.push_back(raw[y * stride]);
  return true;
}

// Checks the storage form and the content separately: the PNG must be 8-bit RGBA with filter 0 on
// each row, and its pixels must equal the picture left in the build's asset-work folder. That
// folder must therefore still exist when the test runs.
TEST(Assets, SplashIsStoredForQuickDecodingWithTheRenderedPixels) {
  ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
  const char* const classes[] = {"small", "medium", "large"};
  for (const char* c : classes) {
    SCOPED_TRACE(c);
    const std::string stored = assetPath(std::string("images-") + c + "/Default.png");
    int depth = 0, colourType = 0;
    std::vector<int> filters;
    ASSERT_TRUE(pngRowFilters(stored, depth, colourType, filters));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(colourType, 6) << "RGBA: nothing to add when decoding";
    EXPECT_EQ(std::count(filters.begin(), filters.end(), 0), std::ptrdiff_t(filters.size()))
        << "every row unfiltered";
    int w = 0, h = 0, renderedW = 0, renderedH = 0;
    const std::vector<Uint8> pixels = rgbaPixels(stored, w, h);
    const std::vector<Uint8> rendered =
        rgbaPixels(std::string(NB_BINARY_DIR) + "/asset-work/png/Default-" + c + ".png", renderedW, renderedH);
    ASSERT_FALSE(pixels.empty()) << IMG_GetError();
    ASSERT_FALSE(rendered.empty()) << IMG_GetError();
    EXPECT_EQ(w, renderedW);
    EXPECT_EQ(h, renderedH);
    // Compared inside EXPECT_TRUE so that a mismatch prints the message and not the contents of
    // two pixel vectors.
    EXPECT_TRUE(pixels == rendered) << "the stored splash differs from rsvg-convert's";
  }
  IMG_Quit();
}

TEST(Assets, TileFitsTheCellStepAndBoardHoldsFourCells) {
  Size tile, board;
  ASSERT_TRUE(pngSize(assetPath("images-small/box_number.png"), tile));
  ASSERT_TRUE(pngSize(assetPath("images-small/box_whole.png"), board));
  // A tile leaves a gap to its neighbour 65 points away, and is wide enough
  // for the 55-point number label.
  EXPECT_EQ(tile.w, 60u);
  // Small-class pixels equal points here, so 60 leaves a gap of 5 within the 65-point step.
  EXPECT_EQ(tile.h, 60u);
  // Four 65-point steps, plus a rim around the outer tiles.
  EXPECT_GE(board.w, 4 * 65u - 5);
  // 4 * 65 - 5 = 255 is three steps of 65 plus one 60-point tile, the least that spans four tiles
  // in a row.
  EXPECT_GE(board.h, 4 * 65u - 5);
  EXPECT_LE(board.w, 300u);
  EXPECT_EQ(board.w, board.h);
}

// A colour multiplied into an opaque white texel comes out unchanged, while a darker face would
// dull it. One texel in the middle stands for the face.
TEST(Assets, TileFaceIsWhiteSoTheTintShows) {
  ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
  SDL_Surface* raw = IMG_Load(assetPath("images-medium/box_number.png").c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  ASSERT_NE(s, nullptr);
  // Middle row by pitch, then middle column by 4 bytes per texel: in a 120 by 120 tile that is 60
  // * pitch + 240.
  const Uint8* centre = static_cast<const Uint8*>(s->pixels) + (s->h / 2) * s->pitch + (s->w / 2) * 4;
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[1], 255);
  EXPECT_EQ(centre[2], 255);
  EXPECT_EQ(centre[3], 255);
  // Rounded corners: the very corner texel is transparent.
  EXPECT_EQ(static_cast<const Uint8*>(s->pixels)[3], 0);
  SDL_FreeSurface(s);
  IMG_Quit();
}

// --- Bitmap font --------------------------------------------------------------

using Fields = std::map<std::string, std::string>;

// The line "char id=48 x=2" becomes the tag "char" with the fields id = "48" and x = "2". Values
// stay text until toInt reads them.
struct FntLine {
  std::string tag;
  Fields fields;
};

// Splits one BMFont text line into its tag and key=value fields; values may
// be quoted. False on a malformed field.
bool parseFntLine(const std::string& line, FntLine& out) {
  size_t i = 0;
  // The carriage return counts as blank, so the trailing one in a file with Windows line ends does
  // not look like a further field.
  auto skipSpace = [&] { while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i; };
  skipSpace();
  size_t start = i;
  while (i < line.size() && line[i] != ' ') ++i;
  out.tag = line.substr(start, i - start);
  out.fields.clear();
  for (;;) {
    skipSpace();
    // The only successful way out: the line must end exactly between fields. A tag without fields
    // is accepted and leaves the map empty.
    if (i >= line.size()) return true;
    size_t eq = line.find('=', i);
    if (eq == std::string::npos) return false;
    std::string key = line.substr(i, eq - i);
    // A blank inside the key means that a bare word came before the next field: "bold size=30"
    // would give the key "bold size", so the line is refused.
    if (key.empty() || key.find(' ') != std::string::npos) return false;
    i = eq + 1;
    std::string value;
    if (i < line.size() && line[i] == '"') {
      // Quotes let a value hold blanks. There is no escape character, so the next quote ends the
      // value, and a missing one makes the line malformed.
      size_t close = line.find('"', i + 1);
      if (close == std::string::npos) return false;
      value = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      // An unquoted value runs to the next blank or the line end. It may be empty, as in "x= y=3";
      // toInt refuses that later.
      size_t end = line.find_first_of(" \t\r", i);
      if (end == std::string::npos) end = line.size();
      value = line.substr(i, end - i);
      i = end;
    }
    // When a key is repeated, the last value wins.
    out.fields[key] = value;
  }
}

// Leaves out untouched on failure, so a caller's default survives a missing field. The empty text
// is refused first because strtol would stop at its end and pass it as 0; the check of *end
// refuses leftovers such as "12px".
bool toInt(const Fields& f, const char* key, int& out) {
  auto it = f.find(key);
  if (it == f.end() || it->second.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(it->second.c_str(), &end, 10);
  if (*end != '\0') return false;
  out = static_cast<int>(v);
  return true;
}

// x, y, w and h cut the glyph out of the page picture; the offsets and xadvance place it in a text
// line. The members have no defaults, so loadFont fills all of them before it stores a glyph.
struct Glyph {
  int x, y, w, h, xoffset, yoffset, xadvance, page;
};

// Filled by loadFont. The glyphs are keyed by character code, so '0' is found under 48. An absent
// outline field leaves 0, which makes the tolerances in the font test tighter.
struct Font {
  int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, pages = 0, outline = 0;
  std::string pageFile;
  std::map<int, Glyph> glyphs;
};

// Loads a .fnt; reports the first problem through gtest and returns false.
bool loadFont(const std::string& path, Font& font) {
  std::ifstream in(path);
  if (!in) {
    ADD_FAILURE() << "cannot open " << path;
    return false;
  }
  bool sawInfo = false, sawCommon = false;
  // Cannot equal a glyph count, so a file without a "chars" line fails the final comparison even
  // when it has no glyphs either.
  int declaredChars = -1;
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty()) continue;
    FntLine line;
    if (!parseFntLine(text, line)) {
      ADD_FAILURE() << "malformed line: " << text;
      return false;
    }
    // Lines with a tag that no branch below handles must still parse, but are otherwise ignored.
    const Fields& f = line.fields;
    if (line.tag == "info") {
      sawInfo = f.count("face") && f.count("size");
      toInt(f, "outline", font.outline);
    } else if (line.tag == "common") {
      sawCommon = toInt(f, "lineHeight", font.lineHeight) && toInt(f, "base", font.base) &&
                  toInt(f, "scaleW", font.scaleW) && toInt(f, "scaleH", font.scaleH) &&
                  toInt(f, "pages", font.pages);
    } else if (line.tag == "page") {
      // Only page 0 is accepted, which limits the font to a single picture. The starting value -1
      // is no valid id.
      int id = -1;
      if (!toInt(f, "id", id) || id != 0 || !f.count("file")) {
        ADD_FAILURE() << "bad page line: " << text;
        return false;
      }
      font.pageFile = f.at("file");
    } else if (line.tag == "chars") {
      // The result is not tested here: an unreadable count leaves -1, which the comparison after
      // the loop reports.
      toInt(f, "count", declaredChars);
    } else if (line.tag == "char") {
      int id;
      Glyph g;
      // All nine numbers must parse before g is stored, as it starts uninitialised. For chnl only
      // its presence counts.
      if (!(toInt(f, "id", id) && toInt(f, "x", g.x) && toInt(f, "y", g.y) &&
            toInt(f, "width", g.w) && toInt(f, "height", g.h) && toInt(f, "xoffset", g.xoffset) &&
            toInt(f, "yoffset", g.yoffset) && toInt(f, "xadvance", g.xadvance) &&
            toInt(f, "page", g.page) && f.count("chnl"))) {
        ADD_FAILURE() << "bad char line: " << text;
        return false;
      }
      font.glyphs[id] = g;
    }
  }
  if (!sawInfo || !sawCommon || font.pageFile.empty()) {
    ADD_FAILURE() << path << ": info, common or page line missing";
    return false;
  }
  // The map keeps one glyph per id, so a duplicate is caught here too: 11 declared characters with
  // one id given twice leave 10 entries.
  if (declaredChars != static_cast<int>(font.glyphs.size())) {
    ADD_FAILURE() << path << ": chars count " << declaredChars << " but " << font.glyphs.size()
                  << " char lines";
    return false;
  }
  return true;
}

// The parameter is a folder under the asset directory; the empty text stands for the directory
// itself.
class NumberFont : public ::testing::TestWithParam<const char*> {};

TEST_P(NumberFont, IsCompleteBMFontTextWithItsPage) {
  const std::string folder = GetParam();
  const std::string dir = folder.empty() ? assetDir() : assetDir() + "/" + folder;
  Font font;
  ASSERT_TRUE(loadFont(dir + "/number.fnt", font));
  EXPECT_EQ(font.pages, 1);
  EXPECT_EQ(font.pageFile, "number.png");
  EXPECT_GT(font.lineHeight, 0);
  EXPECT_GT(font.base, 0);
  EXPECT_LE(font.base, font.lineHeight);

  Size page;
  ASSERT_TRUE(pngSize(dir + "/" + font.pageFile, page));
  // Glyph rectangles count pixels on a page of scaleW by scaleH, so a picture of another size
  // would put them over the wrong places.
  EXPECT_EQ(static_cast<int>(page.w), font.scaleW);
  EXPECT_EQ(static_cast<int>(page.h), font.scaleH);

  ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
  SDL_Surface* raw = IMG_Load((dir + "/" + font.pageFile).c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  ASSERT_NE(s, nullptr);

  for (const char* c = kFontChars; *c; ++c) {
    SCOPED_TRACE(std::string("glyph '") + *c + "'");
    auto it = font.glyphs.find(static_cast<unsigned char>(*c));
    ASSERT_NE(it, font.glyphs.end());
    const Glyph& g = it->second;
    EXPECT_EQ(g.page, 0);
    // These checks are ASSERT and not EXPECT because the pixel loop below walks the rectangle; an
    // empty or out-of-range one has to end the test first.
    ASSERT_GT(g.w, 0);
    ASSERT_GT(g.h, 0);
    ASSERT_GE(g.x, 0);
    ASSERT_GE(g.y, 0);
    ASSERT_LE(g.x + g.w, font.scaleW);
    ASSERT_LE(g.y + g.h, font.scaleH);
    EXPECT_GT(g.xadvance, 0);
    // The glyph lies within the line.
    EXPECT_GE(g.yoffset, -font.outline);
    // The outline may stick out of the line on both sides: with a line height of 40 and an outline
    // of 2, the glyph may reach from -2 to 42.
    EXPECT_LE(g.yoffset + g.h, font.lineHeight + font.outline);
    // Something is drawn inside the rectangle, and the rectangle is tight:
    // its top and bottom rows both hold ink.
    int inked = 0;
    // Ink in both edge rows shows that the rectangle has no empty rows at its top or bottom, which
    // would make yoffset and height misleading.
    bool topInk = false, bottomInk = false;
    for (int y = g.y; y < g.y + g.h; ++y) {
      const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
      for (int x = g.x; x < g.x + g.w; ++x) {
        // Byte 3 of a texel is its alpha; zero means that nothing is drawn there.
        if (row[x * 4 + 3] == 0) continue;
        ++inked;
        topInk = topInk || y == g.y;
        bottomInk = bottomInk || y == g.y + g.h - 1;
      }
    }
    // More than a tenth must be inked: over 60 texels in a glyph of 20 by 30. This catches a
    // rectangle that holds only stray texels.
    EXPECT_GT(inked, g.w * g.h / 10);
    EXPECT_TRUE(topInk && bottomInk);
    if (*c != '+') {
      // Digits stand on the baseline (outline and rounding aside).
      int bottom = g.yoffset + g.h;
      // With a base of 30 and an outline of 2 the bottom should be 32, give or take 3. The plus
      // sign is left out since it does not stand on the baseline.
      EXPECT_NEAR(bottom, font.base + font.outline, 1 + font.outline) << "bottom " << bottom;
    }
  }
  SDL_FreeSurface(s);
  IMG_Quit();
}

INSTANTIATE_TEST_SUITE_P(AllFolders, NumberFont,
                         ::testing::Values("", "images-small", "images-medium", "images-large"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Skips the 7 characters of "images-", so "images-small" becomes
                           // "small". GoogleTest does not accept a hyphen or an empty text as a
                           // test name, hence also "root".
                           std::string name = *info.param ? info.param + 7 : "root";
                           return name;
                         });

TEST(Assets, NumberFontGrowsWithTheSizeClass) {
  Font small, medium, large;
  ASSERT_TRUE(loadFont(assetPath("images-small/number.fnt"), small));
  ASSERT_TRUE(loadFont(assetPath("images-medium/number.fnt"), medium));
  ASSERT_TRUE(loadFont(assetPath("images-large/number.fnt"), large));
  // The tolerance leaves room for rounding: a small line height of 37 allows 72 to 76 here and 144
  // to 152 for the large class.
  EXPECT_NEAR(medium.lineHeight, 2 * small.lineHeight, 2);
  EXPECT_NEAR(large.lineHeight, 4 * small.lineHeight, 4);
  EXPECT_NEAR(large.glyphs['0'].xadvance, 4 * small.glyphs['0'].xadvance, 4);
}

TEST(Assets, TrueTypeFontOpensAndHasTheDigits) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  TTF_Font* font = TTF_OpenFont(assetPath("Comfortaa-Bold.ttf").c_str(), 30);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  // Every character is probed by itself, the space and the punctuation included; repeated letters
  // do no harm.
  for (const char* c = "0123456789+Out of moves!"; *c; ++c)
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, static_cast<unsigned char>(*c))) << *c;
  TTF_CloseFont(font);
  TTF_Quit();
}

// --- Sounds -------------------------------------------------------------------

class Sounds : public ::testing::Test {
protected:
  // Samples per second. The length limits and the pitch calculation below are all derived from it.
  static constexpr int kRate = 44100;

  void SetUp() override {
    // Decoding needs no sound card; the silent driver also keeps ALSA quiet.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // Must come after the hint, as SDL chooses the audio driver when the subsystem starts.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Returns how often the device has been opened, so 1 also shows that no earlier test left it
    // open. The format is checked because decode() reads the buffer as pairs of 16-bit samples.
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    ASSERT_EQ(rate, kRate);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, 2);
    open_ = true;
  }

  void TearDown() override {
    // Taken down in the reverse order of SetUp: the mixer device goes before the SDL audio
    // subsystem it uses.
    if (open_) Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_Quit();
  }

  // The left channel of a decoded sound (S16 stereo at 44.1 kHz).
  static std::vector<int16_t> decode(const std::string& name) {
    // Stays empty when loading fails; the failure is already recorded then, and callers need only
    // cope with the empty vector.
    std::vector<int16_t> left;
    Mix_Chunk* chunk = Mix_LoadWAV(assetPath(name).c_str());
    if (!chunk) {
      ADD_FAILURE() << name << ": " << Mix_GetError();
      return left;
    }
    const int16_t* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
    // A frame is two channels of 2 bytes, so one second is 176400 bytes and 44100 frames.
    size_t frames = chunk->alen / 4;
    left.reserve(frames);
    for (size_t i = 0; i < frames; ++i) left.push_back(samples[2 * i]);
    Mix_FreeChunk(chunk);
    return left;
  }

  static int peak(const std::vector<int16_t>& s) {
    int p = 0;
    // Widened to int first because the absolute value of -32768 does not fit in 16 bits. Silence
    // and an empty vector both give 0.
    for (int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
  }

  // Pitch from the rate of rising zero crossings, over the loud part.
  static double pitch(const std::vector<int16_t>& s) {
    // An eighth of the peak, so 2000 for a peak of 16000. Samples before the first and after the
    // last louder one, such as lead-in silence and a faded tail, do not count.
    int threshold = peak(s) / 8;
    size_t first = 0, last = 0;
    for (size_t i = 0; i < s.size(); ++i)
      if (std::abs(static_cast<int>(s[i])) > threshold) {
        if (!first) first = i;
        last = i;
      }
    int crossings = 0;
    size_t firstCross = 0, lastCross = 0;
    // Starts one after first because s[i - 1] is read. When nothing was loud, first and last are
    // both 0 and the loop does not run.
    for (size_t i = first + 1; i <= last; ++i)
      if (s[i - 1] < 0 && s[i] >= 0) {
        if (!crossings) firstCross = i;
        lastCross = i;
        ++crossings;
      }
    // One crossing gives no period to measure. The 0 returned fails the lower limit in the tone
    // test.
    if (crossings < 2) return 0;
    // n crossings enclose n - 1 periods: 11 crossings over 441 samples give 10 * 44100 / 441 =
    // 1000 Hz.
    return (crossings - 1) * double(kRate) / double(lastCross - firstCross);
  }

  // GoogleTest runs TearDown even after a fatal failure in SetUp; this tells it whether SetUp
  // reached its end.
  bool open_ = false;
};

TEST_F(Sounds, EveryOneDecodesIsAudibleAndDoesNotClip) {
  for (const char* name : kSounds) {
    SCOPED_TRACE(name);
    std::vector<int16_t> s = decode(name);
    // 44100 / 50 = 882 samples. This also stops at a sound that failed to decode.
    ASSERT_GE(s.size(), size_t(kRate / 50)) << "shorter than 20 ms";
    int p = peak(s);
    EXPECT_GT(p, 3000);
    // Full scale is 32767, so a sound that was cut off at the limit would exceed this bound.
    EXPECT_LT(p, 32000);
  }
}

// A DC offset wastes headroom and thumps where the sound starts and stops; noise
// through a band filter keeps some of its low end unless it is high-passed.
TEST_F(Sounds, EveryOneIsCentredOnZeroAndTheEffectsAreShort) {
  for (const char* name : kSounds) {
    SCOPED_TRACE(name);
    std::vector<int16_t> s = decode(name);
    ASSERT_FALSE(s.empty());
    // A double, since the sum over a long piece of music could overflow an int.
    double sum = 0;
    for (int16_t v : s) sum += v;
    // 100 is about 0.3 percent of full scale.
    EXPECT_LT(std::abs(sum / double(s.size())), 100.0) << "mean of the samples";
    // rfind at position 0 is a test for a prefix, so both formats of the music are exempt from the
    // limit of 66150 samples.
    if (std::string(name).rfind("bg_timeschange", 0) != 0) {
      EXPECT_LT(s.size(), size_t(kRate * 3 / 2)) << "an effect longer than 1.5 s";
    }
  }
}

TEST_F(Sounds, CountingTonesRiseFromOneToEight) {
  // Lets the first tone pass the ratio check, where only the fixed limits bind it. Later, after
  // 440 Hz, the next must exceed 462 Hz; a true semitone is 466 Hz, which leaves a margin for
  // measuring.
  double previous = 0;
  for (int i = 1; i <= 8; ++i) {
    std::string name = "score" + std::to_string(i) + ".mp3";
    SCOPED_TRACE(name);
    double f = pitch(decode(name));
    EXPECT_GT(f, 200.0);
    EXPECT_LT(f, 4000.0);
    // At least a semitone above the previous tone.
    EXPECT_GT(f, previous * 1.05) << f << " Hz after " << previous << " Hz";
    previous = f;
  }
}

TEST_F(Sounds, MusicLoopsWithoutGapOrClick) {
  std::vector<int16_t> mp3 = decode("bg_timeschange.mp3");
  std::vector<int16_t> ogg = decode("bg_timeschange.ogg");
  // Over 176400 samples, or 4 seconds. It is fatal so that front() and back() of the mp3 are not
  // called on an empty vector.
  ASSERT_GT(mp3.size(), size_t(4 * kRate));
  // Both decode to the same samples count: the mp3's encoder delay and
  // padding are trimmed, so it loops as tightly as the Ogg file.
  EXPECT_EQ(mp3.size(), ogg.size());
  // The loop point joins quiet ends, so it does not click.
  EXPECT_LT(std::abs(static_cast<int>(mp3.front())), 800);
  // With both ends below 800, the jump from the last sample back to the first stays under 1600,
  // about 5 percent of full scale.
  EXPECT_LT(std::abs(static_cast<int>(mp3.back())), 800);
  EXPECT_LT(std::abs(static_cast<int>(ogg.front())), 800);
  EXPECT_LT(std::abs(static_cast<int>(ogg.back())), 800);
}

} // namespace
