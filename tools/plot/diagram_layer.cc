// The layer of one diagram: its outline on every member and the values worth a label.
#include "plot/layers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "plot/diagram_values.h"
#include "plot/label_placement.h"
#include "plot/page_geometry.h"
#include "plot/picture_style.h"
#include "plot/support_symbols.h"
#include "plot/svg_elements.h"

namespace corvane::plot {

void put_diagram(std::string& out, const Scene& sc, const Results& res, Diagram d,
                 bool per_member, bool visible, LabelSpace& space) {
  const std::size_t k = static_cast<std::size_t>(index(d));
  const double scale = sc.diagram_scale[k];
  const Nodes nodes(res);
  out += "<g id=\"diagram-";
  out += diagram_letter(d);
  out += "\" class=\"diagram\" data-kind=\"";
  out += diagram_letter(d);
  out += "\" data-scale=\"" + exact(scale) + "\" data-side=\"" + (d == Diagram::M ? "-y" : "+y") +
         "\"";
  if (!visible) out += " display=\"none\"";
  out += ">\n<g fill=\"";
  out += kFill[k];
  out += "\" fill-opacity=\"0.75\" stroke=\"";
  out += kLine[k];
  out += "\" stroke-width=\"1\" stroke-linejoin=\"round\">\n";
  struct Candidate {
    double value;
    P at;
    P away;  // the page direction from the member to the label
  };
  std::vector<Candidate> candidates;
  std::size_t in_path = 0;
  for (const ElementResult& e : res.element_list) {
    if (e.stations.empty() || !nodes.has(e.a) || scale <= 0.0) continue;
    const P a = nodes.at(e.a), dir = {e.cos, e.sin};
    const P n = side(d) * page_dir({-e.sin, e.cos});  // page side of a positive value
    std::vector<P> outline;
    std::vector<double> xs;
    for (const Station& s : e.stations) {
      outline.push_back(page(sc, a + s.x * dir) + (value_of(s, d) * scale) * n);
      xs.push_back(s.x);
    }
    const std::vector<P> drawn = simplified(outline);
    if (per_member) {
      out += "<path data-e=\"" + std::to_string(e.element) + "\" d=\"M";
    } else if (in_path == 0) {
      out += "<path d=\"M";
    } else {
      out += " M";
    }
    pt(out, page(sc, a));
    for (const P& p : drawn) {
      out += " L";
      pt(out, p);
    }
    out += " L";
    pt(out, page(sc, a + e.length * dir));
    out += " Z";
    in_path += drawn.size() + 2;
    if (per_member || in_path >= kPointsPerPath) {
      out += "\"/>\n";
      in_path = 0;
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
    const double page_length = e.length * sc.scale;
    auto add = [&](double v, double x) {
      if (std::fabs(v) <= tiny) return;
      P on = point_at(outline, xs, x);
      if (page_length > 60.0 && x <= 1e-9 * e.length) on = on + 14.0 * along;
      if (page_length > 60.0 && x >= (1.0 - 1e-9) * e.length) on = on - 14.0 * along;
      candidates.push_back({v, on, (v >= 0.0 ? 1.0 : -1.0) * n});
    };
    if (std::fabs(ex.min - ex.max) > 1e-6 * std::max(std::fabs(ex.max), std::fabs(ex.min))) {
      add(ex.max, ex.at_max);
      add(ex.min, ex.at_min);
    } else {
      add(ex.max, 0.5 * e.length);  // the same all along: once, in the middle
    }
  }
  if (in_path > 0) out += "\"/>\n";
  out += "</g>\n";
  // The values, largest first, where they cover no other label.
  std::vector<Label> labels;
  for (const Candidate& c : candidates) {
    labels.push_back(beside(c.at, c.away, 4.0, label_number(c.value), std::fabs(c.value)));
  }
  out += "<g class=\"labels\" fill=\"";
  out += kLine[k];
  out += "\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\" font-size=\"11\">\n";
  place_labels(out, sc, std::move(labels), kMaxLabels, space);
  out += "</g>\n</g>\n";
}

}  // namespace corvane::plot
