/*
 * Pins down how ZoStringList splits, searches, removes, copies and combines texts. The helpers
 * build lists from literals and turn them into vectors of std::string, so a whole list is compared
 * at once, with order and duplicates counting. Splitting and the two set-like operators are driven
 * by tables of inputs and exact results.
 */
#include "core/ZoStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> items(const ZoStringList& l) {
    std::vector<std::string> v;
    // The const index yields a temporary string; it lives until the end of the statement, long
    // enough for emplace_back to copy its text.
    for (int i = 0; i < l.getCount(); ++i)
        v.emplace_back(static_cast<const char*>(l[i]));
    return v;
}

ZoStringList listOf(std::initializer_list<const char*> texts) {
    ZoStringList l;
    for (const char* t : texts)
        l.add(t);
    return l;
}

using Items = std::vector<std::string>;

TEST(ZoStringList, SplitTable) {
    struct Case {
        const char* text;
        const char* sep;
        Items expected;
    };
    // A separator closes a field, and text after the last one counts only if it is not empty:
    // "a,,b," gives a, an empty field and b, but no fourth. Matching runs left to right without
    // overlap, so "a---b" by "--" leaves "-b".
    const Case cases[] = {
        {"1,2,3", ",", {"1", "2", "3"}},
        {"a,,b,", ",", {"a", "", "b"}},
        {",a", ",", {"", "a"}},
        {"abc", ",", {"abc"}},
        {"", ",", {}},
        {"abc", "", {}},
        {"a--b", "--", {"a", "b"}},
        {"a---b", "--", {"a", "-b"}},
        {",", ",", {""}},
        {",,", ",", {"", ""}},
        {" a , b ", ",", {" a ", " b "}},
        {"1.2.3", ".", {"1", "2", "3"}},
        {"0,3,0,0,1,2", ",", {"0", "3", "0", "0", "1", "2"}},
        {"abc", "abc", {""}},
        {"ab", "abc", {"ab"}},
    };
    for (const Case& c : cases) {
        // Begins with an old element, so a split that appended instead of replacing would return
        // one too many.
        ZoStringList l = listOf({"stale"});
        int n = l.split(c.text, c.sep);
        EXPECT_EQ(n, static_cast<int>(c.expected.size())) << "'" << c.text << "' by '" << c.sep << "'";
        EXPECT_EQ(items(l), c.expected) << "'" << c.text << "' by '" << c.sep << "'";
    }
}

TEST(ZoStringList, SplitFieldsAreIndependentStrings) {
    ZoString source("left,right");
    ZoStringList l;
    l.split(source, ",");
    l[0] += "!";
    EXPECT_STREQ(static_cast<const char*>(source), "left,right");
    EXPECT_EQ(items(l), (Items{"left!", "right"}));
}

TEST(ZoStringList, AddFindRemove) {
    ZoStringList l;
    EXPECT_EQ(l.getCount(), 0);
    EXPECT_EQ(l.add("a"), 1);
    EXPECT_EQ(l.add("B"), 2);
    EXPECT_EQ(l.add("a"), 3);
    EXPECT_EQ(l.find("a"), 0);
    EXPECT_EQ(l.find("B"), 1);
    EXPECT_EQ(l.find("b"), -1) << "find is case-sensitive";
    EXPECT_EQ(l.find("a "), -1) << "find is exact";
    EXPECT_EQ(l.remove(ZoString("zz")), 3) << "absent: unchanged count";
    // Removal by text takes out the first match alone: a, B, a becomes B, a.
    EXPECT_EQ(l.remove(ZoString("a")), 2);
    EXPECT_EQ(items(l), (Items{"B", "a"}));
    EXPECT_EQ(l.remove(0), 1);
    EXPECT_EQ(items(l), (Items{"a"}));
    // An index outside the list, above or below, removes nothing and returns the unchanged count.
    EXPECT_EQ(l.remove(5), 1);
    EXPECT_EQ(l.remove(-1), 1);
    l.clear();
    EXPECT_EQ(l.getCount(), 0);
}

TEST(ZoStringList, CopiesShareElementBuffers) {
    ZoStringList a = listOf({"one", "two"});
    ZoStringList b(a);
    // Equal addresses show one shared buffer; the write to b[0] below must detach b and leave a as
    // it was.
    EXPECT_EQ(static_cast<const char*>(a[0]), static_cast<const char*>(b[0]));
    b[0] = "uno";
    EXPECT_EQ(items(a), (Items{"one", "two"}));
    EXPECT_EQ(items(b), (Items{"uno", "two"}));
    ZoStringList c;
    c = a;
    c = c;
    EXPECT_EQ(items(c), (Items{"one", "two"}));
    // The const index gives a copy.
    const ZoStringList& ca = a;
    ZoString copy = ca[1];
    copy += "!";
    EXPECT_EQ(items(a), (Items{"one", "two"}));
}

TEST(ZoStringList, UnionAndDifference) {
    struct Case {
        Items left, right, plus, minus;
    };
    // The sum keeps the left list, duplicates included, and adds each right item not yet present,
    // so {} + {x, x} is {x}. The difference drops one left item per right item: {a, a, b} - {a} is
    // {a, b}.
    const Case cases[] = {
        {{"a", "a", "b"}, {"b", "c", "c"}, {"a", "a", "b", "c"}, {"a", "a"}},
        {{"a", "a", "b"}, {"a"}, {"a", "a", "b"}, {"a", "b"}},
        {{}, {"x", "x"}, {"x"}, {}},
        {{"x"}, {}, {"x"}, {"x"}},
        {{"a", "b", "a"}, {"a", "a", "a"}, {"a", "b", "a"}, {"b"}},
    };
    for (const Case& c : cases) {
        ZoStringList l, r;
        for (const std::string& s : c.left)
            l.add(s);
        for (const std::string& s : c.right)
            r.add(s);
        EXPECT_EQ(items(l + r), c.plus);
        EXPECT_EQ(items(l - r), c.minus);
    }
}

} // namespace
