// A two-state switch (on at first): an entity of a toggle adapter over two looks, a click
// behaviour and an invocation. A click flips the state before the handler runs, so the
// handler reads the new state with isOn(). Plays no sound. Depends on: LuEntity,
// LuToggleAdapter, LuToggleShadow, LuToggleDouble, LuTouchClick, LuInvocationMenu.
#pragma once

#include "ui/LuEntity.h"
#include "ui/LuMenuHandler.h"

#include <string>

class LuInvocationMenu;
class LuToggleAdapter;

class LuButtonToggle : public LuEntity {
public:
    // Null (and one log line naming the pictures) when an image is missing, the target is
    // null or the handler empty.
    static LuButtonToggle* createWithFileName(const std::string& onUpFile, const std::string& onDownFile,
                                              const std::string& offUpFile, const std::string& offDownFile,
                                              eng::Ref* target, LuMenuHandler handler);
    // One image per state, each darkened when pressed.
    static LuButtonToggle* createWithFileName(const std::string& onFile, const std::string& offFile,
                                              eng::Ref* target, LuMenuHandler handler);
    template <class T>
    static LuButtonToggle* createWithFileName(const std::string& onUpFile, const std::string& onDownFile,
                                              const std::string& offUpFile, const std::string& offDownFile,
                                              T* target, void (T::*member)(eng::Ref*)) {
        return createWithFileName(onUpFile, onDownFile, offUpFile, offDownFile, static_cast<eng::Ref*>(target),
                                  LuMenuHandler(member));
    }

    virtual bool initWithFileName(const std::string& onFile, const std::string& offFile, eng::Ref* target,
                                  LuMenuHandler handler);
    virtual bool initWithFileName(const std::string& onUpFile, const std::string& onDownFile,
                                  const std::string& offUpFile, const std::string& offDownFile, eng::Ref* target,
                                  LuMenuHandler handler);

    bool isOn() const;
    // Flips the state and shows the new state's up look (a screen showing a switch as off).
    void changeState();
    // A click made by the program: changeState, then the handler.
    void click();

    // As LuButton::setVisible.
    void setVisible(bool visible) override;

    LuToggleAdapter* getToggleAdapter() const { return _toggleAdapter; }

protected:
    LuButtonToggle() = default;
    ~LuButtonToggle() override = default;

private:
    bool build(LuToggleAdapter* adapter, eng::Ref* target, LuMenuHandler handler);

    LuToggleAdapter* _toggleAdapter = nullptr; // children: the node tree holds them
    LuInvocationMenu* _invocation = nullptr;
};
