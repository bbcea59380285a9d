// libcurl is loaded when a download first needs it: not by a headless start of the launcher,
// not by the library in a test program, and once it is missing, a download fails with its
// state and one log line while the program goes on.
#include "host/ZoCurlLoader.h"
#include "host/ZoNetworkFile.h"
#include "tests/core/SystemTestSupport.h"
#include "tests/host/NetworkFileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {
using nbtest::DebugLogCapture;
using nbtest::HttpTestServer;

// Checks when libcurl enters a process and what a download does when it can't. The fixture tests
// download from the local server and compare ZoCurlLoader's own answer with the process's memory
// map; the last test runs the launcher as a child and searches its loader trace. Both fixture
// tests expect to find libcurl unmapped, so a load left over from an earlier test in the same
// process would fail them.
bool libcurlMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/libcurl") != std::string::npos) return true;
    return false;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    for (const nbtest::LogLine& l : DebugLogCapture::take())
        if (l.text.find(text) != std::string::npos) out.push_back(l.text);
    return out;
}

class CurlLoader : public nbtest::NetworkFileTest {
protected:
    void serveFile(const std::string& body) {
        // The handler keeps its own copy of body, as it runs after this call has returned.
        server.route("/f.bin", [body](const HttpTestServer::Request& r, HttpTestServer::Connection& c) {
            c.send(HttpTestServer::header(200, (long long)body.size(), 1700000000));
            if (r.method != "HEAD") c.send(body);
        });
    }
    DebugLogCapture log;
};

TEST_F(CurlLoader, LoadedByTheFirstDownloadOnly) {
    EXPECT_FALSE(libcurlMapped()) << "libcurl is mapped before any download";
    EXPECT_FALSE(ZoCurlLoader::isLoaded());
    const std::string body = pattern(5000);
    serveFile(body);
    ZoNetworkFile files;
    const int id = files.addTask(task("/f.bin", "f.bin"));
    ASSERT_TRUE(runUntilEnded(id));
    EXPECT_EQ(recorder.finalState(id), 6);
    EXPECT_EQ(readAll(writable + "f.bin"), body);
    EXPECT_TRUE(ZoCurlLoader::isLoaded());
    EXPECT_TRUE(libcurlMapped());
    EXPECT_TRUE(lines("is missing").empty());
}

TEST_F(CurlLoader, AMissingLibraryFailsEachDownloadWithOneLogLineInAll) {
    // Set before the first task, since the name counts when a download triggers the load.
    ZoCurlLoader::setLibraryName("libnumbrook-test-no-such-curl.so.4");
    serveFile("new");
    // Old and served content differ, so a failed download that touched the existing file would
    // show.
    writeAll(writable + "f.bin", "old");
    ZoNetworkFile files;
    const int first = files.addTask(task("/f.bin", "f.bin"));
    ASSERT_TRUE(runUntilEnded(first));
    // Started after the first has ended: the second must fail too, yet add no second log line.
    const int second = files.addTask(task("/f.bin", "f.bin"));
    ASSERT_TRUE(runUntilEnded(second));
    EXPECT_EQ(recorder.finalState(first), 4);
    EXPECT_EQ(recorder.finalState(second), 4);
    const std::vector<std::string> missing = lines("is missing");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find("libnumbrook-test-no-such-curl.so.4"), std::string::npos) << missing[0];
    EXPECT_NE(missing[0].find("downloads fail"), std::string::npos) << missing[0];
    EXPECT_EQ(readAll(writable + "f.bin"), "old");
    EXPECT_TRUE(temporaryFiles().empty());
    // No request arrived, so the failure came before any contact with the server.
    EXPECT_TRUE(server.requestLines().empty());
    EXPECT_FALSE(ZoCurlLoader::isLoaded());
    EXPECT_FALSE(libcurlMapped());
}

// The whole product: the native launcher's headless run of one frame, with the dynamic
// loader listing every library it maps.
TEST(CurlLoaderLauncher, AHeadlessStartMapsNoLibcurl) {
    const std::string data = ::testing::TempDir() + "nb-curl-loader-data";
    const std::string trace = ::testing::TempDir() + "nb-curl-loader-ld.txt";
    // LD_DEBUG=files makes the dynamic loader report on stderr, which goes to the trace file; the
    // dummy SDL drivers spare the run a display and a sound device.
    const std::string cmd = "env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy NB_ASSET_DIR='" NB_BINARY_DIR
                            "/assets' LD_DEBUG=files '" NB_BINARY_DIR "/numbrook' --headless --frames 1 --data-dir '" +
                            data + "' >/dev/null 2>'" + trace + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(trace);
    std::string line;
    int mapped = 0;
    bool curl = false;
    while (std::getline(in, line)) {
        if (line.find("file=") == std::string::npos) continue;
        // Counted so that an empty trace can't pass as proof that libcurl was absent.
        ++mapped;
        curl = curl || line.find("libcurl") != std::string::npos;
    }
    EXPECT_GT(mapped, 0) << "no loader trace in " << trace;
    EXPECT_FALSE(curl) << "the launcher mapped libcurl at start";
}

} // namespace
