// ZoSystem: deferred calls on the engine's scheduler and work handed to host threads.
// Depends on: core/ZoAsynCall.h, core/ZoPoolAllocator.h; the engine's Director, Ref,
// Scheduler and log; platform/ZoOSInterface.h (zosAsynExecute, zosExecuteInMainThread).
#include "core/ZoAsynCall.h"
#include "core/ZoPoolAllocator.h"
#include "core/ZoSystem.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "platform/ZoOSInterface.h"

#include <exception>
#include <utility>

namespace {
const char* kTag = "ZoSystem";
const char* kDelayKey = "zoDelayExecute";

// The deferred-call object: one function, run once by its own scheduler entry.
// NOTE: it lives in pool memory and is only ever destroyed by fire(), never released.
class ZoDelayCall : public eng::Ref {
public:
    explicit ZoDelayCall(const std::function<void()>& fn) : m_function(fn) {}

    void schedule(float seconds) {
        eng::Director::getInstance()->getScheduler()->schedule([this](float) { fire(); }, this, kDelayKey,
                                                               seconds, false);
    }

private:
    void fire() {
        eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
        // The scheduler logs and swallows what the function throws; the object goes back to
        // the pool either way.
        struct Free {
            ZoDelayCall* self;
            ~Free() { ZoPoolAllocator::deleteObject(self); }
        } free{this};
        m_function();
    }

    std::function<void()> m_function;
};

// Runs fn and keeps its exception from reaching the caller (a host thread).
void runGuarded(const std::function<void()>& fn, const char* what) {
    try {
        if (fn) fn();
    } catch (const std::exception& e) {
        ENG_WARN(kTag, "%s threw: %s", what, e.what());
    } catch (...) {
        ENG_WARN(kTag, "%s threw", what);
    }
}

// Function pointers travel to the host as opaque data pointers.
void* asData(void (*fn)(void*)) { return reinterpret_cast<void*>(fn); }
} // namespace

void ZoSystem::delayExecute(float seconds, const std::function<void()>& fn) {
    eng::Director* director = eng::Director::getInstance();
    if (!director->isEngineThread()) {
        director->runOnEngineThread([seconds, fn] { ZoSystem::delayExecute(seconds, fn); });
        return;
    }
    ZoDelayCall* call = ZoPoolAllocator::newObject<ZoDelayCall>(fn);
    if (!call) {
        ENG_WARN(kTag, "delayExecute: no memory for the deferred call; it is dropped");
        return;
    }
    call->schedule(seconds);
}

void ZoSystem::asynExecute(const std::function<void()>& work) {
    ZoAsynCall::Function* copy = ZoAsynCall::create(work);
    if (!copy) return;
    zosAsynExecute(asData(&ZoAsynCall::runWork), copy, nullptr, nullptr);
}

void ZoSystem::asynExecute(const std::function<void()>& work, const std::function<void()>& done, bool) {
    ZoAsynCall::Function* workCopy = ZoAsynCall::create(work);
    ZoAsynCall::Function* doneCopy = ZoAsynCall::create(done);
    if (!workCopy || !doneCopy) {
        ZoAsynCall::destroy(workCopy);
        ZoAsynCall::destroy(doneCopy);
        return;
    }
    zosAsynExecute(asData(&ZoAsynCall::runWork), workCopy, asData(&ZoAsynCall::runOnEngine), doneCopy);
}

void ZoSystem::executeInMainThread(const std::function<void()>& fn, bool flag) {
    ZoAsynCall::Function* copy = ZoAsynCall::create(fn);
    if (!copy) return;
    zosExecuteInMainThread(asData(&ZoAsynCall::runOnEngine), copy, flag);
}

ZoAsynCall::Function* ZoAsynCall::create(const Function& fn) {
    Function* copy = ZoPoolAllocator::newObject<Function>(fn);
    if (!copy) ENG_WARN(kTag, "no memory for a function handed to the host; it is dropped");
    return copy;
}

void ZoAsynCall::destroy(Function* copy) { ZoPoolAllocator::deleteObject(copy); }

void ZoAsynCall::runWork(void* data) {
    if (!data) return;
    Function* copy = static_cast<Function*>(data);
    runGuarded(*copy, "asynExecute work");
    destroy(copy);
}

void ZoAsynCall::runOnEngine(void* data) {
    if (!data) return;
    Function* copy = static_cast<Function*>(data);
    Function fn = std::move(*copy);
    destroy(copy);
    // NOTE: nothing of the engine is touched before the queue has carried the function over.
    eng::Director::getInstance()->runOnEngineThread([fn = std::move(fn)] { ZoSystem::delayExecute(0, fn); });
}
