// Tile: value, level, merge rule, points, picture and animations.
// Depends on: engine actions, KoTileValue, KoRandomSource, KoEffectSound.
#include "game/rules/KoTile.h"

#include "game/rules/KoEffectSound.h"
#include "game/rules/KoRandomSource.h"
#include "game/rules/KoTileValue.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/sdl/Sprite.h"
#include "ui/LuLabel.h"

#include <cstdint>
#include <cstdio>

namespace {
const char* const kShowedKey = "showed";
}

// A failed initialisation releases the reference made by new; a successful one passes it to
// autorelease, so the caller gets no reference of its own to release.
KoTile* KoTile::createWithValue(int value) {
    KoTile* tile = new KoTile();
    if (!tile->initWithValue(value)) {
        tile->release();
        return nullptr;
    }
    tile->autorelease();
    return tile;
}

KoTile* KoTile::createWithLevel(int level) {
    KoTile* tile = new KoTile();
    if (!tile->initWithLevel(level)) {
        tile->release();
        return nullptr;
    }
    tile->autorelease();
    return tile;
}

bool KoTile::initWithValue(int value) {
    // Value and level must be set before init, which already shows them through updateScreen.
    _value = value;
    _level = KoTileValue::levelForValue(value);
    return init();
}

bool KoTile::initWithLevel(int level) {
    if (level > 0) {
        _value = KoTileValue::valueForLevel(level);
        _level = level;
    } else {
        // The lowest bit of one draw picks the tile: 0 gives 1, 1 gives 2. Levels above 0 draw
        // nothing, so the kind of tile made affects the sequence of random numbers.
        _value = static_cast<int>(KoRandomSource::draw() & 1u) + 1;
        _level = 0;
    }
    return init();
}

bool KoTile::init() {
    if (!LuEntity::init()) return false;
    _scoreText.clear();
    _isHighestValue = false;
    _displayHighestColorValue = 6;
    _hasShownScore = false;
    // The picture comes first because updateScreen tints the box and sets the glow, which must
    // exist by then.
    buildPicture();
    updateScreen();
    return true;
}

void KoTile::buildPicture() {
    // A missing file yields null and the engine's line naming it; the tile plays on unseen.
    // The glow lies under the box, so it never touches the number's contrast.
    eng::Sprite* glow = eng::Sprite::create(kGlowFile);
    if (glow) {
        glow->setVisible(false);
        addChild(glow, -1);
        _glow = glow;
    }
    eng::Sprite* box = eng::Sprite::create(kBoxFile);
    if (box) {
        addChild(box);
        _box = box;
    }
    LuLabel* number = LuLabel::createWithTTF("", kNumberFont, 30);
    if (number) {
        addChild(number);
        number->setMaxWidth(55);
        _numberLabel = number;
    }
    LuLabel* score = LuLabel::createWithBMFont(kScoreFont, "");
    if (score) {
        score->setPosition(0, 35);
        addChild(score);
        score->setMaxWidth(50);
        _scoreLabel = score;
    }
}

// Only remembers the text; applyNumberText hands it to the label later. The scene is marked dirty
// here because the label itself has not changed yet.
void KoTile::setNumberText(const std::string& text) {
    if (text == _numberText && !_numberTextPending) return;
    _numberText = text;
    _numberTextPending = true;
    eng::Node::markSceneDirty();
}

void KoTile::applyNumberText() {
    if (!_numberTextPending) return;
    // Cleared even when there is no label, so a tile without one does not stay pending.
    _numberTextPending = false;
    if (_numberLabel) static_cast<LuLabel*>(_numberLabel)->setString(_numberText);
}

eng::Node* KoTile::getNumberLabel() {
    applyNumberText();
    return _numberLabel;
}

void KoTile::visit(eng::Renderer& renderer, const eng::AffineTransform& parentWorld, uint8_t parentAlpha) {
    // Must run before the base class visits the children, or the label would be drawn with its old
    // text.
    applyNumberText();
    LuEntity::visit(renderer, parentWorld, parentAlpha);
}

void KoTile::setScoreText(const std::string& text) {
    _scoreText = text;
    if (_scoreLabel) static_cast<LuLabel*>(_scoreLabel)->setString(text);
}

int KoTile::getScore() const {
    return KoTileValue::scoreForLevel(_level);
}

bool KoTile::isMarge(const KoTile* other) const {
    return other && KoTileValue::isMarge(_value, other->getValue());
}

// Does not test the pair itself, so callers ask isMarge first: adding one level is right only for
// such pairs. 1 + 2 gives 3 and level 1; 6 + 6 gives 12 and goes from level 2 to 3.
void KoTile::marge(const KoTile* other) {
    if (!other) return;
    // Added in 64 bits so that the comparison with the cap sees the true sum.
    const int64_t sum = static_cast<int64_t>(_value) + other->getValue();
    if (sum <= KoTileValue::kMaxValue) {
        _value = static_cast<int>(sum);
        _level += 1;
    } else {
        // Only a pair that isMarge refuses gets here: cap it rather than overflow.
        _value = KoTileValue::kMaxValue;
        _level = KoTileValue::levelForValue(_value);
    }
    // Has to come before scaleAction, because it stops all actions and would cancel the pop.
    updateScreen();
    scaleAction(0);
}

void KoTile::setIsHighestValue(bool highest) {
    _isHighestValue = highest;
    setTileColor();
}

void KoTile::setTileColor() {
    if (_value == 1)
        _tileColor = eng::Color3B(252, 103, 105);
    else if (_value == 2)
        _tileColor = eng::Color3B(253, 152, 64);
    else
        _tileColor = eng::Color3B(51, 204, 204);
    if (_box) _box->setColor(_tileColor);
    if (_glow) _glow->setVisible(isGlowing());
}

bool KoTile::isGlowing() const {
    // With the default threshold of 6, a highest tile of value 3 does not glow yet.
    return _isHighestValue && _value >= _displayHighestColorValue;
}

void KoTile::updateScreen() {
    setTileColor();
    // Every tile is brought up to date after every move; most keep their value.
    if (_value != _shownValue) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", _value);
        setNumberText(text);
        _shownValue = _value;
    }
    // Stopping a pop halfway can leave the tile enlarged, so the scale is reset as well. The score
    // label runs its actions on its own node, and they are not stopped here.
    stopAllActions();
    setScale(1.0f);
}

void KoTile::scaleAction(float delay) {
    // Sounds at once, even when the delay holds back the movement.
    KoEffectSound::play(kPopSound);
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::ScaleTo::create(0.1f, 1.2f), eng::ScaleTo::create(0.1f, 1.0f)}));
}

void KoTile::startGameAction(float delay) {
    // Scale 0 hides the tile during the delay; the sequence ends at 1.
    setScale(0.0f);
    scaleAction(delay);
}

void KoTile::showScoreAction(float delay) {
    // The flag is set by the timer below, not by this call, so a second call before the delay has
    // passed starts the pop-up again.
    if (_hasShownScore) return;
    char text[24];
    std::snprintf(text, sizeof text, "+%ld", static_cast<long>(getScore()));
    setScoreText(text);
    if (_scoreLabel) {
        _scoreLabel->setPosition(0, 24);
        _scoreLabel->stopAllActions();
        _scoreLabel->setScale(0.0f);
        // The label stays at scale 0 until the delay ends, appears at once through the zero-length
        // scale, then bobs twice by 3 and ends where it began.
        _scoreLabel->runAction(eng::Sequence::create({
            eng::DelayTime::create(delay),
            eng::ScaleTo::create(0.0f, 1.0f),
            eng::MoveBy::create(0.1f, eng::Vec2(0, 3)),
            eng::MoveBy::create(0.1f, eng::Vec2(0, -3)),
            eng::MoveBy::create(0.1f, eng::Vec2(0, 3)),
            eng::MoveBy::create(0.1f, eng::Vec2(0, -3)),
        }));
    }
    // Fires when the pop-up appears, not when its bobbing ends, and also runs without a score
    // label. A negative delay counts as 0.
    scheduleOnce([this](float dt) { showed(dt); }, delay > 0 ? delay : 0.0f, kShowedKey);
}

void KoTile::showed(float) {
    _hasShownScore = true;
}
