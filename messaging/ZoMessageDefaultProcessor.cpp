// ZoMessageDefaultProcessor: the hand-off point of the dispatch.
// Depends on: messaging/SZoMessageInfo.h.
#include "messaging/ZoMessageDefaultProcessor.h"

void ZoMessageDefaultProcessor::processMessage(SZoMessageInfo& info) {
    ++m_nProcessed;
    m_nLastMessageId = info.messageId;
}
