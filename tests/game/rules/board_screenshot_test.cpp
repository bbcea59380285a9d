// The board drawn headless on the software renderer from a board text: cell pictures, the
// tiles' tints and value labels, checked at a few pixels.
#include "../../engine/HeadlessFixture.h"

#include "game/rules/KoEffectSound.h"
#include "game/rules/KoGrid.h"
#include "game/rules/KoTile.h"

#include "engine/core/FileUtils.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"

#include "rules_test_support.h"

#include <algorithm>

namespace {

using nbtest::Rgba;

// Draws a 4x4 grid in a 360 by 640 scene and reads single pixels back to judge it. A test fills
// the board with place(), perhaps slides or merges, calls drawFrame(), and only then samples with
// cell() or anyNear(), since these read the frame last drawn. SetUp and cell() share the grid's
// position, 180, 320, so a change to one must be made in the other.
class BoardScreenshotTest : public nbtest::HeadlessFixture {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        eng::FileUtils::getInstance()->setResolutionDirectory("images-small");
        KoEffectSound::setMuted(true);
        openSurface(360, 640);
        eng::Scene* scene = eng::Scene::create();
        // The layer's z order of -1 puts it beneath the grid, and its colour is the one kScreen
        // expects beside the board.
        scene->addChild(eng::LayerColor::create(eng::Color4B(216, 226, 231, 255)), -1);
        eng::Director::getInstance()->runWithScene(scene);
        grid = KoGrid::createWithColumnAndRowNum(4, 4);
        ASSERT_NE(grid, nullptr);
        grid->setPosition(180, 320);
        scene->addChild(grid);
    }
    void TearDown() override {
        KoEffectSound::setMuted(false);
        nbtest::HeadlessFixture::TearDown();
    }
    // Entry i goes to column i % 4 and row i / 4, bottom row first: the 12 at index 10 of the
    // first test lands in cell (2, 2).
    void place(std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        const std::vector<int> cells = nbtest::board(text);
        for (size_t i = 0; i < cells.size(); ++i) {
            if (!cells[i]) continue;
            KoTile* tile = KoTile::createWithValue(cells[i]);
            tile->setTilePosition({static_cast<int>(i % 4), static_cast<int>(i / 4)});
            grid->addTile(tile);
        }
    }
    // The world point of a cell's centre plus an offset.
    Rgba cell(int x, int y, int dx = 0, int dy = 0) const {
        // The grid's own coordinates are shifted by its position in the scene; the casts drop
        // fractions toward zero, so a probe can sit up to a pixel off the exact centre.
        const eng::Vec2 p = grid->calculatePosition({x, y});
        return atWorld(180 + static_cast<int>(p.x) + dx, 320 + static_cast<int>(p.y) + dy);
    }
    // Whether some pixel within `radius` of the cell's centre is near `colour`.
    bool anyNear(int x, int y, int radius, Rgba colour) const {
        // Scans a square, not a circle: radius 12 covers 25 by 25 pixels. The tolerance of 40,
        // against 4 for flat fills, also accepts the softened edges of glyphs.
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (nbtest::near(cell(x, y, dx, dy), colour, 40)) return true;
        return false;
    }
    KoGrid* grid = nullptr;
};

// Tiles of 3 and above share one tint, so a tint probe cannot tell a 12 from a 6.
const Rgba kEmptyCell{225, 225, 225, 255}, kOne{252, 103, 105, 255}, kTwo{253, 152, 64, 255},
    kThreeAndUp{51, 204, 204, 255}, kBoardRim{188, 202, 210, 255}, kScreen{216, 226, 231, 255},
    kWhite{255, 255, 255, 255};

TEST_F(BoardScreenshotTest, BoardFromATextDrawsCellsTintsAndNumbers) {
    place("1,0,0,0, 0,2,0,0, 0,0,12,0, 0,0,0,6");
    drawFrame();
    // Fatal because the probes below count from x = 180 as the middle of a 360 pixel wide frame.
    ASSERT_EQ(width, 360);
    // Offsets of 20 stay on the tile's face but clear of the label at its centre, while 32 reaches
    // the gap beyond it. The colours are read as the array is built, so it must follow
    // drawFrame().
    struct Probe {
        Rgba expected;
        Rgba actual;
        const char* what;
    } probes[] = {
        {kOne, cell(0, 0, 20, 20), "the 1 in the bottom-left cell"},
        {kTwo, cell(1, 1, -20, 20), "the 2"},
        {kThreeAndUp, cell(2, 2, 20, -20), "the 12"},
        {kThreeAndUp, cell(3, 3, -20, -20), "the 6 in the top-right cell"},
        {kEmptyCell, cell(1, 0, 20, 20), "an empty cell"},
        {kEmptyCell, cell(0, 3), "the centre of an empty cell: no label drawn there"},
        {kBoardRim, cell(0, 0, 32, 0), "the gap between two cells"},
        {kScreen, cell(0, 0, -60, 0), "left of the board"},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(nbtest::near(p.actual, p.expected, 4)) << p.what << ": " << p.actual;
    // The value labels draw white glyphs over the tint.
    EXPECT_TRUE(anyNear(2, 2, 12, kWhite)) << "no text on the 12";
    EXPECT_TRUE(anyNear(0, 0, 12, kWhite)) << "no text on the 1";
}

TEST_F(BoardScreenshotTest, SlidTileIsDrawnInItsNewCell) {
    // With this on, a new tile could enter and cover the cell that is expected to be empty below.
    grid->setIsAutoAddTile(false);
    place("3,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0");
    grid->slideScreenBegin(KoGrid::Right);
    grid->slideScreenMoving(KoGrid::Right, 80);
    grid->slideScreenComplete(KoGrid::Right);
    // Twelve frames are 0.2 s of engine time, which lets the slide settle before the picture is
    // taken.
    for (int i = 0; i < 12; ++i)
        eng::Director::getInstance()->stepFrame(1.0f / 60);
    drawFrame();
    // Both ends are probed: the tint must show at (3, 0) and be gone from (0, 0).
    EXPECT_TRUE(nbtest::near(cell(3, 0, 20, 20), kThreeAndUp, 4)) << cell(3, 0, 20, 20);
    EXPECT_TRUE(nbtest::near(cell(0, 0, 20, 20), kEmptyCell, 4)) << cell(0, 0, 20, 20);
}

TEST_F(BoardScreenshotTest, TheHighestTileGlowsInTheGapAroundItWhileItsFaceAndNumberStayAsTheyWere) {
    place("0,0,0,0, 0,12,6,0, 0,0,0,0, 0,0,0,0");
    // place() adds tiles in cell order, so the 12 at index 5 comes before the 6 at index 6.
    KoTile* twelve = grid->getTiles().at(0);
    const eng::Vec2 at = twelve->getPosition();
    const eng::Rect box = twelve->getBoundingBox();
    // The 12's face and number, inside its rounded corners.
    auto faceOf = [this] {
        std::vector<Rgba> out;
        // Takes 13 by 13 samples, 4 pixels apart, from whatever frame is current, so each call
        // needs a drawFrame() before it.
        for (int dy = -24; dy <= 24; dy += 4)
            for (int dx = -24; dx <= 24; dx += 4) out.push_back(cell(1, 1, dx, dy));
        return out;
    };
    drawFrame();
    const std::vector<Rgba> face = faceOf();
    const Rgba gapBefore = cell(1, 1, 0, 32);
    ASSERT_TRUE(nbtest::near(gapBefore, kBoardRim, 4)) << "no glow before the merge pass: " << gapBefore;

    grid->margeAllTiles(0); // nothing to combine: it only marks the highest tile
    drawFrame();
    const Rgba gap = cell(1, 1, 0, 32), side = cell(1, 1, -32, 0), other = cell(2, 1, 0, 32);
    // Warmer than the rim: more red than blue, where the rim is bluish grey.
    EXPECT_GT(int(gap.r) - int(gap.b), 40) << "glow above the 12: " << gap;
    // The rim's red minus blue is 188 - 210 = -22, so passing 40 needs a clear shift in hue and
    // not just a brighter rim.
    EXPECT_GT(int(side.r) - int(side.b), 40) << "glow left of the 12: " << side;
    EXPECT_TRUE(nbtest::near(other, kBoardRim, 4)) << "none around the 6: " << other;
    const std::vector<Rgba> faceAfter = faceOf();
    // Both lists come from the same loop, so equal indexes mean the same spot on the tile.
    for (size_t i = 0; i < face.size(); ++i)
        EXPECT_TRUE(nbtest::near(faceAfter[i], face[i], 2)) << "face pixel " << i << ": " << faceAfter[i];
    EXPECT_TRUE(twelve->getPosition() == at) << "the tile has not moved";
    const eng::Rect boxAfter = twelve->getBoundingBox();
    // The glow reaches outside the tile, yet it must not widen the box that other code may measure
    // the tile by.
    EXPECT_TRUE(boxAfter.origin == box.origin && boxAfter.size.width == box.size.width &&
                boxAfter.size.height == box.size.height)
        << "nor changed its size";
    EXPECT_TRUE(nbtest::near(cell(2, 2, 20, 20), kEmptyCell, 4)) << "the neighbouring cell is untouched";
}

} // namespace
