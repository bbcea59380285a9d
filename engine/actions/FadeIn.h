// Fades a node to full opacity. Depends on: FadeTo.
#pragma once

#include "engine/actions/FadeTo.h"

namespace eng {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override; // a FadeOut

protected:
    FadeIn() = default;
};

} // namespace eng
