// The layers of the structure itself: members, hinges, supports, numbers, deformed shape.
#include "plot/layers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "plot/diagram_values.h"
#include "plot/force_shapes.h"
#include "plot/label_placement.h"
#include "plot/member_curves.h"
#include "plot/page_geometry.h"
#include "plot/picture_style.h"
#include "plot/support_symbols.h"
#include "plot/svg_elements.h"

namespace corvane::plot {

// Appends the structure to the picture as SVG groups: members with their releases and hinges,
// supports, numbers and the deformed shape. Points in model coordinates are turned into page
// coordinates by page() before they are written, and an element or support whose node is not in
// the results is passed over. Where `per_member` is set, a member gets a path of its own that
// carries its number; otherwise many members share one path, which keeps the text short. The
// functions do not depend on one another, but the order of the calls is the order of painting, as
// later SVG elements cover earlier ones.
void put_members(std::string& out, const Scene& sc, const Results& res, bool per_member) {
  const Nodes nodes(res);
  out += "<g id=\"members\" fill=\"none\" stroke=\"";
  out += kMemberColour;
  out += "\" stroke-width=\"2\" stroke-linecap=\"round\">\n";
  // Members in the path still open, 0 when none is. With `per_member` it stays 0.
  std::size_t in_path = 0;
  for (const ElementResult& e : res.element_list) {
    if (!nodes.has(e.a) || !nodes.has(e.b)) continue;
    if (per_member) {
      out += "<path data-e=\"" + std::to_string(e.element) + "\" d=\"M";
    } else if (in_path == 0) {
      out += "<path d=\"M";
    } else {
      out += " M";
    }
    pt(out, page(sc, nodes.at(e.a)));
    out += " L";
    pt(out, page(sc, nodes.at(e.b)));
    // A member adds two points, hence half of kPointsPerPath. With `per_member` the right side is
    // not evaluated, so nothing is counted and each path is closed at once.
    if (per_member || ++in_path == kPointsPerPath / 2) {
      out += "\"/>\n";
      in_path = 0;
    }
  }
  // Closes the shared path that the last members left unfinished.
  if (in_path > 0) out += "\"/>\n";
  out += "</g>\n";
  // Released member ends: an open circle just inside the end (an end that turns, or slides,
  // apart from its node).
  if (!res.structure.releases.empty()) {
    out += "<g id=\"releases\" fill=\"white\" stroke=\"";
    out += kMemberColour;
    out += "\" stroke-width=\"1.3\">\n";
    for (const Structure::Release& rel : res.structure.releases) {
      const ElementResult* e = nullptr;
      for (const ElementResult& x : res.element_list) {
        if (x.element == rel.element) e = &x;
      }
      if (e == nullptr || !nodes.has(e->a) || !nodes.has(e->b)) continue;
      const P a = page(sc, nodes.at(e->a)), b = page(sc, nodes.at(e->b));
      const double len = norm(b - a);
      // Without a length on the page there is no direction to move the circle along, and the
      // division below would be by zero.
      if (len <= 0.0) continue;
      const P u = (1.0 / len) * (b - a);
      // At most 8 page units from the end, and a quarter of the length on short members: 5 on one
      // of 20, 8 on one of 100. The two circles of a member thus keep at least half its length
      // between their centres.
      const double inside = std::min(8.0, 0.25 * len);
      for (int end = 0; end < 2; ++end) {
        // Entries 0 to 2 are the releases of end A and 3 to 5 those of end B; any one of the three
        // is enough for the circle.
        const std::size_t o = static_cast<std::size_t>(3 * end);
        if (!rel.released[o] && !rel.released[o + 1] && !rel.released[o + 2]) continue;
        const P c = end == 0 ? a + inside * u : b - inside * u;
        out += "<circle data-e=\"" + std::to_string(rel.element) + "\" data-end=\"" +
               (end == 0 ? "A" : "B") + "\" cx=\"";
        num(out, c.x);
        out += "\" cy=\"";
        num(out, c.y);
        out += "\" r=\"3\"/>\n";
      }
    }
    out += "</g>\n";
  }
  // Hinges: a white circle with a dark rim, once a place.
  const std::vector<int> hinges = hinge_nodes(res);
  if (!hinges.empty()) {
    out += "<g id=\"hinges\" fill=\"white\" stroke=\"";
    out += kMemberColour;
    out += "\" stroke-width=\"1.5\">\n";
    std::vector<P> done;
    for (int n : hinges) {
      if (!nodes.has(n)) continue;
      const P c = page(sc, nodes.at(n));
      bool seen = false;
      // Nodes less than one page unit from a hinge already drawn count as the same place, so
      // data-node names the first of them.
      for (const P& d : done) seen = seen || norm(d - c) < 1.0;
      if (seen) continue;
      done.push_back(c);
      out += "<circle data-node=\"" + std::to_string(n) + "\" cx=\"";
      num(out, c.x);
      out += "\" cy=\"";
      num(out, c.y);
      out += "\" r=\"4\"/>\n";
    }
    out += "</g>\n";
  }
}

void put_supports(std::string& out, const Scene& sc, const Results& res) {
  const Nodes nodes(res);
  // Both lists are indexed by node number and not by position in node_list; the has() test in the
  // loop comes before they are used.
  const std::vector<P> dirs = member_directions(res, nodes);
  const std::vector<P> sides = load_sides(sc, res, nodes);
  out += "<g id=\"supports\" fill=\"none\" stroke=\"";
  out += kSupportColour;
  out += "\" stroke-width=\"1.3\" stroke-linejoin=\"round\">\n";
  for (const Support& s : supports_of(res)) {
    if (!nodes.has(s.node)) continue;
    const P c = page(sc, nodes.at(s.node));
    const P o = outward(s, dirs[static_cast<std::size_t>(s.node)], sides[static_cast<std::size_t>(s.node)]);
    out += "<g class=\"support\" data-node=\"" + std::to_string(s.node) + "\" data-kind=\"" +
           s.kind + "\" data-restrained=\"";
    // The letters of the held directions in fixed order: "xy" for a support that holds both
    // displacements and leaves the rotation free.
    if (s.x) out += 'x';
    if (s.y) out += 'y';
    if (s.r) out += 'r';
    out += "\">\n";
    support_symbol(out, s, c, o);
    out += "</g>\n";
  }
  // A settled support: its prescribed displacement written beside it.
  for (const Structure::SlotValue& v : res.structure.prescribed) {
    if (!nodes.has(v.node)) continue;
    const P c = page(sc, nodes.at(v.node));
    static const char* const what[kSlots] = {"\u0394x = ", "\u0394y = ", "\u03b8 = "};
    out += "<g class=\"settlement\" data-node=\"" + std::to_string(v.node) + "\" data-slot=\"" +
           std::to_string(v.slot) + "\" stroke=\"none\" font-size=\"10\">\n";
    // Slots count from 1, hence the - 1 for the text and the offset. The lines stand 30, 41 and 52
    // units below the node, so several settlements of one support do not overprint.
    text(out, c + P{-8.0, 30.0 + 11.0 * (v.slot - 1)},
         what[static_cast<std::size_t>(v.slot - 1)] + label_number(v.value), "end", kSupportColour);
    out += "</g>\n";
  }
  out += "</g>\n";
}

void put_numbers(std::string& out, const Scene& sc, const Results& res, LabelSpace& space) {
  out += "<g id=\"numbers\" font-size=\"10\" fill=\"#555\" stroke=\"white\" "
         "stroke-width=\"2.5\" paint-order=\"stroke\">\n";
  // Above 400 nodes and elements together no number is written, but the empty group still is. With
  // 250 nodes and 150 elements all are labelled, with one more none.
  if (res.node_list.size() + res.element_list.size() <= 400) {
    const Nodes nodes(res);
    std::vector<Label> labels;
    // Nodes at one place on the page share one label, their numbers in file order: "3,4".
    std::map<std::pair<long long, long long>, std::size_t> at_place;
    for (const NodeResult& n : res.node_list) {
      const P p = page(sc, {n.x, n.y});
      // Places are compared after rounding to whole page units: x = 10.2 and 10.4 share a label,
      // 10.4 and 10.6 do not.
      const std::pair<long long, long long> place = {std::llround(p.x), std::llround(p.y)};
      // labels.size() is the index the new label will get, as it is pushed right after. For a
      // place already known, emplace changes nothing and `it` leads to the earlier label.
      const auto [it, fresh] = at_place.emplace(place, labels.size());
      if (fresh) {
        labels.push_back({p + P{6.0, -5.0}, std::to_string(n.node), "start", 2.0});
        labels.back().push = {5.0, -5.0};  // further out where an arrow or a symbol is
      } else {
        std::string& body = labels[it->second].body;
        body += ',';
        body += std::to_string(n.node);
      }
    }
    for (const ElementResult& e : res.element_list) {
      if (!nodes.has(e.a) || !nodes.has(e.b)) continue;
      const P mid = page(sc, 0.5 * (nodes.at(e.a) + nodes.at(e.b)));
      // The member's direction (cos, sin) turned a quarter, so the number stands beside the member
      // at its middle and not on it.
      const P y = page_dir({-e.sin, e.cos});
      // Appended, not concatenated: g++ 12 warns falsely (-Wrestrict) on "(" + s + ")".
      std::string number = "(";
      number += std::to_string(e.element);
      number += ')';
      labels.push_back({mid + 9.0 * y + P{0.0, 3.5}, std::move(number), "middle", 1.0});
    }
    place_labels(out, sc, std::move(labels), res.node_list.size() + res.element_list.size(),
                 space);
  }
  out += "</g>\n";
}

void put_deformed(std::string& out, const Scene& sc, const Results& res, bool per_member) {
  // Without a positive magnification there is not even an empty group.
  if (sc.deformation <= 0.0) return;
  const Nodes nodes(res);
  out += "<g id=\"deformed\" fill=\"none\" stroke=\"";
  out += kDeformedColour;
  out += "\" stroke-width=\"1.1\" stroke-opacity=\"0.75\" stroke-dasharray=\"5 3\" data-magnification=\"" +
         general(sc.deformation) + "\">\n";
  std::size_t in_path = 0;
  for (const ElementResult& e : res.element_list) {
    const NodeResult* na = res.node(e.a);
    const NodeResult* nb = res.node(e.b);
    if (na == nullptr || nb == nullptr) continue;
    // A displacement the results do not give counts as zero, so that end is drawn where it was.
    const P ua = {na->displacement[0].value_or(0.0), na->displacement[1].value_or(0.0)};
    const P ub = {nb->displacement[0].value_or(0.0), nb->displacement[1].value_or(0.0)};
    const P a = {na->x, na->y}, y = {-e.sin, e.cos};
    const P dir = {e.cos, e.sin};
    std::vector<P> pts;
    // Adds the point at x: the end displacements are shared out in proportion, the deflection is
    // added across the member, and the sum is magnified. With length 4, x = 1, ua = 0 and ub =
    // 0.008 along x, the share is 0.002, and a magnification of 100 moves the point by 0.2. A
    // member of no length takes the displacement of its first end.
    auto at = [&](double x, double defl) {
      const double xi = e.length > 0.0 ? x / e.length : 0.0;
      const P u = (1.0 - xi) * ua + xi * ub + defl * y;
      pts.push_back(page(sc, a + x * dir + sc.deformation * u));
    };
    // With no stations there is no deflection to follow: a straight line joins the displaced ends.
    if (e.stations.empty()) {
      at(0.0, 0.0);
      at(e.length, 0.0);
    } else {
      // The deflection from its closed form, between the stations too: a smooth line.
      const MemberCurves curves(res, e, sc.sizes, true);
      for (const DrawPoint& p : drawing_points(res, e, e.length * sc.scale)) {
        at(p.x, curves.deflection(p));
      }
    }
    const std::vector<P> line = simplified(pts);
    if (per_member) {
      out += "<path data-e=\"" + std::to_string(e.element) + "\" d=\"";
    } else if (in_path == 0) {
      out += "<path d=\"";
    } else {
      out += ' ';
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
      out += i == 0 ? "M" : " L";
      pt(out, line[i]);
    }
    // Counts points here, not members, since a curve has as many as it needs. The limit is tested
    // after a whole member, so a path may run past it but a member is never split between two.
    in_path += line.size();
    if (per_member || in_path >= kPointsPerPath) {
      out += "\"/>\n";
      in_path = 0;
    }
  }
  if (in_path > 0) out += "\"/>\n";
  out += "</g>\n";
}

}  // namespace corvane::plot
