// The layer of one diagram: its outline on every member and the values worth a label.
#include "plot/layers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <map>
#include <utility>

#include "plot/diagram_values.h"
#include "plot/label_placement.h"
#include "plot/member_curves.h"
#include "plot/page_geometry.h"
#include "plot/picture_style.h"
#include "plot/support_symbols.h"
#include "plot/svg_elements.h"

namespace corvane::plot {

namespace {

/// One closed piece of a member's diagram: from the chord along the outline back to the
/// chord; `negative` when its values are below zero.
struct Piece {
  std::vector<P> pts;
  bool negative = false;
};

/// How far from a joint the outer edge of a band of height h on the side s of a bar that
/// leaves the joint along u begins: at the bisector between the bar and the next bar round
/// the joint on that side, so that the bands of a joint's bars do not cover one another.
double band_cut(const std::vector<P>& bars, P u, P s, double h) {
  const double pi = 3.14159265358979323846;
  double nearest = pi;
  for (const P& v : bars) {
    const double angle = std::atan2(dot(v, s), dot(v, u));
    if (angle > 1e-6) nearest = std::min(nearest, angle);
  }
  return nearest < pi - 1e-6 ? h / std::tan(0.5 * nearest) : 0.0;
}

/// The attributes of a piece of N in compression (tension takes the group's colours).
std::string piece_colours(Diagram d, bool negative) {
  if (d != Diagram::N || !negative) return "";
  return std::string(" class=\"compression\" fill=\"") + kCompressionFill + "\" stroke=\"" +
         kCompressionLine + "\"";
}

}  // namespace

void put_diagram(std::string& out, const Scene& sc, const Results& res, Diagram d,
                 bool per_member, bool visible, LabelSpace& space,
                 std::vector<Label>* deferred) {
  const std::size_t k = static_cast<std::size_t>(index(d));
  const double scale = sc.diagram_scale[k];
  const Nodes nodes(res);
  const bool two_colours = d == Diagram::N;
  out += "<g id=\"diagram-";
  out += diagram_letter(d);
  out += "\" class=\"diagram\" data-kind=\"";
  out += diagram_letter(d);
  out += "\" data-scale=\"" + exact(scale) + "\" data-side=\"" + (d == Diagram::M ? "-y" : "+y") +
         "\"";
  if (!visible) out += " display=\"none\"";
  out += ">\n<g fill=\"";
  out += two_colours ? kTensionFill : kFill[k];
  out += "\" fill-opacity=\"0.75\" stroke=\"";
  out += two_colours ? kTensionLine : kLine[k];
  out += "\" stroke-width=\"1\" stroke-linejoin=\"round\">\n";
  struct Candidate {
    double value;
    std::vector<int> governing;  // the combinations that give it, none when no envelope's
    P at;
    P away;  // the page direction from the member to the label
    int node;  // the node of a value at a member end, else 0
    P at_node;  // the outline's point there
  };
  std::vector<Candidate> candidates;
  // A truss's N is a band along each bar, cut at its joints.
  const bool bands = two_colours && !res.beams();
  const std::map<int, std::vector<P>> joints =
      bands ? members_leaving(res, nodes) : std::map<int, std::vector<P>>{};
  // The merged paths of the pieces with positive and with negative values.
  std::string merged[2];
  std::size_t in_path[2] = {0, 0};
  auto flush = [&](int sign) {
    if (in_path[sign] == 0) return;
    out += "<path d=\"" + merged[sign] + "\"" + piece_colours(d, sign == 1) + "/>\n";
    merged[sign].clear();
    in_path[sign] = 0;
  };
  for (const ElementResult& e : res.element_list) {
    if (e.stations.empty() || !nodes.has(e.a) || scale <= 0.0) continue;
    const P a = nodes.at(e.a), dir = {e.cos, e.sin};
    const P n = side(d) * page_dir({-e.sin, e.cos});  // page side of a positive value
    const double page_length = e.length * sc.scale;
    const MemberCurves curves(res, e, sc.sizes, false);
    std::vector<double> xs, vs;
    std::vector<P> outline;
    auto chord = [&](double x) { return page(sc, a + x * dir); };
    for (const DrawPoint& p : drawing_points(res, e, page_length)) {
      xs.push_back(p.x);
      vs.push_back(curves.value(d, p));
      outline.push_back(chord(p.x) + (vs.back() * scale) * n);
    }
    // A member whose values are round-off alone has no diagram.
    double largest = 0.0;
    for (double v : vs) largest = std::max(largest, std::fabs(v));
    std::vector<Piece> pieces;
    if (shown(largest, sc.size_of(d)) == 0.0) {
      // nothing drawn
    } else if (bands) {
      const double h = vs.front() * scale;
      const P s = (h >= 0.0 ? 1.0 : -1.0) * n, u = page_dir(dir);
      double cut_a = 0.0, cut_b = 0.0;
      if (const auto j = joints.find(e.a); j != joints.end()) {
        cut_a = band_cut(j->second, u, s, std::fabs(h));
      }
      if (const auto j = joints.find(e.b); j != joints.end()) {
        cut_b = band_cut(j->second, -1.0 * u, s, std::fabs(h));
      }
      // A joint of bars at a sharp angle: the band keeps a tenth of its length.
      if (cut_a + cut_b > 0.9 * page_length) {
        const double f = 0.9 * page_length / (cut_a + cut_b);
        cut_a *= f;
        cut_b *= f;
      }
      const P pa = chord(0.0), pb = chord(e.length);
      pieces.push_back({{pa, pa + cut_a * u + std::fabs(h) * s, pb - cut_b * u + std::fabs(h) * s, pb},
                        h < 0.0});
    } else {
      // The outline from chord to chord; N also split where it changes sign, so that tension
      // and compression take their colours.
      Piece piece;
      piece.pts.push_back(chord(0.0));
      std::vector<P> run;
      bool sign_known = false;
      auto close = [&](P end) {
        const std::vector<P> drawn = simplified(run);
        piece.pts.insert(piece.pts.end(), drawn.begin(), drawn.end());
        piece.pts.push_back(end);
        pieces.push_back(std::move(piece));
        piece = Piece{};
        run.clear();
        sign_known = false;
      };
      for (std::size_t i = 0; i < xs.size(); ++i) {
        if (!sign_known && vs[i] != 0.0) {
          piece.negative = vs[i] < 0.0;
          sign_known = true;
        }
        run.push_back(outline[i]);
        if (two_colours && i + 1 < xs.size() && vs[i] * vs[i + 1] < 0.0) {
          const double x0 = xs[i] + (xs[i + 1] - xs[i]) * (vs[i] / (vs[i] - vs[i + 1]));
          close(chord(x0));
          piece.pts.push_back(chord(x0));
        }
      }
      close(chord(e.length));
    }
    for (const Piece& p : pieces) {
      const int sign = p.negative ? 1 : 0;
      std::string data;
      for (std::size_t i = 0; i < p.pts.size(); ++i) {
        data += i == 0 ? "M" : " L";
        pt(data, p.pts[i]);
      }
      data += " Z";
      if (per_member) {
        out += "<path data-e=\"" + std::to_string(e.element) + "\" d=\"" + data + "\"" +
               piece_colours(d, p.negative) + "/>\n";
        continue;
      }
      if (in_path[sign] > 0) merged[sign] += ' ';
      merged[sign] += data;
      in_path[sign] += p.pts.size();
      if (in_path[sign] >= kPointsPerPath) flush(sign);
    }
  // Label candidates: the largest and the smallest value of the member.
    Extreme ex = extreme_of(e, d);
    if (!e.has_extremes) {
      ex = {-1e300, 0.0, 1e300, 0.0};
      for (const Station& s : e.stations) {
        const double v = value_of(s, d);
        if (v > ex.max) ex = {v, s.x, ex.min, ex.at_min};
        if (v < ex.min) ex = {ex.max, ex.at_max, v, s.x};
      }
    }
    const double tiny = 1e-9 * sc.diagram_peak[k];
    // A value at an end is written a little inside the member, clear of the outline's
    // closing edge and of the next member's diagram.
    const P along = page_dir(dir);
    auto add = [&](double v, double x) {
      if (std::fabs(v) <= tiny || shown(v, sc.size_of(d)) == 0.0) return;
      P on = point_at(outline, xs, x);
      const P at_node = on;
      const int node = x <= 1e-9 * e.length ? e.a : x >= (1.0 - 1e-9) * e.length ? e.b : 0;
      if (page_length > 60.0 && x <= 1e-9 * e.length) on = on + 14.0 * along;
      if (page_length > 60.0 && x >= (1.0 - 1e-9) * e.length) on = on - 14.0 * along;
      // The station of the value (a value the same all along is written in the middle).
      int by = 0;
      for (std::size_t i = 0; i < e.governing.size() && i < e.stations.size(); ++i) {
        if (by == 0 && value_of(e.stations[i], d) == v) by = e.governing[i];
        if (e.stations[i].x == x && value_of(e.stations[i], d) == v) by = e.governing[i];
      }
      candidates.push_back({v, by == 0 ? std::vector<int>{} : std::vector<int>{by}, on,
                            (v >= 0.0 ? 1.0 : -1.0) * n, node, at_node});
    };
    if (std::fabs(ex.min - ex.max) > 1e-6 * std::max(std::fabs(ex.max), std::fabs(ex.min))) {
      add(ex.max, ex.at_max);
      add(ex.min, ex.at_min);
    } else {
      add(ex.max, 0.5 * e.length);  // the same all along: once, in the middle
    }
  }
  flush(0);
  flush(1);
  out += "</g>\n";
  // A value that the ends of two members share at their node is one value there: written
  // once, at the node, with the combinations of both.
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    Candidate& c = candidates[i];
    if (c.node == 0) continue;
    for (std::size_t j = i + 1; j < candidates.size(); ++j) {
      Candidate& o = candidates[j];
      if (o.node != c.node || label_number(o.value) != label_number(c.value)) continue;
      c.governing.insert(c.governing.end(), o.governing.begin(), o.governing.end());
      const P away = c.away + o.away;
      if (norm(away) > 1e-6) c.away = (1.0 / norm(away)) * away;
      c.at = 0.5 * (c.at_node + o.at_node);
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(j));
      --j;
    }
  }
  // The values, largest first, where they cover no other label.
  std::vector<Label> labels;
  for (const Candidate& c : candidates) {
    std::string text = label_number(c.value);
    std::vector<int> by = c.governing;
    std::sort(by.begin(), by.end());
    by.erase(std::unique(by.begin(), by.end()), by.end());
    for (std::size_t i = 0; i < by.size(); ++i) {
      text += (i == 0 ? " (" : ", ") + std::to_string(by[i]) + (i + 1 == by.size() ? ")" : "");
    }
    labels.push_back(beside(c.at, c.away, 4.0, text, std::fabs(c.value)));
    labels.back().push = 8.0 * c.away;  // further out where an arrow, a symbol or a label is
    if (two_colours && c.value < 0.0) labels.back().fill = kCompressionLine;
  }
  if (deferred != nullptr) {
    deferred->insert(deferred->end(), labels.begin(), labels.end());
    out += "</g>\n";
    return;
  }
  out += "<g class=\"labels\" fill=\"";
  out += two_colours ? kTensionLine : kLine[k];
  out += "\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\" font-size=\"11\">\n";
  place_labels(out, sc, std::move(labels), kMaxLabels, space);
  out += "</g>\n</g>\n";
}

}  // namespace corvane::plot
