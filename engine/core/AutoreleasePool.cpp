// The frame's deferred-release pool.
#include "engine/core/AutoreleasePool.h"

#include "engine/core/Ref.h"

#include <algorithm>

namespace eng {

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool* pool = new AutoreleasePool(); // lives as long as the process
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) _objects.push_back(object);
}

void AutoreleasePool::drain() {
    if (_draining) return; // a destructor draining again would release twice
    _draining = true;
    // Objects parked while we release go into the fresh _objects for the next drain.
    _drainBuffer.swap(_objects);
    for (Ref* object : _drainBuffer) {
        --object->_pendingAutoreleases;
        object->release();
    }
    _drainBuffer.clear();
    _draining = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace eng
