// ZoPoolT<T>: the creation functions the program calls instead of the engine's
// own create functions. Each makes the object through ZwObjectFactory (pool
// memory, recycled once nothing else holds it) and runs the engine's
// initialisation of T; null when that fails (the object stays tracked and the
// next frame's check recycles it).
// Depends on: core/ZwObjectFactory.h, core/ZoString.h, core/ZoFile.h; the engine's actions and sprite.
//
// NOTE: unlike the engine's create functions, the result is not autoreleased: keep it by
// retaining it (addChild, runAction, a member that retains), or it is gone next frame.
#pragma once

#include "core/ZoString.h"
#include "engine/actions/BezierBy.h"
#include "engine/core/Types.h"

#include <functional>
#include <vector>

namespace eng {
class CallFunc;
class FiniteTimeAction;
class Hide;
class MoveTo;
class Place;
class Sequence;
class Spawn;
class Sprite;
class SpriteFrame;
class Texture;
} // namespace eng

template <typename T> class ZoPoolT;

template <> class ZoPoolT<eng::MoveTo> {
public:
    static eng::MoveTo* create(float duration, const eng::Vec2& position);
};

template <> class ZoPoolT<eng::Place> {
public:
    static eng::Place* create(const eng::Vec2& position);
};

template <> class ZoPoolT<eng::Sequence> {
public:
    static eng::Sequence* create(const std::vector<eng::FiniteTimeAction*>& actions);
    static eng::Sequence* create(eng::FiniteTimeAction* first, eng::FiniteTimeAction* second);
};

template <> class ZoPoolT<eng::Spawn> {
public:
    static eng::Spawn* create(const std::vector<eng::FiniteTimeAction*>& actions);
    static eng::Spawn* create(eng::FiniteTimeAction* first, eng::FiniteTimeAction* second);
};

template <> class ZoPoolT<eng::BezierBy> {
public:
    static eng::BezierBy* create(float duration, const eng::BezierConfig& config);
};

template <> class ZoPoolT<eng::CallFunc> {
public:
    static eng::CallFunc* create(const std::function<void()>& function);
};

template <> class ZoPoolT<eng::Hide> {
public:
    static eng::Hide* create();
};

template <> class ZoPoolT<eng::Sprite> {
public:
    // By name, along ZoFile's image search order: a sprite frame of that name, the
    // size-class picture in the resources, then under the writable folder, the plain name in
    // the resources, then under the writable folder; null when none is found.
    static eng::Sprite* create(const ZoString& name);
    // The file is resolved through ZoFile::getImageFullPathFile first; not found gives null.
    static eng::Sprite* createWithFile(const ZoString& file);
    static eng::Sprite* createWithTexture(eng::Texture* texture);
    static eng::Sprite* createWithSpriteFrame(eng::SpriteFrame* frame);
    static eng::Sprite* createWithSpriteFrameName(const ZoString& name);

    // The full path createWithFile loads: ZoFile::getImageFullPathFile, or "" for an empty
    // name (without a log line).
    static ZoString resolveImagePath(const ZoString& file);
};
