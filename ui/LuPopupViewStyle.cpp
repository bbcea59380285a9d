// LuPopupViewStyle: its factory. Depends on: LuCreate.
#include "ui/LuPopupViewStyle.h"

#include "ui/LuCreate.h"

LuPopupViewStyle* LuPopupViewStyle::create() {
    auto* style = new LuPopupViewStyle();
    return luCreated(style, style->init());
}
