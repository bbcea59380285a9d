// Calls a function once. Depends on: ActionInstant.
#pragma once

#include "engine/actions/ActionInstant.h"

#include <functional>

namespace eng {

class CallFunc : public ActionInstant {
public:
    // An empty function gives an action that does nothing.
    static CallFunc* create(const std::function<void()>& function);
    CallFunc* clone() const override;
    CallFunc* reverse() const override; // a copy: calling has no opposite
    void update(float t) override;

protected:
    CallFunc() = default;
    std::function<void()> _function;
};

} // namespace eng
