// Reference counting: retain, release and deferred release.
#include "engine/Ref.h"

#include "engine/AutoreleasePool.h"
#include "engine/Log.h"

#include <cstdlib>

namespace eng {
namespace {
[[noreturn]] void failDoubleRelease() { std::abort(); }
} // namespace

Ref::Ref() = default;
Ref::~Ref() = default;

void Ref::retain() { ++_referenceCount; }

void Ref::release() {
    if (_referenceCount == 0) {
        ENG_WARN("Ref", "release of an object with no reference left (%p)", static_cast<void*>(this));
#ifdef NB_DEBUG
        failDoubleRelease();
#else
        return;
#endif
    }
    if (_referenceCount == 1 && _pendingAutoreleases > 0) {
        // The pool still holds a reference it will drop at the end of the frame.
        ENG_WARN("Ref", "last reference released while a deferred release is pending (%p)",
                 static_cast<void*>(this));
#ifdef NB_DEBUG
        failDoubleRelease();
#else
        return;
#endif
    }
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    ++_pendingAutoreleases;
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

unsigned int Ref::getReferenceCount() const { return _referenceCount; }

} // namespace eng
