// A timed move by a fixed offset that lets other actions move the same node meanwhile:
// what they move stays in effect, so it composes with moves, jumps and the like.
// Depends on: engine ActionInterval.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Types.h"

class ZrVerticalParabolicBy : public eng::ActionInterval {
public:
    static ZrVerticalParabolicBy* create(float duration, const eng::Vec2& delta);
    bool initWithDuration(float duration, const eng::Vec2& delta);

    ZrVerticalParabolicBy* clone() const override;
    // The same duration, the opposite offset.
    ZrVerticalParabolicBy* reverse() const override;
    void startWithTarget(eng::Node* target) override;
    // Linear in t along delta, on top of whatever else moved the target since the last step.
    void update(float t) override;

    const eng::Vec2& getDelta() const { return _delta; }

protected:
    ZrVerticalParabolicBy() = default;
    ~ZrVerticalParabolicBy() override = default;

private:
    eng::Vec2 _delta;
    eng::Vec2 _startPosition;
    eng::Vec2 _previousPosition;
};
