// A slow drag with the mouse, as the desktop delivers it (SDL button and motion events, one
// small step per frame): the tiles follow the finger, and the next tile is seen coming in
// from its edge part way, both on the screen's pixels and in the scene graph.
#include "tests/game/screens/ScreenFixture.h"

#include "tests/engine/SdlEvents.h"

#include <cmath>

namespace {

using nbtest::Rgba;

const Rgba kTeal{51, 204, 204, 255};

class DragPreview : public screentest::ScreenTest {
protected:
    // Window pixels (y downwards) of a world point; one pixel per point here.
    static void mouse(Uint32 type, eng::Vec2 world) {
        ASSERT_TRUE(nbtest::pushMouse(type, static_cast<int>(std::lround(world.x)),
                                      static_cast<int>(std::lround(640 - world.y))));
    }
    // The mouse pressed at `from` and moved by `by` in steps of 2 points, one frame each.
    void slowDrag(eng::Vec2 from, eng::Vec2 by) {
        mouse(SDL_MOUSEBUTTONDOWN, from);
        step();
        const int steps = static_cast<int>(std::max(std::abs(by.x), std::abs(by.y)) / 2);
        for (int i = 1; i <= steps; ++i) {
            mouse(SDL_MOUSEMOTION, from + by * (float(i) / float(steps)));
            step();
        }
    }
    // The grid's point of a cell (calculatePosition) in world points.
    eng::Vec2 cellInWorld(KoGrid* grid, KoTilePosition cell) {
        return grid->convertToWorldSpace(grid->calculatePosition(cell));
    }
    // The tile's face is drawn at the point: its colour left of the number.
    bool faceDrawnAt(eng::Vec2 centre, Rgba colour) {
        drawFrame();
        return nbtest::near(pixelAtWorld(centre.x - 20, centre.y), colour, 12);
    }
    // The next tile when it is drawn on the board (it is not yet one of the board's tiles).
    static const KoTile* entering(KoGrid* grid) {
        KoTile* next = grid->getNextTile();
        return next && next->getParent() == grid ? next : nullptr;
    }
};

TEST_F(DragPreview, ASlowDragShowsTheNextTileComingInWithTheOthersAndTheLiftBringsItIn) {
    // A 1 in the bottom left corner; the next tile is a 3 (teal).
    storeGame("1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "1,2", 3);
    launch();
    ASSERT_NE(game(), nullptr);
    KoGrid* grid = game()->getGrid();
    KoTile* one = grid->getTiles().at(0);
    KoTile* three = grid->getNextTile();
    ASSERT_EQ(three->getValue(), 3);
    EXPECT_EQ(entering(grid), nullptr) << "nothing comes in before a drag";

    // 20 points recognise the direction (right), 40 more are half of the full preview.
    const eng::Vec2 start(120, 300);
    slowDrag(start, {60, 0});
    ASSERT_EQ(entering(grid), three) << "the next tile is drawn on the board while the finger moves";
    const eng::Vec2 shown = grid->convertToWorldSpace(three->getPosition());
    // It stands in a row of the board, between the line outside the left edge and the edge.
    int row = -1;
    for (int y = 0; y < 4; ++y)
        if (std::abs(cellInWorld(grid, {0, y}).y - shown.y) < 1e-3f) row = y;
    ASSERT_GE(row, 0) << "a swipe to the right brings it in on the left edge, in a row: " << shown.y;
    const KoTilePosition cell{0, row};
    const eng::Vec2 from = cellInWorld(grid, {-1, row});
    const eng::Vec2 to = cellInWorld(grid, cell);
    // The gesture starts counting once recognised, a little after 20 points.
    const float fraction = (shown.x - from.x) / (to.x - from.x);
    EXPECT_GT(fraction, 0.3f) << shown.x;
    EXPECT_LT(fraction, 0.8f) << shown.x;
    const eng::Vec2 oneAt = grid->convertToWorldSpace(one->getPosition());
    const eng::Vec2 oneFrom = cellInWorld(grid, {0, 0}), oneTo = cellInWorld(grid, {3, 0});
    EXPECT_NEAR((oneAt.x - oneFrom.x) / (oneTo.x - oneFrom.x), fraction, 1e-4) << "they move together";
    EXPECT_TRUE(faceDrawnAt(shown, kTeal)) << "the 3 is seen part way in: " << pixelAtWorld(shown.x - 20, shown.y);
    // The right part of its cell is still the empty cell's grey.
    EXPECT_FALSE(nbtest::near(pixelAtWorld(to.x + 25, to.y), kTeal, 12)) << "and not yet in its cell";

    // Slower still: more movement follows the finger, up to the full preview at 80 points.
    for (int i = 1; i <= 30; ++i) {
        mouse(SDL_MOUSEMOTION, start + eng::Vec2(60 + 2 * float(i), 0));
        step();
    }
    EXPECT_GT(grid->convertToWorldSpace(three->getPosition()).x, shown.x);

    // The lift commits: it goes on from where it was drawn into the cell the drag showed.
    mouse(SDL_MOUSEBUTTONUP, start + eng::Vec2(120, 0));
    step();
    step();
    step();
    EXPECT_NE(std::find(grid->getTiles().begin(), grid->getTiles().end(), three), grid->getTiles().end());
    EXPECT_TRUE(three->getTilePosition() == cell) << "the cell the preview showed";
    EXPECT_NE(grid->getNextTile(), three) << "a new next tile is drawn";
    advance(0.3f);
    EXPECT_TRUE(faceDrawnAt(to, kTeal));
    EXPECT_EQ(grid->getSimpleGrid()[size_t(cell.y * 4)], 3) << screentest::boardText(grid);
    EXPECT_EQ(grid->getSimpleGrid()[3], 1) << screentest::boardText(grid);
}

TEST_F(DragPreview, ADragLetGoEarlyTakesTheNextTileBackOutAndAMoveOfNothingShowsNone) {
    struct Case {
        const char* name;
        eng::Vec2 by;      // the slow drag from the start
        eng::Vec2 back;    // where the finger lifts, from the start
        bool previewed;    // the next tile was seen part way in
    } cases[] = {
        {"right, back to 10 points: springs back", {60, 0}, {30, 0}, true},
        {"down on the bottom row: nothing moves", {0, -60}, {0, -60}, false},
    };
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeGame("1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "1,2", 3);
        LuScene::getInstance()->replaceView(KoHomeView::create());
        step();
        ASSERT_NE(game(), nullptr);
        KoGrid* grid = game()->getGrid();
        KoTile* three = grid->getNextTile();
        const eng::Vec2 start(120, 300);
        slowDrag(start, c.by);
        EXPECT_EQ(entering(grid) == three, c.previewed);
        // Back along the way, slowly, to 10 points past the recognition point.
        const eng::Vec2 at = start + c.back;
        mouse(SDL_MOUSEMOTION, at);
        step();
        mouse(SDL_MOUSEBUTTONUP, at);
        advance(0.3f);
        EXPECT_EQ(entering(grid), nullptr) << "the next tile has left the board";
        EXPECT_EQ(grid->getNextTile(), three) << "and stays the next tile";
        EXPECT_EQ(screentest::boardText(grid), "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    }
}

} // namespace
