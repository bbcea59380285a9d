// ZoNetworkFile under a host that cannot take the hand-off to its main thread (its System
// class lacks "executeInMainThread"): every step, the completion too, still reaches the
// engine thread through the engine's own queue, and the queue moves on.
#include "host/ZoNetworkFile.h"
#include "host/ZrJniHelper.h"
#include "tests/host/JvmFixture.h"
#include "tests/host/NetworkFileTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using nbtest::HttpTestServer;

class NetworkFileWithoutHandOff : public nbtest::NetworkFileTest {
protected:
    void SetUp() override {
        NetworkFileTest::SetUp();
        nbtest::Jvm::get().reset();
        ZrJniHelper::setJavaVM(nbtest::Jvm::get().vm());
    }
    void TearDown() override {
        ZrJniHelper::setJavaVM(nullptr);
        nbtest::Jvm::get().failOnException("the test");
        NetworkFileTest::TearDown();
    }
};

TEST_F(NetworkFileWithoutHandOff, EveryStepAndTheCompletionStillArriveAndTheQueueMovesOn) {
    const std::string body = pattern(50000);
    server.route("/one", HttpTestServer::file(body, 1700000000));
    server.route("/two", HttpTestServer::file("second", 1700000000));
    ZoNetworkFile files;
    const int one = files.addTask(task("/one", "one.bin"));
    const int two = files.addTask(task("/two", "two.bin"));
    ASSERT_TRUE(runUntilEnded(one, 10)) << "the completion was lost";
    EXPECT_EQ(recorder.summary(one), "53:3 55:50000 54:50000 53:6");
    ASSERT_TRUE(runUntilEnded(two, 10)) << "the queue stalled";
    EXPECT_EQ(recorder.finalState(two), 6);
    EXPECT_EQ(readAll(writable + "one.bin"), body);
    EXPECT_EQ(readAll(writable + "two.bin"), "second");
    EXPECT_FALSE(files.isRuning(two));
}

} // namespace
