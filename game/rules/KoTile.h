// One numbered tile: value and level, the merge rule, its points, and its picture (a tinted
// box, the value in a TrueType label, a bitmap-font score pop-up) with its small animations.
// The board owns the tiles and moves them. Depends on: ui LuEntity/LuLabel, engine Sprite
// and actions, KoTileValue, KoEffectSound.
#pragma once

#include "game/rules/KoTilePosition.h"

#include "ui/LuEntity.h"

#include <string>

class KoTile : public LuEntity {
public:
    static constexpr const char* kBoxFile = "box_number.png";
    // Behind the box of the board's highest tile, from displayHighestColorValue up.
    static constexpr const char* kGlowFile = "tile_glow.png";
    static constexpr const char* kNumberFont = "Comfortaa-Bold.ttf";
    static constexpr const char* kScoreFont = "number.fnt";
    static constexpr const char* kPopSound = "pop-at-open-and-combine.mp3";

    // New tile with both positions at (-10, -10), or null when initialisation fails.
    static KoTile* createWithValue(int value);
    static KoTile* createWithLevel(int level);

    virtual KoTilePosition getTilePosition() const { return _tilePosition; }
    virtual void setTilePosition(const KoTilePosition& p) { _tilePosition = p; }
    virtual KoTilePosition getNextTilePosition() const { return _nextTilePosition; }
    virtual void setNextTilePosition(const KoTilePosition& p) { _nextTilePosition = p; }
    virtual bool getIsHighestValue() const { return _isHighestValue; }
    // Stores the flag, then setTileColor.
    virtual void setIsHighestValue(bool highest);
    virtual int getDisplayHighestColorValue() const { return _displayHighestColorValue; }
    virtual void setDisplayHighestColorValue(int value) {
        _displayHighestColorValue = value;
        setTileColor();
    }
    virtual int getValue() const { return _value; }
    virtual int getLevel() const { return _level; }
    // Value 2 or less: level 0; otherwise the level of 3 * 2^k.
    virtual bool initWithValue(int value);
    // Level > 0: value 3 * 2^(level - 1); level <= 0: a random 1 or 2 at level 0.
    virtual bool initWithLevel(int level);
    // Builds the picture. A missing picture or font leaves that part out (the engine logs
    // the file); the tile still plays.
    bool init() override;

    // 0 for level 0, else 3^level.
    int getScore() const;
    // 1 with 2 in either order, or two equal values of 3 or more.
    bool isMarge(const KoTile* other) const;
    // Absorbs `other`: value added, level + 1, new look, pop. The caller removes `other`.
    // The value never exceeds KoTileValue::kMaxValue, even for a pair isMarge refuses.
    void marge(const KoTile* other);
    // Tints the box by value; shows the glow on the highest tile (isHighestValue) once its
    // value reaches displayHighestColorValue, so a player sees the best tile grow.
    void setTileColor();
    bool isGlowing() const;
    // The box's tint (the next-tile preview shows it).
    const eng::Color3B& getColor() const override { return _tileColor; }
    // Colour, number text, all actions stopped, scale 1.
    void updateScreen();
    // Pop sound now; after `delay`, scale to 1.2 and back to 1 in 0.1 s each.
    void scaleAction(float delay);
    // Grow in from nothing after `delay` (game start).
    void startGameAction(float delay);
    // The "+points" pop-up of the result count; once per tile.
    void showScoreAction(float delay);
    // Timer callback: the pop-up has been shown.
    void showed(float dt);
    bool getHasShownScore() const { return _hasShownScore; }

    eng::Node* getBox() const { return _box; }
    eng::Node* getGlow() const { return _glow; }
    // The value label, with its text brought up to date.
    eng::Node* getNumberLabel();
    eng::Node* getScoreLabel() const { return _scoreLabel; }
    // Texts of the labels as last set (empty when a label could not be made).
    const std::string& getNumberText() const { return _numberText; }
    const std::string& getScoreText() const { return _scoreText; }

    // Brings the value label's text up to date before drawing.
    void visit(eng::Renderer& renderer, const eng::AffineTransform& parentWorld,
               uint8_t parentAlpha) override;
    using LuEntity::visit;

protected:
    KoTile() = default;

private:
    void applyNumberText();
    void buildPicture();
    void setNumberText(const std::string& text);
    void setScoreText(const std::string& text);

    KoTilePosition _tilePosition;
    KoTilePosition _nextTilePosition;
    bool _isHighestValue = false;
    int _displayHighestColorValue = 6;
    bool _hasShownScore = false;
    eng::Node* _box = nullptr;         // child (a sprite)
    eng::Node* _glow = nullptr;        // child under the box (a sprite)
    eng::Node* _numberLabel = nullptr; // child (a LuLabel)
    eng::Node* _scoreLabel = nullptr;  // child (a LuLabel)
    int _value = 0;
    int _level = 0;
    eng::Color3B _tileColor{255, 255, 255};
    std::string _numberText, _scoreText;
    // NOTE: the value label is rasterised only when the tile is drawn (or its label asked
    // for): headless games, the simulator among them, never pay for it.
    bool _numberTextPending = false;
    int _shownValue = -1; // the value whose text the label was last given
};
