// ZoMessageDefaultProcessor: the last stop of every message that no listener
// stopped. The framework's standard reactions (pause and resume, saving, the
// version log, the phase loader, button codes) are added with system services;
// until then it only counts what reaches it.
// Depends on: messaging/SZoMessageInfo.h.
#pragma once

#include "messaging/SZoMessageInfo.h"

class ZoMessageDefaultProcessor {
public:
    void processMessage(SZoMessageInfo& info);

    // Messages that reached the default processing, and the id of the latest one.
    unsigned getProcessedCount() const { return m_nProcessed; }
    int getLastMessageId() const { return m_nLastMessageId; }

private:
    unsigned m_nProcessed = 0;
    int m_nLastMessageId = 0;
};
