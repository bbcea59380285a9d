// What the JVM's and the page's host interface share (host/ZoOSInterfaceCommon.cpp).
#pragma once

// True when the registered filter test took the message box over, so the host must not show it.
bool zoMessageBoxTakenOver(const char* title, const char* message, const char* button1, const char* button2,
                           const char* button3, int tag);
