// Launcher flags: accepted forms and refused input.
#include "engine/core/RunOptions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

bool parse(std::vector<const char*> args, eng::RunOptions& options, std::string& error) {
    args.insert(args.begin(), "numbrook");
    return eng::parseRunOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(RunOptions, DefaultsWithoutFlags) {
    eng::RunOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_EQ(o.width, 360);
    EXPECT_EQ(o.height, 640);
    EXPECT_FLOAT_EQ(o.pixelsPerPoint, 1);
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.frames, 0);
    EXPECT_TRUE(o.screenshot.empty());
    EXPECT_TRUE(o.dataDir.empty());
}

TEST(RunOptions, EveryFlag) {
    eng::RunOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--size", "320x568", "--headless", "--frames", "30", "--screenshot", "out.png", "--data-dir",
                       "/tmp/nb", "--pixels-per-point", "2"},
                      o, error))
        << error;
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 568);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.dataDir, "/tmp/nb");
    EXPECT_FLOAT_EQ(o.pixelsPerPoint, 2);
}

struct BadCase {
    const char* name;
    std::vector<const char*> args;
    const char* mentions;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class RunOptionsBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(RunOptionsBad, IsRefusedWithAReason) {
    eng::RunOptions o;
    std::string error;
    EXPECT_FALSE(parse(GetParam().args, o, error));
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunOptionsBad,
    ::testing::Values(BadCase{"unknownFlag", {"--fullscreen"}, "unknown option"},
                      BadCase{"sizeMissingValue", {"--size"}, "needs a value"},
                      BadCase{"sizeNoX", {"--size", "320"}, "--size"},
                      BadCase{"sizeZero", {"--size", "0x640"}, "--size"},
                      BadCase{"sizeNegative", {"--size", "-5x640"}, "--size"},
                      BadCase{"sizeTrailing", {"--size", "320x640px"}, "--size"},
                      BadCase{"sizeHuge", {"--size", "99999x640"}, "--size"},
                      BadCase{"framesText", {"--frames", "ten"}, "--frames"},
                      BadCase{"framesNegative", {"--frames", "-1"}, "--frames"},
                      BadCase{"framesOverflow", {"--frames", "99999999999999999999"}, "--frames"},
                      BadCase{"screenshotEmpty", {"--screenshot", ""}, "--screenshot"},
                      BadCase{"dataDirMissing", {"--headless", "--data-dir"}, "needs a value"},
                      BadCase{"pixelsPerPointText", {"--pixels-per-point", "x"}, "--pixels-per-point"},
                      BadCase{"pixelsPerPointNaN", {"--pixels-per-point", "nan"}, "--pixels-per-point"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Random token soup: the parser never crashes, and either accepts with in-range values or
// refuses with a reason.
TEST(RunOptions, RandomArgumentListsAreAcceptedInRangeOrRefusedWithAReason) {
    const std::vector<std::string> vocabulary = {
        "--size", "--headless", "--frames", "--screenshot", "--data-dir", "--pixels-per-point", "320x480",
        "0x0",    "x",          "12",       "-3",           "",           "1e9",                "2.5",
        "--",     "-",          "a.png",    "/tmp",         "4294967296", "16384x16384",        "\xff\xfe"};
    unsigned int seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> tokens;
        const int n = static_cast<int>(next() % 6);
        for (int i = 0; i < n; ++i) tokens.push_back(vocabulary[next() % vocabulary.size()]);
        std::vector<const char*> args;
        for (const auto& t : tokens) args.push_back(t.c_str());
        eng::RunOptions o;
        std::string error;
        if (parse(args, o, error)) {
            EXPECT_TRUE(error.empty());
            EXPECT_GE(o.width, 1);
            EXPECT_LE(o.width, 16384);
            EXPECT_GE(o.height, 1);
            EXPECT_LE(o.height, 16384);
            EXPECT_GE(o.frames, 0);
            EXPECT_GE(o.pixelsPerPoint, 0.25f);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

} // namespace
