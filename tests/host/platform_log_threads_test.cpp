// The platform log from many threads at once: every line arrives whole, exactly once.
#include "platform/ZoPlatformLog.h"
#include "tests/host/HostTestSupport.h"

#include <fstream>
#include <regex>
#include <set>
#include <thread>

namespace {

TEST(PlatformLogThreads, ConcurrentWritersProduceWholeLines) {
    const std::string dir = nbtest::scratchDir() + "/data/";
    eng::FileUtils::getInstance()->setWritablePath(dir);
    const int kThreads = 8;
    const int kLines = 400;
    // The length must equal the f{150} in the pattern below, or whole lines would fail to match.
    const std::string filler(150, 'f');
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &filler] {
            for (int i = 0; i < kLines; ++i)
                zoPlatformLogPrint(ZO_LOG_DEBUG, "ZoThreads", "writer %d line %d %s end", t, i, filler.c_str());
        });
    // Joining first means every print has returned before the file is read, and filler, borrowed
    // by reference, outlives the threads.
    for (auto& th : threads) th.join();

    std::ifstream in(dir + "numbrook.log");
    // The writer group holds one digit, enough for writers 0 to 7.
    const std::regex whole(R"(^\S+ \S+ D ZoThreads: writer (\d) line (\d+) f{150} end$)");
    std::set<std::pair<int, int>> seen;
    int count = 0;
    for (std::string line; std::getline(in, line); ++count) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, whole)) << "torn line: " << line;
        EXPECT_TRUE(seen.insert({std::stoi(m[1]), std::stoi(m[2])}).second) << "twice: " << line;
    }
    // 8 writers of 400 lines make 3200. Together with the inserts, which refuse a repeated pair,
    // this rules out lost lines too.
    EXPECT_EQ(count, kThreads * kLines);
    EXPECT_EQ(seen.size(), size_t(kThreads * kLines));
}

} // namespace
