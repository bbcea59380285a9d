// The UI layer's demo screen: a push button, the music and sound switches and a label,
// all built from the layer's classes; the switches keep their state across restarts.
// Depends on: LuView, LuScene, LuButton, LuButtonToggle, LuLabel, engine LayerColor.
#pragma once

#include "ui/LuView.h"

class LuButton;
class LuButtonToggle;
class LuLabel;

namespace nbdemo {

class UiDemoView : public LuView {
public:
    static UiDemoView* create();
    bool init() override;

    // Where the parts sit, in design points (tests tap them).
    static eng::Vec2 playPosition();
    static eng::Vec2 musicPosition();
    static eng::Vec2 soundPosition();

    LuButton* getPlayButton() const { return _play; }
    LuButtonToggle* getMusicSwitch() const { return _music; }
    LuButtonToggle* getSoundSwitch() const { return _sound; }
    LuLabel* getStatusLabel() const { return _status; }
    int getTaps() const { return _taps; }

    void onPlay(eng::Ref* sender);
    void onMusic(eng::Ref* sender);
    void onSound(eng::Ref* sender);
    void onKeyReleased(eng::KeyCode code, eng::Event* event) override;

protected:
    UiDemoView() = default;
    ~UiDemoView() override = default;

private:
    void showStatus();

    LuButton* _play = nullptr; // children: the node tree holds them; null when a picture is missing
    LuButtonToggle* _music = nullptr;
    LuButtonToggle* _sound = nullptr;
    LuLabel* _status = nullptr;
    int _taps = 0;
};

} // namespace nbdemo
