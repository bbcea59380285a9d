// Makes a node invisible at once. Depends on: ActionInstant.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace eng {

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override; // a Show
    void update(float t) override;

protected:
    Hide() = default;
};

} // namespace eng
