// Makes a node visible at once. Depends on: ActionInstant.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace eng {

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override; // a Hide
    void update(float t) override;

protected:
    Show() = default;
};

} // namespace eng
