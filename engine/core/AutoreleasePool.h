// The frame's deferred-release pool: Ref::autorelease() parks one reference here and the
// director drains the pool at the end of every frame. Depends on: Ref.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Ref;

class AutoreleasePool {
public:
    // The process-wide pool used by Ref::autorelease().
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every parked reference once, in the order they were parked.
    // NOTE: objects autoreleased while the drain runs (by destructors, or an object parked
    // again) are kept for the next drain, never released twice in this one.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t getObjectCount() const { return _objects.size(); }
    bool isDraining() const { return _draining; }

private:
    std::vector<Ref*> _objects;
    std::vector<Ref*> _drainBuffer;
    bool _draining = false;
};

} // namespace eng
