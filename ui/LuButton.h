// A push button: an entity of an image render (one image darkened when pressed, or an up
// and a down image), a click behaviour and an invocation of the owner's handler, which
// receives the button as the sender. Plays no sound. Depends on: LuEntity, LuToggleShadow,
// LuToggleDouble, LuTouchClick, LuInvocationMenu.
#pragma once

#include "ui/LuEntity.h"
#include "ui/LuMenuHandler.h"

#include <string>

class LuButton : public LuEntity {
public:
    // Null (and one log line naming the button's pictures) when an image is missing, the
    // target is null or the handler empty.
    static LuButton* createWithFileName(const std::string& upFile, const std::string& downFile, eng::Ref* target,
                                        LuMenuHandler handler);
    // One image, its pressed look made by darkening it.
    static LuButton* createWithFileName(const std::string& file, eng::Ref* target, LuMenuHandler handler);
    template <class T>
    static LuButton* createWithFileName(const std::string& upFile, const std::string& downFile, T* target,
                                        void (T::*member)(eng::Ref*)) {
        return createWithFileName(upFile, downFile, static_cast<eng::Ref*>(target), LuMenuHandler(member));
    }

    virtual bool initWithFileName(const std::string& file, eng::Ref* target, LuMenuHandler handler);
    virtual bool initWithFileName(const std::string& upFile, const std::string& downFile, eng::Ref* target,
                                  LuMenuHandler handler);

    // Shows or hides; a hidden button takes no touches. Visibility is a state, not a counted
    // pause: one show undoes any number of hides, and entering the stage does not undo a
    // hide. A visible button takes touches while it is not paused (its screen's pause).
    void setVisible(bool visible) override;

protected:
    LuButton() = default;
    ~LuButton() override = default;
};
