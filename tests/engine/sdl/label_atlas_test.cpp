// The atlas label: cells of its character map by byte, its size, and what it draws.
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/sdl/LabelAtlas.h"
#include "engine/sdl/Texture.h"
#include "tests/engine/HeadlessFixture.h"
#include "tests/engine/LogCapture.h"

namespace {

using nbtest::Rgba;

// A 20 x 20 map of four 10 x 10 cells: '0' red, '1' green (top row), '2' blue, '3' white.
eng::Texture* fourCellMap() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
    // Listed in the order the label numbers them, left to right and then down. Surface rows count
    // from the top, so y = 10 is the lower row.
    const SDL_Rect cells[4] = {{0, 0, 10, 10}, {10, 0, 10, 10}, {0, 10, 10, 10}, {10, 10, 10, 10}};
    const Uint32 colours[4] = {SDL_MapRGBA(s->format, 255, 0, 0, 255), SDL_MapRGBA(s->format, 0, 255, 0, 255),
                               SDL_MapRGBA(s->format, 0, 0, 255, 255), SDL_MapRGBA(s->format, 255, 255, 255, 255)};
    for (int i = 0; i < 4; ++i) SDL_FillRect(s, &cells[i], colours[i]);
    return eng::Texture::createWithSurface(s);
}

class LabelAtlasTest : public nbtest::HeadlessFixture {};

TEST_F(LabelAtlasTest, EachByteTakesOneCellOfTheMap) {
    openSurface(100, 100);
    // Starts with empty text, which must give a label of zero size and not a null one.
    eng::LabelAtlas* label = eng::LabelAtlas::createWithTexture("", fourCellMap(), 10, 10, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), eng::Size());
    struct Case {
        unsigned char c;
        bool found;
        eng::Rect cell;
    } cases[] = {
        {'0', true, {0, 0, 10, 10}}, {'1', true, {10, 0, 10, 10}}, {'2', true, {0, 10, 10, 10}},
        {'3', true, {10, 10, 10, 10}}, {'4', false, {}}, {'/', false, {}}, {255, false, {}},
    };
    // A byte's cell is its distance from '0': '2' is cell 2, which with two cells per row is
    // column 0 of row 1, at (0, 10). '4' lies just past the last cell, '/' just before the first,
    // and 255 tests a byte above the ASCII range.
    for (const Case& c : cases) {
        eng::Rect cell;
        EXPECT_EQ(label->getCellRect(c.c, cell), c.found) << int(c.c);
        if (c.found) {
            EXPECT_TRUE(cell == c.cell) << int(c.c);
        }
    }
    // Four bytes of 10 x 10 cells make one row of 40 x 10.
    label->setString("0312");
    EXPECT_EQ(label->getContentSize(), eng::Size(40, 10));
}

TEST_F(LabelAtlasTest, DrawsTheCellsSideBySideAndLeavesUnknownBytesEmpty) {
    openSurface(100, 100);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 255)), -1);
    eng::LabelAtlas* label = eng::LabelAtlas::createWithTexture("13x2", fourCellMap(), 10, 10, '0');
    // With the anchor in the corner the text starts exactly at (10, 10), so byte i covers x from
    // 10 + 10 * i to 20 + 10 * i, and the points read below are the cell centres.
    label->setAnchorPoint(eng::Vec2(0, 0));
    label->setPosition(10, 10);
    scene->addChild(label);
    eng::Director::getInstance()->runWithScene(scene);
    drawFrame();
    const Rgba green{0, 255, 0, 255}, white{255, 255, 255, 255}, black{0, 0, 0, 255}, blue{0, 0, 255, 255};
    EXPECT_TRUE(nbtest::near(atWorld(15, 15), green)) << atWorld(15, 15);
    EXPECT_TRUE(nbtest::near(atWorld(25, 15), white)) << atWorld(25, 15);
    EXPECT_TRUE(nbtest::near(atWorld(35, 15), black)) << atWorld(35, 15); // 'x' is not in the map
    EXPECT_TRUE(nbtest::near(atWorld(45, 15), blue)) << atWorld(45, 15);
    // Past the fourth cell, which ends at x = 50. Together with the gap at 35 it shows that an
    // unknown byte keeps its place without drawing, so '2' is not shifted left.
    EXPECT_TRUE(nbtest::near(atWorld(55, 15), black)) << atWorld(55, 15);
}

TEST_F(LabelAtlasTest, RefusesAMissingMapOrAnEmptyCell) {
    openSurface(100, 100);
    nbtest::LogCapture log;
    EXPECT_EQ(eng::LabelAtlas::create("1", "no-such-map.png", 10, 10, '0'), nullptr);
    // The map is good here and only the cell width is zero, so the refusal can come from nothing
    // else.
    EXPECT_EQ(eng::LabelAtlas::createWithTexture("1", fourCellMap(), 0, 10, '0'), nullptr);
    // One line for each refusal.
    EXPECT_EQ(log.lines().size(), 2u);
}

} // namespace
