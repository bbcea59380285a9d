// ZoMessageDispatchListener: the base of object listeners of the message dispatch.
// Depends on: messaging/SZoMessageInfo.h.
#pragma once

#include "messaging/SZoMessageInfo.h"

class ZoMessageDispatchListener {
public:
    virtual ~ZoMessageDispatchListener() = default;
    // The value counts only for a send, where the last listener's value is the result.
    virtual int onZoMessageProcess(SZoMessageInfo& info) {
        (void)info;
        return 0;
    }
};
