// Seeded games played to the end: the board stays sound after every merge pass, the count
// adds up to the final score, and a seed replays its game exactly.
#include "game/rules/KoAutoPlayer.h"
#include "game/rules/KoTileValue.h"

#include "board_test_support.h"

#include <set>

using nbtest::BoardTest;

namespace {

// The board texts after every committed move, and the final score.
struct PlayedGame {
    std::vector<std::string> boards;
    int finalScore = 0;
    bool operator==(const PlayedGame& o) const { return boards == o.boards && finalScore == o.finalScore; }
};

} // namespace

class PropertyTest : public BoardTest {
protected:
    PlayedGame play(uint64_t seed, KoAutoPlayer::Policy policy) {
        PlayedGame game;
        random.reseed(seed);
        grid->restartGame();
        KoAutoPlayer player(grid, policy, seed);
        player.playGame(5000, [&] {
            game.boards.push_back(boardText());
            checkSound();
        });
        EXPECT_TRUE(grid->isFinishGame()) << "seed " << seed;
        EXPECT_TRUE(grid->checkIsFinishGame()) << "seed " << seed;
        game.finalScore = grid->getFinalScore();
        return game;
    }

    void checkSound() {
        std::set<std::pair<int, int>> cells;
        int sum = 0;
        for (KoTile* t : grid->getTiles()) {
            const KoTilePosition p = t->getTilePosition();
            EXPECT_TRUE(grid->isAvailableCell(p)) << boardText();
            EXPECT_TRUE(cells.insert({p.x, p.y}).second) << "two tiles in one cell: " << boardText();
            EXPECT_TRUE(KoTileValue::isTileValue(t->getValue())) << t->getValue();
            EXPECT_EQ(t->getLevel(), KoTileValue::levelForValue(t->getValue()));
            sum += t->getScore();
        }
        EXPECT_EQ(grid->getFinalScore(), sum);
    }
};

TEST_F(PropertyTest, SeededGamesStaySoundToTheEndAndCountTheirScore) {
    for (KoAutoPlayer::Policy policy : {KoAutoPlayer::Policy::Random, KoAutoPlayer::Policy::Greedy}) {
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            delegate.calls.clear();
            const PlayedGame game = play(seed, policy);
            ASSERT_FALSE(game.boards.empty());
            EXPECT_EQ(delegate.count("outOfMove"), 1) << "seed " << seed;
            EXPECT_GE(store->getIntegerForKey("GameBestScore"), game.finalScore);
            grid->countResult();
            grid->rushResult();
            advance(0.05f * 20);
            EXPECT_EQ(delegate.count("countFinish"), 1) << "seed " << seed;
            EXPECT_EQ(grid->getTotalScore(), game.finalScore) << "seed " << seed;
        }
    }
}

TEST_F(PropertyTest, SameSeedSameGame) {
    const PlayedGame first = play(42, KoAutoPlayer::Policy::Random);
    const PlayedGame again = play(42, KoAutoPlayer::Policy::Random);
    const PlayedGame other = play(43, KoAutoPlayer::Policy::Random);
    EXPECT_EQ(first, again);
    EXPECT_FALSE(first == other);
    EXPECT_GT(first.boards.size(), 10u);
}

// The random policy decides from a map of the cells whether a direction moves; the board's
// own slide is the judge. On settled boards, the directions the player picks over many seeds
// are exactly those the board can slide, and -1 exactly when none moves.
TEST_F(PropertyTest, RandomPolicyPicksExactlyTheDirectionsTheBoardCanSlide) {
    int stuckBoards = 0, partialBoards = 0;
    auto check = [&](const std::string& text) {
        grid->resetToOriginalState();
        place(text);
        std::set<int> moving;
        for (int d = 0; d < 4; ++d)
            if (grid->calculateSlideFinishedPosition(static_cast<KoGrid::EScreenSlideDirection>(d))) moving.insert(d);
        std::set<int> picked;
        for (uint64_t seed = 1; seed <= 48; ++seed) {
            KoAutoPlayer player(grid, KoAutoPlayer::Policy::Random, seed);
            const int d = player.chooseDirection();
            if (d >= 0)
                picked.insert(d);
            else
                EXPECT_TRUE(moving.empty()) << text;
        }
        EXPECT_EQ(picked, moving) << text;
        stuckBoards += moving.empty();
        partialBoards += !moving.empty() && moving.size() < 4;
    };
    // Stuck: no free cell, no neighbours that combine (1 and 2 combine, equal 3s and up do).
    check("3,6,3,6, 6,3,6,3, 1,12,1,12, 24,1,24,1");
    check("1,1,1,1, 3,6,3,6, 2,2,2,2, 6,3,6,3");
    // Full, one pair that combines only across a row.
    check("1,2,1,1, 3,6,3,6, 12,24,12,24, 6,3,6,3");
    check("1,1,1,1, 2,6,3,6, 12,24,12,24, 6,3,6,3");
    // One free cell in a corner, and one tile alone.
    check("0,1,1,1, 3,6,3,6, 1,1,1,1, 6,3,6,3");
    check("0,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,24");
    const int values[] = {1, 2, 3, 3, 6, 6, 12, 24};
    KoSeededRandomSource boards(2024);
    for (int round = 0; round < 600; ++round) {
        std::string text;
        const uint32_t free = boards.next() % 12u; // in 16: chance a cell stays empty
        for (int cell = 0; cell < 16; ++cell) {
            const int v = boards.next() % 16u < free ? 0 : values[boards.next() % 8u];
            text += std::to_string(v) + (cell + 1 < 16 ? "," : "");
        }
        check(text);
    }
    EXPECT_GE(stuckBoards, 2);
    EXPECT_GT(partialBoards, 20);
}
