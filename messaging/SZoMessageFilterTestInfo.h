// SZoMessageFilterTestInfo: the record of message 24, a message box offered to listeners
// before the host shows it. Its texts are framework strings, so it stands above core/ rather
// than beside the host interface's declarations.
// Depends on: core/ZoString.h.
#pragma once

#include "core/ZoString.h"

// A message box offered to listeners (message 24) before the host shows it.
struct SZoMessageFilterTestInfo {
    ZoString title;
    ZoString message;
    ZoString button1;
    ZoString button2;
    ZoString button3;
    int tag = 0;
};
