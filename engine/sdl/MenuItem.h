// The base of the items a Menu holds: a node with a callback, a selected state while a touch
// is on it, and an enabled state. Anchor at its centre.
#pragma once

#include "engine/core/Node.h"

#include <functional>

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(const Callback& callback = nullptr);
    bool initWithCallback(const Callback& callback);

    void setCallback(const Callback& callback) { _callback = callback; }
    // Runs the callback when the item is enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // The content box (0,0)-(content size) in the parent's space.
    Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem();

    bool _selected = false;
    bool _enabled = true;

private:
    Callback _callback;
};

} // namespace eng
