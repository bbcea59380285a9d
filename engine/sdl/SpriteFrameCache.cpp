// SpriteFrameCache: name-to-frame map holding one reference per entry.
#include "engine/sdl/SpriteFrameCache.h"

#include "engine/sdl/SpriteFrame.h"

namespace eng {
namespace {
// Keeps one lazily created, process-wide map from names to frames, holding a reference to each
// frame until it is replaced or removed.
SpriteFrameCache* gFrames = nullptr;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!gFrames) gFrames = new SpriteFrameCache();
    return gFrames;
}

void SpriteFrameCache::destroyInstance() {
    delete gFrames;
    gFrames = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before the old entry is released, since the same frame may be added again under its
    // name.
    frame->retain();
    auto it = _frames.find(name);
    if (it != _frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        _frames[name] = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    // The pointer is borrowed; a caller that keeps it past removal must retain it.
    return it == _frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end()) return;
    it->second->release();
    _frames.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    auto frames = std::move(_frames);
    // A moved-from map has unspecified contents, so it is emptied explicitly.
    _frames.clear();
    for (auto& kv : frames) kv.second->release();
}

} // namespace eng
