// The touch type the unit interfaces name: the engine's own touch. Depends on: engine Touch.
#pragma once

#include "engine/events/Touch.h"

using LuTouch = eng::Touch;
