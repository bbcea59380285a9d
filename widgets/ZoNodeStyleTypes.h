// The enumerations of the node style language: key numbers, the options of applying a
// style, dock sides and value types, and the map a parsed style is held in.
// Depends on: core/ZoSTLAllocator.h.
#pragma once

#include "core/ZoSTLAllocator.h"

#include <cstdint>
#include <functional>
#include <map>

// Key numbers. 11, 12 and 18 have no name and cannot occur. The position keys are 1 to 18
// and 31.
enum class EZoNodeStyleKeyType : int32_t {
    None = 0,
    XY = 1,
    X = 2,
    Y = 3,
    XYT = 4,
    XT = 5,
    YT = 6,
    XYWorld = 7,
    XWorld = 8,
    YWorld = 9,
    XYTWorld = 10,
    Dock = 13,
    DockInsideOn = 14,
    DockOffset = 15,
    DockScreen = 16,
    DockScreenInsideOn = 17,
    Color = 19,
    Scale = 20,
    ScaleX = 21,
    ScaleY = 22,
    Anchor = 23,
    AnchorOn = 24,
    ContentSize = 25,
    VisibleOn = 26,
    Rotation = 27,
    RotationX = 28,
    RotationY = 29,
    Tag = 30,
    ZOrder = 31,
    Skew = 32,
    SkewX = 33,
    SkewY = 34,
    TouchOn = 35,
    KeypadOn = 36,
    Opacity = 37,
    TextureRect = 38,
    FlipXOn = 39,
    FlipYOn = 40,
    Image = 41,
    Pad = 42,
    ButtonAlig = 43,
    ButtonOn = 44,
    PressMaskOn = 45,
    FontName = 46,
    FontSize = 47,
    AligmentH = 48,
    AligmentV = 49,
    Dimension = 50,
    Label = 51,
    BmWidth = 52,
    Percentage = 53,
    SbVisibleOn = 54,
    SbThumbColor = 55,
    SbBkgColor = 56,
    SbThumbWidth = 57,
    ViewSize = 58,
    ContainerSize = 59,
};

// Which part of a style to apply.
enum class EZoNodeStyleOptionType : int32_t {
    All = 0,
    PositionOnly = 1,
    ExceptPosition = 2,
};

// Bit flags; a corner is the sum of its two sides.
enum class EZoPositionDockType : int32_t {
    Top = 1,
    Bottom = 2,
    Right = 4,
    Left = 8,
    TopRight = 5,
    BottomRight = 6,
    TopLeft = 9,
    BottomLeft = 10,
};

// SZoNodeStyleParseData::valueType.
enum class EZoNodeStyleValueType : int32_t {
    None = 0,
    ByteColor = 1,
    FloatColor = 2,
    Rect = 3,
    Point = 4,
    Size = 5,
    Integer = 6, // also a dock type or an alignment
    Number = 7,
    Flag = 10,   // also an orientation: 1 horizontal, 0 vertical
    Text = 11,
};

struct SZoNodeStyleParseData;

// One entry per key, iterated in ascending key number.
using ZoNodeStyleMap =
    std::map<EZoNodeStyleKeyType, SZoNodeStyleParseData, std::less<EZoNodeStyleKeyType>,
             ZoSTLAllocator<std::pair<const EZoNodeStyleKeyType, SZoNodeStyleParseData>>>;
