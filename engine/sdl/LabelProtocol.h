// The interface of anything whose text can be set: the atlas label and the label menu item.
#pragma once

#include <string>

namespace eng {

class LabelProtocol {
public:
    virtual ~LabelProtocol() = default;
    virtual void setString(const std::string& text) = 0;
    virtual const std::string& getString() const = 0;
};

} // namespace eng
