// ZoMessageDispatchListener: leaves the dispatch when destroyed.
// Depends on: messaging/ZoMessageDispatch.h.
#include "messaging/ZoMessageDispatchListener.h"

#include "messaging/ZoMessageDispatch.h"

ZoMessageDispatchListener::~ZoMessageDispatchListener() {
    ZoMessageDispatch::forgetListener(this);
}
