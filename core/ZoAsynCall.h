// ZoAsynCall: a function handed to the host as a pooled copy, and the two runners the host
// calls back with it (through its asynchronous-callback entry point). The worker runner runs
// the function on the host's thread; the engine runner sends it to the engine thread, where
// it runs through a zero-delay ZoSystem::delayExecute. Either runner frees the copy.
// Depends on: core/ZoPoolAllocator.h; the engine's Director (the run-on-engine-thread queue).
//
// NOTE: the host may call either runner on any thread; the copy comes from the locked pool,
// so it may be freed there. No exception leaves a runner: it would cross into the host.
#pragma once

#include <functional>

class ZoAsynCall {
public:
    using Function = std::function<void()>;

    // A pool copy of fn; null (and one log line) when the pool has no memory.
    static Function* create(const Function& fn);
    static void destroy(Function* copy);

    // Host thread: calls the function, then frees the copy. A null data is ignored.
    static void runWork(void* data);
    // Any thread: frees the copy and queues the function for the engine thread, which runs
    // it in a later frame through delayExecute(0, ...). A null data is ignored.
    static void runOnEngine(void* data);
};
