// Reference counting with deferred release: the ownership model of every engine object.
// Depends on: AutoreleasePool (for autorelease), Log.
#pragma once

namespace eng {

// One reference at creation. release() deletes the object when the last reference goes.
// NOTE: engine thread only; counts are not atomic.
class Ref {
public:
    virtual ~Ref();

    void retain();
    // Drops one reference; deletes the object when none is left. Releasing an object whose
    // count is already zero, or dropping the last reference while a deferred release is
    // still pending, is a double release: logged, and fatal in debug builds (NB_DEBUG).
    virtual void release();
    // Hands one reference to the frame's deferred-release pool, which drops it at the end
    // of the frame. Returns this, so factories can `return obj->autorelease()`-style chain.
    Ref* autorelease();
    virtual unsigned int getReferenceCount() const;

    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

protected:
    Ref();

private:
    friend class AutoreleasePool;
    unsigned int _referenceCount = 1;
    unsigned int _pendingAutoreleases = 0;
};

// The end of every two-phase factory: an object whose init succeeded is handed to the
// deferred release and returned; one whose init failed is deleted and null is returned.
// The delete goes through Ref, whose destructor is public, so classes that hide their own
// destructor (to force release()) can use it too.
template <class T> T* finishCreate(T* object, bool initialised) {
    if (!initialised) {
        delete static_cast<Ref*>(object);
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Retains the new value before releasing the old one, so self-assignment is safe.
template <class T> void safeAssign(T*& slot, T* value) {
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

} // namespace eng
