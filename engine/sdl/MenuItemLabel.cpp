// MenuItemLabel: a label as a menu item. Depends on MenuItem, LabelTTF, LabelBMFont,
// LabelProtocol, Log.
#include "engine/sdl/MenuItemLabel.h"

#include "engine/core/Log.h"
#include "engine/sdl/LabelBMFont.h"
#include "engine/sdl/LabelTTF.h"

namespace eng {

// Wraps a label node as a menu item. setLabel makes the node a child, and setString and getString
// reach its text through whichever label type it turns out to be. Menu tests touches against the
// item's content size, so both setters take the label's size again.
MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    MenuItemLabel* item = new MenuItemLabel();
    return finishCreate(item, item->initWithLabel(label, callback));
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
    if (!label) {
        ENG_WARN("MenuItemLabel", "a label item needs a label");
        return false;
    }
    if (!initWithCallback(callback)) return false;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    // The current label must stop here too, or it would be removed with cleanup and then added
    // back.
    if (!label || label == _label) return;
    if (_label) removeChild(_label, true);
    _label = label;
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(Vec2(0, 0));
    addChild(label);
    setContentSize(label->getContentSize());
}

void MenuItemLabel::setString(const std::string& text) {
    // LabelTTF does not derive from LabelProtocol, so it needs its own cast. With no label the
    // casts yield null and the method returns before _label is used.
    if (auto* p = dynamic_cast<LabelProtocol*>(_label))
        p->setString(text);
    else if (auto* ttf = dynamic_cast<LabelTTF*>(_label))
        ttf->setString(text);
    else if (auto* bm = dynamic_cast<LabelBMFont*>(_label))
        bm->setString(text);
    else
        return;
    setContentSize(_label->getContentSize());
}

const std::string& MenuItemLabel::getString() const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string kNone;
    if (auto* p = dynamic_cast<LabelProtocol*>(_label)) return p->getString();
    if (auto* ttf = dynamic_cast<LabelTTF*>(_label)) return ttf->getString();
    if (auto* bm = dynamic_cast<LabelBMFont*>(_label)) return bm->getString();
    return kNone;
}

} // namespace eng
