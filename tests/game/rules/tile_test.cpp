// The tile entity: creation, absorbing, colours, labels and its timed animations.
#include "engine/sdl/LabelBMFont.h"
#include "engine/sdl/LabelTTF.h"
#include "ui/LuLabel.h"

#include "board_test_support.h"

using nbtest::BoardTest;

// Levels follow the value: 1 and 2 share level 0, 3 is level 1, and each doubling adds one, so 6
// is level 2. Going from level to value is therefore exact from level 1 up, while level 0 needs a
// random draw to choose between 1 and 2.
TEST_F(BoardTest, TilesFromValuesAndLevels) {
    KoTile* six = KoTile::createWithLevel(2);
    EXPECT_EQ(six->getValue(), 6);
    EXPECT_EQ(six->getLevel(), 2);
    EXPECT_EQ(KoTile::createWithValue(3)->getLevel(), 1);
    EXPECT_EQ(KoTile::createWithValue(2)->getLevel(), 0);
    for (uint32_t bit : {0u, 1u}) {
        // The scripted draws are 6 and 7: the even one gives a tile of value 1, the odd one a 2.
        // One number is enough for the script because creating the tile draws exactly once.
        nbtest::ScriptedRandom scripted({bit + 6});
        nbtest::UseRandom use(&scripted);
        KoTile* base = KoTile::createWithLevel(0);
        EXPECT_EQ(base->getValue(), static_cast<int>(bit) + 1);
        EXPECT_EQ(base->getLevel(), 0);
        EXPECT_EQ(scripted.draws, 1);
    }
    KoTile* fresh = KoTile::createWithValue(12);
    EXPECT_TRUE(fresh->getTilePosition().isNone());
    EXPECT_TRUE(fresh->getNextTilePosition().isNone());
    EXPECT_EQ(fresh->getDisplayHighestColorValue(), 6);
    EXPECT_FALSE(fresh->getHasShownScore());
    EXPECT_EQ(fresh->getNumberText(), "12");
}

TEST_F(BoardTest, AbsorbingAddsTheValueAndRaisesTheLevel) {
    struct Case {
        // The score is 3 to the power of the level: 24 + 24 = 48 is level 5, and 3^5 = 243. The
        // first two rows make the same 3 from either order of 1 and 2.
        int a, b, value, level, score;
    } cases[] = {{2, 1, 3, 1, 3}, {1, 2, 3, 1, 3}, {3, 3, 6, 2, 9}, {24, 24, 48, 5, 243}};
    for (const Case& c : cases) {
        KoTile* a = KoTile::createWithValue(c.a);
        KoTile* b = KoTile::createWithValue(c.b);
        ASSERT_TRUE(a->isMarge(b));
        // Cleared after both tiles exist, so the exact comparison below sees just the sound of the
        // merge.
        sounds.clear();
        // The tile called on survives and changes: its value, level, score and number text must
        // all move together.
        a->marge(b);
        EXPECT_EQ(a->getValue(), c.value);
        EXPECT_EQ(a->getLevel(), c.level);
        EXPECT_EQ(a->getScore(), c.score);
        EXPECT_EQ(a->getNumberText(), std::to_string(c.value));
        EXPECT_EQ(sounds, std::vector<std::string>{"pop-at-open-and-combine.mp3"});
    }
    EXPECT_FALSE(KoTile::createWithValue(3)->isMarge(nullptr));
}

TEST_F(BoardTest, ColoursByValue) {
    struct Case {
        // 96 stands for the larger values, which share the colour of the 3; 1 and 2 have their
        // own.
        int value;
        eng::Color3B colour;
    } cases[] = {{1, {252, 103, 105}}, {2, {253, 152, 64}}, {3, {51, 204, 204}}, {96, {51, 204, 204}}};
    for (const Case& c : cases) {
        KoTile* tile = KoTile::createWithValue(c.value);
        EXPECT_EQ(tile->getColor(), c.colour) << c.value;
        ASSERT_NE(tile->getBox(), nullptr);
        EXPECT_EQ(tile->getBox()->getColor(), c.colour) << c.value;
        tile->setIsHighestValue(true); // no highlight colour of its own
        EXPECT_EQ(tile->getColor(), c.colour) << c.value;
    }
}

TEST_F(BoardTest, TileLabelsKeepToTheirWidths) {
    KoTile* tile = KoTile::createWithValue(6144);
    // A static_cast of null stays null, so the assertions below still catch an absent label before
    // it is used.
    auto* number = static_cast<LuLabel*>(tile->getNumberLabel());
    auto* score = static_cast<LuLabel*>(tile->getScoreLabel());
    ASSERT_NE(number, nullptr);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(number->getMaxWidth(), 55);
    EXPECT_EQ(score->getMaxWidth(), 50);
    // Four digits at the label's font size must be fitted to the maximum of 55; the half point is
    // tolerance for rounding.
    EXPECT_LE(number->getBoundingBox().size.width, 55.5f);
    EXPECT_EQ(score->getPosition().y, 35);
}

TEST_F(BoardTest, PopWaitsThenScalesUpAndBackInTenthsOfASecond) {
    KoTile* tile = KoTile::createWithValue(3);
    scene->addChild(tile);
    sounds.clear();
    // The whole run takes 0.4 seconds: 0.2 of waiting at scale 1, 0.1 up to 1.2 and 0.1 back to 1.
    tile->scaleAction(0.2f);
    EXPECT_EQ(sounds.size(), 1u); // the sound does not wait
    advance(0.2f);
    EXPECT_FLOAT_EQ(tile->getScale(), 1.0f);
    advance(0.1f);
    EXPECT_NEAR(tile->getScale(), 1.2f, 1e-4);
    advance(0.1f);
    EXPECT_NEAR(tile->getScale(), 1.0f, 1e-4);
    EXPECT_EQ(tile->getNumberOfRunningActions(), 0u);
    tile->startGameAction(0);
    // Scale 0 applies at once, before a frame has run, so the tile does not flash at full size.
    EXPECT_EQ(tile->getScale(), 0.0f);
    tile->updateScreen(); // stops the growing, scale 1
    EXPECT_EQ(tile->getScale(), 1.0f);
    EXPECT_EQ(tile->getNumberOfRunningActions(), 0u);
}

TEST_F(BoardTest, ScorePopUpBouncesOnceAndOnlyOnce) {
    KoTile* tile = KoTile::createWithValue(24);
    scene->addChild(tile);
    eng::Node* label = tile->getScoreLabel();
    ASSERT_NE(label, nullptr);
    tile->showScoreAction(0.1f);
    // 24 is level 4, so the pop-up reads 3^4 = 81.
    EXPECT_EQ(tile->getScoreText(), "+81");
    EXPECT_EQ(label->getScale(), 0.0f);
    EXPECT_EQ(label->getPosition().y, 24);
    // The extra frame lets the step that follows the delay run; it is taken off the next advance,
    // which ends at 0.2 seconds in total, the top of the bounce at 27.
    advance(0.1f + 1.0f / 60);
    EXPECT_TRUE(tile->getHasShownScore());
    EXPECT_EQ(label->getScale(), 1.0f);
    advance(0.1f - 1.0f / 60);
    EXPECT_NEAR(label->getPosition().y, 27, 1e-3);
    advance(0.1f);
    EXPECT_NEAR(label->getPosition().y, 24, 1e-3);
    // Time enough for a second bounce, which must not come.
    advance(0.2f);
    EXPECT_NEAR(label->getPosition().y, 24, 1e-3);
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
    // Once shown, a second call does nothing.
    label->setPosition(0, 50);
    // The label now stands at 50, so a restarted pop-up would show by putting it back to 24.
    tile->showScoreAction(0);
    EXPECT_EQ(label->getPosition().y, 50);
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
}

// The pop-up counts as shown only once its delay has passed; until then a repeat restarts it.
TEST_F(BoardTest, ScorePopUpIsMarkedShownWhenItsDelayHasPassed) {
    struct Case {
        float delay;
        // At 60 frames a second a delay of 0.1 is 6 frames, so 5 pass unshown; 0.3 is 18, so 17
        // do. A negative delay behaves as zero.
        int framesBefore; // frames during which it is not shown yet
    } cases[] = {{0.0f, 0}, {-1.0f, 0}, {0.1f, 5}, {0.3f, 17}};
    for (const Case& c : cases) {
        // A fresh tile for each case, because the shown mark would make a second pop-up do
        // nothing.
        KoTile* tile = KoTile::createWithValue(6);
        scene->addChild(tile);
        tile->showScoreAction(c.delay);
        for (int frame = 0; frame < c.framesBefore; ++frame) {
            advance(1.0f / 60);
            EXPECT_FALSE(tile->getHasShownScore()) << c.delay << " at frame " << frame;
        }
        // Two frames, one to complete the delay and one to spare: for 0.1 seconds this checks
        // after frame 7.
        advance(2.0f / 60);
        EXPECT_TRUE(tile->getHasShownScore()) << c.delay;
        EXPECT_EQ(tile->getScoreText(), "+9");
    }
}

TEST_F(BoardTest, TileDrawsABoxTheValueInTrueTypeAndTheScoreInABitmapFont) {
    KoTile* tile = KoTile::createWithValue(12);
    ASSERT_NE(tile->getBox(), nullptr);
    EXPECT_EQ(tile->getBox()->getPosition(), eng::Vec2(0, 0));
    auto* number = static_cast<LuLabel*>(tile->getNumberLabel());
    auto* score = static_cast<LuLabel*>(tile->getScoreLabel());
    ASSERT_NE(number, nullptr);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(number->getPosition(), eng::Vec2(0, 0));
    ASSERT_EQ(number->getLabelType(), kLuLabelTypeTTF);
    // The cast is unchecked and relies on the label type asserted just above.
    auto* ttf = static_cast<eng::LabelTTF*>(number->getRender());
    EXPECT_EQ(ttf->getFontName(), "Comfortaa-Bold.ttf");
    EXPECT_EQ(ttf->getFontSize(), 30);
    EXPECT_EQ(ttf->getString(), "12");
    EXPECT_EQ(score->getLabelType(), kLuLabelTypeBMFont);
    // The score text stays empty until showScoreAction fills it in.
    EXPECT_EQ(static_cast<eng::LabelBMFont*>(score->getRender())->getString(), "");
}

// The glow needs both conditions: the tile is marked highest, and its value is at least the
// display value. The bound is inclusive, so 24 shown from 24 glows and 12 does not.
TEST_F(BoardTest, TheGlowShowsOnTheHighestTileFromItsDisplayValueUp) {
    struct Case {
        const char* name;
        int value;
        bool highest;
        int displayFrom; // 0: the tile's own default
        bool glows;
    } cases[] = {
        {"highest 6, from 6 on by default", 6, true, 0, true},
        {"highest 3: below the default 6", 3, true, 0, false},
        {"highest 2", 2, true, 0, false},
        {"a 48 that is not the highest", 48, false, 0, false},
        {"a tutorial 12, shown from 24", 12, true, 24, false},
        {"a tutorial 24", 24, true, 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KoTile* tile = KoTile::createWithValue(c.value);
        ASSERT_NE(tile->getGlow(), nullptr) << "the glow picture is part of the resources";
        EXPECT_FALSE(tile->getGlow()->isVisible()) << "a new tile is not the highest";
        // Zero skips the setter and keeps the default of 6. The limit is set before the mark, so
        // it already holds when the tile becomes the highest.
        if (c.displayFrom) tile->setDisplayHighestColorValue(c.displayFrom);
        tile->setIsHighestValue(c.highest);
        EXPECT_EQ(tile->isGlowing(), c.glows);
        EXPECT_EQ(tile->getGlow()->isVisible(), c.glows);
        EXPECT_LT(tile->getGlow()->getLocalZOrder(), tile->getBox()->getLocalZOrder()) << "under the face";
    }
}

TEST_F(BoardTest, TheGlowFollowsTheHighestTileAfterEveryMergePass) {
    // Without this the swipe could bring in another tile and change the list of glowing values.
    grid->setIsAutoAddTile(false);
    place("6,6,12,0, 0,0,0,0, 0,0,0,0, 0,0,0,0");
    // This pass joins nothing, as the two 6s are still there for the swipe, yet it marks the
    // highest tile.
    grid->margeAllTiles(0);
    auto glowing = [this] {
        std::string out;
        for (KoTile* t : grid->getTiles())
            if (t->getGlow()->isVisible()) out += (out.empty() ? "" : ",") + std::to_string(t->getValue());
        return out;
    };
    EXPECT_EQ(glowing(), "12");
    // The new 12 does not go on to merge with the old one in the same swipe, which leaves two
    // equal highest tiles.
    swipe(KoGrid::Left); // 6 + 6 = 12 beside the 12
    EXPECT_EQ(glowing(), "12,12") << "equal highest tiles both glow";
}
