// The game's application delegate: the engine's launch and lifecycle hooks. The launch
// adapts the screen, shows the splash for half a second and then the home screen; the
// "daily" reminder is scheduled whenever the application goes to the background (message
// 19) and cancelled when it comes back (message 18).
// Depends on: engine Application, Director, Scene, Surface; LuHelper, LuScene; GFViewSplash,
// KoHomeView; messaging ZoMessageDispatch; platform/ZoOSInterface.h (notifications).
#pragma once

#include "engine/core/Application.h"
#include "messaging/ZoMessageDispatchListener.h"

class KoAppDelegate : public eng::Application, public ZoMessageDispatchListener {
public:
    static constexpr const char* kWindowTitle = "Kobalt";
    static constexpr const char* kReminderKey = "daily";
    static constexpr const char* kReminderText = "Come back and get a high score!";
    static constexpr int kReminderDelaySeconds = 86400;
    static constexpr int kReminderRepeat = 3;

    KoAppDelegate() = default;
    ~KoAppDelegate() override = default;

    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
    eng::SurfaceAttributes getSurfaceAttributes() const override;

    // 18: cancel the reminder; 19: cancel it and schedule it again 24 h from now. 0 always.
    int onZoMessageProcess(SZoMessageInfo& info) override;

    // The splash's callback: an engine scene with the LuScene and a home screen on it.
    static void showHomeScreen();

private:
    bool _listening = false;
};
