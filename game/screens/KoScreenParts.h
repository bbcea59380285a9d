// Small pieces the game's screens share: a picture from the framework's pooled factory
// (found along the image search order) and placing an element that may be absent.
// Depends on: core ZoPoolT, engine Node and Sprite.
#pragma once

#include "core/ZoPoolT.h"
#include "engine/core/Node.h"
#include "engine/sdl/Sprite.h"

// Null, with the factory's one log line naming the file, when the picture is missing.
inline eng::Sprite* koCreatePicture(const char* file) {
    return ZoPoolT<eng::Sprite>::create(ZoString(file));
}

// Places `child` and adds it to `parent`; a missing element (null) stays absent, so the
// rest of the screen is built and works without it.
template <typename T> T* koAddAt(eng::Node* parent, T* child, const eng::Vec2& position) {
    if (!child) return nullptr;
    child->setPosition(position);
    parent->addChild(child);
    return child;
}
