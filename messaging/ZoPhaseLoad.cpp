// ZoPhaseLoad: the step chain driven by message 50.
// Depends on: engine Director and Scheduler, messaging/ZoMessageDispatch.h.
#include "messaging/ZoPhaseLoad.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Log.h"
#include "messaging/ZoMessageDispatch.h"

#include <utility>

namespace {
const char* const kStartKey = "ZoPhaseLoad::start";
constexpr float kStartDelay = 0.05f;
constexpr int kPhaseFinished = 50;
} // namespace

ZoPhaseLoad* ZoPhaseLoad::create() { return eng::finishCreate(new ZoPhaseLoad(), true); }

// The start timer's callback captures a bare this, so it must not outlive the loader.
ZoPhaseLoad::~ZoPhaseLoad() { eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

void ZoPhaseLoad::setLoadInfo(const std::vector<SZoPhaseLoadInfo>& phases, float value) {
    m_phases = phases;
    m_fLoadValue = value;
}

void ZoPhaseLoad::postPhaseMessage() {
    SZoMessageInfo info(kPhaseFinished, this, nullptr);
    // The message carries a plain pointer, so this reference and the count go up together here and
    // come down together in releasePhaseMessage; isAbandoned compares the two.
    retain();
    ++m_nPostedMessages;
    info.releaseParam1 = &releasePhaseMessage;
    ZoMessageDispatch::shareDispatch()->postMessage(info);
}

void ZoPhaseLoad::releasePhaseMessage(void* loader) {
    ZoPhaseLoad* self = static_cast<ZoPhaseLoad*>(loader);
    // Counted down first, because release may destroy the loader.
    --self->m_nPostedMessages;
    self->release();
}

bool ZoPhaseLoad::execute(const Completion& completion) {
    if (m_bRunning) {
        ENG_WARN("ZoPhaseLoad", "execute: the loader is still running; the new run is refused");
        return false;
    }
    m_bRunning = true;
    m_nCurrentPhase = -1;
    m_bWaiting = false;
    m_completion = completion;
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    scheduler->schedule(
        [this](float) {
            eng::Director::getInstance()->getScheduler()->unschedule(kStartKey, this);
            postPhaseMessage();
        },
        this, kStartKey, kStartDelay, 0, 0, false);
    return true;
}

void ZoPhaseLoad::nextPhase() {
    if (isAbandoned()) return; // its steps' objects may be gone with its owner
    const int n = getPhaseCount();
    if (m_nCurrentPhase > n) return;
    if (m_nCurrentPhase == n) {
        // Past n, so the completion runs once however many messages 50 follow.
        m_nCurrentPhase = n + 1;
        m_bRunning = false;
        // Moved out: the completion may hold what holds this loader, and a run may follow.
        Completion done = std::move(m_completion);
        m_completion = nullptr;
        done();
        return;
    }
    ++m_nCurrentPhase;
    if (m_nCurrentPhase < n) {
        const SZoPhaseLoadInfo& phase = m_phases[static_cast<size_t>(m_nCurrentPhase)];
        m_bWaiting = false;
        m_bInStep = true;
        m_bDoneInStep = false;
        const int async = (phase.target && phase.step) ? (phase.target->*phase.step)(this) : 0;
        m_bInStep = false;
        // NOTE: a step that finished its work before answering has posted already.
        if (async != 0) {
            m_bWaiting = !m_bDoneInStep;
            return;
        }
    }
    if (!m_bWaiting) postPhaseMessage();
}

void ZoPhaseLoad::setAsyncDone() {
    m_bWaiting = false;
    if (m_bInStep) m_bDoneInStep = true;
    postPhaseMessage();
}

float ZoPhaseLoad::getPercetageByPhase(int phase) const {
    if (phase < 0) return 0.0f;
    if (phase >= getPhaseCount()) return 1.0f;
    return m_phases[static_cast<size_t>(phase)].percentage;
}
