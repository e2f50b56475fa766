// Placing the labels of a picture where they cover no label written before.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "plot/labels.h"
#include "plot/page_geometry.h"
#include "plot/picture_style.h"
#include "plot/scene.h"

namespace corvane::plot {

/// Labels that must not cover one another: each is placed only where it collides with none
/// placed before.
class Labels {
 public:
  Labels(const Scene& sc, LabelSpace& space) : w_(sc.width), h_(sc.height), space_(space) {}
  /// The box of a text of `chars` characters anchored at its middle, baseline at y.
  static Rect box(P at, std::size_t chars, double size = kLabelHeight) {
    const double half = 0.31 * size * static_cast<double>(chars);
    return {at.x - half - 1.0, at.y - size, at.x + half + 1.0, at.y + 2.0};
  }
  bool place(const Rect& r) {
    if (r.x0 < 0.0 || r.y0 < 0.0 || r.x1 > w_ || r.y1 > h_) return false;
    if (space_.covers({r.x0, r.y0, r.x1, r.y1})) return false;
    space_.take({r.x0, r.y0, r.x1, r.y1});
    return true;
  }

 private:
  double w_, h_;
  LabelSpace& space_;
};

/// A value to be written in the picture: where, what, how it is anchored, and how much it
/// matters (larger first).
struct Label {
  P at;
  std::string body;
  const char* anchor = "middle";
  double weight = 0.0;
  const char* fill = nullptr;  // the colour, when not the group's
  P push{};                    // where its place is taken: moved by this and tried again
};

/// Marks the stroke from a to b, widened by `pad` on every side, as taken: no label is
/// written over it.
void block_line(LabelSpace& space, P a, P b, double pad);
/// The same for the box of the points `pts`.
void block_box(LabelSpace& space, const std::vector<P>& pts, double pad);

/// A label clear of the point `p` by `gap`, on the side of the page direction `away` (a unit
/// vector): beside it for a sideways direction, above or below it (its glyphs, 8 units above
/// the baseline and 2 below) for an upward or downward one.
Label beside(P p, P away, double gap, std::string body, double weight);

/// Writes the labels that matter most, each only where it covers none written before and
/// stays on the page, at most `max` of them.
void place_labels(std::string& out, const Scene& sc, std::vector<Label> labels, std::size_t max,
                  LabelSpace& space, bool each_text_once = false);

}  // namespace corvane::plot
