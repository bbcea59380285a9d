// LuPopupViewStyle: the names of the pictures a popup design uses (background, title, the
// OK button, the cancel button's background). A plain record; all four start empty.
// Depends on: engine Ref, core/ZoString.h.
#pragma once

#include "core/ZoString.h"
#include "engine/core/Ref.h"

class LuPopupViewStyle : public eng::Ref {
public:
    static LuPopupViewStyle* create();

    ~LuPopupViewStyle() override = default;
    virtual ZoString getBgImageName() const { return bgImageName; }
    virtual void setBgImageName(ZoString name) { bgImageName = name; }
    virtual ZoString getTitleImageName() const { return titleImageName; }
    virtual void setTitleImageName(ZoString name) { titleImageName = name; }
    virtual ZoString getOkBtnImageName() const { return okBtnImageName; }
    virtual void setOkBtnImageName(ZoString name) { okBtnImageName = name; }
    virtual ZoString getCancleBtnBgImageName() const { return cancleBtnBgImageName; }
    virtual void setCancleBtnBgImageName(ZoString name) { cancleBtnBgImageName = name; }
    virtual bool init() { return true; }

protected:
    LuPopupViewStyle() = default;

private:
    ZoString bgImageName;
    ZoString titleImageName;
    ZoString okBtnImageName;
    ZoString cancleBtnBgImageName;
};
