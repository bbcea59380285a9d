// ZoNetworkFile's engine thread against its workers: stops and size queries while several
// transfers write, and a downloader destroyed while its transfer runs.
#include "host/ZoNetworkFile.h"
#include "tests/host/NetworkFileTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {
using nbtest::HttpTestServer;
using NetworkFileThreads = nbtest::NetworkFileTest;

// A local HTTP server feeds bodies slowly enough that ZoNetworkFile's workers are still writing
// when the test thread calls back into the downloader. Each test adds tasks, lets runUntil drive
// the engine side until a predicate holds, and then compares three views of the result: the
// recorder's final state for each task id, the files on disk and the requests the server saw. The
// predicates treat a final state of 0 as not ended yet, and the tests expect 5 for a stopped
// transfer and 6 for a finished one.
constexpr time_t kServerTime = 1700000000;

// The body in small pieces with pauses, so a transfer lasts a while and writes often.
HttpTestServer::Handler trickle(const std::string& body) {
    // The body is captured by value because the server runs the handler after trickle has
    // returned.
    return [body](const HttpTestServer::Request& r, HttpTestServer::Connection& c) {
        c.send(HttpTestServer::header(200, (long long)body.size(), kServerTime));
        if (r.method == "HEAD") return;
        // A body of 300000 bytes goes out as 74 pieces, 73 of 4096 bytes and a last one of 992.
        for (size_t at = 0; at < body.size(); at += 4096) {
            if (!c.send(body.substr(at, 4096))) return;
            c.wait(0.002);
        }
    };
}

TEST_F(NetworkFileThreads, StopsAndSizeQueriesRaceTheWritingWorkers) {
    const std::string body = nbtest::NetworkFileTest::pattern(300000);
    constexpr int kTasks = 6;
    for (int i = 0; i < kTasks; ++i)
        server.route("/s" + std::to_string(i), trickle(body));
    ZoNetworkFile files;
    files.setMaxRunningTaskNumber(3);
    std::vector<int> ids;
    for (int i = 0; i < kTasks; ++i)
        ids.push_back(files.addTask(task("/s" + std::to_string(i), "race/" + std::to_string(i) + ".bin")));

    // Odd tasks are stopped as soon as their first chunk has been reported.
    std::vector<bool> stopped(kTasks, false);
    unsigned seenSize = 0;
    ASSERT_TRUE(runUntil([&] {
        for (int i = 0; i < kTasks; ++i) {
            // The size is asked for only while the task runs, and the largest answer is kept, so
            // an early smaller one does no harm.
            if (files.isRuning(ids[i])) seenSize = std::max(seenSize, files.getRunningFileSize(ids[i]));
            // The stopped flag limits each odd task to one stop, although this predicate is run
            // again and again.
            if (i % 2 == 1 && !stopped[i] && recorder.chunks(ids[i]) > 0) {
                files.stopExecute(ids[i]);
                stopped[i] = true;
            }
        }
        for (int id : ids)
            if (recorder.finalState(id) == 0) return false;
        return true;
    }, 60));
    EXPECT_EQ(seenSize, 300000u);
    for (int i = 0; i < kTasks; ++i) {
        SCOPED_TRACE(i);
        const std::string target = writable + "race/" + std::to_string(i) + ".bin";
        EXPECT_EQ(recorder.finalState(ids[i]), i % 2 == 1 ? 5 : 6);
        if (i % 2 == 1) {
            EXPECT_FALSE(exists(target));
        } else {
            EXPECT_EQ(readAll(target), body);
        }
        EXPECT_FALSE(files.isRuning(ids[i]));
    }
    EXPECT_TRUE(temporaryFiles().empty());
}

TEST_F(NetworkFileThreads, ADownloaderDestroyedMidTransferStopsAndItsTaskStillEnds) {
    // Shared with the server's thread, which may still be in its wait when the test ends.
    auto release = std::make_shared<std::atomic<bool>>(false);
    server.route("/held", [release](const HttpTestServer::Request& r, HttpTestServer::Connection& c) {
        c.send(HttpTestServer::header(200, 50000, kServerTime));
        if (r.method == "HEAD") return;
        c.send(nbtest::NetworkFileTest::pattern(10000));
        c.wait(10, [&] { return release->load(); });
    });
    int id = 0;
    {
        ZoNetworkFile files;
        id = files.addTask(task("/held", "held.bin"));
        files.addTask(task("/never", "never.bin"));
        ASSERT_TRUE(runUntil([&] { return recorder.chunks(id) > 0; }));
    } // the destructor stops the transfer and waits for its worker
    ASSERT_TRUE(runUntilEnded(id, 10));
    *release = true;
    EXPECT_EQ(recorder.finalState(id), 5);
    EXPECT_FALSE(exists(writable + "held.bin"));
    EXPECT_TRUE(temporaryFiles().empty());
    step(1.0f / 60.0f, 3);
    for (const std::string& line : server.requestLines())
        EXPECT_EQ(line.find("/never"), std::string::npos) << "a gone downloader starts nothing";
}

} // namespace
