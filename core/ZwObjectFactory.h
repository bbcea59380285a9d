// ZwObjectFactory: creates engine objects in pool memory and gives them back to
// the pool once nothing but the factory holds them. The factory keeps the one
// reference an object is created with (no deferred release); whoever keeps the
// object retains it, and the once-per-frame check recycles every object whose
// count is back at 1.
// Depends on: engine Ref, Director, Scheduler; core/ZoPoolAllocator.h, ZoSTLAllocator.h.
//
// NOTE: engine thread only, like the objects it makes.
// NOTE: never release() a pooled object's creation reference: the count would reach 0
// and the engine would delete pool memory. Retain and release only your own references.
#pragma once

#include "core/ZoPoolAllocator.h"
#include "core/ZoSTLAllocator.h"
#include "engine/core/Ref.h"

#include <list>

class ZwObjectFactory : public eng::Ref {
public:
    using RecycleFunc = void (*)(eng::Ref*);

    struct ZoObjectInfo {
        eng::Ref* object;
        RecycleFunc recycle;
    };

    // The type actually built for T: reaches T's protected constructor and destructor,
    // which engine classes keep for their own factories. Same size and layout as T.
    template <typename T> class Pooled final : public T {
    public:
        Pooled() = default;
        ~Pooled() override = default;
    };

    template <typename T> struct ZoRecycle {
        // Runs the destructor without freeing, then returns the memory with the size of T.
        static void recycleObject(eng::Ref* object) {
            Pooled<T>* p = static_cast<Pooled<T>*>(object);
            p->~Pooled<T>();
            ZoPoolAllocator::deallocate(p, static_cast<unsigned>(sizeof(Pooled<T>)));
        }
    };

    // The single factory; the first call creates it and schedules its per-frame check.
    static ZwObjectFactory* shareFactory();

    // A default-constructed T in pool memory with reference count 1, tracked; null (and
    // nothing tracked) when the pool has no memory.
    template <typename T> T* createObject();

    // The per-frame check.
    void onTimerReleaseObject(float dt);

    size_t getTrackedCount() const { return m_objects.size(); }

private:
    ZwObjectFactory() = default;
    ~ZwObjectFactory() override = default;
    void armCheck();

    std::list<ZoObjectInfo, ZoSTLAllocator<ZoObjectInfo>> m_objects;

    static ZwObjectFactory* _pShareFactory;
};

template <typename T> T* ZwObjectFactory::createObject() {
    static_assert(sizeof(Pooled<T>) == sizeof(T), "the pooled wrapper adds nothing");
    static_assert(alignof(T) <= ZoPoolAllocator::kAlign, "pool blocks are 8-byte aligned");
    void* block = ZoPoolAllocator::allocate(static_cast<unsigned>(sizeof(Pooled<T>)));
    if (!block) return nullptr;
    Pooled<T>* object = new (block) Pooled<T>();
    m_objects.push_back(ZoObjectInfo{object, &ZoRecycle<T>::recycleObject});
    return object;
}
