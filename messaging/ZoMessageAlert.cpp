// ZoMessageAlert: the five forms, each one call of zosShowMessage.
// Depends on: platform/ZoOSInterface.h.
#include "messaging/ZoMessageAlert.h"

#include "platform/ZoOSInterface.h"

namespace {
// Stands in for the button text in the two forms that take none, so it reaches the host as the
// button's label exactly as written here.
const char* kOk = "OK";
}

void ZoMessageAlert::showMessageBox(const ZoString& text, int tag) {
    zosShowMessage(nullptr, text, kOk, nullptr, nullptr, tag);
}

void ZoMessageAlert::showMessageBox(const ZoString& title, const ZoString& text, int tag) {
    zosShowMessage(title, text, kOk, nullptr, nullptr, tag);
}

void ZoMessageAlert::showMessageBox(const ZoString& title, const ZoString& text, const ZoString& button1, int tag) {
    zosShowMessage(title, text, button1, nullptr, nullptr, tag);
}

// The argument order fixes the answer: a tap on button2 comes back in message 23 as index 1.
void ZoMessageAlert::showMessageBox(const ZoString& title, const ZoString& text, const ZoString& button1,
                                    const ZoString& button2, int tag) {
    zosShowMessage(title, text, button1, button2, nullptr, tag);
}

void ZoMessageAlert::showMessageBox(const ZoString& title, const ZoString& text, const ZoString& button1,
                                    const ZoString& button2, const ZoString& button3, int tag) {
    // The tag is handed on unchanged. Keep 0x10000000 out of other boxes: the default processor
    // opens the review page when index 1 comes back with it.
    zosShowMessage(title, text, button1, button2, button3, tag);
}
