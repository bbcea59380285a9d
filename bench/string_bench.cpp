// ZoString against the standard strings, for texts of 10, 100 and 400 bytes.
//
// Copies: a ZoString copy shares its buffer (one pointer copy and one count
// increment). It is compared with a std::string copy (a deep copy; below 16
// bytes an inline one) and, like for like, with a copy of a
// std::shared_ptr<const std::string>, the standard way to share a string.
// Each copy is made and dropped. "Same" copies one source again and again, so
// each copy changes the count the previous one changed; "Rotating" copies 64
// different sources in turn, as a program copying many strings does.
//
// Building: a string made from a zero-terminated text and dropped, against
// std::string made from the same text (both measure its length first).
//
// The cases run twice: in a process that has not started a thread yet, where
// libstdc++ changes a shared_ptr's count with plain instructions, and after a
// thread has started, where it uses atomic ones for good (the game always has
// threads: the audio mixer, the host's). The second is the game's case.
//
// A ZoString's count is never atomic (a string lives on one thread at a time), so
// after a thread has started, std::shared_ptr pays for atomics that ZoString does
// not: the phase's label says so. Like for like is libstdc++'s
// shared pointer with its single-thread lock policy (plain count changes in every
// process state), the "plain count" baseline.
#include "core/ZoString.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {
constexpr size_t kSources = 64;

using SharedString = std::shared_ptr<const std::string>;
// libstdc++'s own shared pointer with a plain, non-atomic count, whatever threads exist.
using PlainSharedString = std::__shared_ptr<const std::string, __gnu_cxx::_S_single>;

std::vector<std::string> texts(size_t length) {
    std::vector<std::string> v;
    for (size_t i = 0; i < kSources; ++i) {
        std::string t(length, 'a');
        t[0] = static_cast<char>('A' + i % 26);
        v.push_back(t);
    }
    return v;
}

template <typename S> S make(const std::string& t) {
    return S(t);
}
template <> SharedString make<SharedString>(const std::string& t) {
    return std::make_shared<const std::string>(t);
}
template <> PlainSharedString make<PlainSharedString>(const std::string& t) {
    return std::__make_shared<const std::string, __gnu_cxx::_S_single>(t);
}

template <typename S> std::vector<S> sources(size_t length) {
    std::vector<S> v;
    for (const std::string& t : texts(length))
        v.push_back(make<S>(t));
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

template <typename S> void fromText(benchmark::State& state) {
    const std::vector<std::string> src = texts(static_cast<size_t>(state.range(0)));
    std::vector<const char*> text;
    for (const std::string& t : src)
        text.push_back(t.c_str());
    size_t i = 0;
    for (auto _ : state) {
        S built(text[i++ % kSources]);
        benchmark::DoNotOptimize(built);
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
static void BM_SharedStdStringCopySame(benchmark::State& s) {
    copySame<SharedString>(s);
}
static void BM_PlainSharedStdStringCopySame(benchmark::State& s) {
    copySame<PlainSharedString>(s);
}
static void BM_ZoStringCopyRotating(benchmark::State& s) {
    copyRotating<ZoString>(s);
}
static void BM_StdStringCopyRotating(benchmark::State& s) {
    copyRotating<std::string>(s);
}
static void BM_SharedStdStringCopyRotating(benchmark::State& s) {
    copyRotating<SharedString>(s);
}
static void BM_PlainSharedStdStringCopyRotating(benchmark::State& s) {
    copyRotating<PlainSharedString>(s);
}
static void BM_ZoStringFromText(benchmark::State& s) {
    fromText<ZoString>(s);
}
static void BM_StdStringFromText(benchmark::State& s) {
    fromText<std::string>(s);
}
BENCHMARK(BM_ZoStringCopySame)->Arg(10)->Arg(100)->Arg(400);
BENCHMARK(BM_StdStringCopySame)->Arg(10)->Arg(100)->Arg(400);
BENCHMARK(BM_SharedStdStringCopySame)->Arg(10)->Arg(100)->Arg(400);
BENCHMARK(BM_PlainSharedStdStringCopySame)->Arg(10)->Arg(100)->Arg(400);
BENCHMARK(BM_ZoStringCopyRotating)->Arg(10)->Arg(100)->Arg(400);
BENCHMARK(BM_StdStringCopyRotating)->Arg(10)->Arg(100)->Arg(400);
BENCHMARK(BM_SharedStdStringCopyRotating)->Arg(10)->Arg(100)->Arg(400);
BENCHMARK(BM_PlainSharedStdStringCopyRotating)->Arg(10)->Arg(100)->Arg(400);
BENCHMARK(BM_ZoStringFromText)->Arg(10)->Arg(100)->Arg(400);
BENCHMARK(BM_StdStringFromText)->Arg(10)->Arg(100)->Arg(400);

int main(int argc, char** argv) {
    std::vector<nbbench::Phase> phases = {{"no thread started", ".", nullptr},
                                          {"a thread started: shared_ptr's count atomic, ZoString's and the plain shared pointer's not", ".",
                                           [] { std::thread([] {}).join(); }}};
    return nbbench::runWithRatios(argc, argv,
                                  {{"BM_ZoStringCopySame", "BM_StdStringCopySame"},
                                   {"BM_ZoStringCopySame", "BM_SharedStdStringCopySame"},
                                   {"BM_ZoStringCopySame", "BM_PlainSharedStdStringCopySame"},
                                   {"BM_ZoStringCopyRotating", "BM_StdStringCopyRotating"},
                                   {"BM_ZoStringCopyRotating", "BM_SharedStdStringCopyRotating"},
                                   {"BM_ZoStringCopyRotating", "BM_PlainSharedStdStringCopyRotating"},
                                   {"BM_ZoStringFromText", "BM_StdStringFromText"}},
                                  phases);
}
