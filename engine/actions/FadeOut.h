// Fades a node to full transparency. Depends on: FadeTo.
#pragma once

#include "engine/actions/FadeTo.h"

namespace eng {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override; // a FadeIn

protected:
    FadeOut() = default;
};

} // namespace eng
