// ZoMessageAlert: native message boxes, shown by the host. The answer comes back later as
// message 23 with the index of the chosen button (0 for button1) and the tag.
// Depends on: core/ZoString.h; platform/ZoOSInterface.h (zosShowMessage).
//
// NOTE: a box without a title sends a null title to the host, not an empty text; missing
// buttons are null as well.
#pragma once

#include "core/ZoString.h"

class ZoMessageAlert {
public:
    // No title, one button "OK".
    static void showMessageBox(const ZoString& text, int tag);
    // One button "OK".
    static void showMessageBox(const ZoString& title, const ZoString& text, int tag);
    static void showMessageBox(const ZoString& title, const ZoString& text, const ZoString& button1, int tag);
    static void showMessageBox(const ZoString& title, const ZoString& text, const ZoString& button1,
                               const ZoString& button2, int tag);
    static void showMessageBox(const ZoString& title, const ZoString& text, const ZoString& button1,
                               const ZoString& button2, const ZoString& button3, int tag);
};
