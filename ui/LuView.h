// The base of every screen: an entity that can take touches (one at a time or all at once,
// swallowing or not) and keys, and forwards sound and music requests to the scene.
// Depends on: LuEntity, LuScene, engine event listeners and dispatcher.
#pragma once

#include "engine/events/KeyCode.h"
#include "ui/LuEntity.h"

#include <string>
#include <vector>

namespace eng {
class Event;
class EventListener;
class EventListenerKeyboard;
class Touch;
} // namespace eng

class LuView : public LuEntity {
public:
    static LuView* create();

    // Touch off (one at a time, swallowing, once enabled); keys on at once.
    bool init() override;

    // Forwarded to LuScene::getInstance().
    virtual void playBackgroundMusic(const std::string& file, bool restart);
    virtual void playEffectSound(const std::string& file);
    virtual bool isMusicOn();
    virtual bool isSoundOn();
    virtual void turnOffMusic();
    virtual void turnOnMusic();
    virtual void turnOffSound();
    virtual void turnOnSound();
    virtual bool showRatingBox(std::string appName);

    // 1 = one touch at a time (onTouch...), 0 = all touches at once (onTouches...).
    // Changing the mode or the swallowing while touch is on builds the listener again.
    virtual void setTouchMode(int mode);
    virtual int getTouchMode() const { return _touchMode; }
    virtual void setSwallowsTouches(bool swallows);
    virtual bool isSwallowsTouches() const { return _swallowsTouches; }

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    virtual void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    virtual void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);
    virtual void onTouchesCancelled(const std::vector<eng::Touch*>& touches, eng::Event* event);

    virtual bool isKeyboardEnabled() const { return _keyboardEnabled; }
    virtual void setKeyboardEnabled(bool enabled);
    virtual void onKeyPressed(eng::KeyCode code, eng::Event* event);
    virtual void onKeyReleased(eng::KeyCode code, eng::Event* event);

    // Registers (or drops) the touch listener, with scene-graph priority for this view.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }

    eng::EventListener* getTouchListener() const { return _touchListener; }
    eng::EventListenerKeyboard* getKeyboardListener() const { return _keyboardListener; }

protected:
    LuView() = default;
    ~LuView() override;

private:
    bool _touchEnabled = false;
    bool _swallowsTouches = true;
    eng::EventListener* _touchListener = nullptr; // one reference of the view's own
    int _touchMode = 1;
    bool _keyboardEnabled = false;
    eng::EventListenerKeyboard* _keyboardListener = nullptr; // one reference of the view's own
};
