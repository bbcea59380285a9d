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
