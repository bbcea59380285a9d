// Removes the target from its parent (with clean-up by default). Depends on: ActionInstant.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace eng {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override; // nullptr
    void update(float t) override;

protected:
    RemoveSelf() = default;
    bool _cleanup = true;
};

} // namespace eng
