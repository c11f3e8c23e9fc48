/*
 * Finds where two pictures of the same size differ and returns either as many rectangles as asked
 * for or a refusal that says why not. Find blurs both pictures, marks the pixels whose colours lie
 * far apart, removes thin noise, and collects connected pixels into bounding boxes. Close boxes
 * are joined, and the cheapest merges then bring the number down to the wanted one. The order
 * matters: the later steps rely on boxes that do not overlap.
 */
#include "difference_finder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace glimmer::content {
namespace {

// A pixel rectangle with exclusive far edges, so a width is simply x1 - x0 and a single pixel at
// (3, 4) is {3, 4, 4, 5}.
struct Box {
  int x0, y0, x1, y1;  // x1, y1 exclusive
  int Area() const { return (x1 - x0) * (y1 - y0); }
  Box Union(const Box& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  // True when the space between the boxes is less than gap on both axes. For x ranges 0 to 10 and
  // 12 to 20 the space is 2, so gap 2 fails and gap 3 passes. Gap 0 means a real overlap, and gap
  // 1 also catches boxes that touch.
  bool Near(const Box& o, int gap) const {
    return x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap && o.y0 < y1 + gap;
  }
};

// A 3 x 3 box blur, so single noisy pixels do not count as changes.
std::vector<float> Blurred(const RgbImage& image) {
  const int w = image.width, h = image.height;
  std::vector<float> out(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float sum[3] = {0, 0, 0};
      int count = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int sx = x + dx, sy = y + dy;
          // Neighbours outside the picture are left out of the sum and the count, so borders do
          // not darken: a corner averages 4 pixels in place of 9.
          if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
          const std::uint8_t* p = image.At(sx, sy);
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
          ++count;
        }
      }
      for (int c = 0; c < 3; ++c) out[(static_cast<std::size_t>(y) * w + x) * 3 + c] = sum[c] / count;
    }
  }
  return out;
}

// Keeps a pixel only if it and a neighbour on each axis are set: thin lines of noise go.
std::vector<std::uint8_t> Opened(const std::vector<std::uint8_t>& mask, int w, int h) {
  std::vector<std::uint8_t> eroded(mask.size(), 0), opened(mask.size(), 0);
  // Outside the picture counts as unset, so border pixels do not survive the first pass; the
  // second can bring them back from an inner neighbour.
  auto at = [&](const std::vector<std::uint8_t>& m, int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && m[static_cast<std::size_t>(y) * w + x];
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // First pass: a pixel stays only if all four direct neighbours are set too, which wipes out
      // anything less than 3 pixels wide.
      eroded[static_cast<std::size_t>(y) * w + x] =
          at(mask, x, y) && at(mask, x - 1, y) && at(mask, x + 1, y) && at(mask, x, y - 1) &&
          at(mask, x, y + 1);
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Second pass: the survivors spread to their four neighbours and regain most of the lost
      // size. A lone 3 x 3 block shrinks to its centre and returns as a plus of 5 pixels.
      opened[static_cast<std::size_t>(y) * w + x] =
          at(eroded, x, y) || at(eroded, x - 1, y) || at(eroded, x + 1, y) ||
          at(eroded, x, y - 1) || at(eroded, x, y + 1);
    }
  }
  return opened;
}

std::string Percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.0f%%", share * 100);
  return text;
}

}  // namespace

DifferenceFinder::Result DifferenceFinder::Find(const RgbImage& original, const RgbImage& changed,
                                                int wanted) {
  Result result;
  const int w = original.width, h = original.height;
  // Both buffers are read with the same index below, so the sizes must match; empty pictures are
  // refused here too, before the division by the area.
  if (changed.width != w || changed.height != h || w == 0 || h == 0) {
    result.refusal = "the two pictures differ in size";
    return result;
  }
  const std::vector<float> a = Blurred(original), b = Blurred(changed);
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h, 0);
  int changedPixels = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const float dr = a[i * 3] - b[i * 3], dg = a[i * 3 + 1] - b[i * 3 + 1], db = a[i * 3 + 2] - b[i * 3 + 2];
    // Straight-line distance between the blurred colours. A single pixel that is off by 90 in one
    // channel counts as only 10 after the blur.
    mask[i] = std::sqrt(dr * dr + dg * dg + db * db) > kDistance;
    changedPixels += mask[i];
  }
  const double share = static_cast<double>(changedPixels) / (static_cast<double>(w) * h);
  // Measured before the noise is removed, so scattered changes count towards the refusal.
  if (share > kMaxChangedShare) {
    result.refusal = "changes spread everywhere (" + Percent(share) +
                     " of the picture differs): not two pictures of one scene";
    return result;
  }
  mask = Opened(mask, w, h);

  // Connected pieces, each as its bounding box.
  std::vector<Box> pieces;
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (!mask[static_cast<std::size_t>(start)]) continue;
    // Starts inside out, so the first pixel sets all four edges.
    Box box{w, h, 0, 0};
    int count = 0;
    stack.push_back(start);
    // The mask doubles as the record of visited pixels: clearing one as it is pushed keeps it from
    // being pushed twice. An explicit stack avoids deep recursion on large areas.
    mask[static_cast<std::size_t>(start)] = 0;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      const int x = p % w, y = p / w;
      box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
      ++count;
      const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& n : neighbours) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
        const int q = n[1] * w + n[0];
        if (mask[static_cast<std::size_t>(q)]) {
          mask[static_cast<std::size_t>(q)] = 0;
          stack.push_back(q);
        }
      }
    }
    if (count >= kMinPiecePixels) pieces.push_back(box);
  }

  // Join pieces that lie close together, then merge the closest while more than `wanted` remain.
  bool joined = true;
  // Every join restarts the scan, because the larger box may now be close to one already passed.
  // Each round removes a box, so the loop ends.
  while (joined) {
    joined = false;
    for (std::size_t i = 0; i < pieces.size() && !joined; ++i) {
      for (std::size_t j = i + 1; j < pieces.size() && !joined; ++j) {
        if (pieces[i].Near(pieces[j], kJoinGap)) {
          pieces[i] = pieces[i].Union(pieces[j]);
          pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        }
      }
    }
  }
  while (static_cast<int>(pieces.size()) > wanted) {
    std::size_t bestI = 0, bestJ = 1;
    int bestGrowth = -1;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      for (std::size_t j = i + 1; j < pieces.size(); ++j) {
        // The area a merge would add that belongs to neither box. Two 10 x 10 boxes side by side
        // with 20 pixels between them make a 40 x 10 union, so the growth is 400 - 200 = 200.
        const int growth = pieces[i].Union(pieces[j]).Area() - pieces[i].Area() - pieces[j].Area();
        // -1 stands for no pair yet; boxes that do not overlap cannot give a negative growth.
        if (bestGrowth < 0 || growth < bestGrowth) {
          bestGrowth = growth;
          bestI = i;
          bestJ = j;
        }
      }
    }
    pieces[bestI] = pieces[bestI].Union(pieces[bestJ]);
    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(bestJ));
    // A merge may now touch a third rectangle; rectangles of a level never overlap.
    for (bool again = true; again;) {
      again = false;
      for (std::size_t i = 0; i < pieces.size() && !again; ++i) {
        for (std::size_t j = i + 1; j < pieces.size() && !again; ++j) {
          if (pieces[i].Near(pieces[j], 1)) {
            pieces[i] = pieces[i].Union(pieces[j]);
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
            again = true;
          }
        }
      }
    }
  }
  // The merges above can also take the number below the wanted one, and that is refused here in
  // the same way as too few changes.
  if (static_cast<int>(pieces.size()) < wanted) {
    result.refusal = "found " + std::to_string(pieces.size()) + " difference" +
                     (pieces.size() == 1 ? "" : "s") + ", a level needs " + std::to_string(wanted);
    return result;
  }
  for (const Box& box : pieces) {
    // Checked on the merged boxes, since joining distant changes can produce a huge rectangle from
    // small ones.
    if (box.Area() > w * h / 4) {
      result.refusal = "one difference covers " + Percent(static_cast<double>(box.Area()) / (w * h)) +
                       " of the picture: the changes are spread too wide to point at";
      return result;
    }
  }
  // Top to bottom, then left to right, so the order of the result does not depend on how the boxes
  // were merged.
  std::sort(pieces.begin(), pieces.end(),
            [](const Box& p, const Box& q) { return p.y0 != q.y0 ? p.y0 < q.y0 : p.x0 < q.x0; });
  // A little room around each change, unless that makes two rectangles meet.
  std::vector<Box> grown;
  for (const Box& box : pieces) {
    grown.push_back({std::max(0, box.x0 - 2), std::max(0, box.y0 - 2), std::min(w, box.x1 + 2),
                     std::min(h, box.y1 + 2)});
  }
  for (std::size_t i = 0; i < grown.size(); ++i) {
    for (std::size_t j = i + 1; j < grown.size(); ++j) {
      // One overlap drops the margin for all boxes, not just the pair. Boxes 3 pixels apart would
      // each grow by 2 and overlap by 1.
      if (grown[i].Near(grown[j], 0)) grown = pieces;
    }
  }
  // Converts from edges to position, width and height.
  for (const Box& box : grown) result.differences.push_back({box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0});
  return result;
}

}  // namespace glimmer::content
