// ZoStringList: the framework's ordered list of strings, held by value in
// pool memory, with split for comma-separated values and dotted versions.
// Depends on: core/ZoString.h, core/ZoSTLAllocator.h.
#pragma once

#include "core/ZoSTLAllocator.h"
#include "core/ZoString.h"

#include <vector>

class ZoStringList {
public:
    ZoStringList() = default;
    ZoStringList(const ZoStringList& other) = default;
    ZoStringList& operator=(const ZoStringList& other);

    int getCount() const { return static_cast<int>(m_items.size()); }
    // Returns the new count.
    int add(const ZoString& item);
    void clear() { m_items.clear(); }

    // No bounds check: callers keep 0 <= index < count.
    ZoString& operator[](int index) { return m_items[static_cast<size_t>(index)]; }
    ZoString operator[](int index) const { return m_items[static_cast<size_t>(index)]; }

    // Index of the first byte-equal element, or -1.
    int find(const ZoString& item) const;
    // Both return the count afterwards (unchanged when nothing was removed).
    int remove(int index);
    int remove(const ZoString& item);

    // This list, then each element of the other not yet in the result.
    ZoStringList operator+(const ZoStringList& other) const;
    // This list with the first equal element removed for each element of the other.
    ZoStringList operator-(const ZoStringList& other) const;

    // Replaces the content with the fields of text between separators; returns the count.
    // Empty leading and middle fields stay, a trailing separator adds no empty field.
    int split(ZoString text, ZoString separator);

private:
    std::vector<ZoString, ZoSTLAllocator<ZoString>> m_items;
};
