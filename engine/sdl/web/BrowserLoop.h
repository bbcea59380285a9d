// The engine in a browser page: the browser drives the frames, the writable folder is the
// page's persistent storage, and the tab hidden or shown reaches the background and
// foreground hooks as a minimised window does. Only the web build compiles it.
// Depends on: nothing here (see BrowserLoop.cpp).
#pragma once

#include <functional>

namespace eng {

class Surface;

// Before the launch: makes the writable folder the browser's storage (IDBFS, loaded before
// main by web/storage-pre.js), makes the settings store's flush wait for the storage, and
// puts the preloaded resources on the search paths. Log lines go to the console by their
// priority (debug lines only in a debug build or when the page asks), and keys reach the
// program only while the canvas has the focus. False (and one log line) when the saved
// contents cannot be read; the page then runs on an empty folder.
bool prepareBrowserStorage();

// Hands the frames to the browser: step(dt) runs once per display frame, at most about
// 60 times a second. Does not return; the page runs until it is closed.
[[noreturn]] void runBrowserFrameLoop(Surface* surface, std::function<void(float)> step);

} // namespace eng
