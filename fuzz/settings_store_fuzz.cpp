// Fuzzes the settings store's loader with arbitrary file contents. Invariants: opening
// never rewrites the file; a file that loads flushes and reloads to the same values (every
// plain key of the input keeps its type and value, and a second flush writes the very same
// bytes); a file that does not load is kept whole as ".corrupt" by the next flush, and the
// store it leaves behind is sound.
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "fuzz/fuzz_files.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using nbfuzz::readBytes;
using nbfuzz::writeBytes;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// A scratch folder of our own, never the real data folder.
const std::string& scratch() {
    static const std::string dir = [] {
        // Every run flushes with fsync: a memory-backed folder keeps the fuzzer fast.
        const char* base = std::getenv("TMPDIR");
        std::error_code ec;
        const char* fallback = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
        std::string tmpl = std::string(base && *base ? base : fallback) + "/nb-settings-fuzz-XXXXXX";
        if (!::mkdtemp(&tmpl[0])) broken("no scratch folder");
        eng::setLogHook([](eng::LogPriority, const char*, const char*) {});
        return tmpl;
    }();
    static const bool cleanUpAtExit = std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(scratch(), ec);
    }) == 0;
    (void)cleanUpAtExit;
    return dir;
}

void checkPlainValuesKept(const std::string& input, const eng::SettingsStore& store) {
    const nlohmann::json root = nlohmann::json::parse(input, nullptr, false);
    if (!root.is_object() || !root.contains("values")) broken("loaded a file without values");
    for (const auto& [key, value] : root["values"].items()) {
        if (!store.hasKey(key)) broken("a key was lost");
        if (value.is_boolean() && store.getBoolForKey(key, !value.get<bool>()) != value.get<bool>())
            broken("a bool changed");
        if (value.is_number_integer() && store.getIntegerForKey(key) != value.get<int64_t>()) broken("an int changed");
        if (value.is_string() && store.getStringForKey(key) != value.get<std::string>()) broken("a text changed");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = scratch();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry, ec);
    const std::string path = dir + "/settings.json";
    const std::string input(reinterpret_cast<const char*>(data), size);
    writeBytes(path, input);

    eng::SettingsStore store(dir + "/absent.json");
    const bool loaded = store.open(path);
    if (readBytes(path) != input) broken("opening rewrote the file");
    if (loaded) {
        checkPlainValuesKept(input, store);
        if (!store.flush()) broken("a loaded store did not flush");
        const std::string first = readBytes(path);
        eng::SettingsStore reloaded(dir + "/absent.json");
        if (!reloaded.open(path)) broken("a flushed store did not load");
        checkPlainValuesKept(input, reloaded);
        if (!reloaded.flush()) broken("a reloaded store did not flush");
        if (readBytes(path) != first) broken("flush, reload, flush wrote other bytes");
    } else {
        store.setIntegerForKey("after", 5);
        if (!store.flush()) broken("the store of a damaged file did not flush");
        if (readBytes(path + ".corrupt") != input) broken("the damaged file was not kept");
        const nlohmann::json written = nlohmann::json::parse(readBytes(path), nullptr, false);
        if (!written.is_object() || written["values"].size() != 1 || written.contains("base64Keys"))
            broken("a failed load left values behind");
        eng::SettingsStore reloaded(path);
        if (reloaded.getIntegerForKey("after") != 5) broken("the replacement did not load");
    }
    return 0;
}
