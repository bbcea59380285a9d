// Language lookups on crafted files of up to 1 MB, the cache on: texts that fan out to
// thousands of references, put long texts in past a string's length, refer to missing
// numbers, nest 16 deep, refer to themselves, or form new markers as they are put in. The
// goal is at most 10 ms per lookup on an optimised build.
//
// Baseline: in the same file and the same process, a lookup of a text without references as
// long as text 1 and its result together (the least a lookup reads and writes; at most a
// string's length), so the
// ratio says how many plain lookups of that length one lookup costs. The plain text is the
// file's last: with the cache off its lookup reads the whole file, as a lookup whose
// references are missing from the texts read so far does once.
// Depends on: core/ZoLanguage.h, engine FileUtils and Log; Google Benchmark.
#include "core/ZoLanguage.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kPlain = 900000;         // the baseline's text
constexpr size_t kFileSize = 1 << 20; // every file is filled up to 1 MB

std::string repeat(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

std::string marker(int n) { return "<string" + std::to_string(n) + ">"; }

struct Case {
    const char* name;
    std::string texts; // entries; text 1 is looked up
    bool cache = true;
};

std::vector<Case> makeCases() {
    std::vector<Case> cases;
    cases.push_back({"fan-out", "1 = {" + repeat(marker(2), 7000) + "}\n2 = {ab}\n"});
    cases.push_back({"fan-out, cache off", cases.back().texts, false});
    cases.push_back({"long texts", "1 = {" + repeat(marker(2), 7000) + "}\n2 = {" + std::string(60000, 'x') + "}\n"});
    {
        std::string t = "1 = {";
        for (int i = 0; i < 4000; ++i) t += marker(3000000 + i);
        cases.push_back({"missing numbers", t + "}\n"});
    }
    {
        std::string t;
        for (int k = 1; k <= 16; ++k) t += std::to_string(k) + " = {" + repeat(marker(k + 1), 3000) + "y}\n";
        cases.push_back({"16 deep", t});
    }
    cases.push_back({"self", "1 = {z" + repeat(marker(1), 7000) + "}\n"});
    {
        std::string two;
        for (int i = 0; i < 496; ++i) two += "\xc3\xa9" + repeat("<str" + marker(5), 10);
        cases.push_back({"formed markers",
                         "1 = {" + std::string(87, 'b') + repeat(marker(2), 23) + marker(3) + "}\n2 = {" + two +
                             "}\n5 = {ing3>}\n"});
    }
    return cases;
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = makeCases();
    return all;
}

void quiet(eng::LogPriority, const char*, const char*) {}

// Writes the case's file, filled up to 1 MB with short texts and ended by the baseline text
// of `plainLength` bytes; loads it whole when the case keeps the cache.
void loadCase(const Case& c, size_t plainLength) {
    static const std::string dir = [] {
        eng::setLogHook(&quiet);
        std::string w = eng::FileUtils::getInstance()->getWritablePath() + "language_bench/";
        eng::FileUtils::getInstance()->createDirectory(w);
        eng::FileUtils::getInstance()->setSearchPaths({w});
        return w;
    }();
    std::string file = c.texts;
    const std::string plain = std::to_string(kPlain) + " = {" + std::string(plainLength, 'p') + "}\n";
    for (int n = 100000; file.size() + plain.size() + 40 < kFileSize; ++n)
        file += std::to_string(n) + " = {filler text " + std::to_string(n) + "}\n";
    file += plain;
    FILE* f = std::fopen((dir + "zoLanguage_ENU.txt").c_str(), "wb");
    if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size()) std::abort();
    std::fclose(f);
    ZoLanguage* lang = ZoLanguage::shareLanguage();
    lang->setCacheEnable(true);
    if (!lang->loadCache()) std::abort();
    lang->setCacheEnable(c.cache);
}

// The case's file with its baseline text; `length` is the baseline's.
void prepare(benchmark::State& state, size_t& length) {
    const Case& c = cases()[static_cast<size_t>(state.range(0))];
    state.SetLabel(c.name);
    loadCase(c, 1);
    ZoLanguage* lang = ZoLanguage::shareLanguage();
    const ZoString result = lang->getString(1);
    lang->setCacheEnable(true);
    auto stored = lang->getTexts().find(1);
    if (stored == lang->getTexts().end()) std::abort(); // a case whose text the file cannot hold
    length = std::min(static_cast<size_t>(stored->second.getLength() + result.getLength()),
                      static_cast<size_t>(ZoString::kMaxLength));
    loadCase(c, length);
}

void lookups(benchmark::State& state, int number) {
    size_t length = 0;
    prepare(state, length);
    ZoLanguage* lang = ZoLanguage::shareLanguage();
    for (auto _ : state) benchmark::DoNotOptimize(lang->getString(number));
    state.SetItemsProcessed(state.iterations());
    state.counters["bytes"] = static_cast<double>(length);
}

void BM_Lookup(benchmark::State& state) { lookups(state, 1); }
void BM_PlainLookup(benchmark::State& state) { lookups(state, kPlain); }

void allCases(benchmark::internal::Benchmark* b) {
    for (size_t i = 0; i < cases().size(); ++i) b->Arg(static_cast<int64_t>(i));
}

BENCHMARK(BM_Lookup)->Apply(allCases)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLookup)->Apply(allCases)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return nbbench::runWithRatios(argc, argv, {{"BM_Lookup", "BM_PlainLookup"}}); }
