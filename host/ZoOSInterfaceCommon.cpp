// The parts of the host interface that are the same whichever host answers (the JVM's or the
// page's): argument walking and the message-box take-over. Depends on: platform/ZoOSInterface.h.
#include "platform/ZoOSInterface.h"
#include "host/ZoOSInterfaceCommon.h"

#include <cstdarg>

void zosLogEvent(const char* name, int pairCount, ...) {
    va_list args;
    va_start(args, pairCount);
    for (int i = 0; i < pairCount; ++i) {
        const char* key = va_arg(args, const char*);
        const char* value = va_arg(args, const char*);
        if (key && value) zrLogEvent(name, key, value);
    }
    va_end(args);
}

int zosGetOSVersion(int* major, int* minor, int* patch) { return zrGetVersion(false, major, minor, patch); }

int zosGetAppVersion(int* major, int* minor, int* patch) { return zrGetVersion(true, major, minor, patch); }

bool zoMessageBoxTakenOver(const char* title, const char* message, const char* button1, const char* button2,
                           const char* button3, int tag) {
    // Another part of the program may take the dialog over before the host sees it.
    ZoCallbackMessageBoxFilterTest filter = zosGetCallbackTable()->messageBoxFilterTest;
    return filter && filter(title, message, button1, button2, button3, tag) != 0;
}
