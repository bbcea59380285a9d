// ZoPoolT: pooled actions and sprites.
// Depends on: core/ZwObjectFactory.h, core/ZoFile.h; the engine's actions, sprite, sprite-frame cache
// and file utilities.
#include "core/ZoPoolT.h"

#include "core/ZoFile.h"
#include "core/ZwObjectFactory.h"
#include "engine/actions/CallFunc.h"
#include "engine/core/FileUtils.h"
#include "engine/actions/Hide.h"
#include "engine/core/Log.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/sdl/Sprite.h"
#include "engine/sdl/SpriteFrameCache.h"
#include "engine/sdl/Texture.h"
#include "engine/sdl/TextureCache.h"

#include <sys/stat.h>

namespace {

// Place and CallFunc have no init function of their own (their engine factories fill
// the field directly); these subclasses fill it the same way.
class PooledPlace : public eng::Place {
public:
    void initWithPosition(const eng::Vec2& position) { _position = position; }
};

class PooledCallFunc : public eng::CallFunc {
public:
    void initWithFunction(const std::function<void()>& function) { _function = function; }
};

// Null when the factory yields no object, so each caller tests the pointer before it uses it. The
// object has not been through its engine initialisation yet; the create functions run that step
// themselves. They also free nothing when it fails, because the factory goes on tracking the
// object.
template <typename T> T* make() {
    return ZwObjectFactory::shareFactory()->createObject<T>();
}

} // namespace

// The null test has to stand first in the condition: && then skips initWithDuration when the
// factory gave nothing. Sequence, Spawn, BezierBy and the sprite functions follow the same
// pattern.
eng::MoveTo* ZoPoolT<eng::MoveTo>::create(float duration, const eng::Vec2& position) {
    eng::MoveTo* a = make<eng::MoveTo>();
    return a && a->initWithDuration(duration, position) ? a : nullptr;
}

eng::Place* ZoPoolT<eng::Place>::create(const eng::Vec2& position) {
    // The factory is asked for the subclass, since only PooledPlace can fill the field; callers
    // see it as a plain eng::Place. Setting the field cannot report failure, so null comes from
    // the factory alone.
    PooledPlace* a = make<PooledPlace>();
    if (!a) return nullptr;
    a->initWithPosition(position);
    return a;
}

eng::Sequence* ZoPoolT<eng::Sequence>::create(const std::vector<eng::FiniteTimeAction*>& actions) {
    eng::Sequence* a = make<eng::Sequence>();
    return a && a->initWithActions(actions) ? a : nullptr;
}

eng::Sequence* ZoPoolT<eng::Sequence>::create(eng::FiniteTimeAction* first, eng::FiniteTimeAction* second) {
    // Goes through the vector overload, so both forms share one initialisation and one failure
    // path.
    return create(std::vector<eng::FiniteTimeAction*>{first, second});
}

eng::Spawn* ZoPoolT<eng::Spawn>::create(const std::vector<eng::FiniteTimeAction*>& actions) {
    eng::Spawn* a = make<eng::Spawn>();
    return a && a->initWithActions(actions) ? a : nullptr;
}

eng::Spawn* ZoPoolT<eng::Spawn>::create(eng::FiniteTimeAction* first, eng::FiniteTimeAction* second) {
    return create(std::vector<eng::FiniteTimeAction*>{first, second});
}

eng::BezierBy* ZoPoolT<eng::BezierBy>::create(float duration, const eng::BezierConfig& config) {
    eng::BezierBy* a = make<eng::BezierBy>();
    return a && a->initWithDuration(duration, config) ? a : nullptr;
}

eng::CallFunc* ZoPoolT<eng::CallFunc>::create(const std::function<void()>& function) {
    PooledCallFunc* a = make<PooledCallFunc>();
    if (!a) return nullptr;
    a->initWithFunction(function);
    return a;
}

eng::Hide* ZoPoolT<eng::Hide>::create() {
    // Nothing is passed to a Hide, so the factory's result, null included, is handed on unchanged.
    return make<eng::Hide>();
}

// ---- sprites ----

ZoString ZoPoolT<eng::Sprite>::resolveImagePath(const ZoString& file) {
    if (file.getLength() == 0) return ZoString();
    return ZoFile::getImageFullPathFile(file);
}

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st;
    // The type test matters as much as existence: with an empty file name the path built in create
    // is the writable folder itself, which stat finds but which is no picture.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A picture of the writable folder, kept in the texture cache under its path; null when it
// is missing or cannot be decoded.
eng::Texture* writableTexture(const std::string& path) {
    // Tested before the cache, so a picture deleted from the folder is not served from a texture
    // cached earlier.
    if (!isRegularFile(path)) return nullptr;
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    if (eng::Texture* known = cache->getTextureForKey(path)) return known;
    eng::Texture* texture = eng::Texture::createWithFile(path);
    // Only a decoded texture is stored. A failed decode leaves no entry, and the next call tries
    // the file again.
    if (texture) cache->addTexture(texture, path);
    return texture;
}

} // namespace

eng::Sprite* ZoPoolT<eng::Sprite>::create(const ZoString& name) {
    const std::string writable = eng::FileUtils::getInstance()->getWritablePath();
    std::vector<EZoImageSearchType> order;
    ZoFile::getImageLoadOrder(order);
    // Entries are tried in the order ZoFile gives, and the first that returns ends the search;
    // break leaves only the switch and moves on to the next entry.
    for (EZoImageSearchType entry : order) {
        switch (entry) {
        case kZoImageSearchSpriteFrame:
            // Looked up here first because createWithSpriteFrameName logs a warning for an unknown
            // name, while a miss at this point is normal and should pass quietly to the next
            // entry.
            if (eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(static_cast<const char*>(name)))
                return createWithSpriteFrameName(name);
            break;
        case kZoImageSearchAdaptedResource: {
            const ZoString adapted = ZoFile::adapterFile(name);
            // getResourcePath only decides whether the entry applies; createWithFile gets the name
            // and resolves it itself. Once the file is found its result is final, even null,
            // unlike in the writable entries below.
            if (ZoFile::getResourcePath(adapted).getLength() > 0) return createWithFile(adapted);
            break;
        }
        case kZoImageSearchAdaptedWritable:
        case kZoImageSearchWritable: {
            // Both writable entries share this code and differ only in the name. It is joined to
            // the folder without a separator, so getWritablePath has to end with one.
            const ZoString file = entry == kZoImageSearchWritable ? name : ZoFile::adapterFile(name);
            // A file that does not load goes on with the next entry.
            if (eng::Texture* texture = writableTexture(writable + static_cast<const char*>(file)))
                return createWithTexture(texture);
            break;
        }
        case kZoImageSearchResource:
            if (ZoFile::getResourcePath(name).getLength() > 0) return createWithFile(name);
            break;
        }
    }
    // Reached when no entry produced a sprite. createWithFile sends this path through
    // getImageFullPathFile a second time, so that function must accept the paths it returns.
    const ZoString path = ZoFile::getImageFullPathFile(name);
    return path.getLength() > 0 ? createWithFile(path) : nullptr;
}

eng::Sprite* ZoPoolT<eng::Sprite>::createWithFile(const ZoString& file) {
    const ZoString path = resolveImagePath(file);
    if (path.getLength() == 0) return nullptr;
    eng::Sprite* s = make<eng::Sprite>();
    return s && s->initWithFile(static_cast<const char*>(path)) ? s : nullptr;
}

eng::Sprite* ZoPoolT<eng::Sprite>::createWithTexture(eng::Texture* texture) {
    eng::Sprite* s = make<eng::Sprite>();
    return s && s->initWithTexture(texture) ? s : nullptr;
}

eng::Sprite* ZoPoolT<eng::Sprite>::createWithSpriteFrame(eng::SpriteFrame* frame) {
    eng::Sprite* s = make<eng::Sprite>();
    return s && s->initWithSpriteFrame(frame) ? s : nullptr;
}

eng::Sprite* ZoPoolT<eng::Sprite>::createWithSpriteFrameName(const ZoString& name) {
    eng::SpriteFrame* frame =
        eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(static_cast<const char*>(name));
    // Tested before make, so an unknown name takes no object from the factory.
    if (!frame) {
        ENG_WARN("ZoPoolT", "no sprite frame named '%s'", static_cast<const char*>(name));
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}
