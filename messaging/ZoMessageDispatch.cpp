// ZoMessageDispatch: registration with pending changes, synchronous sends, the
// two swapped queues and the per-frame pump.
// Depends on: engine Director, Scheduler; core/ZoSTLAllocator.h.
#include "messaging/ZoMessageDispatch.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <string>

std::atomic<ZoMessageDispatch*> ZoMessageDispatch::_pShareDispatch{nullptr};

namespace {
const char* const kTag = "ZoMessageDispatch";

// A listener or a release function that throws is logged; the delivery goes on.
template <class F> inline __attribute__((always_inline)) void guarded(const char* what, int messageId, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ENG_WARN(kTag, "%s of message %d threw: %s", what, messageId, e.what());
    } catch (...) {
        ENG_WARN(kTag, "%s of message %d threw", what, messageId);
    }
}

const std::string& pumpKey() {
    static const std::string key("ZoMessageDispatch::onTimerMessagePump");
    return key;
}

// The record copied one field at a time through registers. A copy in wide (vector) pieces,
// which the compiler prefers, makes every later read of one field (propagate before each
// listener, the release functions after them) wait several times as long for the store.
template <class T> inline T viaRegister(T value) {
    asm("" : "+r"(value));
    return value;
}
inline SZoMessageInfo copyByFields(const SZoMessageInfo& from) {
    SZoMessageInfo to(viaRegister(from.messageId), viaRegister(from.param1), viaRegister(from.param2));
    to.propagate = viaRegister(from.propagate);
    to.releaseParam1 = viaRegister(from.releaseParam1);
    to.releaseParam2 = viaRegister(from.releaseParam2);
    return to;
}

// Keeps a depth counter right even when a listener throws through a delivery.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};
} // namespace

ZoMessageDispatch::ZoMessageDispatch() : m_pDirector(eng::Director::getInstance()) {}

ZoMessageDispatch* ZoMessageDispatch::createShareDispatch() {
    // Thread-safe creation: the first post may come from a host thread.
    static ZoMessageDispatch* const instance = [] {
        ZoMessageDispatch* d = new ZoMessageDispatch();
        _pShareDispatch.store(d, std::memory_order_release);
        // Created on a host thread, it gets its pump with the first post that reaches the
        // engine thread.
        if (d->m_pDirector->isEngineThread()) d->armPump();
        return d;
    }();
    return instance;
}

// Lives as long as the scheduler keeps the pump's callback (every copy of it shares one token):
// when the scheduler drops the pump, the dispatch learns it without asking.
struct ZoMessageDispatch::PumpToken {
    ZoMessageDispatch* dispatch;
    explicit PumpToken(ZoMessageDispatch* d) : dispatch(d) { dispatch->m_bPumpArmed = true; }
    ~PumpToken() { dispatch->m_bPumpArmed = false; }
};

void ZoMessageDispatch::armPump() {
    // NOTE: checked on every engine-thread post rather than once: Director::reset() (between
    // tests) drops every timer, and a dispatch without its pump would swallow posts silently.
    // The check is the flag that the pump's token keeps, not a lookup in the scheduler.
    if (m_bPumpArmed) return;
    eng::Scheduler* scheduler = m_pDirector->getScheduler();
    if (scheduler->isScheduled(pumpKey(), this)) return;
    auto token = std::make_shared<PumpToken>(this);
    scheduler->schedule([this, token](float dt) { onTimerMessagePump(dt); }, this, pumpKey(), 0.0f, false);
}

// ---- registration ----

void ZoMessageDispatch::queueObjectChange(ZoMessageDispatchListener* listener, bool add, int order) {
    if (!listener) return;
    // Only the latest request per object survives.
    for (auto it = m_pendingChanges.begin(); it != m_pendingChanges.end(); ++it) {
        if (it->listener == listener) {
            m_pendingChanges.erase(it);
            break;
        }
    }
    m_pendingChanges.push_back(SMutabelListenerInfo{listener, ListenerFunc(), add, order});
    if (!isDelivering()) updateMutableListener();
}

void ZoMessageDispatch::addListener(ZoMessageDispatchListener* listener, int order) {
    queueObjectChange(listener, true, order);
}

void ZoMessageDispatch::removeListener(ZoMessageDispatchListener* listener) {
    queueObjectChange(listener, false, 0);
}

void ZoMessageDispatch::addListener(ListenerFunc function, int order) {
    m_pendingChanges.push_back(SMutabelListenerInfo{nullptr, std::move(function), true, order});
}

void ZoMessageDispatch::forgetListener(ZoMessageDispatchListener* listener) {
    ZoMessageDispatch* dispatch = _pShareDispatch;
    if (!dispatch || !listener) return;
    dispatch->m_pendingChanges.remove_if([&](const SMutabelListenerInfo& c) { return c.listener == listener; });
    if (!dispatch->isDelivering()) {
        dispatch->m_listeners.remove_if([&](const SListenerInfo& l) { return l.listener == listener; });
        return;
    }
    // A walk is under way: blank the entries (a blank entry is skipped) and drop them after it.
    for (SListenerInfo& l : dispatch->m_listeners) {
        if (l.listener != listener) continue;
        l.listener = nullptr;
        dispatch->m_bForgotten = true;
    }
}

void ZoMessageDispatch::updateMutableListener() {
    if (m_bForgotten) {
        m_bForgotten = false;
        m_listeners.remove_if([](const SListenerInfo& l) { return !l.listener && !l.function; });
    }
    if (m_pendingChanges.empty()) return;
    for (SMutabelListenerInfo& change : m_pendingChanges) {
        if (!change.add) continue;
        if (change.listener)
            m_listeners.remove_if([&](const SListenerInfo& l) { return l.listener == change.listener; });
        m_listeners.push_back(SListenerInfo{change.order, change.listener, std::move(change.function)});
    }
    for (const SMutabelListenerInfo& change : m_pendingChanges) {
        if (change.add) continue;
        m_listeners.remove_if([&](const SListenerInfo& l) { return l.listener == change.listener; });
    }
    // std::list::sort is stable: equal orders keep the order of their addition.
    m_listeners.sort([](const SListenerInfo& a, const SListenerInfo& b) { return a.order > b.order; });
    m_pendingChanges.clear();
}

// ---- delivery ----

// inline: called for every message by the pump and the send, in this file only.
inline int ZoMessageDispatch::deliver(SZoMessageInfo& info) {
    int result = 0;
    for (SListenerInfo& l : m_listeners) {
        if (!info.propagate) break;
        if (l.listener)
            guarded("a listener", info.messageId, [&] { result = l.listener->onZoMessageProcess(info); });
        else if (l.function)
            guarded("a listener", info.messageId, [&] { result = l.function(info); });
    }
    if (info.propagate) guarded("the default processing", info.messageId, [&] { m_defaultProcessor.processMessage(info); });
    return result;
}

int ZoMessageDispatch::sendFromOtherThread(const SZoMessageInfo& info) {
    // The listeners run on the engine thread while this thread waits for their result, or,
    // with no frame loop running, here with the engine's turn: delivered once either way.
    int result = 0;
    m_pDirector->runOnEngineThreadAndWait([&] { result = ZoMessageDispatch::shareDispatch()->sendMessage(info); });
    return result;
}

int ZoMessageDispatch::sendMessage(SZoMessageInfo info) {
    if (!m_pDirector->isEngineThread()) return sendFromOtherThread(info);
    if (!isDelivering()) updateMutableListener();
    DepthGuard depth(m_nSendDepth);
    return deliver(info);
}

int ZoMessageDispatch::sendMessage(int id, void* param1, void* param2) {
    return sendMessage(SZoMessageInfo(id, param1, param2));
}

void ZoMessageDispatch::postMessage(const SZoMessageInfo& info) {
    if (!m_pDirector->isEngineThread()) {
        // The queues belong to the engine thread: hand the record over and queue it there.
        SZoMessageInfo copy = info;
        m_pDirector->runOnEngineThread([copy] { ZoMessageDispatch::shareDispatch()->postMessage(copy); });
        return;
    }
    if (!m_bPumpArmed) armPump();
    m_queues[1 - m_nCurrentQueue].push_back(info);
}

void ZoMessageDispatch::postMessage(int id, void* param1, void* param2) {
    if (!m_pDirector->isEngineThread()) return postMessage(SZoMessageInfo(id, param1, param2));
    if (!m_bPumpArmed) armPump();
    // Built in its place in the queue: a record built by the caller and copied over would be
    // read back before its pieces have reached memory.
    m_queues[1 - m_nCurrentQueue].emplace_back(id, param1, param2);
}

namespace {
// Takes the delivered messages out of the queue however the pump ends, so that each is
// delivered and released once.
struct TakenMessages {
    std::vector<SZoMessageInfo, ZoSTLAllocator<SZoMessageInfo>>& queue;
    size_t delivered = 0;
    ~TakenMessages() {
        if (delivered >= queue.size())
            queue.clear();
        else
            queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(delivered));
    }
};
} // namespace

void ZoMessageDispatch::onTimerMessagePump(float) {
    Queue& queue = m_queues[1 - m_nCurrentQueue];
    m_nCurrentQueue = static_cast<uint8_t>(1 - m_nCurrentQueue);
    updateMutableListener();
    DepthGuard depth(m_nPumpDepth);
    TakenMessages taken{queue};
    // By index, and the size read again each time: a pump nested in a listener fills this
    // queue again, and those messages are delivered here as well.
    while (taken.delivered < queue.size()) {
        SZoMessageInfo info = copyByFields(queue[taken.delivered++]);
        deliver(info);
        if (info.releaseParam1 && info.param1) {
            guarded("the release", info.messageId, [&] { info.releaseParam1(info.param1); });
            info.param1 = nullptr;
        }
        if (info.releaseParam2 && info.param2) {
            guarded("the release", info.messageId, [&] { info.releaseParam2(info.param2); });
            info.param2 = nullptr;
        }
    }
}

ZoString* ZoMessageDispatch::newMarshalCopy(const ZoString& value) {
    return ZoPoolAllocator::newObject<ZoString>(value.copyUnshared());
}

ZoStringList* ZoMessageDispatch::newMarshalCopy(const ZoStringList& value) {
    ZoStringList* copy = ZoPoolAllocator::newObject<ZoStringList>();
    if (!copy) return nullptr;
    for (int i = 0; i < value.getCount(); ++i) copy->add(value[i].copyUnshared());
    return copy;
}
