// ZoMessageDispatch: the framework's event bus. sendMessage delivers at once
// on the calling thread; postMessage queues the record for the pump, which the
// engine's scheduler runs once per frame. Listeners are called highest order
// first (equal orders in the order they were added) and stop a message by
// clearing its propagate flag; what is not stopped ends in the default processor.
// Depends on: engine Ref, Director and Scheduler; core/ZoSTLAllocator.h, ZoString, ZoStringList;
// messaging/SZoMessageInfo.h, ZoMessageDispatchListener.h, ZoMessageDefaultProcessor.h.
//
// NOTE: listener changes requested while a delivery runs take effect at the next pump
// (or the next send that is not nested in a delivery), never in the middle of a walk.
// NOTE: engine thread only, except postMessage / postMarshalMessage and sendMessage.
// A post from another thread is handed to the engine thread through
// Director::runOnEngineThread and queued there, before that frame's pump. A send from
// another thread is delivered once, while the caller waits for its result
// (Director::runOnEngineThreadAndWait): on the engine thread while a frame loop runs, else
// on the caller's thread holding the engine's turn. Nothing of the dispatch is locked.
// NOTE: a listener that throws is logged and skipped; the message goes on to the others.
// A listener object that is destroyed is never called again, even in the delivery that runs.
#pragma once

#include "core/ZoPoolAllocator.h"
#include "core/ZoSTLAllocator.h"
#include "core/ZoString.h"
#include "core/ZoStringList.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "messaging/SZoMessageInfo.h"
#include "messaging/ZoMessageDefaultProcessor.h"
#include "messaging/ZoMessageDispatchListener.h"

namespace eng {
class Director;
}

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <vector>

class ZoMessageDispatch : public eng::Ref {
public:
    using ListenerFunc = std::function<int(SZoMessageInfo&)>;

    // The one dispatch; the first call creates it and schedules its pump.
    static ZoMessageDispatch* shareDispatch() {
        if (ZoMessageDispatch* d = _pShareDispatch.load(std::memory_order_acquire)) return d;
        return createShareDispatch();
    }

    // An object is registered at most once; adding it again moves it to the end of its
    // order group. Applied at once unless a delivery is in progress.
    void addListener(ZoMessageDispatchListener* listener, int order);
    void removeListener(ZoMessageDispatchListener* listener);
    // A function listener has no identity and cannot be removed; it joins at the next delivery.
    void addListener(ListenerFunc function, int order);

    // Delivers a copy now; returns the last called listener's value (0 when none was called).
    int sendMessage(SZoMessageInfo info);
    int sendMessage(int id, void* param1, void* param2);
    // Queues a copy for the next pump.
    void postMessage(const SZoMessageInfo& info);
    void postMessage(int id, void* param1, void* param2);
    // Posts id with param1 pointing at a pool copy of value, destroyed after delivery. The
    // copy of a ZoString (or a ZoStringList) has buffers of its own, made on the calling
    // thread: no count is shared with the caller's string.
    template <typename T> void postMarshalMessage(int id, const T& value);

    // The pump: delivers the messages posted before it, oldest first.
    void onTimerMessagePump(float dt);

    ZoMessageDefaultProcessor& getDefaultProcessor() { return m_defaultProcessor; }
    size_t getListenerCount() const { return m_listeners.size(); }
    size_t getPendingChangeCount() const { return m_pendingChanges.size(); }
    // Messages waiting for the next pump.
    size_t getPostedCount() const { return m_queues[1 - m_nCurrentQueue].size(); }

private:
    struct SMutabelListenerInfo {
        ZoMessageDispatchListener* listener; // null for a function listener
        ListenerFunc function;
        bool add;
        int order;
    };
    struct SListenerInfo {
        int order;
        ZoMessageDispatchListener* listener;
        ListenerFunc function;
    };
    template <typename T> using PoolList = std::list<T, ZoSTLAllocator<T>>;
    // A queue keeps its storage from frame to frame: once it has grown to a frame's posts, a
    // post only writes the record.
    using Queue = std::vector<SZoMessageInfo, ZoSTLAllocator<SZoMessageInfo>>;
    struct PumpToken;

    friend class ZoMessageDispatchListener;

    ZoMessageDispatch();
    static ZoMessageDispatch* createShareDispatch();
    ~ZoMessageDispatch() override = default;

    void queueObjectChange(ZoMessageDispatchListener* listener, bool add, int order);
    void updateMutableListener();
    bool isDelivering() const { return m_nPumpDepth != 0 || m_nSendDepth != 0; }
    int deliver(SZoMessageInfo& info);
    int sendFromOtherThread(const SZoMessageInfo& info);
    void armPump();
    // From the listener's destructor: no entry of it is called or applied again.
    static void forgetListener(ZoMessageDispatchListener* listener);
    template <typename T> static T* newMarshalCopy(const T& value) { return ZoPoolAllocator::newObject<T>(value); }
    static ZoString* newMarshalCopy(const ZoString& value);
    static ZoStringList* newMarshalCopy(const ZoStringList& value);
    template <typename T> static void releaseMarshal(void* p) {
        ZoPoolAllocator::deleteObject(static_cast<T*>(p));
    }

    PoolList<SMutabelListenerInfo> m_pendingChanges;
    PoolList<SListenerInfo> m_listeners;
    Queue m_queues[2];
    uint8_t m_nCurrentQueue = 1; // posts go to the other queue, which the next pump takes
    ZoMessageDefaultProcessor m_defaultProcessor;
    int m_nPumpDepth = 0;
    int m_nSendDepth = 0;
    bool m_bForgotten = false; // entries of destroyed listeners wait for the end of a delivery
    // Set while the scheduler holds the pump; cleared when it lets the pump's callback go.
    bool m_bPumpArmed = false;
    eng::Director* m_pDirector; // lives as long as the process

    static std::atomic<ZoMessageDispatch*> _pShareDispatch; // set once the instance is made
};

template <typename T> void ZoMessageDispatch::postMarshalMessage(int id, const T& value) {
    T* copy = newMarshalCopy(value);
    if (!copy) {
        ENG_WARN("ZoMessageDispatch", "message %d dropped: no memory for its argument", id);
        return;
    }
    SZoMessageInfo info(id, copy, nullptr);
    info.releaseParam1 = &releaseMarshal<T>;
    postMessage(info);
}
