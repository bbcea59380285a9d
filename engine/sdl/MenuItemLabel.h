// A menu item showing a label (TrueType, bitmap-font or atlas label, or any node). The label
// is its child with its corner at the item's (0,0); the item takes the label's size.
#pragma once

#include "engine/sdl/LabelProtocol.h"
#include "engine/sdl/MenuItem.h"

namespace eng {

class MenuItemLabel : public MenuItem, public LabelProtocol {
public:
    // Null plus one log line when `label` is null.
    static MenuItemLabel* create(Node* label, const Callback& callback = nullptr);
    bool initWithLabel(Node* label, const Callback& callback);

    // Replaces the label (a null one is ignored); the item takes its size.
    void setLabel(Node* label);
    Node* getLabel() const { return _label; }

    // Sets the text of the label when it is one of the engine's labels (otherwise nothing),
    // and the item takes the label's new size.
    void setString(const std::string& text) override;
    const std::string& getString() const override;

protected:
    MenuItemLabel() = default;

private:
    Node* _label = nullptr; // a child
};

} // namespace eng
