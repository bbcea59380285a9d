// LuLabel: an engine text label kept within a maximum width by scaling it down.
// Depends on: engine LabelTTF, LabelBMFont.
#include "ui/LuLabel.h"

#include "engine/sdl/LabelBMFont.h"
#include "engine/sdl/LabelTTF.h"
#include "ui/LuCreate.h"

namespace {
// Wraps one engine label as a child node and shrinks it when its text is wider than a set limit.
// Both factories build the engine label and pass it to initWithLabel; later changes to the text,
// the limit or the base scale end in updateLabelScale, which works out the scale afresh. The other
// calls are forwarded to the label and tolerate its absence.
const eng::Size kNoSize(0, 0);
} // namespace

LuLabel* LuLabel::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    auto* label = new LuLabel();
    return luCreated(label, label->initWithTTF(text, fontFile, fontSize));
}

LuLabel* LuLabel::createWithBMFont(const std::string& fontFile, const std::string& text) {
    auto* label = new LuLabel();
    return luCreated(label, label->initWithBMFont(fontFile, text));
}

bool LuLabel::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    eng::LabelTTF* label = eng::LabelTTF::create(text, fontFile, fontSize, eng::Size(), eng::TextHAlignment::Left,
                                                 eng::TextVAlignment::Top);
    return initWithLabel(label, kLuLabelTypeTTF);
}

bool LuLabel::initWithBMFont(const std::string& fontFile, const std::string& text) {
    eng::LabelBMFont* label = eng::LabelBMFont::create(text, fontFile, 0, eng::TextHAlignment::Left);
    return initWithLabel(label, kLuLabelTypeBMFont);
}

bool LuLabel::initWithLabel(eng::Node* label, ELuLabelType type) {
    // Stored before the null test, so a failed init leaves a null label, which the other methods
    // check for.
    _label = label;
    if (!label) return false;
    addChild(label);
    _labelType = type;
    _maxWidth = 0;
    _labelScale = 1.0f;
    return true;
}

void LuLabel::setColor(const eng::Color4B& color) {
    // The label's real class decides here, not _labelType.
    if (auto* ttf = dynamic_cast<eng::LabelTTF*>(_label)) {
        ttf->setTextColor(color);
    } else if (_label) {
        // A bitmap font has no glyph colour of its own: tint and fade the node.
        _label->setColor(eng::Color3B(color.r, color.g, color.b));
        // The colour's alpha and setOpacity write the same value on a bitmap font, so the later
        // call wins.
        _label->setOpacity(color.a);
    }
}

void LuLabel::setString(const std::string& text) {
    if (auto* ttf = dynamic_cast<eng::LabelTTF*>(_label))
        ttf->setString(text);
    else if (auto* bm = dynamic_cast<eng::LabelBMFont*>(_label))
        bm->setString(text);
    updateLabelScale();
}

void LuLabel::setMaxWidth(float width) {
    // A width of 0 or less lifts the limit and brings back the plain label scale.
    _maxWidth = width;
    updateLabelScale();
}

void LuLabel::setLabelSacle(float scale) {
    _labelScale = scale;
    if (_label) _label->setScale(scale);
    updateLabelScale();
}

void LuLabel::updateLabelScale() {
    if (!_label) return;
    // This is the unscaled width, so repeated calls don't shrink the label further. With a limit
    // of 100 and label scale 1, a width of 200 gives 0.5; a shorter text of width 50 would fit at
    // 2 but stays at 1.
    const float width = _label->getContentSize().width;
    float scale = _labelScale;
    // An empty text (width 0) keeps the label scale: the quotient would be infinite.
    if (_maxWidth > 0 && _labelScale > 0 && width > 0) {
        const float fit = _maxWidth / width;
        if (!(fit > scale)) scale = fit;
    }
    _label->setScale(scale);
}

eng::Rect LuLabel::getBoundingBox() const { return _label ? _label->getBoundingBox() : eng::Rect(); }

// The result is a reference, so the fallback has to be an object that outlives the call.
const eng::Size& LuLabel::getContentSize() const { return _label ? _label->getContentSize() : kNoSize; }

void LuLabel::setOpacity(uint8_t opacity) {
    if (_label) _label->setOpacity(opacity);
}
