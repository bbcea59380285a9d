// SZoNodeStyleParseData: one parsed value of a node style. `value` holds the data in the
// layout its `valueType` gives (numbers and integers at the start; two floats for a point or
// size; x, y, width, height for a rectangle; three bytes for a byte colour; four floats for a
// float colour); `text` holds a quoted text. The accessors read and write that layout.
// Depends on: core/ZoString.h, engine Types, ZoNodeStyleTypes.h.
#pragma once

#include "core/ZoString.h"
#include "engine/core/Types.h"
#include "widgets/ZoNodeStyleTypes.h"

#include <cstdint>
#include <cstring>

// A colour of four components, each 0 to 1.
struct SZoColor4F {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const SZoColor4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct SZoNodeStyleParseData {
    alignas(4) unsigned char value[16] = {};
    ZoString text;
    int32_t valueType = 0;

    EZoNodeStyleValueType getValueType() const { return static_cast<EZoNodeStyleValueType>(valueType); }

    float getNumber() const { return read<float>(); }
    int32_t getInteger() const { return read<int32_t>(); }
    bool getFlag() const { return value[0] != 0; }
    eng::Vec2 getPoint() const {
        const auto f = read<Floats<2>>();
        return {f.v[0], f.v[1]};
    }
    eng::Size getSize() const {
        const auto f = read<Floats<2>>();
        return {f.v[0], f.v[1]};
    }
    eng::Rect getRect() const {
        const auto f = read<Floats<4>>();
        return {f.v[0], f.v[1], f.v[2], f.v[3]};
    }
    eng::Color3B getByteColor() const { return {value[0], value[1], value[2]}; }
    SZoColor4F getFloatColor() const {
        const auto f = read<Floats<4>>();
        return {f.v[0], f.v[1], f.v[2], f.v[3]};
    }

    void setNumber(float n) { write(EZoNodeStyleValueType::Number, n); }
    void setInteger(int32_t n) { write(EZoNodeStyleValueType::Integer, n); }
    void setFlag(bool f) { write(EZoNodeStyleValueType::Flag, static_cast<unsigned char>(f ? 1 : 0)); }
    void setPoint(eng::Vec2 p) { write(EZoNodeStyleValueType::Point, Floats<2>{{p.x, p.y}}); }
    void setSize(eng::Size s) { write(EZoNodeStyleValueType::Size, Floats<2>{{s.width, s.height}}); }
    void setRect(const eng::Rect& r) {
        write(EZoNodeStyleValueType::Rect, Floats<4>{{r.origin.x, r.origin.y, r.size.width, r.size.height}});
    }
    void setByteColor(eng::Color3B c) {
        const unsigned char rgb[3] = {c.r, c.g, c.b};
        write(EZoNodeStyleValueType::ByteColor, rgb);
    }
    void setFloatColor(const SZoColor4F& c) { write(EZoNodeStyleValueType::FloatColor, Floats<4>{{c.r, c.g, c.b, c.a}}); }
    void setText(const ZoString& t) {
        std::memset(value, 0, sizeof value);
        text = t;
        valueType = static_cast<int32_t>(EZoNodeStyleValueType::Text);
    }

private:
    template <int N> struct Floats {
        float v[N];
    };
    template <typename V> V read() const {
        static_assert(sizeof(V) <= sizeof(value), "a value fits its 16 bytes");
        V v;
        std::memcpy(&v, value, sizeof v);
        return v;
    }
    template <typename V> void write(EZoNodeStyleValueType type, const V& v) {
        static_assert(sizeof(V) <= sizeof(value), "a value fits its 16 bytes");
        std::memset(value, 0, sizeof value);
        std::memcpy(value, &v, sizeof v);
        text = ZoString();
        valueType = static_cast<int32_t>(type);
    }
};
