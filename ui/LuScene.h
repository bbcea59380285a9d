// The one root of every screen: a process-wide entity holding the stack of views (the top
// one is shown), and the sound and music controls that every sound request goes through.
// It also asks the player, once, for a store rating: it is the host's message-box delegate
// for that prompt.
// Depends on: LuEntity, LuView, LuSoundControl, LuMusicControl, engine LayerColor, actions,
// SettingsStore; platform/ZoOSInterface.h.
#pragma once

#include "platform/ZoOSInterface.h"
#include "ui/LuEntity.h"

#include <string>
#include <vector>

class LuMusicControl;
class LuSoundControl;
class LuView;

class LuScene : public LuEntity, public ZoOSMessageBoxDelegate {
public:
    // Created (and stored before init runs) on the first call; never destroyed.
    static LuScene* getInstance();

    bool init() override;

    // NOTE: the singleton ignores reference counting: release() does nothing and
    // retainCount() is always 2147483647, so a parent dropping it cannot destroy it.
    void release() override {}
    virtual unsigned int retainCount() const { return 2147483647u; }

    virtual void playBackgroundMusic(const std::string& file, bool restart);
    virtual void playEffectSound(const std::string& file);
    virtual bool isMusicOn();
    virtual bool isSoundOn();
    virtual void turnOffMusic();
    virtual void turnOnMusic();
    virtual void turnOffSound();
    virtual void turnOnSound();

    // The rating prompt ("Love <appName>?", "Cancel" and "Sure", tag 1) unless the player
    // has already been sent to the rating page; true when it was shown. The answer comes
    // later through messageBoxSelected.
    virtual bool showRatingBox(std::string appName);
    // Sends the player to the store's rating page and remembers it for good (stored and
    // flushed at once, even when the host cannot open the page).
    virtual void rating();
    // "Sure" (button 1) on the prompt (tag 1) starts the rating; anything else does nothing.
    void messageBoxSelected(int button, int tag) override;

    static constexpr const char* kRatedKey = "LuIsAlreadyRatingKey";
    static constexpr int kRatingTag = 1;

    // Null, or a view already in the stack, is ignored. The view becomes a child (drawn
    // above the earlier ones) and the stack takes one reference.
    void pushView(LuView* view);
    // Removes the top view with clean-up (it leaves the stage, so it is paused once) and
    // drops the stack's reference. Nothing on an empty stack.
    void popView();
    // popView then pushView; null keeps the current view.
    void replaceView(LuView* view);
    // replaceView, then a black window-sized cover above everything fades out over 0.5 s
    // and removes itself. The cover is shown even for a null view.
    void replaceViewWithFadeInOut(LuView* view);

    const std::vector<LuView*>& getViewStack() const { return _viewStack; }
    LuView* getTopView() const { return _viewStack.empty() ? nullptr : _viewStack.back(); }
    LuSoundControl* getSoundControl() const { return _soundControl; }
    LuMusicControl* getMusicControl() const { return _musicControl; }

    // Seconds the black cover of replaceViewWithFadeInOut takes to fade out.
    static constexpr float kFadeSeconds = 0.5f;

protected:
    LuScene() = default;
    // Never runs (the scene lives as long as the process); kept for completeness: drops the
    // stack's reference of every view still in it.
    ~LuScene() override;

private:
    static LuScene* _pInstance;
    LuSoundControl* _soundControl = nullptr; // children: the node tree holds them
    LuMusicControl* _musicControl = nullptr;
    std::vector<LuView*> _viewStack;         // one reference per entry
};
