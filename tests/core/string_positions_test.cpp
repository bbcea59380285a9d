// Position arguments of ZoString at the ends of the int range: no overflow, the clamping
// rules of each operation (run under UBSan by the sanitizer build).
#include "core/ZoString.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace {

// Pairs a label for failure messages with an operation. The string is passed by non-const
// reference because remove and insert edit it in place.
struct PositionCase {
    const char* what;
    std::function<std::string(ZoString&)> op; // the result, as text
};

// Makes an independent copy, so the result outlives the temporary that left, right or mid
// returned.
std::string text(const ZoString& s) {
    return std::string(static_cast<const char*>(s));
}

} // namespace

TEST(StringPositions, ExtremeIntsClampOrRefuse) {
    const PositionCase cases[] = {
        {"right(INT_MIN)", [](ZoString& s) { return text(s.right(INT_MIN)); }},
        {"right(INT_MAX)", [](ZoString& s) { return text(s.right(INT_MAX)); }},
        {"right(-1)", [](ZoString& s) { return text(s.right(-1)); }},
        {"right(2)", [](ZoString& s) { return text(s.right(2)); }},
        {"left(INT_MIN)", [](ZoString& s) { return text(s.left(INT_MIN)); }},
        {"left(INT_MAX)", [](ZoString& s) { return text(s.left(INT_MAX)); }},
        {"mid(INT_MIN, INT_MAX)", [](ZoString& s) { return text(s.mid(INT_MIN, INT_MAX)); }},
        {"mid(INT_MAX, INT_MAX)", [](ZoString& s) { return text(s.mid(INT_MAX, INT_MAX)); }},
        {"mid(2, INT_MAX)", [](ZoString& s) { return text(s.mid(2, INT_MAX)); }},
        {"mid(INT_MIN, INT_MIN)", [](ZoString& s) { return text(s.mid(INT_MIN, INT_MIN)); }},
        {"remove(INT_MAX, INT_MAX)",
         [](ZoString& s) { return std::to_string(s.remove(INT_MAX, INT_MAX)); }},
        {"remove(1, INT_MAX)", [](ZoString& s) { return std::to_string(s.remove(1, INT_MAX)); }},
        {"remove(INT_MIN, 2)", [](ZoString& s) { return std::to_string(s.remove(INT_MIN, 2)); }},
        {"remove(4, 2)", [](ZoString& s) { return std::to_string(s.remove(4, 2)); }},
        {"find(INT_MAX)", [](ZoString& s) { return std::to_string(s.find("c", INT_MAX)); }},
        {"find(INT_MIN)", [](ZoString& s) { return std::to_string(s.find("c", INT_MIN)); }},
        {"insert(INT_MIN)", [](ZoString& s) { return std::to_string(s.insert(INT_MIN, "x")); }},
        {"insert(INT_MAX)", [](ZoString& s) { return std::to_string(s.insert(INT_MAX, "x")); }},
        {"getEncodingPointer(INT_MAX)",
         [](ZoString& s) { return std::string(s.getEncodingPointer(INT_MAX) ? "hit" : "none"); }},
        {"getEncodingCharMemoryIndex(INT_MIN)",
         [](ZoString& s) { return std::to_string(s.getEncodingCharMemoryIndex(INT_MIN)); }},
    };
    // Entries match the cases by index and read as result, bar, string afterwards. Substring calls
    // clamp: mid(INT_MIN, INT_MAX) yields the whole text. Removal refuses instead: remove(1,
    // INT_MAX) returns 0 and changes nothing, while remove(4, 2) ends exactly at the length,
    // returns 2 and leaves "abcd". Insertion clamps to either end and returns the new length, 7.
    const char* expected[] = {
        "|abcdef",   "abcdef|abcdef", "|abcdef",  "ef|abcdef", "|abcdef",    "abcdef|abcdef", "abcdef|abcdef",
        "|abcdef",   "cdef|abcdef",   "|abcdef",  "0|abcdef",  "0|abcdef",   "0|abcdef",      "2|abcd",
        "-1|abcdef", "2|abcdef",      "7|xabcdef", "7|abcdefx", "none|abcdef", "-1|abcdef",
    };
    // A row added to one table alone stops the build, so the loop below cannot index past the
    // shorter one.
    static_assert(sizeof(cases) / sizeof(cases[0]) == sizeof(expected) / sizeof(expected[0]), "one result each");
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        // A fresh string for each row, since some operations change it.
        ZoString s("abcdef");
        // Kept in a statement of its own: the operands of + may be evaluated in either order, and
        // text(s) must be read after the operation.
        const std::string result = cases[i].op(s);
        EXPECT_EQ(result + "|" + text(s), expected[i]) << cases[i].what; // the result, then the string
    }
}

TEST(StringPositions, UTF16StringsTakeExtremeIndices) {
    const unsigned short units[] = {'a', 'b', 0};
    ZoString s(units);
    // An index outside the text gives a null pointer here, whereas getEncodingAt below gives a
    // character whose first unit is 0.
    EXPECT_EQ(s.getEncodingPointer(INT_MAX), nullptr);
    EXPECT_EQ(s.getEncodingPointer(INT_MIN), nullptr);
    EXPECT_EQ(s.getEncodingAt(INT_MAX).character[0], 0);
    EXPECT_EQ(s.getEncodingAt(INT_MIN).character[0], 0);
    EXPECT_EQ(s.right(INT_MIN).getLength(), 0);
    // Length counts bytes, so the two 16-bit units make 4.
    EXPECT_EQ(s.right(INT_MAX).getLength(), 4);
}
