// The text render: one engine label (TrueType or bitmap font) that is scaled down to stay
// within a maximum width, and never scaled up beyond its own label scale.
// Depends on: LuRender, engine LabelTTF, LabelBMFont.
#pragma once

#include "ui/LuRender.h"

#include <string>

// The kind of engine label a LuLabel wraps.
enum ELuLabelType { kLuLabelTypeTTF = 0, kLuLabelTypeBMFont = 1 };

class LuLabel : public LuRender {
public:
    // Null when the font cannot be opened (the engine logs the file name).
    // NOTE: text first here, font file first in createWithBMFont.
    static LuLabel* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    static LuLabel* createWithBMFont(const std::string& fontFile, const std::string& text);

    // The wrapped engine label (an eng::LabelTTF or eng::LabelBMFont), for its own operations.
    virtual eng::Node* getRender() const { return _label; }
    virtual bool initWithBMFont(const std::string& fontFile, const std::string& text);
    virtual bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    // Null gives false. Does not apply the label scale: the label keeps the scale it has.
    virtual bool initWithLabel(eng::Node* label, ELuLabelType type);
    // The text colour (TrueType: glyph colour and alpha; bitmap font: tint and opacity).
    virtual void setColor(const eng::Color4B& color);
    using eng::Node::setColor;

    void setString(const std::string& text);
    void setMaxWidth(float width);
    // (sic) the name the callers use.
    void setLabelSacle(float scale);
    // Scale = labelScale, or maxWidth / width when that is not greater (maxWidth > 0).
    void updateLabelScale();

    ELuLabelType getLabelType() const { return _labelType; }
    float getMaxWidth() const { return _maxWidth; }
    float getLabelScale() const { return _labelScale; }

    // The label's box in this render's space (with its scale); its unscaled size; its opacity.
    eng::Rect getBoundingBox() const override;
    const eng::Size& getContentSize() const override;
    void setOpacity(uint8_t opacity) override;

protected:
    LuLabel() = default;
    ~LuLabel() override = default;

private:
    ELuLabelType _labelType = kLuLabelTypeTTF;
    eng::Node* _label = nullptr; // a child: the node tree holds it
    float _maxWidth = 0;
    float _labelScale = 1.0f;
};
