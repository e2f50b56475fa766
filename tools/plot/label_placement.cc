// The placement of labels and the form of the numbers they show.
#include "plot/label_placement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "plot/picture_style.h"
#include "plot/svg_elements.h"

namespace corvane::plot {

namespace {

/// The cell of a page coordinate; coordinates far off the page (or not numbers) share the
/// cells at its edges, so that no box spans more than a page's cells.
long cell_of(double v, double cell) {
  // The comparisons are negated so that a NaN, for which every comparison is false, takes the
  // first return. They also keep the quotient small enough for lround. With cells of 32, 70 falls
  // in cell 2, -1 in cell -1, and everything from 2048 up in cell 64.
  if (!(v > -8.0 * cell)) return -8;
  if (!(v < 64.0 * cell)) return 64;
  return std::lround(std::floor(v / cell));
}

}  // namespace

// Stores the box once and files its index in every cell it touches: x from 20 to 40 and y from 5
// to 15 goes into cells (0, 0) and (1, 0). Boxes are never removed, so the indices stay valid.
void LabelSpace::take(const std::array<double, 4>& box) {
  const std::size_t i = boxes_.size();
  boxes_.push_back(box);
  const long cx0 = cell_of(box[0], kCell), cx1 = cell_of(box[2], kCell);
  const long cy0 = cell_of(box[1], kCell), cy1 = cell_of(box[3], kCell);
  for (long cx = cx0; cx <= cx1; ++cx) {
    for (long cy = cy0; cy <= cy1; ++cy) cells_[{cx, cy}].push_back(i);
  }
}

// Looking only in the box's own cells is enough, because cell_of() never decreases as the
// coordinate grows, so two overlapping boxes share at least one cell. A box filed in several cells
// may be tested more than once.
bool LabelSpace::covers(const std::array<double, 4>& box) const {
  const Rect r{box[0], box[1], box[2], box[3]};
  const long cx0 = cell_of(box[0], kCell), cx1 = cell_of(box[2], kCell);
  const long cy0 = cell_of(box[1], kCell), cy1 = cell_of(box[3], kCell);
  for (long cx = cx0; cx <= cx1; ++cx) {
    for (long cy = cy0; cy <= cy1; ++cy) {
      const auto c = cells_.find({cx, cy});
      if (c == cells_.end()) continue;
      for (std::size_t i : c->second) {
        const std::array<double, 4>& o = boxes_[i];
        if (Rect{o[0], o[1], o[2], o[3]}.overlaps(r)) return true;
      }
    }
  }
  return false;
}

void block_line(LabelSpace& space, P a, P b, double pad) {
  // Pieces of at most 8 page units, so that a sloping stroke blocks little beside it.
  const double len = norm(b - a);
  // A stroke of 20 units gives 3 pieces. At least one piece is kept, so a stroke of no length
  // still blocks the padding around its point.
  const int pieces = std::max(1, static_cast<int>(std::ceil(len / 8.0)));
  for (int k = 0; k < pieces; ++k) {
    const P p = a + (static_cast<double>(k) / pieces) * (b - a);
    const P q = a + (static_cast<double>(k + 1) / pieces) * (b - a);
    space.take({std::min(p.x, q.x) - pad, std::min(p.y, q.y) - pad, std::max(p.x, q.x) + pad,
                std::max(p.y, q.y) + pad});
  }
}

void block_box(LabelSpace& space, const std::vector<P>& pts, double pad) {
  if (pts.empty()) return;
  Rect r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const P& p : pts) {
    r = {std::min(r.x0, p.x), std::min(r.y0, p.y), std::max(r.x1, p.x), std::max(r.y1, p.y)};
  }
  space.take({r.x0 - pad, r.y0 - pad, r.x1 + pad, r.y1 + pad});
}

Label beside(P p, P away, double gap, std::string body, double weight) {
  const char* anchor = away.x > 0.5 ? "start" : away.x < -0.5 ? "end" : "middle";
  // With p at (100, 50) and a gap of 4, a label to the right starts at (104, 53). One above has
  // its baseline at 44, so its glyphs end at 46; one below has it at 62, so they begin at 54.
  const P at = {p.x + gap * away.x, p.y + 3.0 + away.y * (gap + 5.0)};
  return {at, std::move(body), anchor, weight};
}

void place_labels(std::string& out, const Scene& sc, std::vector<Label> labels, std::size_t max,
                  LabelSpace& space, bool each_text_once) {
  // The sort is stable so that labels of equal weight keep the caller's order.
  std::stable_sort(labels.begin(), labels.end(),
                   [](const Label& p, const Label& q) { return p.weight > q.weight; });
  Labels placed(sc, space);
  std::vector<std::string> written;
  std::size_t count = 0;
  for (const Label& l : labels) {
    if (count == max) break;
    // Only texts actually written are compared, so a text whose first label found no room can
    // still be written by a later one.
    if (each_text_once && std::find(written.begin(), written.end(), l.body) != written.end()) {
      continue;
    }
    // Without a push, every attempt would be at the same place, so one is enough; with one, the
    // label is tried at its place and then one, two and three pushes away.
    const bool retry = l.push.x != 0.0 || l.push.y != 0.0;
    bool done = false;
    for (int attempt = 0; attempt < (retry ? 4 : 1) && !done; ++attempt) {
      const P at = l.at + static_cast<double>(attempt) * l.push;
      Rect r = Labels::box(at, l.body.size());
      const double w = r.x1 - r.x0;
      // The box comes centred on the anchor point and is shifted to match the anchor, keeping its
      // margin of 1. With at.x = 100 and w = 40, "start" covers 99 to 139 and "end" 61 to 101.
      if (l.anchor[0] == 's') r = {at.x - 1.0, r.y0, at.x + w - 1.0, r.y1};
      if (l.anchor[0] == 'e') r = {at.x - w + 1.0, r.y0, at.x + 1.0, r.y1};
      if (!placed.place(r)) continue;
      text(out, at, l.body, l.anchor, l.fill);
      done = true;
    }
    if (!done) continue;
    written.push_back(l.body);
    ++count;
  }
}

std::string label_number(double v) {
  if (v == 0.0 || !std::isfinite(v)) return "0";
  const double a = std::fabs(v);
  char buf[64];
  std::to_chars_result r{};
  // Outside this range the value is written like 2.500e+05. Inside it, 12.3456 has exponent 1 and
  // gets two decimals, "12.35"; from 10000 up the whole part is kept in full, so 12345.6 shows as
  // "12346".
  if (a >= 1e-3 && a < 99995.0) {
    int exponent = static_cast<int>(std::floor(std::log10(a)));
    // 9.9999 has four digits as 10.00, not five as 10.000.
    if (std::round(a * std::pow(10.0, 3 - exponent)) >= 10000.0) ++exponent;
    const int digits = std::max(0, 3 - exponent);
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
  } else {
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 3);
  }
  if (r.ec != std::errc()) return "0";
  // to_chars writes no terminating null, so the end comes from r.ptr.
  return std::string(buf, r.ptr);
}

}  // namespace corvane::plot
