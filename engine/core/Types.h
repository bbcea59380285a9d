// Plain geometry and colour values shared by every layer: points, sizes,
// rectangles, colours and 2-D affine transforms. Units are engine points, y up.
#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

// Holds the small value types that geometry and colour code passes around by copy. Points and
// sizes combine into rectangles, and affine transforms map points, chain with other transforms and
// can be inverted. Equality compares floats exactly, so two results that differ only by rounding
// are unequal. Nothing here checks its input: sizes may be negative and coordinates may be NaN.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
};

// Stored as origin plus size, with the far edges computed on demand. A negative size is not
// normalised: x 10 with width -4 gives min 10 and max 6, so containsPoint is false for every
// point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    // Edges included.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

// A default colour is opaque white, since alpha starts at 255 like the other channels.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(Color4B o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    // The defaults form the identity, which is why identity() can return an empty initialiser.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static constexpr AffineTransform identity() { return {}; }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this * o)(p) == this(o(p))
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // The right-hand operand acts first, so its translation passes through this transform's
        // linear part. Scaling by 2 times moving x by 10 gives tx = 2 * 10 = 20, and x = 3 maps to
        // 26, the same as 2 * (3 + 10).
        return {a * o.a + c * o.b,       b * o.a + d * o.b,       a * o.c + c * o.d,
                b * o.c + d * o.d,       a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A zero determinant flattens the plane and has no inverse; callers get the identity, with
        // no sign of failure.
        if (det == 0) return identity();
        float inv = 1.0f / det;
        // With scale 2 and tx 10, det is 4 and the result has scale 0.5 and tx -5, so 3 maps to 16
        // and back to 3.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
};

// Applies a transform to a rectangle and returns the axis-aligned box around it.
Rect rectApplyTransform(const Rect& r, const AffineTransform& t);

} // namespace eng
