// Sets a node's position at once. Depends on: ActionInstant.
#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/core/Types.h"

namespace eng {

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    Place* reverse() const override; // nullptr
    void update(float t) override;

protected:
    Place() = default;
    Vec2 _position;
};

} // namespace eng
