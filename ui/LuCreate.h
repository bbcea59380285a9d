// The factory pattern of this layer in one place: after `new` and init, hand the object to
// the deferred release, or destroy it and give null. Depends on: engine Ref.
#pragma once

#include "engine/core/Ref.h"

// `ok` is the result of the object's init. Deleted through eng::Ref, whose destructor is
// public and virtual, so classes may keep their own destructors protected.
template <class T> T* luCreated(T* object, bool ok) {
    if (!ok) {
        delete static_cast<eng::Ref*>(object);
        return nullptr;
    }
    object->autorelease();
    return object;
}
