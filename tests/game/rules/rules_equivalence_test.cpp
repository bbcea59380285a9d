// The rules board against the real board: seeded games under every policy, played side by
// side, must make the same moves, draw the same numbers and tiles, and end on the same board
// with the same score, game for game.
#include "game/rules/KoAutoPlayer.h"
#include "game/rules/KoRulesBoard.h"
#include "game/rules/KoRulesPlayer.h"

#include "board_test_support.h"

using nbtest::BoardTest;

namespace {

// Sanitizer builds run several times slower: fewer games, every policy still.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kSanitized = 1;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr int kSanitized = 1;
#else
constexpr int kSanitized = 0;
#endif
#else
constexpr int kSanitized = 0;
#endif

struct PolicyCase {
    KoPlayPolicy policy;
    int depth;
    int games;
};

} // namespace

class RulesEquivalenceTest : public BoardTest {
protected:
    // One game on both boards. The real board's own player chooses random and greedy moves
    // and must agree with the rules board's player; expectimax chooses on the rules board.
    void playBoth(const PolicyCase& c, uint64_t seed) {
        random.reseed(seed);
        grid->restartGame();
        KoAutoPlayer scenePlayer(grid, c.policy == KoPlayPolicy::Expectimax ? KoPlayPolicy::Random : c.policy, seed);
        KoSeededRandomSource rulesRandom(seed);
        KoRulesBoard rules(rulesRandom);
        rules.startGame();
        KoRulesPlayer rulesPlayer(c.policy, seed, c.depth);
        ASSERT_NO_FATAL_FAILURE(expectSame(rules, rulesRandom, seed, 0));
        long moves = 0;
        while (!grid->isFinishGame()) {
            ASSERT_FALSE(rules.isFinished()) << "seed " << seed << " move " << moves;
            const int rulesChoice = rulesPlayer.chooseDirection(rules);
            const int sceneChoice = c.policy == KoPlayPolicy::Expectimax ? rulesChoice : scenePlayer.chooseDirection();
            ASSERT_EQ(sceneChoice, rulesChoice) << "seed " << seed << " move " << moves;
            ASSERT_GE(sceneChoice, 0) << "seed " << seed;
            ASSERT_TRUE(scenePlayer.playMove(sceneChoice)) << "seed " << seed;
            ASSERT_TRUE(rules.move(rulesChoice)) << "seed " << seed;
            ++moves;
            ASSERT_NO_FATAL_FAILURE(expectSame(rules, rulesRandom, seed, moves));
        }
        ASSERT_TRUE(rules.isFinished()) << "seed " << seed;
        EXPECT_EQ(rules.getFinalScore(), grid->getFinalScore()) << "seed " << seed;
        EXPECT_EQ(rules.getMaxValue(), grid->getMaxValue()) << "seed " << seed;
        EXPECT_GT(moves, 5) << "seed " << seed;
    }

    void expectSame(const KoRulesBoard& rules, const KoSeededRandomSource& rulesRandom, uint64_t seed, long move) {
        const std::vector<int> cells(rules.getCells(), rules.getCells() + KoRulesBoard::kCells);
        ASSERT_EQ(nbtest::text(cells), boardText()) << "seed " << seed << " move " << move;
        ASSERT_EQ(rules.getNextTile(), grid->getNextTile()->getValue()) << "seed " << seed << " move " << move;
        ASSERT_EQ(rules.getDeck(), grid->getTileQueue()) << "seed " << seed << " move " << move;
        ASSERT_EQ(rulesRandom.getDrawCount(), random.getDrawCount()) << "seed " << seed << " move " << move;
    }
};

class RulesEquivalenceTestP : public RulesEquivalenceTest, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(RulesEquivalenceTestP, SeededGamesMatchTheRealBoard) {
    const PolicyCase& c = GetParam();
    for (int g = 0; g < c.games; ++g) {
        ASSERT_NO_FATAL_FAILURE(playBoth(c, 1000003ULL * static_cast<uint64_t>(g) + 17));
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPolicy, RulesEquivalenceTestP,
                         ::testing::Values(PolicyCase{KoPlayPolicy::Random, 2, kSanitized ? 300 : 2000},
                                           PolicyCase{KoPlayPolicy::Greedy, 2, kSanitized ? 300 : 2000},
                                           PolicyCase{KoPlayPolicy::Expectimax, 1, kSanitized ? 20 : 100},
                                           PolicyCase{KoPlayPolicy::Expectimax, 2, kSanitized ? 5 : 25}),
                         [](const ::testing::TestParamInfo<PolicyCase>& info) {
                             return std::string(KoPlayPolicies::name(info.param.policy)) + "Depth" +
                                    std::to_string(info.param.depth);
                         });
