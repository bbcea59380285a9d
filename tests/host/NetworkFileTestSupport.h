// Shared by the download tests: a fixture with a scratch writable folder, a folder outside
// it, a test HTTP server on 127.0.0.1, and a listener that records messages 53, 54 and 55.
#pragma once

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "host/ZoNetworkFile.h"
#include "messaging/ZoMessageDispatch.h"
#include "tests/host/HttpTestServer.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace nbtest {

// Runs downloads against a local server and records what the dispatch reports about them. A test
// builds a task with task(), adds it to a ZoNetworkFile and calls runUntilEnded(), which steps
// engine frames until the recorder holds a final state for that id. The recorder's helpers then
// reduce the events to a state, a sequence or a count for the assertions. The dispatch and the
// writable path are shared by the whole process, so what SetUp() installs there TearDown() must
// take out again.
struct DownloadEvent {
    int message;
    int fileId;
    long value;
};

class DownloadRecorder : public ZoMessageDispatchListener {
public:
    int onZoMessageProcess(SZoMessageInfo& info) override {
        if (info.messageId < 53 || info.messageId > 55) return 0;
        // The params carry plain integers in pointer form (param1 the task id, param2 the value),
        // so they are cast and not followed.
        events.push_back({info.messageId, int(reinterpret_cast<intptr_t>(info.param1)),
                          long(reinterpret_cast<intptr_t>(info.param2))});
        // Runs after the event is stored, so a callback can already query the recorder. Its
        // reference points into the vector and may dangle once another event is added.
        if (onEvent) onEvent(events.back());
        return 0;
    }

    std::vector<DownloadEvent> of(int id) const {
        std::vector<DownloadEvent> out;
        for (const DownloadEvent& e : events)
            if (e.fileId == id) out.push_back(e);
        return out;
    }
    // "53:3 55:<total> 54:<sum> 53:6": runs of 54 are summed into one entry.
    std::string summary(int id) const {
        std::string s;
        // -1 means no run is open, so a lone chunk of 0 bytes still shows as 54:0. For one id,
        // 55:10, 54:4, 54:6, 53:6 gives "55:10 54:10 53:6".
        long run = -1;
        for (const DownloadEvent& e : of(id)) {
            if (e.message == 54) {
                run = (run < 0 ? 0 : run) + e.value;
                continue;
            }
            if (run >= 0) s += (s.empty() ? "" : " ") + std::string("54:") + std::to_string(run);
            run = -1;
            s += (s.empty() ? "" : " ") + std::to_string(e.message) + ":" + std::to_string(e.value);
        }
        // Writes out a run that no later event has closed, as when the last one so far is a 54.
        if (run >= 0) s += (s.empty() ? "" : " ") + std::string("54:") + std::to_string(run);
        return s;
    }
    int chunks(int id) const {
        int n = 0;
        for (const DownloadEvent& e : of(id))
            n += e.message == 54;
        return n;
    }
    // The final state (4, 5 or 6), or 0 while the task has not ended.
    long finalState(int id) const {
        for (const DownloadEvent& e : of(id))
            if (e.message == 53 && e.value >= 4 && e.value <= 6) return e.value;
        return 0;
    }

    std::vector<DownloadEvent> events;
    std::function<void(const DownloadEvent&)> onEvent;
};

class NetworkFileTest : public EngineTest {
public:
    static std::string readAll(const std::string& path) {
        // A missing file reads as an empty string; use exists() to tell the two apart.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A body of n bytes that is not a zip archive and shows misplaced chunks.
    static std::string pattern(size_t n) {
        std::string s(n, '\0');
        // Each step adds 7 modulo 26, and each block of 251 bytes shifts by one more: byte 251 is
        // 'q', not the 'p' that a plain 26-byte cycle would give. The whole repeats only after 251
        // * 26 = 6526 bytes.
        for (size_t i = 0; i < n; ++i)
            s[i] = char('a' + (i * 7 + i / 251) % 26);
        return s;
    }

protected:
    void SetUp() override {
        EngineTest::SetUp();
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/nb-download-XXXXXX";
        // mkdtemp() fills in the X's inside this buffer, so it must be writable.
        ASSERT_NE(::mkdtemp(&tmpl[0]), nullptr);
        scratch = tmpl;
        writable = scratch + "/w/";
        outside = scratch + "/outside/";
        std::filesystem::create_directories(writable);
        std::filesystem::create_directories(outside);
        eng::FileUtils::getInstance()->setWritablePath(writable);
        ASSERT_EQ(eng::FileUtils::getInstance()->getWritablePath(), writable);
        ZoMessageDispatch::shareDispatch()->addListener(&recorder, 0);
        ASSERT_GT(server.port(), 0);
    }
    void TearDown() override {
        // recorder dies with the fixture, so the dispatch must let go of it first.
        ZoMessageDispatch::shareDispatch()->removeListener(&recorder);
        eng::FileUtils::getInstance()->setWritablePath("");
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
        EngineTest::TearDown();
    }

    // Steps frames (sleeping a little between them, so the workers get on) until `done` or
    // `seconds` of real time.
    template <typename F> bool runUntil(F done, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, so a result from the last step before the deadline counts.
        return done();
    }
    bool runUntilEnded(int id, double seconds = 20) {
        return runUntil([&] { return recorder.finalState(id) != 0; }, seconds);
    }

    ZoNetworkFile::SFileTaskInfo task(const std::string& path, const std::string& localPath, bool unpack = false) {
        ZoNetworkFile::SFileTaskInfo t;
        t.url = ZoString(server.url(path).c_str());
        t.localPath = ZoString(localPath.c_str());
        t.unpackZip = unpack;
        return t;
    }

    static bool exists(const std::string& path) {
        struct stat st;
        // lstat() does not follow links, so a dangling symlink counts as existing.
        return ::lstat(path.c_str(), &st) == 0;
    }
    static void writeAll(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static time_t modified(const std::string& path) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : -1;
    }
    // Every temporary file ("<name>.tmp", "<name>.tmp-XXXXXX") and unpacking folder
    // (".unpack-XXXXXX") under the scratch folder.
    std::vector<std::string> temporaryFiles() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(scratch)) {
            const std::string name = e.path().filename().string();
            const size_t tmp = name.rfind(".tmp");
            // "f.bin.tmp" passes by ending right after the match (5 + 4 = 9), "f.bin.tmp-a1B2c3"
            // by the dash that follows; "f.tmpl" passes neither test.
            if ((tmp != std::string::npos && (tmp + 4 == name.size() || name.compare(tmp, 5, ".tmp-") == 0)) ||
                name.rfind(".unpack-", 0) == 0)
                out.push_back(e.path().string());
        }
        return out;
    }
    std::string scratch, writable, outside;
    HttpTestServer server;
    DownloadRecorder recorder;
};

} // namespace nbtest
