// ZoClassListT, ZoClassNull, ZoClassEmpty: the type-list building blocks that a class
// template takes as extension points. ZoClassEmpty is a data part with nothing in it;
// ZoClassListT<ZoClassNull, ZoClassNull> is a list with no types.
// Depends on: nothing.
#pragma once

struct ZoClassNull {};

struct ZoClassEmpty {};

template <typename THead, typename TTail> struct ZoClassListT {
    using Head = THead;
    using Tail = TTail;
};
