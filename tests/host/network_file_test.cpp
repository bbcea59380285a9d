// ZoNetworkFile against a real HTTP server on 127.0.0.1: the queue and its ids, a full
// download and an up-to-date one with their message order, failures and stops that leave
// the target as it was and no temporary file, zip archives, and local paths that would
// leave the writable folder.
#include "host/ZoNetworkFile.h"
#include "tests/core/SystemTestSupport.h"
#include "tests/host/NetworkFileTestSupport.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <cstdlib>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace {
using nbtest::HttpTestServer;
using nbtest::DebugLogCapture;

// A fixed time in the past makes a file dated from the server's answer easy to tell from one dated
// when it was written.
constexpr time_t kServerTime = 1700000000; // Tue, 14 Nov 2023 22:13:20 GMT

class NetworkFile : public nbtest::NetworkFileTest {
protected:
    // The debug log's lines so far that contain `text`.
    static std::vector<std::string> logLines(const std::string& text) {
        // take() hands over the captured lines and empties the capture, so a second call sees only
        // what was logged in between. Two searches over the same lines need one shared result.
        std::vector<std::string> out;
        for (const std::string& line : DebugLogCapture::texts(DebugLogCapture::take(), "DiVav debug"))
            if (line.find(text) != std::string::npos) out.push_back(line);
        return out;
    }
    DebugLogCapture log;
};

TEST_F(NetworkFile, IdsCountFromOneAcrossDownloadersAndAPendingUrlKeepsItsId) {
    ZoNetworkFile files;
    files.setMaxRunningTaskNumber(0); // nothing starts: every task stays pending
    const int first = files.addTask(task("/a", "a.dat"));
    // ctest runs each test in a process of its own, where this is the first task ever.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 1) {
        EXPECT_EQ(first, 1);
    }
    // A pending task is matched by its url alone: the other local path makes no new task and the
    // first id comes back.
    EXPECT_EQ(files.addTask(task("/a", "other.dat")), first);
    EXPECT_EQ(files.addTask(task("/b", "b.dat")), first + 1);
    EXPECT_TRUE(files.isInQueue(first));
    EXPECT_FALSE(files.isRuning(first));
    EXPECT_EQ(files.getRunningFileSize(first), 0u);

    files.stopExecute(first);
    // Stopping an id that is unknown must leave the queue as it is, which the next two checks
    // confirm.
    files.stopExecute(12345); // neither pending nor running
    EXPECT_FALSE(files.isInQueue(first));
    EXPECT_TRUE(files.isInQueue(first + 1));
    // Once stopped, the url is no longer pending and counts as new. It gets first + 2, since "/b"
    // took first + 1.
    EXPECT_EQ(files.addTask(task("/a", "a.dat")), first + 2);

    ZoNetworkFile another;
    another.setMaxRunningTaskNumber(0);
    // The counter is shared by all downloaders but the search for a pending url is not, so the
    // same url gets a new id here.
    EXPECT_EQ(another.addTask(task("/a", "a.dat")), first + 3);

    // A few frames give any wrongly posted message the chance to arrive before the recorder is
    // checked.
    step(1.0f / 60.0f, 3);
    EXPECT_TRUE(recorder.events.empty()) << "a stopped pending task posts nothing";
    EXPECT_TRUE(server.requests().empty());
}

// A full download into a relative path whose folders do not exist yet; the same url added
// while it runs gets a new id, waits, and then finds the file up to date.
TEST_F(NetworkFile, FullDownloadThenTheSameFileIsUpToDateAndUntouched) {
    const std::string body = nbtest::NetworkFileTest::pattern(200000);
    std::atomic<bool> release{false};
    server.route("/file.bin", [&](const HttpTestServer::Request& r, HttpTestServer::Connection& c) {
        c.send(HttpTestServer::header(200, (long long)body.size(), kServerTime));
        // HEAD gets the same headers, with length and time, but no body.
        if (r.method == "HEAD") return;
        c.send(body.substr(0, 100000));
        c.wait(10, [&] { return release.load(); }); // held mid-body until the sizes are checked
        c.send(body.substr(100000));
    });
    ZoNetworkFile files;
    const int first = files.addTask(task("/file.bin", "dl/sub/file.bin"));
    // With nothing else running, addTask starts the transfer itself, so the task is running as
    // soon as the call returns.
    EXPECT_TRUE(files.isRuning(first));
    // The absolute path names the same target as the relative one above. The url is running, not
    // pending, so it is queued under a new id.
    const int second = files.addTask(task("/file.bin", writable + "dl/sub/file.bin"));
    EXPECT_NE(second, first);
    EXPECT_TRUE(files.isInQueue(second));
    EXPECT_FALSE(files.isRuning(second)) << "one transfer at a time";

    // Message 55 carries the announced size, so once it has arrived the size can be asked for
    // while the server still holds back half of the body.
    ASSERT_TRUE(runUntil([&] { return recorder.summary(first).find("55:") != std::string::npos; }));
    EXPECT_TRUE(files.isRuning(first));
    EXPECT_EQ(files.getRunningFileSize(first), 200000u);
    // Only a running task has a size; a waiting one answers 0.
    EXPECT_EQ(files.getRunningFileSize(second), 0u);
    release = true;
    ASSERT_TRUE(runUntilEnded(first));
    const std::string target = writable + "dl/sub/file.bin";
    // Message 53 gives the state, 3 for started and 6 for finished, 55 the total size, and 54 the
    // received bytes, which the summary adds up over all chunks.
    EXPECT_EQ(recorder.summary(first), "53:3 55:200000 54:200000 53:6");
    EXPECT_GT(recorder.chunks(first), 1);
    EXPECT_EQ(readAll(target), body);
    EXPECT_EQ(modified(target), kServerTime);
    EXPECT_FALSE(files.isRuning(first));

    // The inode number is kept to prove the second task leaves the file alone: replacing it by
    // renaming a temporary file over it would change the number, even with equal contents.
    struct stat before;
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    ASSERT_TRUE(runUntilEnded(second));
    EXPECT_EQ(recorder.summary(second), "53:3 55:200000 54:200000 53:6");
    // An up-to-date file sends the same messages as a download, but its whole size comes in a
    // single 54 message, as no body is transferred.
    EXPECT_EQ(recorder.chunks(second), 1);
    struct stat after;
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtime, kServerTime);
    EXPECT_EQ(readAll(target), body);
    // The second task sends a HEAD and no GET: that answer alone is enough to find the file up to
    // date.
    EXPECT_EQ(server.requestLines(),
              (std::vector<std::string>{"HEAD /file.bin", "GET /file.bin", "HEAD /file.bin"}));
    EXPECT_TRUE(temporaryFiles().empty());
    EXPECT_TRUE(logLines("download http-get file failed").empty());

    // The first messages of the second task came after the last of the first.
    size_t lastOfFirst = 0, firstOfSecond = 0;
    for (size_t i = 0; i < recorder.events.size(); ++i) {
        if (recorder.events[i].fileId == first) lastOfFirst = i;
        // Index 0 doubles as "not found yet", so only the first event of the second task is kept.
        if (recorder.events[i].fileId == second && firstOfSecond == 0) firstOfSecond = i;
    }
    EXPECT_LT(lastOfFirst, firstOfSecond);
}

TEST_F(NetworkFile, RaisedLimitRunsTasksSideBySide) {
    std::atomic<bool> release{false};
    const auto held = [&](const HttpTestServer::Request& r, HttpTestServer::Connection& c) {
        // Only the GET is held back; the HEAD is answered at once so that each task gets as far as
        // its body.
        if (r.method == "GET") c.wait(10, [&] { return release.load(); });
        c.send(HttpTestServer::header(200, 5, kServerTime) + (r.method == "GET" ? "hello" : ""));
    };
    server.route("/one", held);
    server.route("/two", held);
    ZoNetworkFile files;
    files.setMaxRunningTaskNumber(2);
    const int one = files.addTask(task("/one", "one.txt"));
    const int two = files.addTask(task("/two", "two.txt"));
    EXPECT_TRUE(files.isRuning(one));
    EXPECT_TRUE(files.isRuning(two));
    // Four requests are a HEAD and a GET for each task. Both GETs are held at this point, so tasks
    // run one after the other would stop at two requests and time out here.
    ASSERT_TRUE(runUntil([&] { return server.requests().size() == 4; }));
    release = true;
    ASSERT_TRUE(runUntilEnded(one));
    ASSERT_TRUE(runUntilEnded(two));
    EXPECT_EQ(readAll(writable + "one.txt"), "hello");
    EXPECT_EQ(readAll(writable + "two.txt"), "hello");
}

// The codes looked for in the log are libcurl's: 22 for an HTTP error it was told to treat as a
// failure, 28 for a time-out. The blank after the number keeps 22 from matching a longer code.
struct FailureCase {
    const char* name;
    std::function<void(HttpTestServer&)> serve; // routes "/f"
    const char* expected;                        // message summary, the 54 runs summed
    const char* logged;                          // part of the failure's log line
};

// Each failure ends with state 4 and one log line, leaves the old file as it was and no
// temporary file behind.
TEST_F(NetworkFile, FailuresEndWithStateFourAndLeaveTheTargetAsItWas) {
    const std::string secret = outside + "secret.txt";
    writeAll(secret, "not for the network");
    const std::vector<FailureCase> cases = {
        {"HEAD announces nothing",
         [](HttpTestServer& s) {
             s.route("/f", [](const HttpTestServer::Request&, HttpTestServer::Connection& c) {
                 // An announced length of 0 ends the task before state 3, so the summary is "53:4"
                 // with no size and no chunk.
                 c.send(HttpTestServer::header(200, 0, kServerTime));
             });
         },
         "53:4", "error-code:22 "},
        {"not found", [](HttpTestServer& s) { s.route("/f", HttpTestServer::file("missing!", -1, 404)); },
         "53:3 55:8 54:8 53:4", "failed:'' error-code:22 "},
        {"connection reset mid-body",
         [](HttpTestServer& s) {
             s.route("/f", [](const HttpTestServer::Request& r, HttpTestServer::Connection& c) {
                 c.send(HttpTestServer::header(200, 100000, kServerTime));
                 if (r.method == "HEAD") return;
                 c.send(nbtest::NetworkFileTest::pattern(30000));
                 // The pause lets the client read the 30000 bytes first, because a reset can
                 // discard data still on its way and the expected sum would then fall short.
                 c.wait(0.2);
                 c.reset();
             });
         },
         "53:3 55:100000 54:30000 53:4", "error-code:22 "},
        {"slow body past the transfer time-out",
         [](HttpTestServer& s) {
             s.route("/f", [](const HttpTestServer::Request& r, HttpTestServer::Connection& c) {
                 c.send(HttpTestServer::header(200, 1000, kServerTime));
                 if (r.method == "HEAD") return;
                 c.send("0123456789");
                 // The body stalls after 10 of its 1000 bytes for far longer than the transfer
                 // time-out of 1 s set below.
                 c.wait(6);
             });
         },
         "53:3 55:1000 54:10 53:4", "timed out"},
        {"HEAD that never answers",
         [](HttpTestServer& s) {
             // Without an answer to HEAD no size is ever known, so the task goes straight to state
             // 4.
             s.route("/f", [](const HttpTestServer::Request&, HttpTestServer::Connection& c) { c.wait(6); });
         },
         "53:4", "error-code:28 "},
        {"redirect to file://",
         [secret](HttpTestServer& s) {
             s.route("/f", [secret](const HttpTestServer::Request& r, HttpTestServer::Connection& c) {
                 // The 19 bytes announced are exactly the length of the secret file, so following
                 // the redirect could not fail merely because the size was wrong.
                 if (r.method == "HEAD") c.send(HttpTestServer::header(200, 19, kServerTime));
                 else c.send(HttpTestServer::header(302, 0, -1, "Location: file://" + secret + "\r\n"));
             });
         },
         "53:3 55:19 53:4", "error-code:22 "},
    };
    const std::string target = writable + "kept.dat";
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.events.clear();
        // Lines logged by the case before are thrown away, so that the count of one below belongs
        // to this case alone.
        DebugLogCapture::take();
        HttpTestServer fresh; // a server per case: a slow handler of one case cannot hold the next
        c.serve(fresh);
        writeAll(target, "old contents");
        // A null time argument sets the file's times to now, far from kServerTime, so a target
        // that had been replaced would show it.
        ASSERT_EQ(::utimensat(AT_FDCWD, target.c_str(), nullptr, 0), 0);
        const time_t oldTime = modified(target);

        ZoNetworkFile files;
        files.setTransferTimeOut(1);
        ZoNetworkFile::SFileTaskInfo t = task("/f", "kept.dat");
        // task() fills in a url for the fixture's own server, so it is replaced by the one of this
        // case's server.
        t.url = ZoString(fresh.url("/f").c_str());
        const int id = files.addTask(t);
        ASSERT_TRUE(runUntilEnded(id));
        // Two more frames would bring in any message sent after the final state, and the summary
        // would then differ.
        step(1.0f / 60.0f, 2);
        EXPECT_EQ(recorder.summary(id), c.expected);
        const std::vector<std::string> failed = logLines("download http-get file failed:");
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_NE(failed[0].find(c.logged), std::string::npos) << failed[0];
        EXPECT_NE(failed[0].find("file-id:" + std::to_string(id)), std::string::npos) << failed[0];
        EXPECT_EQ(readAll(target), "old contents");
        EXPECT_EQ(modified(target), oldTime);
        EXPECT_TRUE(temporaryFiles().empty());
        EXPECT_FALSE(files.isRuning(id));
    }
}

TEST_F(NetworkFile, AUrlOfAnotherSchemeIsRefusedByTheRequestItself) {
    writeAll(outside + "secret.txt", "not for the network");
    ZoNetworkFile files;
    ZoNetworkFile::SFileTaskInfo t = task("/", "copy.txt");
    t.url = ZoString(("file://" + outside + "secret.txt").c_str());
    const int id = files.addTask(t);
    ASSERT_TRUE(runUntilEnded(id));
    // State 3 never appears, since the request fails before any size is known.
    EXPECT_EQ(recorder.summary(id), "53:4");
    // Code 1 is libcurl's "unsupported protocol": the request itself turns the scheme down instead
    // of trying to open the file.
    EXPECT_EQ(logLines("error-code:1 ").size(), 1u);
    EXPECT_FALSE(exists(writable + "copy.txt"));
    EXPECT_TRUE(temporaryFiles().empty());
}

TEST_F(NetworkFile, StopMidTransferEndsWithStateFiveAndAPendingStopIsSilent) {
    std::atomic<bool> release{false};
    server.route("/big", [&](const HttpTestServer::Request& r, HttpTestServer::Connection& c) {
        c.send(HttpTestServer::header(200, 100000, kServerTime));
        if (r.method == "HEAD") return;
        c.send(nbtest::NetworkFileTest::pattern(20000));
        c.wait(10, [&] { return release.load(); });
    });
    ZoNetworkFile files;
    const int running = files.addTask(task("/big", "big.bin"));
    const int pending = files.addTask(task("/other", "other.bin"));
    ASSERT_TRUE(files.isInQueue(pending));
    files.stopExecute(pending);
    EXPECT_FALSE(files.isInQueue(pending));

    // Waiting for a chunk makes sure the stop hits a transfer that has already received data, not
    // one still asking for the size.
    ASSERT_TRUE(runUntil([&] { return recorder.chunks(running) > 0; }));
    EXPECT_TRUE(files.isRuning(running));
    files.stopExecute(running);
    // The server is still holding the rest of the body, so it is the stop that ends the task and
    // not the arrival of all the bytes.
    ASSERT_TRUE(runUntilEnded(running, 10));
    release = true;
    EXPECT_EQ(recorder.finalState(running), 5);
    // Code 42 is libcurl's "aborted by callback": the transfer is ended from within one of its own
    // callbacks.
    EXPECT_EQ(logLines("error-code:42 file-id:" + std::to_string(running)).size(), 1u);
    EXPECT_FALSE(exists(writable + "big.bin"));
    EXPECT_TRUE(temporaryFiles().empty());
    step(1.0f / 60.0f, 3);
    // Stopping a pending task posts nothing, unlike a running one, which ends with state 5.
    EXPECT_TRUE(recorder.of(pending).empty());
    EXPECT_FALSE(files.isRuning(running));
    for (const auto& line : server.requestLines())
        EXPECT_EQ(line.find("/other"), std::string::npos) << "the stopped pending task never ran";
}

struct ZipEntry {
    std::string name, data;
};

std::string zipBytes(const std::string& path, const std::vector<ZipEntry>& entries) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    // An empty result means the archive could not be created; the callers' checks then fail on the
    // contents.
    if (!zf) return "";
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        // The upper 16 bits of the external attributes hold the Unix mode, here a regular file
        // with permissions 644.
        info.external_fa = 0100644u << 16;
        zipOpenNewFileInZip64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(zf, e.data.data(), unsigned(e.data.size()));
        zipCloseFileInZip(zf);
    }
    // Closing writes the central directory at the end of the archive, so the bytes may be read
    // back only after it.
    zipClose(zf, nullptr);
    return nbtest::NetworkFileTest::readAll(path);
}

// Unpacking takes three conditions together: it was asked for, the name ends in ".zip", and the
// body starts with the zip signature. The second to fourth cases each drop one of them.
struct ZipCase {
    const char* name;
    const char* localPath;
    bool archive;   // the body is a zip archive
    bool hostile;   // ... with an entry that leaves the folder
    bool unpackZip; // asked for
    bool unpacked;  // expected: 53 (7), and the entry on disk unless hostile
    bool kept;      // the downloaded file stays
};

TEST_F(NetworkFile, ZipArchivesAreUnpackedOnlyWhenAskedNamedZipAndSigned) {
    const std::string good = zipBytes(outside + "good.zip", {{"pack/inner.txt", "inner text"}});
    const std::string hostile = zipBytes(outside + "hostile.zip", {{"../escaped.txt", "outside!"}});
    // This confirms that the test archive carries the signature; otherwise the first case would
    // fail for the wrong reason.
    ASSERT_EQ(good.compare(0, 4, "PK\x03\x04"), 0);
    const std::string fake = "not a zip archive at all";
    server.route("/good", HttpTestServer::file(good, kServerTime));
    server.route("/hostile", HttpTestServer::file(hostile, kServerTime));
    server.route("/fake", HttpTestServer::file(fake, kServerTime));
    const std::vector<ZipCase> cases = {
        {"an archive named .zip", "z1/a.zip", true, false, true, true, true},
        {"an archive, unpacking not asked", "z2/a.zip", true, false, false, false, true},
        {"an archive not ending in .zip", "z3/a.zip.bin", true, false, true, false, true},
        {"no signature", "z4/a.zip", false, false, true, false, true},
        {"a hostile archive", "z5/a.zip", true, true, true, true, false},
    };
    for (const ZipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags choose the body: the hostile archive first, then the good one, and plain text
        // when the body is no archive.
        const std::string path = c.hostile ? "/hostile" : (c.archive ? "/good" : "/fake");
        const std::string& body = c.hostile ? hostile : (c.archive ? good : fake);
        ZoNetworkFile files;
        const int id = files.addTask(task(path, c.localPath, c.unpackZip));
        ASSERT_TRUE(runUntilEnded(id));
        // The first three characters of the local path are its folder with the slash, so
        // "z1/a.zip" gives "z1/".
        const std::string folder = writable + std::string(c.localPath).substr(0, 3);
        const std::string total = std::to_string(body.size());
        // State 7 announces the unpacking and comes between the last chunk and the final state, so
        // a good archive ends "53:7 53:6" and a hostile one "53:7 53:4".
        EXPECT_EQ(recorder.summary(id), "53:3 55:" + total + " 54:" + total + (c.unpacked ? " 53:7" : "") +
                                            (c.hostile ? " 53:4" : " 53:6"));
        // A successful unpacking leaves the archive in place next to its contents; only the
        // hostile one is deleted.
        EXPECT_EQ(exists(writable + c.localPath), c.kept);
        if (c.kept) {
            EXPECT_EQ(readAll(writable + c.localPath), body);
        }
        // Entries are unpacked relative to the archive's own folder, so "pack/inner.txt" from
        // "z1/a.zip" lands in "z1/pack/".
        EXPECT_EQ(exists(folder + "pack/inner.txt"), c.unpacked && !c.hostile);
        if (c.unpacked && !c.hostile) {
            EXPECT_EQ(readAll(folder + "pack/inner.txt"), "inner text");
        }
    }
    // Taken from "z5/", the entry "../escaped.txt" would land at the top of the writable folder;
    // the next check covers one level higher.
    EXPECT_FALSE(exists(writable + "escaped.txt"));
    EXPECT_FALSE(exists(scratch + "/escaped.txt"));
    EXPECT_TRUE(temporaryFiles().empty());
}

// Targets that would resolve outside the writable folder: state 4 and one log line, no
// request, and nothing written or created anywhere.
TEST_F(NetworkFile, LocalPathsLeavingTheWritableFolderAreRefused) {
    server.route("/f", HttpTestServer::file("payload", kServerTime));
    // The three links leave the writable folder without any ".." in the path: one leads to an
    // existing folder, one to a path that does not exist, and one stands where the target file
    // itself would be.
    ASSERT_EQ(::symlink(outside.c_str(), (writable + "link").c_str()), 0);
    ASSERT_EQ(::symlink((outside + "gone/x").c_str(), (writable + "dangling").c_str()), 0);
    ASSERT_EQ(::symlink((outside + "target.dat").c_str(), (writable + "file-link.dat").c_str()), 0);
    // Besides the relative and absolute ways out, the last three name no file at all: an empty
    // path, one ending in a slash, and the writable folder itself.
    const std::vector<std::string> refused = {
        "../escape.dat",
        "sub/../../escape.dat",
        "newdir/../../newdir/escape.dat",
        writable + "../escape.dat",
        outside + "escape.dat",
        "/escape.dat",
        "link/escape.dat",
        "link/made/escape.dat",
        "dangling/escape.dat",
        "file-link.dat",
        "",
        "folder/",
        writable,
    };
    ZoNetworkFile files;
    for (const std::string& localPath : refused) {
        SCOPED_TRACE(localPath);
        const int id = files.addTask(task("/f", localPath));
        // The task is refused inside addTask, so it is neither running nor pending. It still gets
        // an id, and state 4 reaches the recorder under that id.
        EXPECT_FALSE(files.isRuning(id));
        EXPECT_FALSE(files.isInQueue(id));
        ASSERT_TRUE(runUntilEnded(id, 2));
        EXPECT_EQ(recorder.summary(id), "53:4");
        EXPECT_EQ(logLines("download refused").size(), 1u);
    }
    EXPECT_TRUE(server.requests().empty());
    std::vector<std::string> outsideFiles;
    // The walk covers the folder the links point to, so a file written or a folder made through
    // one of them would be found here.
    for (const auto& e : std::filesystem::recursive_directory_iterator(outside))
        outsideFiles.push_back(e.path().string());
    EXPECT_TRUE(outsideFiles.empty());
    EXPECT_FALSE(exists(scratch + "/escape.dat"));
    EXPECT_FALSE(exists(scratch + "/newdir"));
    // The folders of a refused path must not be made either, so the check has to come before any
    // folder is created.
    EXPECT_FALSE(exists(writable + "sub"));
    EXPECT_FALSE(exists(writable + "newdir"));

    // The queue goes on after a refusal; ".." inside a name is no component.
    const int fine = files.addTask(task("/f", "ok..name/file..dat"));
    ASSERT_TRUE(runUntilEnded(fine));
    EXPECT_EQ(recorder.finalState(fine), 6);
    EXPECT_EQ(readAll(writable + "ok..name/file..dat"), "payload");
}

// Two tasks to one target at once: each writes a temporary file of its own, so each finished
// report means the file then holds that task's body.
TEST_F(NetworkFile, TwoTasksToOneTargetEachFinishWithTheirOwnBody) {
    // Both bodies have the same length but different bytes, so a mixture or a swap is caught by
    // the contents and not hidden by a matching size.
    const std::string bodyA = pattern(60000), bodyB = std::string(60000, 'B');
    std::atomic<int> midway{0};
    std::atomic<bool> releaseA{false}, releaseB{false};
    auto held = [&](const std::string& body, std::atomic<bool>& release) {
        // The body is copied into the handler, while the counter and the release flag are shared
        // by reference so that the test can steer both transfers.
        return [&, body](const HttpTestServer::Request& r, HttpTestServer::Connection& c) {
            c.send(HttpTestServer::header(200, (long long)body.size(), kServerTime));
            if (r.method == "HEAD") return;
            c.send(body.substr(0, 30000));
            ++midway;
            c.wait(10, [&] { return release.load(); });
            c.send(body.substr(30000));
        };
    };
    server.route("/a", held(bodyA, releaseA));
    server.route("/b", held(bodyB, releaseB));
    ZoNetworkFile files;
    files.setMaxRunningTaskNumber(2);
    const int a = files.addTask(task("/a", "same.bin"));
    const int b = files.addTask(task("/b", "same.bin"));
    // From here both transfers are halfway, with 30000 of 60000 bytes sent, so both are writing at
    // once.
    ASSERT_TRUE(runUntil([&] { return midway == 2 && recorder.chunks(a) > 0 && recorder.chunks(b) > 0; }));
    releaseA = true;
    ASSERT_TRUE(runUntilEnded(a));
    EXPECT_EQ(recorder.finalState(a), 6);
    // B has half its body on disk at this moment, and the target must hold A's body alone.
    EXPECT_EQ(readAll(writable + "same.bin"), bodyA);
    releaseB = true;
    ASSERT_TRUE(runUntilEnded(b));
    EXPECT_EQ(recorder.finalState(b), 6);
    // The task that finishes last wins: its complete file replaces A's.
    EXPECT_EQ(readAll(writable + "same.bin"), bodyB);
    EXPECT_TRUE(temporaryFiles().empty());
}

// A download at the top of the writable folder makes no folder inside it.
TEST_F(NetworkFile, ATargetAtTheTopMakesNoFolder) {
    server.route("/f", HttpTestServer::file("top", kServerTime));
    ZoNetworkFile files;
    // The relative and the absolute form of a top-level target are both tried, as either could be
    // mistaken for a path with a folder in it.
    for (const std::string& localPath : {std::string("top.dat"), writable + "top2.dat"}) {
        SCOPED_TRACE(localPath);
        const int id = files.addTask(task("/f", localPath));
        ASSERT_TRUE(runUntilEnded(id));
        EXPECT_EQ(recorder.finalState(id), 6);
    }
    EXPECT_EQ(readAll(writable + "top.dat"), "top");
    EXPECT_EQ(readAll(writable + "top2.dat"), "top");
    for (const auto& e : std::filesystem::directory_iterator(writable))
        EXPECT_FALSE(e.is_directory()) << e.path();
}

// The game's own files, their backups and temporary forms, at the top of the folder: state
// 4, one line, no request, and the file untouched.
TEST_F(NetworkFile, TheGamesOwnFilesAreRefusedAsTargets) {
    server.route("/f", HttpTestServer::file("replaced", kServerTime));
    // Two entries go beyond plain names: "./zoGame.dat" must be recognised once the "./" is
    // dropped, and "zoGame.dat-bak.1/inside.txt" would make a folder under a protected name.
    const std::vector<std::string> own = {
        "settings.json", "settings.json.corrupt", "settings.json.tmp-Ab12Cd", "zoGame.dat", "zoGame.dat-bak",
        "zoGame.dat.tmp-Ab12Cd", "host-ids.conf", "numbrook.log", "numbrook.log.1", "device-id",
        "device-id.tmp", "notifications.txt", "notifications.txt.tmp", "leaderboard.txt",
        "leaderboard.txt.tmp", "./zoGame.dat", "zoGame.dat-bak.1/inside.txt"};
    ZoNetworkFile files;
    for (const std::string& name : own) {
        SCOPED_TRACE(name);
        // The search starts at 2 to step over a leading "./": "./zoGame.dat" has its only slash at
        // 1 and is a top-level file, while the last entry has one at 16.
        const bool below = name.find('/', 2) != std::string::npos; // a folder of that name would be made
        // The file is written beforehand so that an overwrite can be seen; for the entry with a
        // folder nothing is made, as the test checks that the folder never appears.
        if (!below) writeAll(writable + name, "the game's own");
        DebugLogCapture::take();
        const int id = files.addTask(task("/f", name));
        ASSERT_TRUE(runUntilEnded(id, 2));
        EXPECT_EQ(recorder.summary(id), "53:4");
        EXPECT_EQ(logLines("download refused: '" + name + "' is one of the game's own files").size(), 1u);
        if (below) {
            EXPECT_FALSE(exists(writable + name.substr(0, name.find('/'))));
        } else {
            EXPECT_EQ(readAll(writable + name), "the game's own");
        }
    }
    EXPECT_TRUE(server.requests().empty());
    // Only the top of the writable folder is protected, so the same name inside "pack" downloads
    // normally.
    const int below = files.addTask(task("/f", "pack/zoGame.dat"));
    ASSERT_TRUE(runUntilEnded(below));
    EXPECT_EQ(recorder.finalState(below), 6) << "below the top the name is a plain file";
}

// A body longer than HEAD announced, or with nothing announced longer than the limit, is
// refused; redirects are followed at most 10 times.
TEST_F(NetworkFile, BodiesPastTheirLengthOrTheLimitAndLongRedirectChainsFail) {
    // The default limit is 256 times 2 to the power of 20, which is 268435456 bytes.
    EXPECT_EQ(ZoNetworkFile().getSizeLimit(), 256ull << 20);
    server.route("/liar", [](const HttpTestServer::Request& r, HttpTestServer::Connection& c) {
        // HEAD promises 1000 bytes, while the GET answer gives no length and sends far more, so
        // only counting the received bytes can reveal the excess.
        if (r.method == "HEAD") {
            c.send(HttpTestServer::header(200, 1000, kServerTime));
            return;
        }
        c.send(HttpTestServer::header(200, -1, kServerTime));
        // Up to 48 blocks of 65536 bytes, about 3 MB, are sent; the loop ends early when send
        // fails because the client has closed the connection.
        for (int i = 0; i < 48 && c.send(std::string(65536, 'x')); ++i) {
        }
    });
    const auto unannounced = [](size_t size) {
        return [size](const HttpTestServer::Request& r, HttpTestServer::Connection& c) {
            c.send(HttpTestServer::header(200, -1, kServerTime));
            if (r.method == "GET") c.send(pattern(size));
        };
    };
    server.route("/unannounced-big", unannounced(300000));
    server.route("/unannounced-fits", unannounced(100000));
    // Each hop redirects a GET to the next, and /hop11 answers "ok". From /hop1 that takes 10
    // redirects, just allowed; from /hop0 it takes 11, one too many. HEAD is answered directly at
    // every hop, so only the GET meets the chain.
    for (int i = 0; i <= 11; ++i)
        server.route("/hop" + std::to_string(i), [i](const HttpTestServer::Request& r, HttpTestServer::Connection& c) {
            if (r.method == "HEAD" || i == 11) c.send(HttpTestServer::header(200, 2, kServerTime) + (r.method == "GET" ? "ok" : ""));
            else c.send(HttpTestServer::header(302, 0, -1, "Location: /hop" + std::to_string(i + 1) + "\r\n"));
        });
    struct Case {
        const char* path;
        const char* localPath;
        long state;
        const char* logged;
    } cases[] = {
        {"/liar", "liar.bin", 4, "longer than the 1000 bytes announced"},
        {"/unannounced-big", "big.bin", 4, "longer than the 200000 bytes allowed"},
        {"/unannounced-fits", "fits.bin", 6, nullptr},
        {"/hop1", "ten.txt", 6, nullptr},
        {"/hop0", "eleven.txt", 4, "error-code:22 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        DebugLogCapture::take();
        ZoNetworkFile files;
        // The limit lies between the two bodies of unannounced length: 100000 bytes fit and 300000
        // do not.
        files.setSizeLimit(200000);
        files.setSizeLimit(0); // ignored
        EXPECT_EQ(files.getSizeLimit(), 200000u);
        const int id = files.addTask(task(c.path, c.localPath));
        ASSERT_TRUE(runUntilEnded(id));
        EXPECT_EQ(recorder.finalState(id), c.state);
        // A target file exists only after state 6; a failed transfer leaves not even a part of
        // one.
        EXPECT_EQ(exists(writable + c.localPath), c.state == 6);
        if (c.logged) {
            const std::vector<std::string> failed = logLines("download http-get file failed:");
            ASSERT_EQ(failed.size(), 1u);
            EXPECT_NE(failed[0].find(c.logged), std::string::npos) << failed[0];
        }
    }
    EXPECT_EQ(readAll(writable + "fits.bin"), pattern(100000));
    EXPECT_EQ(readAll(writable + "ten.txt"), "ok");
    EXPECT_TRUE(temporaryFiles().empty());
}

// An archive that is refused (hostile, a bomb, an entry that lies about its size or is named
// like the archive, one of the game's own files) ends with 4 after 7 and leaves nothing: no
// entry, no archive, no unpacking folder.
TEST_F(NetworkFile, ARefusedArchiveEndsWithFourAndLeavesNothing) {
    // A long run of zeros shrinks to very little, so the archive is small while its entry unpacks
    // to 400000 bytes.
    std::string zeros(400000, '\0');
    const std::string small = zipBytes(outside + "small.zip", {{"a.txt", "hello zip"}});
    std::string lying = small;
    // The uncompressed size is at byte 22 of a local header ("PK", 3, 4) and at byte 24 of a
    // central one ("PK", 1, 2). Both are patched so that they agree with each other and only the
    // data contradicts them. Other "PK" records, such as the one ending the archive, are passed
    // over.
    for (size_t p = lying.find("PK\x03\x04"); p != std::string::npos; p = lying.find("PK", p + 4))
        if (lying.compare(p, 4, "PK\x03\x04") == 0 || lying.compare(p, 4, "PK\x01\x02") == 0)
            lying[p + (lying[p + 2] == 3 ? 22 : 24)] = 40; // declares 40 bytes for 9
    struct Case {
        const char* what;
        std::string body;
        const char* localPath;
    } cases[] = {
        {"a hostile entry", zipBytes(outside + "h.zip", {{"good.txt", "g"}, {"../escaped.txt", "outside!"}}), "u1/a.zip"},
        {"a bomb", zipBytes(outside + "b.zip", {{"good.txt", "g"}, {"zeros.bin", zeros}}), "u2/a.zip"},
        {"an entry that lies about its size", lying, "u3/a.zip"},
        {"an entry named like the archive", zipBytes(outside + "s.zip", {{"good.txt", "g"}, {"a.zip", "self"}}),
         "u4/a.zip"},
        {"one of the game's own files", zipBytes(outside + "o.zip", {{"good.txt", "g"}, {"zoGame.dat", "x"}}),
         "top.zip"},
    };
    // The last case unpacks at the top of the writable folder, where its "zoGame.dat" entry would
    // overwrite this file.
    writeAll(writable + "zoGame.dat", "the player's settings");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.route(std::string("/") + c.localPath, HttpTestServer::file(c.body, kServerTime));
        ZoNetworkFile files;
        const int id = files.addTask(task(std::string("/") + c.localPath, c.localPath, true));
        ASSERT_TRUE(runUntilEnded(id));
        const std::string total = std::to_string(c.body.size());
        EXPECT_EQ(recorder.summary(id), "53:3 55:" + total + " 54:" + total + " 53:7 53:4");
        EXPECT_FALSE(exists(writable + c.localPath)) << "the archive is deleted";
        // A path without a slash, "top.zip", unpacks into the writable folder itself; "u1/a.zip"
        // unpacks into "u1/".
        const std::string folder = std::string(c.localPath).find('/') == std::string::npos
                                       ? writable
                                       : writable + std::string(c.localPath).substr(0, 3);
        // The top folder may still hold the game's file, the log and the folders of earlier cases;
        // any other file is a leftover, including "a.txt" from the lying archive.
        for (const auto& e : std::filesystem::directory_iterator(folder))
            EXPECT_TRUE(e.path().filename() == "zoGame.dat" || e.path().filename() == "numbrook.log" ||
                        e.is_directory())
                << e.path();
        // "good.txt" comes before the bad entry and is harmless by itself, so its absence shows
        // that an archive is unpacked as a whole or not at all.
        EXPECT_FALSE(exists(folder + "good.txt"));
    }
    EXPECT_EQ(readAll(writable + "zoGame.dat"), "the player's settings");
    EXPECT_FALSE(exists(scratch + "/escaped.txt"));
    EXPECT_TRUE(temporaryFiles().empty());
}

// A listener whose queue is full: a connection attempt to it is never answered.
class UnansweredPort {
public:
    UnansweredPort() {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The address has port 0, so the system picks a free port and getsockname reads it back.
        // If any of the three calls fails, m_port stays 0 and the test's first assertion reports
        // it.
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listen, 0) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        for (int& fd : m_fillers) { // take the queue's places, never accepted
            // The sockets are non-blocking because a connect that finds the queue full would
            // otherwise wait here. There are several since a backlog of 0 may still let a
            // connection in.
            fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        }
    }
    ~UnansweredPort() {
        // A value of -1 marks a socket that was never opened, as after an early return from the
        // constructor.
        for (int fd : m_fillers)
            if (fd >= 0) ::close(fd);
        if (m_listen >= 0) ::close(m_listen);
    }
    int port() const { return m_port; }

private:
    int m_listen = -1;
    int m_port = 0;
    int m_fillers[3] = {-1, -1, -1};
};

// A connection time-out of 1 s cuts an unanswered connection short; 0 gives back libcurl's
// default (so only the 3 s transfer time-out ends it); a negative value keeps the one set.
TEST_F(NetworkFile, ConnectionTimeOutZeroGivesBackTheDefaultAndANegativeOneIsIgnored) {
    UnansweredPort port;
    ASSERT_GT(port.port(), 0);
    // The settings are applied in order, so each case shows what its last value does to the 1 s
    // set before it.
    struct Case {
        const char* what;
        std::vector<int> settings;
        bool cutAtOneSecond;
    } cases[] = {
        {"1 s", {1}, true},
        {"1 s, then 0", {1, 0}, false},
        {"1 s, then -5", {1, -5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DebugLogCapture::take();
        ZoNetworkFile files;
        // The transfer time-out limits the whole attempt, so the case that falls back to libcurl's
        // much longer default still ends after 3 s.
        files.setTransferTimeOut(3);
        for (int seconds : c.settings)
            files.setConnectionTimeOut(seconds);
        ZoNetworkFile::SFileTaskInfo t = task("/", "never.dat");
        t.url = ZoString(("http://127.0.0.1:" + std::to_string(port.port()) + "/f").c_str());
        const auto start = std::chrono::steady_clock::now();
        const int id = files.addTask(t);
        ASSERT_TRUE(runUntilEnded(id, 10));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(recorder.summary(id), "53:4");
        // Both time-outs end with code 28, so the log cannot tell them apart; only the elapsed
        // time shows which one struck.
        EXPECT_EQ(logLines("error-code:28 ").size(), 1u) << "timed out";
        // The lower bound rules out a connection refused at once, which would mean that the port
        // had not been left unanswered.
        EXPECT_GE(seconds, 0.9);
        // Far apart on purpose: 1 s against 3 s.
        EXPECT_EQ(seconds < 2.5, c.cutAtOneSecond) << seconds << " s";
    }
}

} // namespace
