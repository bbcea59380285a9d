// An instant action that sets its target's anchor point. Depends on: engine ActionInstant.
#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/core/Types.h"

class LuPlaceAnchor : public eng::ActionInstant {
public:
    // `anchor` in fractions of the target's size, (0, 0) bottom-left to (1, 1) top-right.
    static LuPlaceAnchor* create(const eng::Vec2& anchor);
    bool initWithPosition(const eng::Vec2& anchor);

    LuPlaceAnchor* clone() const override;
    // The same anchor: placing has no opposite.
    LuPlaceAnchor* reverse() const override;
    void update(float t) override;

    const eng::Vec2& getAnchor() const { return _anchor; }

protected:
    LuPlaceAnchor() = default;
    ~LuPlaceAnchor() override = default;

private:
    eng::Vec2 _anchor;
};
