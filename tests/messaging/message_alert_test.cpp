// ZoMessageAlert's five forms, as the host would receive them: seen through the message-box
// filter test, which the host interface consults before it shows a box.
#include "platform/ZoOSInterface.h"
#include "messaging/ZoMessageAlert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// One offered box; "<null>" marks a null text.
std::vector<std::string> g_box;
// Counts calls of the filter. The test compares it before and after each form, so a form that
// sends no box cannot pass on the texts the last one left in g_box.
int g_boxes = 0;

// The added quotes keep an empty text apart from a missing one: "" is shown as two quote
// characters, null as <null>.
std::string show(const char* text) { return text ? std::string("\"") + text + "\"" : "<null>"; }

// A plain function, because the filter is registered by its address and has no object to write to;
// what it receives therefore goes into the two globals above. The texts are copied into strings
// during the call, so nothing relies on the pointers afterwards.
int takeOver(const char* title, const char* message, const char* b1, const char* b2, const char* b3, int tag) {
    ++g_boxes;
    g_box = {show(title), show(message), show(b1), show(b2), show(b3), std::to_string(tag)};
    return 1; // handled here: the host is not asked
}

using Box = std::vector<std::string>;

TEST(MessageAlert, EachFormSendsItsTextsWithNullForWhatItLacks) {
    zosSetCallbackMessageBoxFilterTest(&takeOver);
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // showBox. The tag is compared as decimal text, so 0x10000000 is expected as 268435456.
    const struct {
        const char* name;
        void (*showBox)();
        Box expected;
    } cases[] = {
        {"text", [] { ZoMessageAlert::showMessageBox(ZoString("Saved."), 3); },
         {"<null>", "\"Saved.\"", "\"OK\"", "<null>", "<null>", "3"}},
        {"title and text", [] { ZoMessageAlert::showMessageBox(ZoString("Note"), ZoString("Saved."), 4); },
         {"\"Note\"", "\"Saved.\"", "\"OK\"", "<null>", "<null>", "4"}},
        {"an empty title is a title",
         [] { ZoMessageAlert::showMessageBox(ZoString(""), ZoString("Saved."), ZoString("Fine"), 5); },
         {"\"\"", "\"Saved.\"", "\"Fine\"", "<null>", "<null>", "5"}},
        {"two buttons",
         [] { ZoMessageAlert::showMessageBox(ZoString("Rate"), ZoString("Like it?"), ZoString("No"), ZoString("Yes"), 0x10000000); },
         {"\"Rate\"", "\"Like it?\"", "\"No\"", "\"Yes\"", "<null>", "268435456"}},
        {"three buttons",
         [] {
             ZoMessageAlert::showMessageBox(ZoString("Rate"), ZoString("Like it?"), ZoString("No"), ZoString("Yes"),
                                            ZoString("Later"), -2);
         },
         {"\"Rate\"", "\"Like it?\"", "\"No\"", "\"Yes\"", "\"Later\"", "-2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = g_boxes;
        c.showBox();
        EXPECT_EQ(g_boxes, before + 1);
        EXPECT_EQ(g_box, c.expected);
    }
    // The filter is set for the whole process, so it is taken out again before other code shows a
    // box.
    zosSetCallbackMessageBoxFilterTest(nullptr);
}

} // namespace
