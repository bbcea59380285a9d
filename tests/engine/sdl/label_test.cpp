// Labels: bitmap-font layout (advances, kerning, lines, alignment) and drawing, and the
// TrueType label's sizes, line breaks and re-rendering only on change.
#include "tests/engine/HeadlessFixture.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/TestFiles.h"

#include "engine/sdl/LabelBMFont.h"
#include "engine/sdl/LabelTTF.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/sdl/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <random>

namespace {

const char* kFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// Page 32 x 16: 'A' is a white 8 x 10 block at (0,0), 'B' a 6 x 10 block at (10,0).
const char* kFnt = "info face=\"t\" size=10\n"
                   "common lineHeight=12 base=10 scaleW=32 scaleH=16 pages=1\n"
                   "page id=0 file=\"tiny_0.png\"\n"
                   "chars count=3\n"
                   "char id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=9 page=0\n"
                   "char id=66 x=10 y=0 width=6 height=10 xoffset=0 yoffset=2 xadvance=7 page=0\n"
                   "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0\n"
                   "kerning first=65 second=66 amount=-2\n";

class LabelTest : public nbtest::HeadlessFixture {
protected:
    void SetUp() override {
        openSurface(100, 100);
        dir = nbtest::scratchDir();
        SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(page, nullptr, 0);
        SDL_Rect a{0, 0, 8, 10}, b{10, 0, 6, 10};
        SDL_FillRect(page, &a, SDL_MapRGBA(page->format, 255, 255, 255, 255));
        SDL_FillRect(page, &b, SDL_MapRGBA(page->format, 255, 255, 255, 255));
        ASSERT_EQ(IMG_SavePNG(page, (dir + "/tiny_0.png").c_str()), 0);
        SDL_FreeSurface(page);
        fnt = dir + "/tiny.fnt";
        nbtest::writeText(fnt, kFnt);
    }
    std::string dir, fnt;
};

TEST_F(LabelTest, BitmapLayoutFollowsAdvancesKerningAndLines) {
    struct Case {
        const char* text;
        float width, height;
        size_t quads;
    } cases[] = {
        {"AB", 14, 12, 2},       // 9 + (-2) + 7
        {"BA", 16, 12, 2},       // no kerning that way round
        {"A B", 20, 12, 2},      // the space advances without a quad
        {"AZB", 14, 12, 2},      // a glyph the font lacks takes no room
        {"A\nBB", 14, 24, 3},    // widest line, two line heights
        {"", 0, 0, 0},
        {"\xff" "A", 9, 12, 1},  // a broken UTF-8 byte is skipped
    };
    for (const Case& c : cases) {
        eng::LabelBMFont* label = eng::LabelBMFont::create(c.text, fnt);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), eng::Size(c.width, c.height)) << c.text;
        EXPECT_EQ(label->getGlyphQuadCount(), c.quads) << c.text;
        EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    }
}

TEST_F(LabelTest, BitmapGlyphsDrawWhereTheLayoutPutsThem) {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 255)), -1);
    eng::LabelBMFont* label = eng::LabelBMFont::create("A", fnt);
    ASSERT_NE(label, nullptr);
    label->setPosition(50, 50); // box 9 x 12 from (45.5, 44); glyph x 46.5..54.5, y 44..54
    label->setColor(eng::Color3B(0, 255, 0));
    scene->addChild(label);
    eng::Director::getInstance()->runWithScene(scene);
    drawFrame();
    EXPECT_TRUE(nbtest::near(atWorld(50, 49), {0, 255, 0, 255})) << atWorld(50, 49);
    EXPECT_TRUE(nbtest::near(atWorld(47, 45), {0, 255, 0, 255})) << atWorld(47, 45);
    EXPECT_TRUE(nbtest::near(atWorld(50, 56), {0, 0, 0, 255})) << "above the glyph: " << atWorld(50, 56);
    EXPECT_TRUE(nbtest::near(atWorld(44, 49), {0, 0, 0, 255})) << "left of the glyph: " << atWorld(44, 49);

    label->setScale(2); // about the centre: x 43..59, y 38..58
    drawFrame();
    EXPECT_TRUE(nbtest::near(atWorld(44, 39), {0, 255, 0, 255})) << atWorld(44, 39);
    label->setOpacity(0);
    drawFrame();
    EXPECT_TRUE(nbtest::near(atWorld(50, 49), {0, 0, 0, 255}));
}

TEST_F(LabelTest, BitmapLinesAlignInTheBox) {
    struct Case {
        eng::TextHAlignment align;
        float firstLineX; // left edge of 'A' on the first line (xoffset 1)
    } cases[] = {{eng::TextHAlignment::Left, 1}, {eng::TextHAlignment::Center, 3.5f},
                 {eng::TextHAlignment::Right, 6}};
    for (const Case& c : cases) {
        // Line 1 "A" is 9 wide, line 2 "BB" 14: the box is 14.
        eng::LabelBMFont* label = eng::LabelBMFont::create("A\nBB", fnt, 0, c.align);
        ASSERT_NE(label, nullptr);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 255)), -1);
        label->setAnchorPoint(eng::Vec2(0, 0));
        label->setPosition(20, 20);
        scene->addChild(label);
        eng::Director::getInstance()->replaceScene(scene);
        drawFrame();
        // First line's glyph spans y 20+12..20+22 (top line), x from 20 + firstLineX.
        int x = int(20 + c.firstLineX);
        EXPECT_TRUE(nbtest::near(atWorld(x + 1, 36), {255, 255, 255, 255})) << int(c.align);
        EXPECT_TRUE(nbtest::near(atWorld(x - 1, 36), {0, 0, 0, 255})) << int(c.align) << atWorld(x - 1, 36);
    }
}

// A page name cannot lead out of the font's folder, even to a picture that exists there.
TEST_F(LabelTest, BitmapPagesOutsideTheFontsFolderAreRefusedWithOneLine) {
    const std::string fontDir = dir + "/fonts";
    std::filesystem::create_directories(fontDir);
    std::filesystem::copy_file(dir + "/tiny_0.png", fontDir + "/../outside.png");
    const struct {
        const char* name;
        std::string page;
    } cases[] = {{"up and out", "../outside.png"}, {"absolute", dir + "/tiny_0.png"}};
    for (const auto& c : cases) {
        const std::string escaping = fontDir + "/escaping.fnt";
        std::string text = kFnt;
        text.replace(text.find("tiny_0.png"), std::string("tiny_0.png").size(), c.page);
        nbtest::writeText(escaping, text);
        eng::LabelBMFont::purgeCachedData();
        nbtest::LogCapture log;
        EXPECT_EQ(eng::LabelBMFont::create("A", escaping), nullptr) << c.name;
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_EQ(log.count(escaping), 1u) << log.lines()[0];
        EXPECT_EQ(log.count(c.page), 1u) << log.lines()[0];
    }
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureCount(), 0u);
}

// A page smaller than the font declares: one line names it, and the glyphs that lie on
// the real page still draw; the others keep their room but draw nothing.
TEST_F(LabelTest, BitmapPageSmallerThanDeclaredIsLoggedAndDrawsTheGlyphsThatFit) {
    // 12 x 16 instead of 32 x 16: 'A' (x 0..8) fits, 'B' (x 10..16) does not.
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 12, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(small, nullptr, SDL_MapRGBA(small->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(small, (dir + "/tiny_0.png").c_str()), 0);
    SDL_FreeSurface(small);
    nbtest::LogCapture log;
    eng::LabelBMFont* label = eng::LabelBMFont::create("AB", fnt);
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count(dir + "/tiny_0.png"), 1u) << log.lines()[0];
    EXPECT_EQ(log.count("12 x 16"), 1u) << log.lines()[0];
    EXPECT_EQ(label->getGlyphQuadCount(), 1u);
    EXPECT_EQ(label->getContentSize(), eng::Size(14, 12)) << "'B' keeps its advance";
    // A second label on the same font says nothing more.
    ASSERT_NE(eng::LabelBMFont::create("BA", fnt), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(LabelTest, TrueTypeEmptyTextIsAZeroSizeLabel) {
    eng::LabelTTF* label = eng::LabelTTF::create("", kFont, 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), eng::Size(0, 0));
    label->setString("12");
    EXPECT_GT(label->getContentSize().width, 5);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), eng::Size(0, 0));
}

TEST_F(LabelTest, TrueTypeLineBreaksStackLines) {
    eng::LabelTTF* one = eng::LabelTTF::create("Numbrook", kFont, 20);
    eng::LabelTTF* two = eng::LabelTTF::create("Num\nbrook", kFont, 20);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_GT(two->getContentSize().height, one->getContentSize().height * 1.8f);
    EXPECT_LT(two->getContentSize().width, one->getContentSize().width);
    eng::LabelTTF* big = eng::LabelTTF::create("Numbrook", kFont, 40);
    EXPECT_NEAR(big->getContentSize().width / one->getContentSize().width, 2.0, 0.1); // hinting varies
}

TEST_F(LabelTest, TrueTypeRendersAgainOnlyWhenTheTextChanges) {
    eng::LabelTTF* label = eng::LabelTTF::create("12", kFont, 20);
    ASSERT_NE(label, nullptr);
    unsigned renders = label->getRenderCount();
    label->setString("12");
    label->setTextColor(eng::Color4B(255, 0, 0, 255)); // tinted when drawn, no new picture
    label->setColor(eng::Color3B(0, 0, 255));
    label->setOpacity(100);
    EXPECT_EQ(label->getRenderCount(), renders);
    label->setString("123");
    EXPECT_EQ(label->getRenderCount(), renders + 1);
    label->setFontSize(30);
    EXPECT_EQ(label->getRenderCount(), renders + 2);
    float w = label->getContentSize().width;
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(label);
    eng::Director::getInstance()->runWithScene(scene);
    drawFrame();
    drawFrame();
    EXPECT_EQ(label->getRenderCount(), renders + 2) << "drawing must not rasterise again";
    EXPECT_EQ(label->getContentSize().width, w);
}

TEST_F(LabelTest, TrueTypeDimensionsFixTheBoxAndAlignTheText) {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 255)), -1);
    eng::LabelTTF* label = eng::LabelTTF::create("I", kFont, 20, eng::Size(80, 40), eng::TextHAlignment::Right,
                                                 eng::TextVAlignment::Bottom);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), eng::Size(80, 40));
    label->setAnchorPoint(eng::Vec2(0, 0));
    label->setPosition(10, 10);
    scene->addChild(label);
    eng::Director::getInstance()->runWithScene(scene);
    drawFrame();
    // All ink sits in the right part of the box, none in its left half.
    int right = 0, left = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 90; ++x)
            if (atWorld(x, y).r > 128) (x >= 50 ? right : left)++;
    EXPECT_GT(right, 10);
    EXPECT_EQ(left, 0);
}

} // namespace

namespace {

// The demo's font as our generator renders it at build time (assets/tools/bmfont_gen).
TEST_F(LabelTest, GeneratedDemoFontParsesAndDrawsEveryDigit) {
    const std::string fntPath = std::string(NB_BINARY_DIR) + "/assets/demo_font.fnt";
    nbtest::LogCapture log;
    eng::LabelBMFont* digits = eng::LabelBMFont::create("0123456789", fntPath);
    ASSERT_NE(digits, nullptr) << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_EQ(digits->getGlyphQuadCount(), 10u);
    EXPECT_GT(digits->getContentSize().width, 10 * 10.0f);
    EXPECT_GT(digits->getContentSize().height, 30.0f); // rendered at 32 pixels
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 255)), -1);
    digits->setPosition(50, 50);
    digits->setScale(0.5f);
    scene->addChild(digits);
    eng::Director::getInstance()->runWithScene(scene);
    drawFrame();
    int lit = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) lit += atWorld(x, y).r > 128;
    EXPECT_GT(lit, 100);
    EXPECT_TRUE(log.lines().empty());
}

} // namespace

namespace {

// Arbitrary bytes as text: layout never makes more quads than characters, and drawing them
// stays on the page (ASan watches the reads).
TEST_F(LabelTest, BitmapLabelTakesAnyBytesAsText) {
    eng::LabelBMFont* label = eng::LabelBMFont::create("", fnt);
    ASSERT_NE(label, nullptr);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(label);
    eng::Director::getInstance()->runWithScene(scene);
    const std::string alphabet = std::string("AB \n\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xff\xfe\x80", 16) + '\0';
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int n = int(rng() % 24); n > 0; --n) text += alphabet[rng() % alphabet.size()];
        label->setString(text);
        size_t letters = size_t(std::count(text.begin(), text.end(), 'A') + std::count(text.begin(), text.end(), 'B'));
        ASSERT_EQ(label->getGlyphQuadCount(), letters) << round;
        size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
        ASSERT_EQ(label->getContentSize().height, text.empty() ? 0.0f : 12.0f * float(lines)) << round;
        if (round % 30 == 0) drawFrame();
    }
}

} // namespace
