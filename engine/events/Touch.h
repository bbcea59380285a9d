// One finger (or the mouse) on the screen: id and locations in world points, y up.
// Depends on: Ref, Types.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace eng {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previousLocation; }
    Vec2 getStartLocation() const { return _startLocation; }
    Vec2 getDelta() const { return _location - _previousLocation; }

    // Moves the touch: the current location becomes the previous one.
    void moveTo(const Vec2& location) {
        _previousLocation = _location;
        _location = location;
    }

protected:
    Touch() = default;
    int _id = 0;
    Vec2 _location, _previousLocation, _startLocation;
};

} // namespace eng
