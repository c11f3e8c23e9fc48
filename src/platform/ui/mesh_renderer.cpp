/*
 * Projects a triangle mesh through a pinhole eye onto its object's plane and lists the triangles
 * to draw from far to near. Focal length and, with fitRectangle, the eye come from the object's
 * rectangle, so an unturned point at z = 0 then lands on itself. Vertices are turned and projected
 * first; triangles are then filtered and sorted by the depths found. SetGrid fills the same arrays
 * with a flat sheet.
 */
#include "platform/ui/mesh_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/scene_object.h"

namespace glimmer {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

using Matrix3 = std::array<float, 9>;  // row major

// Used on a vector, the product applies n first and m second.
Matrix3 Multiply(const Matrix3& m, const Matrix3& n) {
  Matrix3 r{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i * 3 + j] = m[i * 3] * n[j] + m[i * 3 + 1] * n[3 + j] + m[i * 3 + 2] * n[6 + j];
    }
  }
  return r;
}

Vector3 Apply(const Matrix3& m, Vector3 v) {
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
          m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

// Rotation by Euler angles in degrees: about z first, then x, then y.
Matrix3 EulerRotation(Vector3 degrees) {
  const float x = degrees.x * kDegreesToRadians, y = degrees.y * kDegreesToRadians, z = degrees.z * kDegreesToRadians;
  const Matrix3 rx{1, 0, 0, 0, std::cos(x), -std::sin(x), 0, std::sin(x), std::cos(x)};
  const Matrix3 ry{std::cos(y), 0, std::sin(y), 0, 1, 0, -std::sin(y), 0, std::cos(y)};
  const Matrix3 rz{std::cos(z), -std::sin(z), 0, std::sin(z), std::cos(z), 0, 0, 0, 1};
  return Multiply(ry, Multiply(rx, rz));
}

float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(Vector3 a, Vector3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A vector too short to give a direction yields the fallback instead of a division by almost zero.
Vector3 Normalized(Vector3 v, Vector3 fallback) {
  const float length = v.Length();
  return length > 1e-9f ? v * (1.0f / length) : fallback;
}

}  // namespace

float MeshRenderer::FocalLength() const {
  const float height = Object().Transform().LocalRect().height;
  // The clamp keeps the half angle between 0.5 and 89.5 degrees, where the tangent is positive and
  // finite.
  const float fov = std::clamp(view.fieldOfView, 1.0f, 179.0f) * kDegreesToRadians;
  // A height of 200 and a 30 degree view give 100 / tan 15, about 373.
  return std::fabs(height) / 2 / std::tan(fov / 2);
}

Vector3 MeshRenderer::EyePosition() const {
  if (!view.fitRectangle) return view.position;
  const Vector2 centre = Object().Transform().LocalRect().Center();
  // At this distance focal / depth is 1 for points at z = 0, which keeps their size.
  return {centre.x, centre.y, FocalLength()};
}

Vector3 MeshRenderer::EyeTarget() const {
  if (!view.fitRectangle) return view.lookAt;
  const Vector2 centre = Object().Transform().LocalRect().Center();
  return {centre.x, centre.y, 0};
}

void MeshRenderer::Project(Projection& out) const {
  out.points.assign(vertices.size(), Vector2{});
  out.depths.assign(vertices.size(), 0.0f);
  out.triangles.clear();

  const RectTransform& transform = Object().Transform();
  const Vector2 viewportCentre = transform.LocalRect().Center();
  const float focal = FocalLength();
  const Vector3 eye = EyePosition();
  const Vector3 forward = Normalized(EyeTarget() - eye, {0, 0, -1});
  // An up vector parallel to the view direction gives a zero cross product; the x axis then stands
  // in.
  const Vector3 right = Normalized(Cross(forward, view.up), {1, 0, 0});
  const Vector3 up = Cross(right, forward);
  const float nearDistance = std::max(1e-4f, focal * 1e-3f);

  const Matrix3 own = EulerRotation(rotation);
  // The z angle stays 0 here because the in-plane turn is applied after projection; including it
  // would turn the mesh twice.
  const Matrix3 objectTilt = EulerRotation({transform.localEulerAngles.x, transform.localEulerAngles.y, 0});
  std::vector<bool> inFront(vertices.size(), false);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vector3 model = Apply(objectTilt, Apply(own, vertices[i] - rotationCentre) + rotationCentre);
    const Vector3 relative = model - eye;
    const float depth = Dot(relative, forward);
    out.depths[i] = depth;
    // Dividing by a depth near or below zero would blow the point up or mirror it. The vertex
    // keeps its depth, but its point stays at the origin and no triangle may use it.
    if (depth < nearDistance) continue;
    inFront[i] = true;
    out.points[i] = viewportCentre + Vector2{Dot(relative, right), Dot(relative, up)} * (focal / depth);
  }

  struct Candidate {
    int first;
    float depth;
  };
  std::vector<Candidate> candidates;
  const int count = static_cast<int>(vertices.size());
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    // Triangles are not clipped at the near distance: one corner too close drops the whole
    // triangle.
    if (!inFront[a] || !inFront[b] || !inFront[c]) continue;
    if (cullBackFaces) {
      const Vector2 ab = out.points[b] - out.points[a], ac = out.points[c] - out.points[a];
      // With y up, a positive cross product means counter-clockwise; edge-on triangles, at 0, are
      // dropped too.
      if (ab.x * ac.y - ab.y * ac.x <= 0) continue;
    }
    candidates.push_back({static_cast<int>(t), (out.depths[a] + out.depths[b] + out.depths[c]) / 3});
  }
  // Stability keeps triangles of equal average depth in mesh order, so they do not swap from one
  // frame to the next.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& x, const Candidate& y) { return x.depth > y.depth; });
  out.triangles.reserve(candidates.size() * 3);
  for (const Candidate& candidate : candidates) {
    for (int k = 0; k < 3; ++k) out.triangles.push_back(triangles[static_cast<std::size_t>(candidate.first + k)]);
  }
}

void MeshRenderer::SetGrid(Rect rect, int columns, int rows) {
  columns = std::max(1, columns);
  rows = std::max(1, rows);
  vertices.clear();
  uvs.clear();
  // Colours of an earlier mesh would not belong to the new vertices, so none are kept.
  colors.clear();
  triangles.clear();
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c <= columns; ++c) {
      const float u = static_cast<float>(c) / columns, v = static_cast<float>(r) / rows;
      vertices.push_back({rect.x + u * rect.width, rect.y + v * rect.height, 0});
      uvs.push_back({u, v});
    }
  }
  const int stride = columns + 1;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int lowerLeft = r * stride + c;
      const int lowerRight = lowerLeft + 1, upperLeft = lowerLeft + stride, upperRight = upperLeft + 1;
      // With 2 columns the stride is 3, so the second cell of the first row gives 1, 2, 5 and 1,
      // 5, 4. Both run counter-clockwise when the rectangle's width and height are positive.
      triangles.insert(triangles.end(), {lowerLeft, lowerRight, upperRight, lowerLeft, upperRight, upperLeft});
    }
  }
}

}  // namespace glimmer
