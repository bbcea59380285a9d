// ZoMessageDispatchListener: the base of object listeners of the message dispatch.
// Depends on: messaging/SZoMessageInfo.h (and ZoMessageDispatch, which it leaves when destroyed).
#pragma once

#include "messaging/SZoMessageInfo.h"

class ZoMessageDispatchListener {
public:
    // Unregisters the object from the dispatch at once, also in the middle of a delivery:
    // a listener that no longer exists is never called.
    virtual ~ZoMessageDispatchListener();
    // The value counts only for a send, where the last listener's value is the result.
    virtual int onZoMessageProcess(SZoMessageInfo& info) {
        (void)info;
        return 0;
    }
};
