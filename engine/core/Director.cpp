// Director: scene stack, services, metrics and the fixed frame order.
#include "engine/core/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Platform.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>

namespace eng {
namespace {
// Keeps the stack of scenes, drives one frame at a time and reports the sizes that layout code
// needs. Scene calls change the stack at once and mark the scene dirty, and mainLoopStep later
// draws the top scene if that mark is set. Scenes, metrics and the frame counters have no lock,
// while the function queue and the frame-loop flag share _queueMutex, so other threads come in
// through runOnEngineThread or its waiting variant. The waiting variant needs beginFrameLoop
// first, and endFrameLoop answers the callers still queued.
const char* kTag = "Director";
const char* kActionsKey = "eng.actions";

// Stops an exception at the phase that threw it, so the later phases of the frame still run.
// drainQueue wraps each queued function separately for the same reason: one that throws does not
// cost the others their turn.
template <class F> void guardedPhase(const char* phase, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ENG_WARN(kTag, "frame phase %s threw: %s", phase, e.what());
    } catch (...) {
        ENG_WARN(kTag, "frame phase %s threw", phase);
    }
}
} // namespace

Director* Director::getInstance() {
    static Director* director = new Director(); // lives as long as the process
    return director;
}

// The thread that makes the first getInstance() call becomes the engine thread. The update hook is
// scheduled in the body because it needs both the scheduler and the action manager.
Director::Director()
    : _scheduler(new Scheduler()), _actionManager(new ActionManager()), _eventDispatcher(new EventDispatcher()),
      _engineThread(std::this_thread::get_id()) {
    scheduleActionManager();
}

// Called by the constructor and again by reset(), whose unscheduleAll() also removes this hook;
// without the second call no action would advance after a reset.
void Director::scheduleActionManager() {
    // NOTE: scheduled first, so actions advance before every other timer of a frame.
    _scheduler->schedule([this](float dt) { _actionManager->update(dt); }, _actionManager, kActionsKey, 0, false);
}

// --- scenes -----------------------------------------------------------------------------

Scene* Director::getRunningScene() const { return _scenes.empty() ? nullptr : _scenes.back(); }

// Expects a scene already taken off _scenes, so its onExit() sees the stack without it. A covered
// scene has exited before, hence the isRunning() test. The autorelease gives back the reference
// taken by pushScene or replaceScene.
void Director::dropScene(Scene* scene) {
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
    // Released at the end of the frame: the caller may be running inside this scene.
    scene->autorelease();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        ENG_WARN(kTag, "runWithScene: null scene");
        return;
    }
    if (!_scenes.empty()) {
        ENG_WARN(kTag, "runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

// Swaps only the top: with A below B, replacing by C gives A, C, and A is not entered in between.
// On an empty stack it simply adds the scene.
void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ENG_WARN(kTag, "replaceScene: null scene");
        return;
    }
    if (scene == getRunningScene()) return;
    // A scene may be on the stack only once, since each entry owns one reference and is cleaned up
    // when dropped.
    if (std::find(_scenes.begin(), _scenes.end(), scene) != _scenes.end()) {
        ENG_WARN(kTag, "replaceScene: the scene is already on the stack");
        return;
    }
    // Taken before the old scene is dropped, so the new one stays alive even if the old scene's
    // exit code gives up a reference to it.
    scene->retain();
    if (!_scenes.empty()) {
        Scene* old = _scenes.back();
        _scenes.pop_back();
        dropScene(old);
    }
    _scenes.push_back(scene);
    scene->onEnter();
    Node::markSceneDirty();
}

// The covered scene gets onExit() but no cleanup(), and keeps its reference, so popScene can enter
// it again. Its onExit() runs while it is still the top; the new scene is on the stack before its
// own onEnter().
void Director::pushScene(Scene* scene) {
    if (!scene) {
        ENG_WARN(kTag, "pushScene: null scene");
        return;
    }
    if (std::find(_scenes.begin(), _scenes.end(), scene) != _scenes.end()) {
        ENG_WARN(kTag, "pushScene: the scene is already on the stack");
        return;
    }
    scene->retain();
    if (Scene* covered = getRunningScene())
        if (covered->isRunning()) covered->onExit();
    _scenes.push_back(scene);
    scene->onEnter();
    Node::markSceneDirty();
}

// Popping the last scene leaves an empty stack; frames then go on without drawing.
void Director::popScene() {
    if (_scenes.empty()) return;
    Scene* top = _scenes.back();
    _scenes.pop_back();
    dropScene(top);
    if (Scene* below = getRunningScene())
        if (!below->isRunning()) below->onEnter();
    Node::markSceneDirty();
}

// --- frame loop -------------------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
    // Written as a negated comparison so that NaN is refused too; the size and scale setters below
    // use the same form.
    if (!(seconds > 0)) {
        ENG_WARN(kTag, "setAnimationInterval: %f is not a positive interval", seconds);
        return;
    }
    _animationInterval = seconds;
}

void Director::startAnimation() {
    _animating = true;
    Node::markSceneDirty();
}

void Director::stopAnimation() { _animating = false; }

// Swaps the queue out and runs it unlocked, so a queued function may itself call runOnEngineThread
// without deadlock. What it adds lands in the emptied _queue and waits for the next drain.
void Director::drainQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        work.swap(_queue);
    }
    for (auto& fn : work) guardedPhase("engine-thread function", fn);
}

void Director::mainLoopStep(float dt) {
    EngineTurn turn;
    // A bad clock reading must not poison every timer's elapsed time.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    _deltaTime = dt;
    _drewLastFrame = false;
    Platform* platform = getPlatform();
    // 1. input
    if (platform) guardedPhase("input", [platform] { platform->pollInput(); });
    // 2. functions from other threads
    drainQueue();
    if (_animating) {
        ++_totalFrames;
        _totalTime += dt;
        // 3. timers, actions, per-frame clients
        guardedPhase("update", [this, dt] { _scheduler->update(dt); });
        // 4. draw
        Renderer* renderer = platform ? platform->getRenderer() : nullptr;
        Scene* scene = getRunningScene();
        if (renderer && scene && Node::isSceneDirty()) {
            guardedPhase("draw", [&] {
                platform->beginFrame();
                Node::clearSceneDirty();
                scene->visit(*renderer);
                platform->present();
            });
            _drewLastFrame = true;
        }
    }
    // 5. deferred release
    guardedPhase("release", [] { AutoreleasePool::getInstance()->drain(); });
}

// --- threads ----------------------------------------------------------------------------

void Director::runOnEngineThread(std::function<void()> fn) {
    // Calling an empty std::function throws, so it is not queued at all.
    if (!fn) return;
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.push_back(std::move(fn));
}

namespace {
// One waited call: the caller sleeps until the engine thread has run it, or until the last
// copy of its queued function is destroyed unrun (a cleared queue).
struct WaitedCall {
    // Guards both flags. finished ends the wait, and ran is the answer handed to the caller.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool ran = false;
    void finish(bool hasRun) {
        std::lock_guard<std::mutex> lock(mutex);
        // The first answer wins: after a run has reported true, the ticket's later finish(false)
        // changes nothing.
        if (finished) return;
        finished = true;
        ran = hasRun;
        done.notify_all();
    }
};
// Shared by every copy of the queued function, so its destructor runs once, when the last copy
// goes, and wakes the caller if the function never ran.
struct WaitedCallTicket {
    std::shared_ptr<WaitedCall> call;
    ~WaitedCallTicket() {
        if (call) call->finish(false);
    }
};
} // namespace

bool Director::queueAndWait(const std::function<void()>& fn) {
    auto call = std::make_shared<WaitedCall>();
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        if (!_frameLoopRunning) return false;
        auto ticket = std::make_shared<WaitedCallTicket>();
        ticket->call = call;
        // NOTE: `fn` lives on the caller's stack; the caller waits until it has run or the
        // last copy of this function (holding the ticket) is gone, so it is never reached late.
        _queue.push_back([ticket, &fn] {
            struct Finish {
                WaitedCall& call;
                ~Finish() { call.finish(true); }
            } finish{*ticket->call};
            fn();
        });
    }
    std::unique_lock<std::mutex> lock(call->mutex);
    call->done.wait(lock, [&] { return call->finished; });
    return call->ran;
}

bool Director::isFrameLoopRunning() const {
    std::lock_guard<std::mutex> lock(_queueMutex);
    return _frameLoopRunning;
}

void Director::runOnEngineThreadAndWait(const std::function<void()>& fn) {
    if (!fn) return;
    if (isEngineThread()) {
        fn();
        return;
    }
    for (;;) {
        if (queueAndWait(fn)) return;
        // Nothing drains the queue: the work runs here, once the engine thread is between
        // frames or outside its work. A loop that began meanwhile takes it instead.
        EngineTurn turn;
        if (isFrameLoopRunning()) continue;
        fn();
        return;
    }
}

void Director::beginFrameLoop() {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _frameLoopRunning = true;
}

void Director::endFrameLoop() {
    // With the turn from here on: a thread that finds the loop ended runs its work only
    // after what is still queued.
    EngineTurn turn;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _frameLoopRunning = false;
    }
    // Whatever was queued while the loop ran still runs: a waiting caller gets its answer.
    drainQueue();
}

namespace {
thread_local int t_turnDepth = 0; // holds of the engine's turn on this thread
} // namespace

bool Director::isEngineThread() const {
    // The thread id first: the engine thread's own calls (every post) skip the TLS lookup.
    return std::this_thread::get_id() == _engineThread.load(std::memory_order_acquire) || t_turnDepth > 0;
}

void Director::EngineTurn::take() {
    if (_held) return;
    getInstance()->_turn.lock();
    ++t_turnDepth;
    _held = true;
}

void Director::EngineTurn::release() {
    if (!_held) return;
    _held = false;
    --t_turnDepth;
    getInstance()->_turn.unlock();
}

void Director::setEngineThread() {
    _engineThread.store(std::this_thread::get_id(), std::memory_order_release);
}

// --- platform and metrics ---------------------------------------------------------------

void Director::setPlatform(Platform* platform) {
    _platform.store(platform, std::memory_order_release);
    Node::markSceneDirty();
}

void Director::setFrameSize(const Size& pixels) {
    if (!(pixels.width > 0 && pixels.height > 0)) {
        ENG_WARN(kTag, "setFrameSize: %.1f x %.1f is not a size", pixels.width, pixels.height);
        return;
    }
    _frameSize = pixels;
}

Size Director::getFrameSize() const {
    if (Platform* platform = getPlatform()) {
        const Size s = platform->getFrameSizeInPixels();
        if (s.width > 0 && s.height > 0) return s;
    }
    return _frameSize;
}

void Director::setContentScaleFactor(float scale) {
    if (!(scale > 0)) {
        ENG_WARN(kTag, "setContentScaleFactor: %f is not a scale", scale);
        return;
    }
    _contentScaleFactor = scale;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0 && height > 0)) {
        ENG_WARN(kTag, "setDesignResolutionSize: %.1f x %.1f is not a size", width, height);
        return;
    }
    _designSize = Size(width, height);
    _policy = policy;
    Node::markSceneDirty();
}

// A 360 x 640 frame with a 320 x 480 design gives ratios 1.125 and 1.333; the larger wins, so the
// height fits and the width is cut.
float Director::getDesignScale() const {
    if (!(_designSize.width > 0)) return 1;
    const Size frame = getFrameSize();
    // NoBorder: cover the frame; the overflowing axis is cut.
    return std::max(frame.width / _designSize.width, frame.height / _designSize.height);
}

Size Director::getWinSize() const {
    if (_designSize.width > 0) return _designSize;
    const Size frame = getFrameSize();
    return Size(frame.width / _contentScaleFactor, frame.height / _contentScaleFactor);
}

// Scales the design size when one is set, so the result can differ from the frame: 320 x 480 at
// factor 2 gives 640 x 960 whatever the window.
Size Director::getWinSizeInPixels() const {
    const Size win = getWinSize();
    return Size(win.width * _contentScaleFactor, win.height * _contentScaleFactor);
}

// With the 360 x 640 frame and 320 x 480 design, the scale 1.333 leaves 270 x 480 visible.
Size Director::getVisibleSize() const {
    if (!(_designSize.width > 0)) return getWinSize();
    const Size frame = getFrameSize();
    const float scale = getDesignScale();
    return Size(frame.width / scale, frame.height / scale);
}

// The cut is split evenly between both sides: 320 wide with 270 visible starts at x = 25, y = 0.
Vec2 Director::getVisibleOrigin() const {
    if (!(_designSize.width > 0)) return Vec2();
    const Size visible = getVisibleSize();
    return Vec2((_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2);
}

// --- tests ------------------------------------------------------------------------------

void Director::reset() {
    EngineTurn turn;
    while (!_scenes.empty()) {
        Scene* scene = _scenes.back();
        _scenes.pop_back();
        dropScene(scene);
    }
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->cancelAllTouches();
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    scheduleActionManager();
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _queue.clear(); // a caller waiting on a cleared function is told it did not run
        _frameLoopRunning = false;
    }
    setEngineThread();
    // Dropping scenes can park more objects; drain until the pool stays empty.
    AutoreleasePool* pool = AutoreleasePool::getInstance();
    for (int i = 0; i < 16 && pool->getObjectCount() > 0; ++i) pool->drain();
    _animationInterval = 1.0 / 60.0;
    _animating = true;
    _totalFrames = 0;
    _totalTime = 0;
    _deltaTime = 0;
    _drewLastFrame = false;
    _platform.store(nullptr, std::memory_order_release);
    _surface = nullptr;
    _frameSize = Size(360, 640);
    _contentScaleFactor = 1;
    _designSize = Size();
    _policy = ResolutionPolicy::NoBorder;
    Node::markSceneDirty();
}

} // namespace eng
