// The SVG picture of one diagram: the layers in their order and the legend below.
#include "plot/diagrams.h"

#include <cmath>
#include <utility>
#include <vector>

#include "plot/diagram_values.h"
#include "plot/label_placement.h"

#include "plot/picture_style.h"
#include "plot/svg_elements.h"

namespace corvane::plot {

std::string diagram_document(const Results& res, Diagram d) {
  const Scene sc = plan_scene(res, 960.0, 720.0, {d});
  // Another state than case 1 draws no loads, and no deformed shape when its tables hold no
  // displacements; it is named first.
  const bool case_1 = res.state.empty();
  std::vector<std::string> legend =
      legend_lines(sc, res, {d}, false, {case_1 || sc.deformation > 0.0, case_1, true});
  if (!res.state.empty()) {
    legend.insert(legend.begin(), res.state + " of the run (its loads are not drawn)");
  }
  const double line = 17.0;
  const double height = sc.height + line * static_cast<double>(legend.size()) + 16.0;
  std::string out;
  out.reserve(256 * 1024);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  num(out, sc.width);
  out += "\" height=\"";
  num(out, height);
  out += "\" viewBox=\"0 0 ";
  num(out, sc.width);
  out += ' ';
  num(out, height);
  out += "\" font-family=\"sans-serif\" data-xmin=\"" + exact(sc.xmin) + "\" data-ymax=\"" +
         exact(sc.ymax) + "\" data-left=\"" + exact(sc.left) + "\" data-top=\"" + exact(sc.top) +
         "\" data-scale=\"" + exact(sc.scale) + "\">\n";
  out += "<title>corvane: ";
  out += diagram_letter(d);
  out += " diagram";
  if (!res.state.empty()) out += " of " + res.state;
  out += "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  // One label space, clear of every arrow and symbol: the few values of the loads and the
  // reactions first, beside their arrows, then the diagram's where they find room.
  const bool per_member = res.element_list.size() <= 10000;
  LabelSpace space = shapes_taken(sc, res);
  std::string diagram, loads, reactions;
  put_loads(loads, sc, res, space, true);
  put_reactions(reactions, sc, res, space);
  put_diagram(diagram, sc, res, d, per_member, true, space);
  out += diagram;
  put_deformed(out, sc, res, false);
  put_members(out, sc, res, false);
  put_supports(out, sc, res);
  out += loads;
  out += reactions;
  out += "<g id=\"legend\" font-size=\"12.5\" fill=\"#1a1a1a\">\n";
  double y = sc.height + 4.0;
  for (const std::string& l : legend) {
    text(out, P{20.0, y}, l, "start");
    y += line;
  }
  out += "</g>\n</svg>\n";
  return out;
}

std::string envelope_document(const Results& upper, const Results& lower, Diagram d) {
  // One scale for both outlines: the scene is planned on the larger size of the two at every
  // station.
  Results both = upper;
  for (std::size_t i = 0; i < both.element_list.size(); ++i) {
    std::vector<Station>& s = both.element_list[i].stations;
    const std::vector<Station>& low = lower.element_list[i].stations;
    for (std::size_t k = 0; k < s.size() && k < low.size(); ++k) {
      if (std::fabs(value_of(low[k], d)) > std::fabs(value_of(s[k], d))) s[k] = low[k];
    }
  }
  const Scene sc = plan_scene(both, 960.0, 720.0, {d});
  // An envelope has no loads, displacements or reactions of its own: its legend names none.
  std::vector<std::string> legend = legend_lines(sc, upper, {d}, false, {false, false, false});
  legend.insert(legend.begin(), upper.state + " of the run: the largest and the smallest " +
                                    diagram_letter(d) +
                                    " over its combinations, two outlines; beside each extreme "
                                    "the combination that gives it, in parentheses");
  const double line = 17.0;
  const double height = sc.height + line * static_cast<double>(legend.size()) + 16.0;
  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  num(out, sc.width);
  out += "\" height=\"";
  num(out, height);
  out += "\" viewBox=\"0 0 ";
  num(out, sc.width);
  out += ' ';
  num(out, height);
  out += "\" font-family=\"sans-serif\">\n<title>corvane: ";
  out += diagram_letter(d);
  out += " diagram of " + upper.state + "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  // Both outlines first, then the values of both in one label space over them, the larger
  // first, so that no outline covers a value and no value covers another.
  LabelSpace space = shapes_taken(sc, upper);
  const bool per_member = upper.element_list.size() <= 10000;
  std::string high, low;
  std::vector<Label> labels;
  put_diagram(high, sc, upper, d, per_member, true, space, &labels);
  put_diagram(low, sc, lower, d, per_member, true, space, &labels);
  // The two outlines are one diagram each: the smaller one's group takes an id of its own.
  const std::string id = std::string("id=\"diagram-") + diagram_letter(d) + "\"";
  const std::size_t at = low.find(id);
  if (at != std::string::npos) low.insert(at + id.size() - 1, "-min");
  out += high;
  out += low;
  out += "<g id=\"envelope-labels\" fill=\"";
  out += kLine[static_cast<std::size_t>(index(d))];
  out += "\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\" font-size=\"11\">\n";
  place_labels(out, sc, std::move(labels), 2 * kMaxLabels, space);
  out += "</g>\n";
  put_members(out, sc, upper, false);
  put_supports(out, sc, upper);
  out += "<g id=\"legend\" font-size=\"12.5\" fill=\"#1a1a1a\">\n";
  double y = sc.height + 4.0;
  for (const std::string& l : legend) {
    text(out, P{20.0, y}, l, "start");
    y += line;
  }
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace corvane::plot
