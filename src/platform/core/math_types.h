/*
 * Small value types for 2D layout and drawing: vectors, a colour, a rectangle and an affine
 * transform. All are plain floats without validation or clamping, and operations return new values
 * instead of changing their operands. Y grows upward, which fixes the meaning of a rectangle's
 * corner and the direction of a rotation.
 */
#pragma once

#include <cmath>

namespace glimmer {

struct Vector2 {
  float x = 0;
  float y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr bool operator==(const Vector2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float xValue, float yValue, float zValue = 0) : x(xValue), y(yValue), z(zValue) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 XY() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Linear colour with components 0..1.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  constexpr bool operator==(const Color&) const = default;
  // Multiplies component by component, as for tinting: White() leaves the other colour unchanged,
  // Clear() gives all zeros.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Only scales by 1/255, without clamping or a gamma conversion: FromBytes(255, 51, 0) gives {1,
  // 0.2, 0, 1}.
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
};

// An axis-aligned rectangle: lower-left corner and size (y grows upward).
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  constexpr bool Contains(Vector2 p) const {
    // Half-open: the left and bottom edges belong to the rectangle, the right and top ones do not,
    // so two rectangles sharing an edge do not both claim a point on it. With zero width or height
    // it contains nothing.
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  constexpr bool operator==(const Rect&) const = default;
};

// 2D affine transform: maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2D {
  // (a, b) is where the x axis goes and (c, d) where the y axis goes; the defaults are the
  // identity.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2D Translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Positive angles turn counterclockwise with y upward: 90 degrees takes (1, 0) to about (0, 1).
  static Affine2D RotationDegrees(float degrees) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  // The right-hand transform applies first: Translation(10, 0) * Scale(2, 2) takes (1, 1) to (12,
  // 2), while the opposite order gives (22, 2).
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Falls back to identity for a degenerate (zero-scale) transform.
  Affine2D Inverse() const {
    const float det = a * d - b * c;
    // The determinant is the product of both scales, so small scales count as degenerate too: 1e-7
    // on each axis gives 1e-14.
    if (std::fabs(det) < 1e-12f) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is undone through the inverted matrix, so that (tx, ty) maps back to the
    // origin.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

}  // namespace glimmer
