// A level end with no level started before it in the process: an empty level text and a
// duration counted from time 0. (Its own program: the level state is process-wide.)
#include "platform/ZoOSInterface.h"
#include "tests/host/HostTestSupport.h"
#include "tests/host/JvmFixture.h"

#include <ctime>

namespace {

class LevelEndFirst : public nbtest::JvmTest {};

TEST_F(LevelEndFirst, ReportsAnEmptyLevelAndTheTimeSinceTheEpoch) {
    eng::FileUtils::getInstance()->setWritablePath(nbtest::scratchDir());
    zosInitialize(nullptr, jvm().vm());
    const double before = double(time(nullptr));
    zosLogEventLevelEnd(1);
    const auto calls = jvm().takeCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"Level_End", "Level", ""}));
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"Level_End", "Level failed", "1"}));
    ASSERT_EQ(calls[2].args.size(), 3u);
    EXPECT_EQ(calls[2].args[1], "Level duration");
    EXPECT_NEAR(std::stod(calls[2].args[2]), before, 5.0);
}

} // namespace
