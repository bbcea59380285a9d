// numbrook-sim as a whole process: it plays, prints its report, and a seed replays exactly.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct SimRun {
    // Stays -1 when the process cannot be started, so such a run does not pass for a successful
    // one.
    int status = -1;
    std::string out;
};

// Standard error is folded into the same pipe, so the usage text is found whichever stream it is
// printed to.
SimRun runSim(const std::string& args) {
    SimRun run;
    const std::string command = std::string(NB_BINARY_DIR) + "/numbrook-sim " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    // The last chunk is usually shorter than the buffer and has no end mark, so exactly n bytes
    // are appended.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    // pclose() waits for the process and returns its wait status, not the bare exit code, so the
    // tests compare it only with zero.
    run.status = ::pclose(pipe);
    return run;
}

// The report without its timing line.
std::string withoutTiming(const std::string& out) {
    std::string kept;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        // A last line without a newline runs to the end of the text; start then passes the size
        // and the loop ends.
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        // rfind() with position 0 matches only at the start of the line. This line carries the
        // speed, which differs between runs of the same seed.
        if (line.rfind("moves:", 0) != 0) kept += line + "\n";
        start = end + 1;
    }
    return kept;
}

} // namespace

TEST(SimTool, PlaysSeededGamesAndReportsScoresAndLargestTiles) {
    const SimRun a = runSim("--games 20 --seed 7 --policy greedy");
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_NE(a.out.find("20 games, seed 7, policy greedy"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("moves/s"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("final score: min "), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("largest tile:"), std::string::npos) << a.out;
    const SimRun b = runSim("--games 20 --seed 7 --policy greedy");
    EXPECT_EQ(withoutTiming(a.out), withoutTiming(b.out));
    const SimRun c = runSim("--games 20 --seed 8 --policy greedy");
    EXPECT_NE(withoutTiming(a.out), withoutTiming(c.out));
}

TEST(SimTool, RefusesBadOptions) {
    // Covers an unknown policy, a count of zero, a missing value and an unknown option. "1e3" and
    // "7.5" begin with digits, so a number must be read to its end.
    for (const char* args : {"--policy lazy", "--games 0", "--games", "--seed x", "--frame 1", "--games 2.5",
                             "--games 1 --seed 1e3", "--games 1 --seed 7.5", "--games 1 --seed -1"}) {
        const SimRun r = runSim(args);
        EXPECT_NE(r.status, 0) << args;
        EXPECT_NE(r.out.find("usage:"), std::string::npos) << args << ": " << r.out;
    }
}
