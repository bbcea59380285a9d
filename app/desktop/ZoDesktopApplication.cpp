// ZoDesktopApplication: the lifecycle reported to the Java host, and the host's dialogs.
// Depends on: engine Director, Surface; messaging (the dialog check); host/ZoJniCall.h,
// platform/ZoOSInterface.h, platform/ZoPlatformLog.h.
#include "app/desktop/ZoDesktopApplication.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/sdl/Surface.h"
#include "host/ZoJniCall.h"
#include "platform/ZoOSInterface.h"
#include "messaging/EZoMessageId.h"
#include "messaging/ZoMessageDispatch.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

const char* const kTag = "ZoDesktopHost";
// The tag of the dialog check's message box (NB_HOST_DIALOG_CHECK=1).
const int kCheckTag = 0x4e42;

ZoDesktopApplication* g_running = nullptr; // engine thread only
std::atomic<int> g_openDialogs{0};

// A lifecycle method of the Java host, on the engine thread (the JVM's main thread).
void callLauncher(EZoHostMethod method) { ZoJniCall(method).callVoid(); }

// A whole-process check of the host's dialogs (NB_HOST_DIALOG_CHECK=1): a message box at
// launch, whose answer is logged with the thread it arrived on; after that, the next return
// to the foreground shows the exit prompt. The lifecycle messages are logged too.
void startDialogCheck() {
    static bool answered = false;
    ZoMessageDispatch::shareDispatch()->addListener(
        [](SZoMessageInfo& info) {
            const int first = int(reinterpret_cast<intptr_t>(info.param1));
            const int second = int(reinterpret_cast<intptr_t>(info.param2));
            if (info.messageId == kZoMsgMessageBoxAnswered && second == kCheckTag) {
                answered = true;
                zoPlatformLogPrint(ZO_LOG_INFO, kTag, "dialog check: button %d answered on the %s thread", first,
                                   eng::Director::getInstance()->isEngineThread() ? "engine" : "wrong");
            } else if (info.messageId == kZoMsgEnterBackground || info.messageId == kZoMsgEnterForeground) {
                zoPlatformLogPrint(ZO_LOG_INFO, kTag, "dialog check: message %d", info.messageId);
                if (info.messageId == kZoMsgEnterForeground && answered) zosExitAppsMessage();
            }
            return 0;
        },
        0);
    zosShowMessage("Numbrook host check", "The desktop host shows this box. Pick a button.", "OK", "Not now",
                   nullptr, kCheckTag);
}

} // namespace

ZoDesktopApplication::ZoDesktopApplication(eng::Application& app, const eng::RunOptions& options)
    : m_app(app), m_options(options) {}

ZoDesktopApplication::~ZoDesktopApplication() {
    if (g_running == this) g_running = nullptr;
}

ZoDesktopApplication* ZoDesktopApplication::running() { return g_running; }

bool ZoDesktopApplication::onLaunch() {
    if (!m_app.onLaunch()) return false;
    eng::Surface* surface = eng::Director::getInstance()->getSurface();
    // The native launcher falls back to an unseen window; a host that was asked for a window
    // and cannot show one says so and ends.
    if (!m_options.headless && surface && surface->isHeadless()) {
        zoPlatformLogPrint(ZO_LOG_ERROR, kTag,
                           "no window could be opened on the display; run with --headless to play without one");
        eng::logPrint(eng::LogPriority::Error, "numbrook",
                      "no window could be opened on the display; run with --headless to play without one");
        return false;
    }
    g_running = this;
    callLauncher(EZoHostMethod::DesktopOnCreate);
    const char* check = std::getenv("NB_HOST_DIALOG_CHECK");
    if (check && check[0] == '1') startDialogCheck();
    return true;
}

void ZoDesktopApplication::onEnterBackground() {
    if (g_openDialogs.load() > 0) {
        m_backgroundHeld = true;
        zoPlatformLogPrint(ZO_LOG_DEBUG, kTag, "the focus went to a dialog of the host: not the background");
        return;
    }
    m_app.onEnterBackground();
    callLauncher(EZoHostMethod::DesktopOnPause);
}

void ZoDesktopApplication::onEnterForeground() {
    if (m_backgroundHeld) {
        m_backgroundHeld = false;
        return;
    }
    m_app.onEnterForeground();
    callLauncher(EZoHostMethod::DesktopOnResume);
}

namespace {
// The game's window takes no input while a dialog of the host is over it (it is modal to
// the window); the count decides when the engine thread gets to it.
void holdInputWhileDialogsOpen() {
    eng::Director::getInstance()->getEventDispatcher()->setInputHeld(g_openDialogs.load() > 0);
}
} // namespace

void ZoDesktopApplication::dialogOpened() {
    if (g_openDialogs.fetch_add(1) == 0) eng::Director::getInstance()->runOnEngineThread(holdInputWhileDialogsOpen);
}

void ZoDesktopApplication::dialogClosed() {
    if (g_openDialogs.fetch_sub(1) != 1) return;
    eng::Director::getInstance()->runOnEngineThread([] {
        holdInputWhileDialogsOpen();
        if (ZoDesktopApplication* app = running()) app->dialogsClosed();
    });
}

void ZoDesktopApplication::dialogsClosed() {
    if (!m_backgroundHeld || g_openDialogs.load() > 0) return;
    // The engine still counts the window as in the background; bring it back without
    // passing that on, so the next real change of focus counts again.
    if (eng::Surface* surface = eng::Director::getInstance()->getSurface()) surface->enterForeground();
    m_backgroundHeld = false;
}
