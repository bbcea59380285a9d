// SZoSwitchSound: one music rule of the sound manager: the music it plays, on which
// messages it becomes current and plays, and on which it stops.
// Depends on: messaging/SZoMessageInfo.h.
#pragma once

#include "messaging/SZoMessageInfo.h"

#include <functional>
#include <vector>

struct SZoSwitchSound {
    // Answers for (message, play); false vetoes the play or the stop. Empty allows it.
    using Filter = std::function<bool(SZoMessageInfo& message, bool play)>;

    int music = 0;
    bool enabled = true;
    Filter filter;
    std::vector<int> playMessages;
    std::vector<int> stopMessages;
};
