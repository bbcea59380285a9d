// ZoPhaseLoad: runs a list of loading steps one per delivery of message 50, so that the
// engine draws between steps and a loading layer can show the progress. The default
// message processing calls nextPhase for every message 50 that no listener stopped.
// Depends on: engine Ref and Scheduler, messaging/SZoPhaseLoadInfo.h,
// messaging/ZoMessageDispatch.h.
//
// NOTE: n steps take n + 2 deliveries: one per step, one that passes the end, and one that
// runs the completion. A step that answers nonzero holds the chain until setAsyncDone.
// NOTE: each message 50 that a loader posts holds a reference on it until its delivery
// ends, so a loader dropped by its owner mid-load is never reached through a dangling
// pointer; such a loader runs no further step and goes with its last message.
#pragma once

#include "engine/core/Ref.h"
#include "messaging/SZoPhaseLoadInfo.h"

#include <functional>
#include <vector>

class ZoPhaseLoad : public eng::Ref {
public:
    using Completion = std::function<int()>;

    // With a deferred release, like every engine object.
    static ZoPhaseLoad* create();

    ZoPhaseLoad() = default;
    ~ZoPhaseLoad() override;

    // Replaces the steps and stores the value for the loading layer.
    void setLoadInfo(const std::vector<SZoPhaseLoadInfo>& phases, float value);
    // Stores the completion and starts the first step 0.05 seconds later. A loader whose
    // last run has ended starts again from the first step; one still running refuses with a
    // log line and returns false.
    bool execute(const Completion& completion);
    // One step of the chain. An empty completion throws std::bad_function_call at the end.
    void nextPhase();
    // A step that answered nonzero calls this when its work is finished.
    void setAsyncDone();

    // 0 for a negative phase, the phase's fraction, 1 past the last phase.
    float getPercetageByPhase(int phase) const;

    int getCurrentPhase() const { return m_nCurrentPhase; }
    int getPhaseCount() const { return static_cast<int>(m_phases.size()); }
    float getLoadValue() const { return m_fLoadValue; }
    bool isWaiting() const { return m_bWaiting; }

    // True when only the loader's own messages still hold it: its owner let it go.
    bool isAbandoned() const { return getReferenceCount() <= m_nPostedMessages; }

private:
    // Posts message 50 for this loader, holding a reference until it is delivered.
    void postPhaseMessage();
    static void releasePhaseMessage(void* loader);

    int m_nCurrentPhase = -1;
    std::vector<SZoPhaseLoadInfo> m_phases;
    Completion m_completion;
    float m_fLoadValue = 0;
    bool m_bWaiting = false;
    bool m_bRunning = false;    // executed, and its completion has not run yet
    bool m_bInStep = false;     // a step's member function is running
    bool m_bDoneInStep = false; // ... and it called setAsyncDone before it answered
    unsigned m_nPostedMessages = 0;
};
