// Launcher flags: accepted forms and refused input.
#include "engine/core/RunOptions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The list is taken by value, so putting the program name in front, where argv[0] belongs, leaves
// the caller's list alone. Unlike main's argv, the array has no null after its last element: the
// count alone marks the end.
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
    EXPECT_FALSE(o.fullscreen);
    EXPECT_EQ(o.frames, 0);
    EXPECT_TRUE(o.screenshot.empty());
    EXPECT_TRUE(o.dataDir.empty());
}

// --headless stands directly before another flag, so a switch that took the next token as its
// value would lose --frames and fail here.
TEST(RunOptions, EveryFlag) {
    eng::RunOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--size", "320x568", "--headless", "--frames", "30", "--screenshot", "out.png", "--data-dir",
                       "/tmp/nb", "--pixels-per-point", "2", "--fullscreen"},
                      o, error))
        << error;
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 568);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.dataDir, "/tmp/nb");
    EXPECT_FLOAT_EQ(o.pixelsPerPoint, 2);
    EXPECT_TRUE(o.fullscreen);
}

struct BadCase {
    const char* name;
    std::vector<const char*> args;
    // Text the error must contain: the flag's own name for a bad value, a phrase for an unknown
    // flag or a missing value.
    const char* mentions;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BadCase.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// The parameterized tests need a suite name of their own: GoogleTest does not allow TEST and
// TEST_P to share one, and RunOptions is used with TEST.
class RunOptionsBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(RunOptionsBad, IsRefusedWithAReason) {
    eng::RunOptions o;
    std::string error;
    EXPECT_FALSE(parse(GetParam().args, o, error));
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// The last argument turns each name into part of the test's name, so names must be unique and hold
// only letters, digits or underscores. The 20-digit frame count is beyond even 64 bits. "nan"
// needs its own row because every ordered comparison with NaN is false, so a check for "below
// minimum or above maximum" would let it through.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunOptionsBad,
    ::testing::Values(BadCase{"unknownFlag", {"--maximised"}, "unknown option"},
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

// Every number option follows one rule: plain decimal digits (a fraction only where the
// option takes one), nothing around them: no sign, space, hex, exponent or word.
struct NumberCase {
    const char* flag;
    const char* text;
    bool accepted;
};

// The quotes make leading or trailing spaces and the empty string visible in a failure message.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.flag << " \"" << c.text << "\""; }

class RunOptionsNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(RunOptionsNumbers, OneRuleForEveryNumberOption) {
    const NumberCase& c = GetParam();
    eng::RunOptions o;
    std::string error;
    const bool ok = parse({c.flag, c.text}, o, error);
    EXPECT_EQ(ok, c.accepted) << error;
    if (!ok) {
        // The message must name the flag even when the value is an empty string.
        EXPECT_NE(error.find(c.flag), std::string::npos) << error;
    }
}

// Crosses each option with its texts. The good ones matter as much as the bad: a parser that
// refused everything would pass the bad rows alone. The rows keep only pointers to string
// literals, which live as long as the program, so they stay valid after the local tables are gone.
std::vector<NumberCase> numberCases() {
    std::vector<NumberCase> cases;
    // The same damage, applied to each option's good value.
    const struct {
        const char* flag;
        std::vector<const char*> good;
        // For the scale, 8 and 0.25 are accepted while 8.0001 and 0.2 are refused, so both limits
        // are inclusive. "-0" is refused although its value equals the accepted "0": the spelling
        // is judged, not just the number.
        std::vector<const char*> bad;
    } options[] = {
        {"--pixels-per-point",
         {"2", "1.5", "0.25", "8", "02", "2.000"},
         {" 2", "2 ", "\t2", "2\n", "+2", "-2", "0x2", "0x1p1", "2e0", "1e-0", "2.", ".5", "2,5", "inf", "nan",
          "", "2..5", "8.0001", "0.2"}},
        {"--frames", {"0", "30", "007"}, {" 30", "30 ", "+30", "-0", "0x1e", "3e1", "30.0", "30.", "", "1 0"}},
        {"--size",
         {"320x480", "1x1", "016x016"},
         {" 320x480", "320x480 ", "320 x480", "320x 480", "+320x480", "320x+480", "0x140x480", "320.0x480", "3e2x480",
          "320x4.8e2", "x480", "320x"}},
    };
    for (const auto& option : options) {
        for (const char* text : option.good) cases.push_back({option.flag, text, true});
        for (const char* text : option.bad) cases.push_back({option.flag, text, false});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, RunOptionsNumbers, ::testing::ValuesIn(numberCases()));

TEST(RunOptions, DecimalValuesAreReadExactly) {
    eng::RunOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--pixels-per-point", "1.75", "--frames", "007", "--size", "016x0640"}, o, error)) << error;
    EXPECT_EQ(o.pixelsPerPoint, 1.75f);
    EXPECT_EQ(o.frames, 7);
    EXPECT_EQ(o.width, 16);
    EXPECT_EQ(o.height, 640);
}

} // namespace

namespace {

// Random token soup: the parser never crashes, and either accepts with in-range values or
// refuses with a reason.
TEST(RunOptions, RandomArgumentListsAreAcceptedInRangeOrRefusedWithAReason) {
    // 4294967296 is 2^32, which would wrap to 0 if cut to 32 bits, and 16384x16384 sits on the
    // upper bound asserted below. The last entry is not valid UTF-8.
    const std::vector<std::string> vocabulary = {
        "--size", "--headless", "--frames", "--screenshot", "--data-dir", "--pixels-per-point", "320x480",
        "0x0",    "x",          "12",       "-3",           "",           "1e9",                "2.5",
        "--",     "-",          "a.png",    "/tmp",         "4294967296", "16384x16384",        "\xff\xfe"};
    // The fixed seed gives the same 3000 lists on each run, so a failure can be repeated. It is
    // unsigned because the multiplication is meant to wrap, which would be undefined for a signed
    // int.
    unsigned int seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the result comes from
        // higher ones and lies in 0 to 32767.
        return (seed >> 16) & 0x7fff;
    };
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> tokens;
        const int n = static_cast<int>(next() % 6);
        for (int i = 0; i < n; ++i) tokens.push_back(vocabulary[next() % vocabulary.size()]);
        // The pointers are collected only once tokens is complete: a later push_back could move
        // the strings and leave earlier pointers dangling.
        std::vector<const char*> args;
        for (const auto& t : tokens) args.push_back(t.c_str());
        eng::RunOptions o;
        std::string error;
        if (parse(args, o, error)) {
            // Success must leave the error empty and a refusal must fill it, so the text and the
            // return value can't disagree.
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
