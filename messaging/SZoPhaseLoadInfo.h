// SZoPhaseLoadInfo: one loading step of a ZoPhaseLoad: the object and member function that
// do the step, and the progress fraction reached when it is done.
// Depends on: engine Ref.
#pragma once

#include "engine/core/Ref.h"

class ZoPhaseLoad;

struct SZoPhaseLoadInfo {
    // Nonzero: the step goes on asynchronously and calls ZoPhaseLoad::setAsyncDone when done.
    using Step = int (eng::Ref::*)(ZoPhaseLoad* loader);

    eng::Ref* target = nullptr; // not retained: the steps usually belong to the loader's owner
    Step step = nullptr;
    float percentage = 0;

    SZoPhaseLoadInfo() = default;
    SZoPhaseLoadInfo(eng::Ref* object, Step function, float fraction)
        : target(object), step(function), percentage(fraction) {}
    // For a member function of a class derived from eng::Ref.
    template <class T>
    SZoPhaseLoadInfo(T* object, int (T::*function)(ZoPhaseLoad*), float fraction)
        : target(object), step(static_cast<Step>(function)), percentage(fraction) {}
};
