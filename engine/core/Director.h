// The engine's singleton: scene stack, services, window and design metrics, and the frame.
// Depends on: Scheduler, ActionManager, EventDispatcher, AutoreleasePool, Scene, Platform.
//
// NOTE: one fixed frame order, in mainLoopStep(dt):
//   1. input: Platform::pollInput() turns pending events into touch and key dispatches;
//   2. the run-on-engine-thread queue is drained (functions queued meanwhile wait a frame);
//   3. Scheduler::update(dt): actions first (the action manager is the first client), then
//      timers and framework per-frame clients in scheduling order;
//   4. draw, only with a platform renderer and a scene that changed;
//   5. the deferred-release pool is drained.
// While the animation is stopped, steps 3 and 4 are skipped; input, the queue and the pool
// still run (the platform must still see lifecycle events to start it again).
#pragma once

#include "engine/core/Types.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class ActionManager;
class EventDispatcher;
class Platform;
class Scene;
class Scheduler;
class Surface;

enum class ResolutionPolicy {
    // The design area is scaled by one factor, the larger of frame / design per axis, so it
    // covers the frame; what overflows is cut.
    NoBorder,
};

class Director {
public:
    static Director* getInstance();

    // --- scenes -------------------------------------------------------------------------
    // NOTE: scene changes happen at once (the new scene enters, the old one exits and is
    // cleaned up), but a dropped scene is only released at the end of the frame, so the
    // handler that asked for the change may keep running on its old nodes.
    void runWithScene(Scene* scene); // like replaceScene when one is running
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);    // the covered scene exits but stays on the stack
    void popScene();                 // the one beneath enters again
    Scene* getRunningScene() const;
    std::size_t getSceneCount() const { return _scenes.size(); }

    // --- services -----------------------------------------------------------------------
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // --- frame loop ---------------------------------------------------------------------
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return _animating; }
    void mainLoopStep(float dt);
    // One frame on a virtual clock (tests and tools); same order as mainLoopStep.
    void stepFrame(float dt) { mainLoopStep(dt); }
    unsigned long long getTotalFrames() const { return _totalFrames; }
    double getTotalTime() const { return _totalTime; }
    float getDeltaTime() const { return _deltaTime; }
    // True when the last frame drew.
    bool didDrawLastFrame() const { return _drewLastFrame; }

    // --- threads ------------------------------------------------------------------------
    // Queues `fn` for step 2 of a coming frame; callable from any thread.
    void runOnEngineThread(std::function<void()> fn);
    // Runs `fn` exactly once and returns when it has run. On the engine thread (or the
    // holder of the engine's turn) at once. From another thread: while a frame loop runs,
    // on the engine thread through the queue of step 2 (drained also while the animation is
    // stopped); while none runs (not yet started, ended, or the queue cleared before `fn`
    // ran), on the calling thread, holding the engine's turn.
    // NOTE: the engine thread must never wait for a thread that is inside this call, and
    // must not hold the engine's turn while it waits for anything else.
    void runOnEngineThreadAndWait(const std::function<void()>& fn);
    // The frame loop brackets itself with these (runApplication; tests and tools that step
    // frames for other threads). endFrameLoop runs what is still queued, so no caller is
    // left waiting. Engine thread only.
    void beginFrameLoop();
    void endFrameLoop();
    // The engine thread is the one that first used the Director (or called
    // setEngineThread()), and whichever thread holds the engine's turn. Lock-free.
    bool isEngineThread() const;
    void setEngineThread();

    // The engine's turn: engine state belongs to the one thread that holds it. Each frame,
    // endFrameLoop and reset take it; the engine thread holds it while it works outside a
    // frame loop (a run's launch and shutdown); another thread takes it to run engine work
    // while no frame loop runs (runOnEngineThreadAndWait). Nested holds on one thread are
    // fine. A holder counts as the engine thread.
    class EngineTurn {
    public:
        EngineTurn() { take(); }
        ~EngineTurn() {
            if (_held) release();
        }
        void take();
        void release();
        EngineTurn(const EngineTurn&) = delete;
        EngineTurn& operator=(const EngineTurn&) = delete;

    private:
        bool _held = false;
    };

    // --- platform, window and design metrics -------------------------------------------
    // Read from any thread (the host's foreground report asks whether the view exists).
    void setPlatform(Platform* platform);
    Platform* getPlatform() const { return _platform.load(std::memory_order_acquire); }
    // The backend's window object; the core only stores it.
    void setSurface(Surface* surface) { _surface = surface; }
    Surface* getSurface() const { return _surface; }

    // The frame (drawable) size in pixels. Taken from the platform when one is set;
    // headless runs and tests set it here. Default 360 x 640.
    void setFrameSize(const Size& pixels);
    Size getFrameSize() const;
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return _contentScaleFactor; }
    // Non-positive sizes are refused with a log line.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    // Points per pixel factor of the design area on the frame (1 without a design size).
    float getDesignScale() const;
    // The design size in points (without a design resolution: frame / content scale).
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    // The part of the design area that is on screen, and its bottom-left corner.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Back to a clean state between tests: scenes dropped, timers, actions, listeners,
    // touches and queued functions cleared, pool drained, metrics and clock to defaults,
    // platform detached. The service objects themselves stay.
    void reset();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    ~Director() = delete; // lives as long as the process
    void setNextScene(Scene* scene, bool keepOld);
    void dropScene(Scene* scene);
    void drainQueue();
    // Queues `fn` and waits; false when no frame loop runs or `fn` was dropped unrun.
    bool queueAndWait(const std::function<void()>& fn);
    bool isFrameLoopRunning() const;
    void scheduleActionManager();

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    std::vector<Scene*> _scenes; // bottom first; the last one runs

    double _animationInterval = 1.0 / 60.0;
    bool _animating = true;
    unsigned long long _totalFrames = 0;
    double _totalTime = 0;
    float _deltaTime = 0;
    bool _drewLastFrame = false;

    mutable std::mutex _queueMutex;
    std::vector<std::function<void()>> _queue;
    bool _frameLoopRunning = false; // guarded by _queueMutex
    std::atomic<std::thread::id> _engineThread;
    std::recursive_mutex _turn; // the engine's turn

    std::atomic<Platform*> _platform{nullptr};
    Surface* _surface = nullptr;
    Size _frameSize{360, 640};
    float _contentScaleFactor = 1;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::NoBorder;
};

} // namespace eng
