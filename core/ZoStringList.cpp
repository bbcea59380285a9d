// ZoStringList: list operations and split.
// Depends on: core/ZoString.h.
#include "core/ZoStringList.h"

#include <cstring>

// Edits the list and cuts text into fields, with find as the one test of equality: removal by
// value and both operators go through it. The operators change a copy and leave their operands as
// they were.
ZoStringList& ZoStringList::operator=(const ZoStringList& other) {
    if (this != &other) m_items = other.m_items;
    return *this;
}

int ZoStringList::add(const ZoString& item) {
    m_items.push_back(item);
    return getCount();
}

int ZoStringList::find(const ZoString& item) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (std::strcmp(m_items[i], item) == 0) return static_cast<int>(i);
    return -1;
}

int ZoStringList::remove(int index) {
    // An index outside the list removes nothing (erase there would corrupt the list).
    if (index < 0 || index >= getCount()) return getCount();
    m_items.erase(m_items.begin() + index);
    return getCount();
}

int ZoStringList::remove(const ZoString& item) {
    // A missing item gives -1, which the index overload turns away, so the list stays as it is.
    return remove(find(item));
}

ZoStringList ZoStringList::operator+(const ZoStringList& other) const {
    ZoStringList result(*this);
    // Searching the growing result also drops repeats within other: {a, a} + {b, b} gives {a, a,
    // b}.
    for (const ZoString& s : other.m_items)
        if (result.find(s) < 0) result.add(s);
    return result;
}

ZoStringList ZoStringList::operator-(const ZoStringList& other) const {
    ZoStringList result(*this);
    for (const ZoString& s : other.m_items)
        result.remove(s);
    return result;
}

// Both texts come by value, so an element of this list may be passed and still outlive clear().
// Split at ",", the text "a,,b," gives "a", "" and "b".
int ZoStringList::split(ZoString text, ZoString separator) {
    clear();
    if (text.getLength() == 0 || separator.getLength() == 0) return 0;
    const int sepLen = separator.getLength();
    int start = 0;
    for (int hit = text.find(separator, 0); hit >= 0; hit = text.find(separator, start)) {
        add(text.mid(start, hit - start));
        start = hit + sepLen;
    }
    if (start < text.getLength()) add(text.mid(start, text.getLength() - start));
    return getCount();
}
