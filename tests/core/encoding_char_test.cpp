/*
 * Checks how one character record converts between UTF-8 and UTF-16, and how a ZoString hands its
 * text out character by character. The first group of tests fills a record from raw bytes or from
 * one 16-bit unit, switches its encoding in place and inspects the bytes left behind. The second
 * group builds strings from byte or unit literals and compares counts, byte offsets, pointers and
 * visited characters. Both meet in the record type: what getEncodingAt returns and
 * foreachEncodingChar passes on is the record that the first group converts.
 */
#include "core/ZoEncodingChar.h"
#include "core/ZoString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Relies on a new record being UTF-8 and zero-filled, so bytes not listed stay 0. The list length
// is not checked and must fit the character array.
ZoEncodingChar utf8(std::initializer_list<unsigned char> bytes) {
    ZoEncodingChar c;
    int i = 0;
    for (unsigned char b : bytes)
        c.character[i++] = b;
    return c;
}

TEST(ZoEncodingChar, LeadByteLengthRule) {
    struct Range {
        int from, to, n;
    };
    // Both ends are inclusive and the ranges adjoin, so all 256 byte values are tried.
    // Continuation bytes and 0xFE, 0xFF count as 1, which keeps a scan over malformed text moving
    // forward.
    const Range ranges[] = {{0x00, 0xBF, 1}, {0xC0, 0xDF, 2}, {0xE0, 0xEF, 3}, {0xF0, 0xF7, 4},
                            {0xF8, 0xFB, 5}, {0xFC, 0xFD, 6}, {0xFE, 0xFF, 1}};
    for (const Range& r : ranges)
        for (int b = r.from; b <= r.to; ++b)
            EXPECT_EQ(ZoEncodingChar::getUTF8CharNumber(static_cast<unsigned char>(b)), r.n) << std::hex << b;
}

TEST(ZoEncodingChar, RecordBasics) {
    ZoEncodingChar empty;
    EXPECT_EQ(empty.encoding, ZoEncodingChar::UTF8);
    EXPECT_EQ(empty.getLength(), 0);
    EXPECT_TRUE(empty.isEmpty());
    ZoEncodingChar a;
    a = 'a';
    EXPECT_EQ(a.getLength(), 1);
    EXPECT_EQ(a.character[0], 'a');
    EXPECT_EQ(utf8({0xE2, 0x82, 0xAC}).getLength(), 3);
    EXPECT_EQ(ZoEncodingChar::fromUnit(0x20AC).getLength(), 2);
    // With an encoding outside the enum the length is 0, although the record holds a character.
    ZoEncodingChar odd = utf8({'x'});
    odd.encoding = static_cast<ZoEncodingChar::EEncodingType>(7);
    EXPECT_EQ(odd.getLength(), 0);
    ZoEncodingChar copy(a);
    EXPECT_EQ(std::memcmp(&copy, &a, sizeof a), 0);
}

// Payload bits are joined and cut to 16: E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC. Longer
// sequences lose their high bits and produce no surrogate pair; malformed input yields 0xFFFF.
TEST(ZoEncodingChar, Utf8ToUtf16Table) {
    struct Case {
        std::vector<unsigned char> bytes;
        unsigned short unit;
    };
    const Case cases[] = {
        {{'A'}, 0x0041},
        {{0x7F}, 0x007F},
        {{0xC3, 0xA9}, 0x00E9},
        {{0xDF, 0xBF}, 0x07FF},
        {{0xE2, 0x82, 0xAC}, 0x20AC},
        {{0xEF, 0xBF, 0xBD}, 0xFFFD},
        {{0xF0, 0x9F, 0x98, 0x80}, 0xF600},       // U+1F600, low 16 bits
        {{0xF8, 0x88, 0x80, 0x80, 0x80}, 0x0000}, // U+200000, low 16 bits
        {{0xFC, 0x84, 0x80, 0x80, 0x80, 0x81}, 0x0001},
        {{0xC3, 0x41}, 0xFFFF}, // continuation of the wrong form
        {{0xE2, 0x82, 0x41}, 0xFFFF},
        {{0x80}, 0xFFFF},
        {{0xBF}, 0xFFFF},
        {{0xFE}, 0xFFFF},
        {{0xFF}, 0xFFFF},
    };
    for (const Case& c : cases) {
        ZoEncodingChar ch;
        std::memcpy(ch.character, c.bytes.data(), c.bytes.size());
        ch.setEncoding(ZoEncodingChar::UTF16);
        EXPECT_EQ(ch.encoding, ZoEncodingChar::UTF16);
        EXPECT_EQ(ch.getUnit(), c.unit) << "lead " << std::hex << int(c.bytes[0]);
        // A unit fills bytes 0 and 1 only. The rest must be cleared, or the 0xAC of the euro sign
        // would linger in byte 2.
        for (int i = 2; i < 8; ++i)
            EXPECT_EQ(ch.character[i], 0);
    }
}

// The rows sit on both sides of the length limits 0x7F and 0x7FF. The lone surrogate 0xD800 is
// encoded like an ordinary three-byte unit, and 0xFFFF converts too, although the other direction
// uses it to report malformed bytes.
TEST(ZoEncodingChar, Utf16ToUtf8Table) {
    struct Case {
        unsigned short unit;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {0x0041, {'A'}},
        {0x007F, {0x7F}},
        {0x0080, {0xC2, 0x80}},
        {0x00E9, {0xC3, 0xA9}},
        {0x07FF, {0xDF, 0xBF}},
        {0x0800, {0xE0, 0xA0, 0x80}},
        {0x20AC, {0xE2, 0x82, 0xAC}},
        {0xFFFF, {0xEF, 0xBF, 0xBF}},
        {0xD800, {0xED, 0xA0, 0x80}},
    };
    for (const Case& c : cases) {
        ZoEncodingChar ch = ZoEncodingChar::fromUnit(c.unit);
        ch.setEncoding(ZoEncodingChar::UTF8);
        EXPECT_EQ(ch.encoding, ZoEncodingChar::UTF8);
        EXPECT_EQ(ch.getLength(), static_cast<int>(c.bytes.size())) << std::hex << c.unit;
        EXPECT_EQ(std::vector<unsigned char>(ch.character, ch.character + c.bytes.size()), c.bytes)
            << std::hex << c.unit;
        for (size_t i = c.bytes.size(); i < 8; ++i)
            EXPECT_EQ(ch.character[i], 0);
    }
}

TEST(ZoEncodingChar, RoundTripAndSameEncodingIsANoOp) {
    ZoEncodingChar e = utf8({0xC3, 0xA9});
    e.setEncoding(ZoEncodingChar::UTF16);
    EXPECT_EQ(e.getUnit(), 0x00E9);
    e.setEncoding(ZoEncodingChar::UTF8);
    EXPECT_EQ(e.character[0], 0xC3);
    EXPECT_EQ(e.character[1], 0xA9);
    ZoEncodingChar before = e;
    e.setEncoding(ZoEncodingChar::UTF8);
    EXPECT_EQ(std::memcmp(&before, &e, sizeof e), 0);
    // Every unit without surrogate meaning survives UTF-16 -> UTF-8 -> UTF-16.
    for (unsigned u = 1; u <= 0xFFFF; u += 7) {
        // Since 1 + 7 * 9362 = 65535, the last unit tried is 0xFFFF. The counter is wider than 16
        // bits so that the loop can end.
        ZoEncodingChar c = ZoEncodingChar::fromUnit(static_cast<unsigned short>(u));
        c.setEncoding(ZoEncodingChar::UTF8);
        c.setEncoding(ZoEncodingChar::UTF16);
        ASSERT_EQ(c.getUnit(), u);
    }
}

// ---- the character-level view of ZoString ----

TEST(ZoStringEncoding, Utf8CharactersAreCountedByLeadBytes) {
    // Five bytes, three characters: the euro sign starts at byte 2. In UTF-8 text the index just
    // past the last character already gives null and -1.
    const ZoString s("ab\xE2\x82\xAC");
    EXPECT_EQ(s.getEncoding(), 0);
    EXPECT_EQ(s.getEncodingCharCount(), 3);
    EXPECT_EQ(s.getEncodingCharMemoryIndex(0), 0);
    EXPECT_EQ(s.getEncodingCharMemoryIndex(2), 2);
    EXPECT_EQ(s.getEncodingPointer(3), nullptr);
    EXPECT_EQ(s.getEncodingCharMemoryIndex(3), -1);
    EXPECT_EQ(s.getEncodingPointer(-1), nullptr);
    ZoEncodingChar euro = s.getEncodingAt(2);
    EXPECT_EQ(euro.getLength(), 3);
    euro.setEncoding(ZoEncodingChar::UTF16);
    EXPECT_EQ(euro.getUnit(), 0x20AC);
    EXPECT_TRUE(s.getEncodingAt(3).isEmpty());
    EXPECT_EQ(ZoString().getEncodingCharCount(), 0);
}

TEST(ZoStringEncoding, ACharacterCutShortAtTheEndIsCountedWithoutReadingPastTheText) {
    // 0xE2 announces three bytes but only one is there. The two absent ones must read as 0 in the
    // record.
    ZoString s("a\xE2");
    EXPECT_EQ(s.getEncodingCharCount(), 2);
    ZoEncodingChar cut = s.getEncodingAt(1);
    EXPECT_EQ(cut.character[0], 0xE2);
    EXPECT_EQ(cut.character[1], 0);
    EXPECT_EQ(cut.character[2], 0);
}

TEST(ZoStringEncoding, Utf16Strings) {
    // Lengths and offsets are in bytes, so three units make 6. Unlike in UTF-8 text, the index of
    // the terminator is valid here and gives an empty record; one further gives null.
    const unsigned short units[] = {0x0041, 0x20AC, 0x00E9, 0};
    ZoString s(units);
    EXPECT_EQ(s.getEncoding(), 1);
    EXPECT_EQ(s.getLength(), 6);
    EXPECT_EQ(s.getEncodingCharCount(), 3);
    EXPECT_EQ(s.getEncodingCharMemoryIndex(2), 4);
    EXPECT_EQ(s.getEncodingCharMemoryIndex(3), 6) << "the terminating unit";
    EXPECT_EQ(s.getEncodingPointer(4), nullptr);
    EXPECT_EQ(s.getEncodingAt(1).getUnit(), 0x20AC);
    EXPECT_EQ(s.getEncodingAt(1).encoding, ZoEncodingChar::UTF16);
    EXPECT_TRUE(s.getEncodingAt(3).isEmpty());
    // The end of UTF-16 text is a whole zero unit, hence two zero bytes.
    EXPECT_EQ(s[6], 0);
    EXPECT_EQ(s[7], 0);

    const unsigned short none[] = {0};
    ZoString e(none);
    // Addresses are compared, not contents: empty strings share one buffer, so marking it as
    // UTF-16 would change the others too.
    EXPECT_EQ(static_cast<const char*>(e), static_cast<const char*>(ZoString()));
    EXPECT_EQ(e.getEncoding(), 0) << "the shared empty buffer is left untouched";
    EXPECT_EQ(ZoString((const unsigned short*)nullptr).getLength(), 0);

    ZoString copy(s);
    EXPECT_EQ(copy.getEncoding(), 1);
    EXPECT_EQ(s.mid(2, 2).getEncoding(), 1);
}

TEST(ZoStringEncoding, ForeachVisitsEveryCharacterAndStopsOnFalse) {
    std::vector<int> lengths;
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one.
    ZoString("a\xC3\xA9\xE2\x82\xAC"
             "b")
        .foreachEncodingChar([&](const ZoEncodingChar& c) {
            lengths.push_back(c.getLength());
            return true;
        });
    EXPECT_EQ(lengths, (std::vector<int>{1, 2, 3, 1}));

    int calls = 0;
    // The character that gets false has already been visited, so the count stops at 2, not 1.
    ZoString("abcd").foreachEncodingChar([&](const ZoEncodingChar&) { return ++calls < 2; });
    EXPECT_EQ(calls, 2);

    std::vector<unsigned short> seen;
    const unsigned short units[] = {0x41, 0x20AC, 0};
    // The visit ends before the terminating unit, even though getEncodingAt can reach it.
    ZoString(units).foreachEncodingChar([&](const ZoEncodingChar& c) {
        seen.push_back(c.getUnit());
        return true;
    });
    EXPECT_EQ(seen, (std::vector<unsigned short>{0x41, 0x20AC}));

    calls = 0;
    ZoString().foreachEncodingChar([&](const ZoEncodingChar&) { return ++calls > 0; });
    EXPECT_EQ(calls, 0);
}

} // namespace
