// Reference counting: retain, release and deferred release.
#include "engine/core/Ref.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"

#include <cstdlib>

namespace eng {
namespace {
// A double release: fatal in debug builds, otherwise the release is skipped.
void reportDoubleRelease(const char* what, const void* object) {
    ENG_WARN("Ref", "%s (%p)", what, object);
#ifdef NB_DEBUG
    std::abort();
#endif
}
} // namespace

Ref::Ref() = default;
Ref::~Ref() = default;

void Ref::retain() { ++_referenceCount; }

void Ref::release() {
    if (_referenceCount == 0) {
        reportDoubleRelease("release of an object with no reference left", this);
        return;
    }
    if (_referenceCount == 1 && _pendingAutoreleases > 0) {
        // The pool still holds a reference it will drop at the end of the frame.
        reportDoubleRelease("last reference released while a deferred release is pending", this);
        return;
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
