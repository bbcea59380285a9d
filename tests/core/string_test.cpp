/*
 * Specifies ZoString from the outside: a reference-counted text whose copies share one buffer
 * until one of them is edited. The tests compare buffer addresses to tell sharing and reuse from
 * copying, and read the reference count, capacity and encoding to see what an operation leaves
 * behind. They go from construction and size limits through search, substrings and editing to
 * number parsing and printf-style formatting. Many cases sit in tables whose rows give an input
 * and its exact result.
 */
#include "core/ZoString.h"

#include "tests/engine/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Hands out the string's own buffer through the implicit conversion, without a copy. Equal
// pointers therefore mean the same buffer, and a pointer is valid only while some string keeps
// that buffer.
const char* text(const ZoString& s) {
    return s;
}

// ---- construction and sharing ----

TEST(ZoString, EmptyStringsAllShareOneBufferAndOwnNoMemory) {
    ZoString a;
    ZoString b((const char*)nullptr);
    ZoString c("");
    // The braces matter: with std::string() in their place this line would declare a function, not
    // a string.
    ZoString d(std::string{});
    EXPECT_EQ(text(a), text(b));
    EXPECT_EQ(text(a), text(c));
    EXPECT_EQ(text(a), text(d));
    EXPECT_TRUE(b == "");
    EXPECT_EQ(a.getLength(), 0);
    EXPECT_EQ(a.getRefCount(), 0) << "the empty buffer's count is never changed";
    ZoString e(a);
    // Sharing the empty buffer is not counted, so a second user leaves the count at 0.
    EXPECT_EQ(a.getRefCount(), 0);
    EXPECT_STREQ(text(e), "");
}

TEST(ZoString, CopySharesTheBufferUntilAnEditUnsharesIt) {
    ZoString a("hello");
    ZoString b(a);
    EXPECT_EQ(text(a), text(b));
    EXPECT_EQ(a.getRefCount(), 2);
    b += " world";
    EXPECT_NE(text(a), text(b));
    EXPECT_STREQ(text(a), "hello");
    EXPECT_STREQ(text(b), "hello world");
    // The edit moved b to a buffer of its own, so the old one is down to a single owner.
    EXPECT_EQ(a.getRefCount(), 1);
    EXPECT_EQ(b.getRefCount(), 1);

    // Every in-place edit unshares first.
    struct Edit {
        const char* name;
        void (*apply)(ZoString&);
        const char* edited;
    };
    const Edit edits[] = {
        {"remove(pos)", [](ZoString& s) { s.remove(0, 1); }, "bcABC"},
        {"remove(text)", [](ZoString& s) { s.remove("bc"); }, "aABC"},
        {"insert", [](ZoString& s) { s.insert(1, "-"); }, "a-bcABC"},
        {"replace", [](ZoString& s) { s.replace("b", "x"); }, "axcABC"},
        {"trimLeft", [](ZoString& s) { s.trimLeft('a'); }, "bcABC"},
        {"trimRight", [](ZoString& s) { s.trimRight("C"); }, "abcAB"},
        {"makeLower", [](ZoString& s) { s.makeLower(); }, "abcabc"},
        {"assign", [](ZoString& s) { s = "z"; }, "z"},
        {"format", [](ZoString& s) { s.format("%d", 1); }, "1"},
    };
    for (const Edit& e : edits) {
        // Each row starts from a new shared pair. Afterwards the original must still hold its text
        // and be the sole owner of its buffer.
        ZoString original("abcABC");
        ZoString copy(original);
        ASSERT_EQ(text(original), text(copy)) << e.name;
        e.apply(copy);
        EXPECT_STREQ(text(original), "abcABC") << e.name;
        EXPECT_STREQ(text(copy), e.edited) << e.name;
        EXPECT_EQ(original.getRefCount(), 1) << e.name;
    }
}

TEST(ZoString, AssignmentSharesAndSelfAssignmentIsHarmless) {
    ZoString a("abc");
    ZoString b("xyz");
    b = a;
    EXPECT_EQ(text(a), text(b));
    EXPECT_EQ(a.getRefCount(), 2);
    // Source and target hold the same buffer, so taking a share and giving one up must cancel out.
    b = b;
    EXPECT_EQ(a.getRefCount(), 2);
    b = "";
    EXPECT_EQ(a.getRefCount(), 1);
    EXPECT_EQ(b.getLength(), 0);
    // Null text counts as empty. The cast names the const char* overload.
    a = (const char*)nullptr;
    EXPECT_EQ(a.getLength(), 0);
}

TEST(ZoString, AssigningTextReusesABufferOwnedAlone) {
    ZoString s("a fairly long text");
    const char* before = s;
    s = "short";
    EXPECT_EQ(text(s), before) << "the buffer was large enough";
    EXPECT_STREQ(text(s), "short");
    EXPECT_EQ(s.getCapacity(), 18) << "capacity is exactly what the first text needed";
    // Positions 5 and 6 held 'r' and 'l' of the old text, so zeros here show that both end bytes
    // were written for the shorter one.
    EXPECT_EQ(s[5], 0);
    EXPECT_EQ(s[6], 0) << "the reused buffer is cleared";
    s = "a text longer than the buffer holds";
    EXPECT_STREQ(text(s), "a text longer than the buffer holds");
    EXPECT_EQ(s.getCapacity(), 35);

    ZoString shared("x");
    ZoString other(shared);
    const char* sharedText = shared;
    other = "y";
    // Capacity alone does not allow reuse: the buffer also has to have a single owner, or the
    // write would change the other string.
    EXPECT_NE(text(other), sharedText) << "a shared buffer is never overwritten";
    EXPECT_STREQ(text(shared), "x");
}

TEST(ZoString, AssigningAPieceOfItsOwnTextKeepsTheBytes) {
    ZoString s("prefix:value");
    // The source lies inside the buffer being assigned to, 7 bytes in, just after "prefix:".
    // Clearing or freeing that buffer before the bytes are taken would lose them.
    s = text(s) + 7;
    EXPECT_STREQ(text(s), "value");
    ZoString t("abc");
    // Appends "bc" from its own buffer; if growth moves the text, the pointer must not be read
    // after the old buffer is gone.
    t += text(t) + 1;
    EXPECT_STREQ(text(t), "abcbc");
    ZoString u("xyz");
    // The text to remove is the final "z" of the same buffer, which the removal itself overwrites.
    u.remove(text(u) + 2);
    EXPECT_STREQ(text(u), "xy");
}

TEST(ZoString, StdStringKeepsEmbeddedZeroBytes) {
    // The explicit length 3 is needed; built from the literal alone, the std::string would stop at
    // the zero byte.
    ZoString s(std::string("a\0b", 3));
    EXPECT_EQ(s.getLength(), 3);
    EXPECT_EQ(s[2], 'b');
    // An append takes each side only up to its first zero byte.
    ZoString t("x");
    t += s;
    EXPECT_EQ(t.getLength(), 2);
    EXPECT_STREQ(text(t), "xa");
}

TEST(ZoString, TextIsFollowedByTwoZeroBytes) {
    for (const char* t : {"a", "ab", "abcdefg"}) {
        ZoString s(t);
        int n = s.getLength();
        EXPECT_EQ(s[n], 0);
        // The buffer holds two bytes beyond its length, one more than a C string needs, which
        // makes this index readable.
        EXPECT_EQ(s[n + 1], 0);
    }
}

TEST(ZoString, BuiltFromTextOfEveryShortLengthHoldsExactlyItsBytes) {
    // Each length takes its own path of the short copy; every one must give the same buffer.
    std::string source;
    for (int n = 1; n <= 40; ++n) {
        // Adds a different letter each round, starting with 'b' at n = 1, so a byte copied to the
        // wrong place shows up in the comparison.
        source.push_back(static_cast<char>('a' + n % 26));
        // Covers both the pointer and the std::string constructor. The list elements are built in
        // place, which is why a count of 1 can be expected.
        for (const ZoString& s : {ZoString(source.c_str()), ZoString(source)}) {
            ASSERT_EQ(s.getLength(), n);
            EXPECT_EQ(std::memcmp(text(s), source.data(), static_cast<size_t>(n)), 0) << n;
            EXPECT_EQ(text(s)[n], 0) << n;
            EXPECT_EQ(text(s)[n + 1], 0) << n;
            EXPECT_EQ(s.getCapacity(), n) << "no growth slack";
            EXPECT_EQ(s.getRefCount(), 1);
            EXPECT_EQ(s.getEncoding(), 0);
        }
    }
}

TEST(ZoString, IntConstructorAndAppends) {
    EXPECT_STREQ(text(ZoString(-42)), "-42");
    EXPECT_STREQ(text(ZoString(0)), "0");
    ZoString s("n=");
    s += 7;
    s += "/";
    // Appending null leaves the text as it is.
    s += (const char*)nullptr;
    s += ZoString("x");
    EXPECT_STREQ(text(s), "n=7/x");
    EXPECT_STREQ(text(ZoString("a") + ZoString("b")), "ab");
    EXPECT_STREQ(text(ZoString("a") + "b"), "ab");
    EXPECT_STREQ(text("a" + ZoString("b")), "ab");
    EXPECT_STREQ(text(std::string("a") + ZoString("b")), "ab");
    ZoString self("ab");
    // Source and target are one string, so its length must be taken before the text grows: 2 + 2
    // bytes, not an endless chase of its own end.
    self += self;
    EXPECT_STREQ(text(self), "abab");
}

TEST(ZoString, Utf16TextBecomesEightBitWhenTextIsAssignedIntoItsBuffer) {
    const unsigned short units[] = {'a', 'b', 'c', 'd', 0};
    ZoString s(units);
    ASSERT_EQ(s.getEncoding(), 1);
    // Four 16-bit units occupy 8 bytes, so "xy" fits and the buffer is kept. The encoding tag has
    // to be reset with it: under the 16-bit tag the same two bytes would make one character, not
    // two.
    const char* before = s;
    s = "xy";
    EXPECT_EQ(text(s), before) << "the buffer is reused";
    EXPECT_EQ(s.getEncoding(), 0) << "8-bit text carries the 8-bit tag";
    EXPECT_EQ(s.getEncodingCharCount(), 2);
}

// ---- limits of the 16-bit header ----

TEST(ZoString, TheLongestTextFitsAndOneByteMoreIsRefusedWithALogLine) {
    // Counts log lines as a running total: each refused operation below adds exactly one, and the
    // successful ones add none.
    nbtest::LogCapture log;
    ZoString longest(std::string(ZoString::kMaxLength, 'x'));
    EXPECT_EQ(longest.getLength(), ZoString::kMaxLength);
    EXPECT_EQ(log.lines().size(), 0u);

    ZoString tooLong(std::string(ZoString::kMaxLength + 1, 'y'));
    EXPECT_EQ(tooLong.getLength(), 0);
    EXPECT_EQ(log.lines().size(), 1u);

    ZoString kept("kept");
    // Unlike construction, which yields an empty string when refused, assignment has an old value
    // to keep.
    kept = std::string(70000, 'z');
    EXPECT_STREQ(text(kept), "kept") << "an over-long assignment leaves the string unchanged";
    EXPECT_EQ(log.lines().size(), 2u);

    // One byte below the limit, so adding two is refused as a whole instead of being cut to fit;
    // the single byte added at the end of this block still goes in.
    ZoString grow(std::string(ZoString::kMaxLength - 1, 'g'));
    grow += "ab";
    EXPECT_EQ(grow.getLength(), ZoString::kMaxLength - 1);
    EXPECT_EQ(grow.insert(0, "ab"), ZoString::kMaxLength - 1);
    // Doubling every letter would far exceed the limit, so not one match is replaced and the
    // result is 0.
    EXPECT_EQ(grow.replace("g", "gg"), 0);
    EXPECT_EQ(grow.getLength(), ZoString::kMaxLength - 1);
    // Three more lines: one each for the refused append, insert and replace.
    EXPECT_EQ(log.lines().size(), 5u);
    grow += "a";
    EXPECT_EQ(grow.getLength(), ZoString::kMaxLength);

    ZoString formatted("before");
    // Prints 70000 bytes, which is over the limit. The old text stays, in contrast to a failure
    // inside the C library, which leaves the string empty.
    formatted.format("%70000d", 1);
    EXPECT_STREQ(text(formatted), "before");
    EXPECT_EQ(log.lines().size(), 6u);
    for (const std::string& line : log.lines())
        EXPECT_NE(line.find("ZoString"), std::string::npos) << line;
}

TEST(ZoString, TheSharerBeyondTheCountLimitGetsItsOwnCopy) {
    ZoString s("shared text");
    // The vector holds kMaxSharers - 1 copies and s itself is the last owner, so the count stands
    // exactly at its limit.
    std::vector<ZoString> sharers(ZoString::kMaxSharers - 1, s);
    ASSERT_EQ(s.getRefCount(), ZoString::kMaxSharers);
    // One more share would pass the limit, so the constructor copies the text; the assignment
    // further down has to do the same.
    ZoString extra(s);
    EXPECT_NE(text(extra), text(s));
    EXPECT_STREQ(text(extra), "shared text");
    EXPECT_EQ(extra.getRefCount(), 1);
    EXPECT_EQ(s.getRefCount(), ZoString::kMaxSharers);
    ZoString assigned;
    assigned = s;
    EXPECT_NE(text(assigned), text(s));
    EXPECT_EQ(s.getRefCount(), ZoString::kMaxSharers);
    sharers.clear();
    EXPECT_EQ(s.getRefCount(), 1) << "the count came back down without wrapping";
}

// ---- access and search ----

TEST(ZoString, FindAndReverseFind) {
    const ZoString s("abcabc");
    struct Case {
        const char* what;
        int start;
        int expected;
    };
    // A start equal to the length is still valid: the empty text is found at 6, "a" is not. From 7
    // on even the empty text gives -1.
    const Case cases[] = {
        {"abc", 0, 0}, {"abc", 1, 3}, {"c", 3, 5}, {"x", 0, -1}, {"abc", 4, -1},
        {"a", 6, -1},  {"a", 7, -1},  {"", 6, 6},  {"", 7, -1},  {"bca", 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.find(c.what, c.start), c.expected) << c.what << " from " << c.start;
    EXPECT_EQ(s.find(std::string("ca"), 0), 2);
    EXPECT_EQ(s.find((const char*)nullptr, 0), -1);
    // A negative start is treated as 0.
    EXPECT_EQ(s.find("a", -5), 0);
    EXPECT_EQ(s.reverseFind('a'), 3);
    EXPECT_EQ(s.reverseFind('c'), 5);
    EXPECT_EQ(s.reverseFind('z'), -1);
    EXPECT_EQ(ZoString().reverseFind('a'), -1);
}

TEST(ZoString, ComparisonIsByteOrder) {
    // Upper case sorts first by byte value: 'B' is 0x42 and 'a' is 0x61.
    EXPECT_TRUE(ZoString("B") < ZoString("a"));
    EXPECT_FALSE(ZoString("a") < ZoString("B"));
    EXPECT_TRUE(ZoString("a") < ZoString("ab"));
    EXPECT_TRUE(ZoString("abc") == "abc");
    EXPECT_TRUE(ZoString("abc") == std::string("abc"));
    EXPECT_FALSE(ZoString("abc") == "abd");
    EXPECT_TRUE(ZoString("abc") != "ab");
    // Equality with a character needs a text of exactly that one character, so both "ab" and the
    // empty string differ from 'a'.
    EXPECT_TRUE(ZoString("a") == 'a');
    EXPECT_FALSE(ZoString("ab") == 'a');
    EXPECT_FALSE(ZoString() == 'a');
    EXPECT_TRUE("abc" == ZoString("abc"));
    EXPECT_TRUE(ZoString("x") == ZoString("x"));
    EXPECT_TRUE(ZoString("x") != ZoString("y"));
    EXPECT_LT(ZoString("abc").compare("abd"), 0);
    EXPECT_GT(ZoString("b").compare("a"), 0);
    // Null compares as the empty text.
    EXPECT_EQ(ZoString("").compare(nullptr), 0);
    EXPECT_EQ(ZoString("abc").compareNoCase("ABC"), 0);
    EXPECT_LT(ZoString("ABC").compareNoCase("abd"), 0);
    // The two sequences differ in their second byte, A9 against 89, and folding leaves bytes above
    // ASCII alone.
    EXPECT_NE(ZoString("\xC3\xA9").compareNoCase("\xC3\x89"), 0) << "only ASCII letters are folded";
    // Bytes from 0x80 sort after ASCII, as strcmp orders them.
    EXPECT_TRUE(ZoString("z") < ZoString("\xC3\xA9"));

    // Uses the string as a map key, so iteration shows the order that operator< defines.
    std::map<ZoString, int> m;
    m["b"] = 2;
    m["a"] = 1;
    m["B"] = 0;
    std::vector<std::string> keys;
    for (auto& kv : m)
        keys.emplace_back(text(kv.first));
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "b"}));
}

// ---- substrings ----

TEST(ZoString, MidLeftRightTable) {
    const ZoString s("abcdef");
    struct Case {
        int start, count;
        const char* expected;
    };
    // A negative start moves to 0 without shortening the count: mid(-3, 2) is "ab". A count that
    // runs past the end is cut, so mid(2, 100) is "cdef", and a count of zero or less gives
    // nothing.
    const Case cases[] = {
        {-3, 2, "ab"}, {2, 100, "cdef"}, {7, 1, ""},  {6, 1, ""},    {0, 6, "abcdef"}, {1, 0, ""},
        {1, -5, ""},   {5, 1, "f"},      {0, 1, "a"}, {3, 3, "def"}, {-1, -1, ""},     {0, 7, "abcdef"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(text(s.mid(c.start, c.count)), c.expected)
            << "mid(" << c.start << ", " << c.count << ")";
    EXPECT_STREQ(text(s.right(2)), "ef");
    EXPECT_STREQ(text(s.right(10)), "abcdef");
    EXPECT_STREQ(text(s.left(0)), "");
    EXPECT_STREQ(text(s.left(3)), "abc");
    EXPECT_STREQ(text(s.left(-1)), "");
}

TEST(ZoString, MidOfTheWholeTextSharesAndAPartIsPrivate) {
    const ZoString s("abcdef");
    ZoString whole = s.mid(0, 6);
    EXPECT_EQ(text(whole), text(s));
    // The whole text needs no copy, so the result becomes a second owner of the same buffer.
    EXPECT_EQ(s.getRefCount(), 2);
    ZoString part = s.mid(1, 3);
    EXPECT_NE(text(part), text(s));
    EXPECT_EQ(part.getRefCount(), 1);
    // Larger than the 3 bytes of text, so a substring may carry slack, unlike text built by the
    // constructors tested above.
    EXPECT_EQ(part.getCapacity(), 5);
    EXPECT_EQ(text(s.mid(3, 0)), text(ZoString())) << "an empty substring owns nothing";
}

// ---- editing ----

TEST(ZoString, RemoveByPositionTable) {
    struct Case {
        const char* in;
        int pos, count;
        int removed;
        const char* out;
    };
    // The range must lie wholly inside the text or nothing is removed. On six letters remove(4, 3)
    // would end at 7, so it returns 0, where mid would have cut the count.
    const Case cases[] = {
        {"abcdef", 4, 3, 0, "abcdef"},  {"abcdef", 0, 6, 6, ""},
        {"abcdef", 1, 2, 2, "adef"},    {"abcdef", 5, 1, 1, "abcde"},
        {"abcdef", 0, 0, 0, "abcdef"},  {"abcdef", 2, -1, 0, "abcdef"},
        {"abcdef", -1, 2, 0, "abcdef"}, {"abcdef", 6, 1, 0, "abcdef"},
        {"abcdef", 0, 1, 1, "bcdef"},   {"", 0, 1, 0, ""},
    };
    for (const Case& c : cases) {
        ZoString s(c.in);
        EXPECT_EQ(s.remove(c.pos, c.count), c.removed)
            << c.in << " remove(" << c.pos << ", " << c.count << ")";
        EXPECT_STREQ(text(s), c.out) << c.in << " remove(" << c.pos << ", " << c.count << ")";
        EXPECT_EQ(s[s.getLength()], 0);
        // Both end bytes must be in place after a removal and after a refused one.
        EXPECT_EQ(s[s.getLength() + 1], 0);
    }
}

TEST(ZoString, RemoveTextTable) {
    struct Case {
        const char* in;
        const char* what;
        int removed;
        const char* out;
    };
    // Matches that form through a removal go too: "aabb" loses its inner "ab", the remaining "ab"
    // goes next, and the result is 4. That number counts bytes, not matches, as the 3 for "abc"
    // shows.
    const Case cases[] = {
        {"aabb", "ab", 4, ""},     {"abcabc", "b", 2, "acac"}, {"abc", "x", 0, "abc"},
        {"abc", "", 0, "abc"},     {"abc", nullptr, 0, "abc"}, {"abc", "abc", 3, ""},
        {"xaabbx", "ab", 4, "xx"}, {"", "a", 0, ""},
    };
    for (const Case& c : cases) {
        ZoString s(c.in);
        // Streaming a null char pointer is undefined, so the message substitutes a word for it.
        EXPECT_EQ(s.remove(c.what), c.removed) << c.in << " - " << (c.what ? c.what : "null");
        EXPECT_STREQ(text(s), c.out) << c.in << " - " << (c.what ? c.what : "null");
    }
}

TEST(ZoString, InsertTable) {
    struct Case {
        const char* in;
        int pos;
        const char* what;
        int length;
        const char* out;
    };
    // The result is the new length. Positions outside the text move to the nearer end: -4 puts "x"
    // in front, 99 puts it last. Empty or null text leaves the length at 3.
    const Case cases[] = {
        {"abc", 0, "x", 4, "xabc"},    {"abc", 3, "xy", 5, "abcxy"}, {"abc", 1, "--", 5, "a--bc"},
        {"abc", -4, "x", 4, "xabc"},   {"abc", 99, "x", 4, "abcx"},  {"abc", 1, "", 3, "abc"},
        {"abc", 1, nullptr, 3, "abc"}, {"", 0, "new", 3, "new"},
    };
    for (const Case& c : cases) {
        ZoString s(c.in);
        EXPECT_EQ(s.insert(c.pos, c.what), c.length) << c.in << " insert at " << c.pos;
        EXPECT_STREQ(text(s), c.out) << c.in << " insert at " << c.pos;
    }
    // Inserting a piece of the string itself.
    ZoString s("abc");
    // Inserts "bc" from the same buffer; making room at the front shifts the very bytes being
    // inserted, so they must be secured first.
    s.insert(0, text(s) + 1);
    EXPECT_STREQ(text(s), "bcabc");
}

TEST(ZoString, ReplaceTable) {
    struct Case {
        const char* in;
        const char* from;
        const char* to;
        const char* out;
    };
    // Replaced text is not scanned again: "aaaa" with "aa" to "a" gives "aa", not "a", and "a" to
    // "aa" ends instead of growing forever. An empty or null replacement does not delete matches;
    // it leaves the text unchanged.
    const Case cases[] = {
        {"abc", "a", "", "abc"},       {"aaaa", "aa", "a", "aa"},       {"abc", "", "x", "abc"},
        {"abab", "a", "aa", "aabaab"}, {"a.b.c", ".", "::", "a::b::c"}, {"abc", "x", "y", "abc"},
        {"abc", "abc", "z", "z"},      {"aaa", "a", "b", "bbb"},        {"", "a", "b", ""},
        {"abc", nullptr, "y", "abc"},  {"abc", "a", nullptr, "abc"},
    };
    for (const Case& c : cases) {
        ZoString s(c.in);
        s.replace(c.from, c.to);
        EXPECT_STREQ(text(s), c.out) << c.in << ": " << (c.from ? c.from : "null") << " -> "
                                     << (c.to ? c.to : "null");
    }
}

TEST(ZoString, TrimTable) {
    enum Kind { LeftChar, RightChar, LeftText, RightText };
    struct Case {
        Kind kind;
        const char* in;
        const char* what;
        int removed;
        const char* out;
    };
    // Trimming repeats while the text matches, and the result counts bytes: "ababx" loses 4. The
    // two sides differ in one case: trimLeft("ab") leaves a text that is exactly "ab" alone, while
    // trimRight("ab") empties it. A partial match, such as "a" against "abc", removes nothing.
    const Case cases[] = {
        {RightChar, "/", "/", 1, ""},         {LeftChar, "  x ", " ", 2, "x "},
        {RightChar, "x//", "/", 2, "x"},      {LeftChar, "x", " ", 0, "x"},
        {LeftChar, "", " ", 0, ""},           {RightChar, "", " ", 0, ""},
        {LeftChar, "aaa", "a", 3, ""},        {RightChar, "a/b", "/", 0, "a/b"},
        {LeftText, "ab", "ab", 0, "ab"},      {LeftText, "ababx", "ab", 4, "x"},
        {RightText, "abab", "ab", 4, ""},     {RightText, "xa", "a", 1, "x"},
        {LeftText, "abab", "ab", 4, ""},      {LeftText, "a", "abc", 0, "a"},
        {RightText, "ab", "ab", 2, ""},       {RightText, "a", "ab", 0, "a"},
        {LeftText, "xab", "ab", 0, "xab"},    {RightText, "xabab", "ab", 4, "x"},
        {LeftText, "abc", "", 0, "abc"},      {RightText, "abc", nullptr, 0, "abc"},
        {LeftText, "abc", nullptr, 0, "abc"}, {RightText, "aab", "ab", 2, "a"},
    };
    for (const Case& c : cases) {
        ZoString s(c.in);
        int removed = 0;
        switch (c.kind) {
        case LeftChar:
            // Passing the first character picks the char overload; the text cases below pass the
            // pointer.
            removed = s.trimLeft(c.what[0]);
            break;
        case RightChar:
            removed = s.trimRight(c.what[0]);
            break;
        case LeftText:
            removed = s.trimLeft(c.what);
            break;
        case RightText:
            removed = s.trimRight(c.what);
            break;
        }
        // The loop variable refers to the array element itself, so this subtraction gives the
        // row's index.
        EXPECT_EQ(removed, c.removed) << "case " << (&c - cases) << " on '" << c.in << "'";
        EXPECT_STREQ(text(s), c.out) << "case " << (&c - cases) << " on '" << c.in << "'";
    }
}

TEST(ZoString, MakeLowerFoldsAsciiOnly) {
    ZoString s("AbC-Z\xC3\x89");
    s.makeLower();
    EXPECT_STREQ(text(s), "abc-z\xC3\x89");
    ZoString e;
    e.makeLower();
    // Lowering an empty string must leave it on the common empty buffer, without giving it one of
    // its own.
    EXPECT_EQ(text(e), text(ZoString()));
}

// ---- numbers ----

TEST(ZoString, AsIntTable) {
    struct Case {
        const char* in;
        int expected;
    };
    // The 7 passed below is the fallback for text rejected as a number: blanks, a plus sign, a
    // late minus and an exponent all lead to it. Empty text, "-" and "." give 0 instead, and
    // "12.7" is read up to the point.
    const Case cases[] = {
        {"12a", 7}, {"-3", -3}, {"3-", 7}, {"", 0},  {"12.7", 12}, {"0", 0},   {"--1", 7},
        {" 1", 7},  {"+1", 7},  {"-", 0},  {".", 0}, {"007", 7},   {"1e3", 7}, {"2147483647", 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoString(c.in).asInt(false, 7), c.expected) << "'" << c.in << "'";
}

TEST(ZoString, AsFloatTable) {
    struct Case {
        const char* in;
        float expected;
    };
    // The fallback is 1.5, which a decimal comma, an exponent or a late minus brings about. A
    // second point merely ends the number, so "1.2.3" reads as 1.2, and empty text is 0.
    const Case cases[] = {
        {"2.25", 2.25f}, {"2,25", 1.5f}, {"-0.5", -0.5f}, {"", 0.0f},      {"3", 3.0f},
        {".5", 0.5f},    {"1e2", 1.5f},  {"5-", 1.5f},    {"1.2.3", 1.2f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ZoString(c.in).asFloat(false, 1.5f), c.expected) << "'" << c.in << "'";
}

TEST(ZoString, InvalidNumbersThrowOnlyWhenAsked) {
    bool threwInt = false;
    try {
        (void)ZoString("x").asInt(true, 5);
    } catch (int v) {
        // A handler for int does not catch a float, so reaching this line also proves the thrown
        // type. The value is 0, not the fallback 5 that was passed.
        threwInt = true;
        EXPECT_EQ(v, 0);
    }
    EXPECT_TRUE(threwInt);
    bool threwFloat = false;
    try {
        (void)ZoString("1,5").asFloat(true, 5.0f);
    } catch (float v) {
        threwFloat = true;
        // Here the thrown type is float, and again the fallback is not what arrives.
        EXPECT_EQ(v, 0.0f);
    }
    EXPECT_TRUE(threwFloat);
    EXPECT_NO_THROW((void)ZoString("42").asInt(true, 0));
    EXPECT_EQ(ZoString("42").asInt(true, 0), 42);
}

// ---- formatting ----

TEST(ZoString, FormatTable) {
    // A null expected text marks a result too long to write out in the table.
    struct Case {
        ZoString got;
        const char* expected;
    };
    // Around the size of the short-result buffer.
    const std::string w511 = std::string(510, ' ') + "1";
    // Each string adds one space, so the three are 511, 512 and 513 bytes long, just what "%511d",
    // "%512d" and "%513d" print for 1. They must outlive the table, which keeps pointers into
    // them.
    const std::string w512 = " " + w511;
    const std::string w513 = " " + w512;
    // The leading 0 selects the constructor that formats. In the "%*.*f" row 2.25 is exact in
    // binary, and the tie rounds to the even digit, hence 2.2.
    const Case cases[] = {
        {ZoString(0, "%s=%d", "a", 5), "a=5"},
        {ZoString(0, "%5d|%-5d|%05d", 42, 42, 42), "   42|42   |00042"},
        {ZoString(0, "%.3f", 3.14159), "3.142"},
        {ZoString(0, "%*d", 6, 7), "     7"},
        {ZoString(0, "%-*d|", 4, 7), "7   |"},
        {ZoString(0, "%.*f", 2, 2.5), "2.50"},
        {ZoString(0, "%*.*f", 8, 1, 2.25), "     2.2"},
        {ZoString(0, "%.2s", "abcdef"), "ab"},
        {ZoString(0, "%10s", "ab"), "        ab"},
        {ZoString(0, "%.*s", 3, "abcdef"), "abc"},
        {ZoString(0, "%c%c", 'o', 'k'), "ok"},
        {ZoString(0, "100%%"), "100%"},
        {ZoString(0, "%#x %X %o", 255, 255, 8), "0xff FF 10"},
        {ZoString(0, "%ld %lu", -5L, 5UL), "-5 5"},
        {ZoString(0, "%e", 1.0), "1.000000e+00"},
        {ZoString(0, "%g", 0.5), "0.5"},
        {ZoString(0, "%f", 1e300), nullptr},
        {ZoString(0, "%+d % d", 3, 3), "+3  3"},
        {ZoString(0, "%600d", 1), nullptr},
        {ZoString(0, "%511d", 1), w511.c_str()},
        {ZoString(0, "%512d", 1), w512.c_str()},
        {ZoString(0, "%513d", 1), w513.c_str()},
    };
    for (const Case& c : cases) {
        if (c.expected) {
            EXPECT_STREQ(text(c.got), c.expected);
        } else {
            // Long results: compare with the C library's own printing.
            EXPECT_GT(c.got.getLength(), 300);
        }
    }
    // Large enough for both texts: 600 bytes for the padded number, and 308 for 1e300, which has
    // 301 digits, a point and six decimals.
    char big[700];
    std::snprintf(big, sizeof big, "%600d", 1);
    EXPECT_STREQ(text(ZoString(0, "%600d", 1)), big);
    std::snprintf(big, sizeof big, "%f", 1e300);
    EXPECT_STREQ(text(ZoString(0, "%f", 1e300)), big);
}

TEST(ZoString, FormatEdges) {
    ZoString s("keep");
    // A null format changes nothing, while a valid format that prints nothing, as below, empties
    // the string.
    s.format(nullptr);
    EXPECT_STREQ(text(s), "keep");
    s.format("%s", "");
    EXPECT_EQ(s.getLength(), 0);
    EXPECT_EQ(text(s), text(ZoString())) << "a format that prints nothing leaves no buffer";

    // An argument that points into the string being formatted.
    ZoString self("abc");
    // Printing straight into the buffer would overwrite "abc" with "[" before the argument was
    // read.
    self.format("[%s]", text(self));
    EXPECT_STREQ(text(self), "[abc]");
    ZoString selfLong(std::string(600, 'q'));
    selfLong.format("<%s>", text(selfLong));
    // The 600 bytes plus two brackets, which puts the closing one at index 601.
    EXPECT_EQ(selfLong.getLength(), 602);
    EXPECT_EQ(selfLong[0], '<');
    EXPECT_EQ(selfLong[601], '>');

    // Reuse of a buffer owned alone.
    ZoString reuse("0123456789");
    const char* before = reuse;
    reuse.format("%d", 5);
    EXPECT_EQ(text(reuse), before);
    EXPECT_STREQ(text(reuse), "5");
}

TEST(ZoString, FormattingReusesABufferOwnedAloneForLongResultsToo) {
    struct Case {
        size_t owned; // length of the text the string holds before
        int width;    // "%*d" prints this many bytes
        bool reused;
    };
    // Reuse depends on whether the old buffer holds the new text: 600 bytes fit in 600, but not in
    // 599. Short results follow the same rule, as the 20-byte row shows.
    const Case cases[] = {
        {700, 600, true}, {600, 600, true}, {700, 20, true}, {599, 600, false}, {10, 600, false},
    };
    for (const Case& c : cases) {
        ZoString s(std::string(c.owned, 'x'));
        const char* before = s;
        // The star takes the width from the argument list, so one format string serves all rows.
        s.format("%*d", c.width, 7);
        EXPECT_EQ(s.getLength(), c.width) << c.owned << " -> " << c.width;
        EXPECT_EQ(s[c.width - 1], '7');
        EXPECT_EQ(s[c.width], 0);
        EXPECT_EQ(s[c.width + 1], 0);
        EXPECT_EQ(text(s) == before, c.reused) << c.owned << " -> " << c.width;
    }
    // A shared buffer is never printed into.
    ZoString shared(std::string(700, 's'));
    ZoString copy(shared);
    copy.format("%600d", 1);
    // The room would have sufficed, 600 bytes in 700, so the second owner is what forces a new
    // buffer.
    EXPECT_NE(text(copy), text(shared));
    EXPECT_EQ(shared.getLength(), 700);
    EXPECT_EQ(shared[0], 's');
    // Nor is an argument that lies in the reused buffer lost.
    ZoString self(std::string(700, 'q'));
    // Takes the first 600 bytes of the string's own 700 and adds "!". The 601-byte result fits the
    // old buffer, so source and target overlap.
    self.format("%.600s!", text(self));
    EXPECT_EQ(self.getLength(), 601);
    EXPECT_EQ(self[599], 'q');
    EXPECT_EQ(self[600], '!');
}

TEST(ZoString, AFormatThatFailsLeavesTheEmptyString) {
    // In the "C" locale a wide character beyond ASCII cannot be printed: the C library fails.
    const wchar_t wide[] = {0xE9, 0};
    char probe[8];
    // Confirms the premise first: in a locale that can encode this character the print would
    // succeed and the checks below would not be about a failure.
    ASSERT_LT(std::snprintf(probe, sizeof probe, "%ls", wide), 0) << "needs the C locale";
    ZoString s("keep");
    s.format("%ls", wide);
    // The old text is given up here, whereas a null format or an over-long result keeps it.
    EXPECT_EQ(s.getLength(), 0);
    EXPECT_EQ(text(s), text(ZoString())) << "no buffer is left";
    EXPECT_EQ(ZoString().getRefCount(), 0) << "the empty buffer is untouched";
    EXPECT_STREQ(text(ZoString(0, "%ls", wide)), "");
}

} // namespace
