// ZoString copies (one pointer copy and one count increment) against
// std::string copies, for texts of 10, 100 and 400 bytes. Each copy is made
// and dropped. "Same" copies one source again and again, so every copy waits
// for the previous count change; "Rotating" copies 64 different sources in
// turn, as a program copying many strings does.
#include "core/ZoString.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr size_t kSources = 64;

template <typename S> std::vector<S> sources(size_t length) {
    std::vector<S> v;
    for (size_t i = 0; i < kSources; ++i) {
        std::string t(length, 'a');
        t[0] = static_cast<char>('A' + i % 26);
        v.emplace_back(t);
    }
    return v;
}

template <typename S> void copySame(benchmark::State& state) {
    const std::vector<S> src = sources<S>(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        S copy(src[0]);
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
}

template <typename S> void copyRotating(benchmark::State& state) {
    const std::vector<S> src = sources<S>(static_cast<size_t>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        S copy(src[i++ % kSources]);
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
}
} // namespace

static void BM_ZoStringCopySame(benchmark::State& s) {
    copySame<ZoString>(s);
}
static void BM_StdStringCopySame(benchmark::State& s) {
    copySame<std::string>(s);
}
static void BM_ZoStringCopyRotating(benchmark::State& s) {
    copyRotating<ZoString>(s);
}
static void BM_StdStringCopyRotating(benchmark::State& s) {
    copyRotating<std::string>(s);
}
BENCHMARK(BM_ZoStringCopySame)->Arg(10)->Arg(100)->Arg(400);
BENCHMARK(BM_StdStringCopySame)->Arg(10)->Arg(100)->Arg(400);
BENCHMARK(BM_ZoStringCopyRotating)->Arg(10)->Arg(100)->Arg(400);
BENCHMARK(BM_StdStringCopyRotating)->Arg(10)->Arg(100)->Arg(400);

int main(int argc, char** argv) {
    return nbbench::runWithRatios(argc, argv,
                                  {{"BM_ZoStringCopySame", "BM_StdStringCopySame"},
                                   {"BM_ZoStringCopyRotating", "BM_StdStringCopyRotating"}});
}
