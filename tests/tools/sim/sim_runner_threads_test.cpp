// numbrook-sim's runner on several threads: the same games whatever the thread count, and
// slices of a study merge into the games of one run.
#include "tools/sim/SimReport.h"
#include "tools/sim/SimRun.h"

#include <gtest/gtest.h>

using namespace nbsim;

namespace {

// Compares position by position, so the same games in another order count as different. Timings
// are not part of it.
bool sameGames(const std::vector<GameResult>& a, const std::vector<GameResult>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].policy != b[i].policy || a[i].game != b[i].game || a[i].seed != b[i].seed ||
            a[i].moves != b[i].moves || a[i].score != b[i].score || a[i].largest != b[i].largest ||
            a[i].finished != b[i].finished)
            return false;
    }
    return true;
}

// Runs a study and expects one timing per policy. The checks are EXPECTs, so after a failure the
// results so far are still returned and the caller's comparison fails as well.
std::vector<GameResult> run(Settings s) {
    std::vector<GameResult> results;
    std::vector<double> seconds;
    std::string problem;
    EXPECT_TRUE(runGames(s, results, seconds, &problem)) << problem;
    EXPECT_EQ(seconds.size(), s.policies.size());
    return results;
}

} // namespace

TEST(SimRunner, SameGamesOnAnyNumberOfThreads) {
    Settings s;
    s.policies = {KoPlayPolicy::Random, KoPlayPolicy::Greedy, KoPlayPolicy::Expectimax};
    s.depth = 1;
    s.games = 24;
    s.seed = 11;
    s.threads = 1;
    const std::vector<GameResult> one = run(s);
    // Three policies of 24 games each.
    ASSERT_EQ(one.size(), 72u);
    for (size_t i = 0; i < one.size(); ++i) {
        // Results are grouped by policy and ordered by game number within each group: index 30 is
        // game 6 of the second policy. The seed follows from the study seed and the game number
        // alone, so all policies play the same seeds.
        EXPECT_EQ(one[i].game, static_cast<long>(i % 24));
        EXPECT_EQ(one[i].seed, gameSeed(11, one[i].game));
        EXPECT_TRUE(one[i].finished);
        EXPECT_GT(one[i].moves, 0);
    }
    // 72 games do not divide evenly among 7 threads, which covers an uneven share too.
    for (int threads : {2, 4, 7}) {
        s.threads = threads;
        EXPECT_TRUE(sameGames(run(s), one)) << threads << " threads";
    }
    // A progress report from the calling thread changes nothing either.
    long lastDone = -1;
    std::vector<GameResult> reported;
    std::vector<double> seconds;
    s.threads = 3;
    // Reports may repeat a count but not go back, and the last one must reach the total. The
    // lambda writes lastDone without a lock because it runs on the calling thread.
    ASSERT_TRUE(runGames(s, reported, seconds, nullptr, [&](long done, long total) {
        EXPECT_GE(done, lastDone);
        EXPECT_EQ(total, 72);
        lastDone = done;
    }));
    EXPECT_EQ(lastDone, 72);
    EXPECT_TRUE(sameGames(reported, one));
}

TEST(SimRunner, SlicesOfAStudyMergeIntoTheWholeRun) {
    Settings whole;
    whole.policies = {KoPlayPolicy::Greedy, KoPlayPolicy::Random};
    whole.games = 30;
    whole.seed = 3;
    whole.threads = 3;
    const std::vector<GameResult> all = run(whole);

    std::vector<Slice> slices;
    for (long first : {20L, 0L, 9L}) { // any order
        Slice slice;
        slice.path = "slice" + std::to_string(first);
        slice.settings = whole;
        slice.settings.firstGame = first;
        // Games 0 to 8, 9 to 19 and 20 to 29: 9 + 11 + 10 make the 30 of the whole run.
        slice.settings.games = first == 0 ? 9 : first == 9 ? 11 : 10;
        slice.settings.threads = 2;
        slice.results = run(slice.settings);
        slices.push_back(slice);
    }
    Settings merged;
    std::vector<GameResult> results;
    std::string problem;
    ASSERT_TRUE(mergeSlices(slices, merged, results, &problem)) << problem;
    EXPECT_EQ(merged.games, 30);
    EXPECT_EQ(merged.firstGame, 0);
    EXPECT_TRUE(sameGames(results, all));

    // A gap, an overlap and a slice of another study are refused with a reason.
    std::vector<Slice> gap{slices[1], slices[0]};
    // The slices were stored in the order 20, 0, 9, so this pair covers 0 to 8 and 20 to 29 and
    // lacks 9 to 19.
    EXPECT_FALSE(mergeSlices(gap, merged, results, &problem));
    EXPECT_NE(problem.find("gap"), std::string::npos) << problem;
    std::vector<Slice> overlap = slices;
    // The slice from 9 now claims 8 to 18, and game 8 already belongs to the slice from 0.
    overlap[2].settings.firstGame = 8;
    EXPECT_FALSE(mergeSlices(overlap, merged, results, &problem));
    EXPECT_NE(problem.find("overlap"), std::string::npos) << problem;
    std::vector<Slice> other = slices;
    // The other two slices keep seed 3, so their games cannot belong to the same study.
    other[0].settings.seed = 4;
    EXPECT_FALSE(mergeSlices(other, merged, results, &problem));
    EXPECT_NE(problem.find("another study"), std::string::npos) << problem;
}
