// The layers of the forces on the structure: the loads and the reactions.
#include "plot/layers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "plot/diagram_values.h"
#include "plot/label_placement.h"
#include "plot/page_geometry.h"
#include "plot/picture_style.h"
#include "plot/support_symbols.h"
#include "plot/restraints.h"
#include "plot/svg_elements.h"

namespace corvane::plot {

void put_loads(std::string& out, const Scene& sc, const Results& res, LabelSpace& space) {
  const Nodes nodes(res);
  out += "<g id=\"loads\" fill=\"none\" stroke=\"";
  out += kLoadColour;
  out += "\" stroke-width=\"1.1\" stroke-opacity=\"0.85\">\n";
  std::vector<Label> labels, spread;  // nodal and distributed loads' values
  // Distributed loads: for each component its linear outline and arrows onto the member.
  for (const ElementResult& e : res.element_list) {
    if (!e.load.any() || !nodes.has(e.a) || !nodes.has(e.b) || sc.load_scale <= 0.0) continue;
    const P a = page(sc, nodes.at(e.a)), b = page(sc, nodes.at(e.b));
    const P ux = page_dir({e.cos, e.sin}), uy = page_dir({-e.sin, e.cos});
    struct Component {
      P dir;        // page direction of a positive intensity
      double wa, wb;
      const char* name;
    };
    // A global intensity acts per unit of the projection; it is drawn as given.
    std::vector<Component> parts;
    if (std::fabs(e.sin) > 1e-12) parts.push_back({{1.0, 0.0}, e.load.global[0], e.load.global[2], "px"});
    if (std::fabs(e.cos) > 1e-12) parts.push_back({{0.0, -1.0}, e.load.global[1], e.load.global[3], "py"});
    parts.push_back({ux, e.load.local[0], e.load.local[2], "p"});
    parts.push_back({uy, e.load.local[1], e.load.local[3], "q"});
    for (const Component& c : parts) {
      if (c.wa == 0.0 && c.wb == 0.0) continue;
      const bool along = std::fabs(c.dir.x * ux.y - c.dir.y * ux.x) < 0.3;
      // The outline: the tails of the arrows, or for a load along the member a band beside it.
      auto tail = [&](double t) {
        const P on = a + t * (b - a);
        const double w = (1.0 - t) * c.wa + t * c.wb;
        return along ? on + (-w * sc.load_scale) * uy : on - (w * sc.load_scale) * c.dir;
      };
      const double len = norm(b - a);
      // Short members on the page get the outline alone: arrows would only blacken them.
      const int arrows = len < 30.0 ? -1 : std::clamp(static_cast<int>(len / 18.0), 2, 40);
      out += "<g class=\"distributed\" data-e=\"" + std::to_string(e.element) + "\">\n<path d=\"M";
      pt(out, a);
      out += " L";
      pt(out, tail(0.0));
      out += " L";
      pt(out, tail(1.0));
      out += " L";
      pt(out, b);
      out += "\"/>\n";
      for (int k = 0; k <= arrows; ++k) {
        const double t = static_cast<double>(k) / arrows;
        const P on = a + t * (b - a);
        const double w = (1.0 - t) * c.wa + t * c.wb;
        if (std::fabs(w) * sc.load_scale < 3.0) continue;
        if (along) {
          const P from = tail(t);
          const P d = (w > 0.0 ? 1.0 : -1.0) * c.dir;
          arrow(out, from - 4.0 * d, from + 4.0 * d);
        } else {
          arrow(out, tail(t), on);
        }
      }
      out += "</g>\n";
      // The intensities at the ends, or one in the middle when they are equal.
      auto label = [&](double t, double w) {
        const P off = tail(t) - (a + t * (b - a));
        const double n = norm(off);
        spread.push_back(beside(tail(t), n > 0.0 ? (1.0 / n) * off : -1.0 * c.dir, 3.0,
                                label_number(std::fabs(w)), std::fabs(w)));
      };
      if (c.wa == c.wb) {
        label(0.5, c.wa);
      } else {
        label(0.0, c.wa);
        label(1.0, c.wb);
      }
    }
  }
  // Nodal loads: forces as arrows onto the node, moments as curved arrows around it.
  // A load given on an equation is drawn once, at the first element end that carries it.
  std::map<int, std::array<int, 2>> places;
  for (NodalLoad l : res.nodal_loads) {
    if (l.node == 0 && l.equation > 0) {
      if (places.empty()) places = equation_places(res);
      const auto place = places.find(l.equation);
      if (place == places.end()) continue;
      l.node = place->second[0];
      l.slot = place->second[1];
    }
    if (l.node == 0 || !nodes.has(l.node) || l.value == 0.0) continue;
    const P c = page(sc, nodes.at(l.node));
    out += "<g class=\"nodal-load\" data-node=\"" + std::to_string(l.node) + "\" data-slot=\"" +
           std::to_string(l.slot) + "\">\n";
    if (l.slot == 3) {
      moment_arrow(out, c, 13.0, l.value > 0.0, -45.0);
      labels.push_back({c + P{16.0, -16.0}, label_number(std::fabs(l.value)), "start",
                        1e300});
    } else {
      const P axis = l.slot == 1 ? P{1.0, 0.0} : P{0.0, -1.0};
      const P d = (l.value > 0.0 ? 1.0 : -1.0) * axis;
      const P tip = c - 4.0 * d, tail = c - (4.0 + kArrow) * d;
      arrow(out, tail, tip);
      labels.push_back(beside(tail, -1.0 * d, 3.0, label_number(std::fabs(l.value)), 1e300));
    }
    out += "</g>\n";
  }
  out += "<g class=\"labels\" fill=\"";
  out += kLoadColour;
  out += "\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\" font-size=\"11\">\n";
  place_labels(out, sc, std::move(labels), kMaxLabels, space);
  // An intensity that many members carry is written once: the outlines show the rest.
  place_labels(out, sc, std::move(spread), kMaxLabels, space, true);
  out += "</g>\n</g>\n";
}

void put_reactions(std::string& out, const Scene& sc, const Results& res, LabelSpace& space) {
  const Nodes nodes(res);
  const std::vector<P> dirs = member_directions(res, nodes);
  double rmax = 0.0;
  for (const NodeResult& n : res.node_list) {
    for (const std::optional<double>& r : n.reaction) {
      if (r) rmax = std::max(rmax, std::fabs(*r));
    }
  }
  out += "<g id=\"reactions\" fill=\"none\" stroke=\"";
  out += kReactionColour;
  out += "\" stroke-width=\"1.8\">\n";
  std::vector<Label> labels;
  for (const Support& s : supports_of(res)) {
    if (!nodes.has(s.node)) continue;
    const NodeResult& n = *res.node(s.node);
    const P c = page(sc, nodes.at(s.node));
    const P o = outward(s, dirs[static_cast<std::size_t>(s.node)]);
    const P t = {-o.y, o.x};
    const P base = c + (symbol_depth(s) + 5.0) * o;  // just beyond the symbol
    for (int k = 0; k < 3; ++k) {
      const std::optional<double>& r = n.reaction[static_cast<std::size_t>(k)];
      if (!r || std::fabs(*r) <= 1e-9 * rmax) continue;
      out += "<g class=\"reaction\" data-node=\"" + std::to_string(n.node) + "\" data-slot=\"" +
             std::to_string(k + 1) + "\" data-value=\"" + exact(*r) + "\">\n";
      Label label;
      if (k == 2) {
        const double start = std::atan2(o.y, o.x) * 180.0 / 3.14159265358979323846;
        moment_arrow(out, c, 22.0, *r > 0.0, start);
        // In the quarter between the outward line and t, written away from the circle: the
        // arrowhead of a counter-clockwise moment ends on the t side, next to the label.
        const P at = c + 26.0 * o + 26.0 * t + P{0.0, 4.0};
        label = {at, label_number(std::fabs(*r)), (o + t).x < 0.0 ? "end" : "start",
                 std::fabs(*r)};
      } else {
        const P axis = k == 0 ? P{1.0, 0.0} : P{0.0, -1.0};
        const P d = (*r > 0.0 ? 1.0 : -1.0) * axis;  // the way the support acts
        if (std::fabs(dot(axis, o)) > 0.5) {
          // Across the ground: beyond the symbol, along the outward line.
          P tip, tail;
          if (dot(d, o) < 0.0) {
            tip = base;
            tail = base + kArrow * o;
          } else {
            tail = base;
            tip = base + kArrow * o;
          }
          arrow(out, tail, tip);
          label = beside(base + kArrow * o, o, 3.0, label_number(std::fabs(*r)), std::fabs(*r));
        } else {
          // Along the ground: beside the symbol, pointing at its axis.
          const P tip = base - 12.0 * d, tail = tip - kArrow * d;
          arrow(out, tail, tip);
          label = beside(tail, -1.0 * d, 3.0, label_number(std::fabs(*r)), std::fabs(*r));
        }
      }
      out += "</g>\n";
      labels.push_back(std::move(label));
    }
  }
  out += "<g class=\"labels\" fill=\"";
  out += kReactionColour;
  out += "\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\" font-size=\"11\">\n";
  place_labels(out, sc, std::move(labels), kMaxLabels, space);
  out += "</g>\n</g>\n";
}

}  // namespace corvane::plot
