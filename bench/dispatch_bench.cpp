// Message dispatch: postMessage plus delivery by the pump to 3 function
// listeners, per message, in frames of 1000 posts. Baselines: a plain
// double-buffered vector queue doing the same work (post appends a record,
// the pump swaps the buffers and calls the listeners in order, stopping when
// one clears propagate), and calling the same 3 std::functions directly.
// Ids start at 10000, above every id that the default processing handles.
#include "engine/core/Director.h"
#include "messaging/ZoMessageDispatch.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {
constexpr int kBatch = 1000;
constexpr int kFirstId = 10000;
long gSum = 0;

std::function<int(SZoMessageInfo&)> makeListener(int k) {
    return [k](SZoMessageInfo& info) {
        gSum += info.messageId + k;
        return 0;
    };
}

class VectorQueue {
public:
    void addListener(std::function<int(SZoMessageInfo&)> f) { m_listeners.push_back(std::move(f)); }
    void post(const SZoMessageInfo& info) { m_queues[1 - m_current].push_back(info); }
    void pump() {
        std::vector<SZoMessageInfo>& taken = m_queues[1 - m_current];
        m_current = 1 - m_current;
        for (SZoMessageInfo& info : taken) {
            for (auto& f : m_listeners) {
                if (!info.propagate) break;
                f(info);
            }
        }
        taken.clear();
    }

private:
    std::vector<std::function<int(SZoMessageInfo&)>> m_listeners;
    std::vector<SZoMessageInfo> m_queues[2];
    int m_current = 1;
};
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
            ZoMessageDispatch::shareDispatch()->postMessage(kFirstId + i, nullptr, nullptr);
        dispatch->onTimerMessagePump(0);
    }
    benchmark::DoNotOptimize(gSum);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PostAndPumpTo3Listeners);

static void BM_VectorQueueTo3Listeners(benchmark::State& state) {
    VectorQueue queue;
    for (int k = 0; k < 3; ++k)
        queue.addListener(makeListener(k));
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            queue.post(SZoMessageInfo(kFirstId + i, nullptr, nullptr));
        queue.pump();
    }
    benchmark::DoNotOptimize(gSum);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_VectorQueueTo3Listeners);

static void BM_Call3FunctionsDirectly(benchmark::State& state) {
    std::function<int(SZoMessageInfo&)> f[3] = {makeListener(0), makeListener(1), makeListener(2)};
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            SZoMessageInfo info(kFirstId + i, nullptr, nullptr);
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
    return nbbench::runWithRatios(argc, argv,
                                  {{"BM_PostAndPumpTo3Listeners", "BM_VectorQueueTo3Listeners"},
                                   {"BM_PostAndPumpTo3Listeners", "BM_Call3FunctionsDirectly"}});
}
