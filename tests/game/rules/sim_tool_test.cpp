// numbrook-sim as a whole process: it plays, prints its report, a seed replays exactly on
// any thread count and either board, slices merge, and it writes its files.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <cstdio>
#include <string>

namespace {

// The status is what pclose returns, a wait status and not a plain exit code, so the tests compare
// it only with 0. It stays -1 when the pipe could not be opened, which fails a check for success.
struct SimRun {
    int status = -1;
    std::string out;
};

SimRun runSim(const std::string& args) {
    SimRun run;
    // The shell splits the arguments, so a path put into them must hold no spaces. Stderr is
    // folded into stdout, so usage and error texts land in the same string as the report.
    const std::string command = std::string(NB_BINARY_DIR) + "/numbrook-sim " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    // The output is read to its end before pclose, since a child with text left to write could
    // block or be cut off. Each chunk is appended by its length because fread adds no terminator.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    run.status = ::pclose(pipe);
    return run;
}

// The report without its timing line.
std::string withoutTiming(const std::string& out) {
    std::string kept;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        // A last line without a newline runs to the end of the text and gains a newline in the
        // copy; start then passes the size and the loop stops.
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        // Searching backwards from position 0 can match only at the start of the line, so a line
        // with "moves:" further in is kept.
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
    // Numbers must be read whole: 2.5 and 1e3 begin with valid digits and are still refused. Some
    // entries clash only in combination, such as the scene board with two threads.
    for (const char* args : {"--policy lazy", "--games 0", "--games", "--seed x", "--frame 1", "--games 2.5",
                             "--games 1 --seed 1e3", "--games 1 --seed 7.5", "--games 1 --seed -1",
                             "--depth 0", "--depth 5", "--threads 0", "--board sand", "--policy greedy,greedy",
                             "--board scene --threads 2", "--board scene --policy expectimax", "--json",
                             "--first-game -1", "--replay"}) {
        const SimRun r = runSim(args);
        EXPECT_NE(r.status, 0) << args;
        EXPECT_NE(r.out.find("usage:"), std::string::npos) << args << ": " << r.out;
    }
}

// The slices hold games 0 to 11 and 12 to 29, together the 30 games of the whole run. All three
// runs use a different thread count, so that must not show in the merged report either.
TEST(SimTool, SlicesOfAStudyMergeIntoTheReportOfOneRun) {
    const std::string dir = ::testing::TempDir();
    const std::string a = dir + "sim-slice-a.json", b = dir + "sim-slice-b.json", whole = dir + "sim-whole.json";
    const SimRun one = runSim("--games 30 --seed 5 --policy random,greedy --threads 2 --json " + whole);
    ASSERT_EQ(one.status, 0) << one.out;
    ASSERT_EQ(runSim("--games 12 --seed 5 --policy random,greedy --threads 1 --json " + a).status, 0);
    ASSERT_EQ(runSim("--first-game 12 --games 18 --seed 5 --policy random,greedy --threads 3 --json " + b).status, 0);
    // The later slice is named first, so the result must not depend on the order of the arguments.
    const SimRun merged = runSim("merge " + b + " " + a + " --csv " + dir + "sim-merged.csv");
    ASSERT_EQ(merged.status, 0) << merged.out;
    EXPECT_EQ(withoutTiming(merged.out), withoutTiming(one.out));
    EXPECT_NE(one.out.find("policy greedy, board rules"), std::string::npos) << one.out;
    // The CSV: a header and one line per game and policy.
    FILE* csv = std::fopen((dir + "sim-merged.csv").c_str(), "r");
    ASSERT_NE(csv, nullptr);
    int lines = 0;
    for (int c = std::fgetc(csv); c != EOF; c = std::fgetc(csv))
        lines += c == '\n';
    std::fclose(csv);
    // 30 games under each of 2 policies give 60 lines, plus the header.
    EXPECT_EQ(lines, 1 + 60);
    // A slice twice overlaps; a slice of another seed belongs to another study.
    const SimRun twice = runSim("merge " + a + " " + a);
    EXPECT_NE(twice.status, 0);
    EXPECT_NE(twice.out.find("overlap"), std::string::npos) << twice.out;
    // This overwrites slice b with the same games 12 to 29 under seed 6. The range does not
    // overlap slice a, so the seed is what the merge must object to.
    ASSERT_EQ(runSim("--first-game 12 --games 18 --seed 6 --policy random,greedy --json " + b).status, 0);
    const SimRun other = runSim("merge " + a + " " + b);
    EXPECT_NE(other.status, 0);
    EXPECT_NE(other.out.find("another study"), std::string::npos) << other.out;
    const SimRun missing = runSim("merge " + dir + "no-such-slice.json");
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.out.find("cannot read"), std::string::npos) << missing.out;
}

TEST(SimTool, TheSameGamesOnAnyThreadCountAndOnBothBoards) {
    const SimRun rulesOne = runSim("--games 25 --seed 9 --policy greedy --threads 1");
    const SimRun rulesFour = runSim("--games 25 --seed 9 --policy greedy --threads 4");
    const SimRun scene = runSim("--games 25 --seed 9 --policy greedy --board scene");
    ASSERT_EQ(rulesOne.status, 0) << rulesOne.out;
    ASSERT_EQ(scene.status, 0) << scene.out;
    EXPECT_EQ(withoutTiming(rulesOne.out), withoutTiming(rulesFour.out));
    std::string sceneReport = withoutTiming(scene.out);
    const size_t frame = sceneReport.find(", board scene, frame 0.100 s");
    ASSERT_NE(frame, std::string::npos) << scene.out;
    // Only the board's name and frame time are swapped in the header; every other character of the
    // two reports must already agree.
    sceneReport.replace(frame, std::strlen(", board scene, frame 0.100 s"), ", board rules");
    EXPECT_EQ(sceneReport, withoutTiming(rulesOne.out));
}

TEST(SimTool, DrawsAChartWithGnuplot) {
    const std::string png = ::testing::TempDir() + "sim-chart.png";
    // A chart left by an earlier run would satisfy the checks below, so it is removed first.
    std::remove(png.c_str());
    const SimRun r = runSim("--games 40 --policy random,greedy --plot " + png);
    ASSERT_EQ(r.status, 0) << r.out;
    FILE* file = std::fopen(png.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char head[8] = {};
    EXPECT_EQ(std::fread(head, 1, 8, file), 8u);
    std::fclose(file);
    EXPECT_EQ(std::memcmp(head, "\x89PNG\r\n\x1a\n", 8), 0);
    const SimRun nowhere = runSim("--games 5 --plot /no/such/folder/chart.png");
    EXPECT_NE(nowhere.status, 0);
    EXPECT_NE(nowhere.out.find("cannot write"), std::string::npos) << nowhere.out;
}
