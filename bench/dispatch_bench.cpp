// Message dispatch: postMessage plus delivery by the pump to 3 function
// listeners, per message, against calling the same 3 std::functions directly.
#include "engine/core/Director.h"
#include "messaging/ZoMessageDispatch.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr int kBatch = 1000;
long gSum = 0;

std::function<int(SZoMessageInfo&)> makeListener(int k) {
    return [k](SZoMessageInfo& info) {
        gSum += info.messageId + k;
        return 0;
    };
}
} // namespace

static void BM_PostAndPumpTo3Listeners(benchmark::State& state) {
    eng::Director::getInstance()->reset();
    ZoMessageDispatch* dispatch = ZoMessageDispatch::shareDispatch();
    static bool registered = false;
    if (!registered) {
        for (int k = 0; k < 3; ++k)
            dispatch->addListener(makeListener(k), 0);
        registered = true;
    }
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            ZoMessageDispatch::shareDispatch()->postMessage(i, nullptr, nullptr);
        dispatch->onTimerMessagePump(0);
    }
    benchmark::DoNotOptimize(gSum);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PostAndPumpTo3Listeners);

static void BM_Call3FunctionsDirectly(benchmark::State& state) {
    std::function<int(SZoMessageInfo&)> f[3] = {makeListener(0), makeListener(1), makeListener(2)};
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            SZoMessageInfo info(i, nullptr, nullptr);
            for (auto& fn : f)
                fn(info);
            benchmark::ClobberMemory();
        }
    }
    benchmark::DoNotOptimize(gSum);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_Call3FunctionsDirectly);

int main(int argc, char** argv) {
    return nbbench::runWithRatios(argc, argv, {{"BM_PostAndPumpTo3Listeners", "BM_Call3FunctionsDirectly"}});
}
