// The layers of the forces on the structure: the loads and the reactions.
#include "plot/layers.h"

#include <cmath>
#include <utility>

#include "plot/force_shapes.h"
#include "plot/label_placement.h"
#include "plot/picture_style.h"
#include "plot/svg_elements.h"

namespace corvane::plot {

namespace {

// Draws the loads and the reactions as SVG groups from the shapes that force_shapes derives from
// the scene and the results. shapes_taken blocks those same shapes in a new LabelSpace, which the
// caller then hands to put_loads and put_reactions for placing their values. Both write the arrows
// and outlines first, collecting the labels on the way, and then place the labels in a nested
// group, so that the text is painted over the lines. Each shape has its own small group whose data
// attributes name its node or member and its slot.
void draw(std::string& out, const ForceArrow& a) {
  if (a.curved) {
    moment_arrow(out, a.c, a.r, a.ccw, a.start_deg);
  } else {
    arrow(out, a.tail, a.tip);
  }
}

/// The group of the labels of a layer in its colour.
void open_labels(std::string& out, const char* colour) {
  // Leaves the group open: the caller closes it together with the layer around it. The fill has to
  // be set here because the layers set fill to none, which the text would inherit. With
  // paint-order the white stroke is painted before the fill and makes a rim that keeps the numbers
  // readable over lines.
  out += "<g class=\"labels\" fill=\"";
  out += colour;
  out += "\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\" font-size=\"11\">\n";
}

}  // namespace

LabelSpace shapes_taken(const Scene& sc, const Results& res) {
  LabelSpace space;
  // The shapes come from the same call as in put_loads and put_reactions, so what is blocked here
  // is where the arrows will be drawn, provided the same scene and results are passed.
  block_shapes(sc, res, force_shapes(sc, res), space);
  return space;
}

void put_loads(std::string& out, const Scene& sc, const Results& res, LabelSpace& space,
               bool light) {
  const ForceShapes shapes = force_shapes(sc, res);
  // The light form changes the colour, the line width and the opacity, never the geometry, so the
  // shapes blocked by shapes_taken fit both forms.
  const char* colour = light ? kLightLoadColour : kLoadColour;
  out += "<g id=\"loads\" fill=\"none\" stroke=\"";
  out += colour;
  out += light ? "\" stroke-width=\"0.9\" stroke-opacity=\"0.7\">\n"
               : "\" stroke-width=\"1.1\" stroke-opacity=\"0.85\">\n";
  // The two lists are kept apart because they are placed by different rules: only the values of
  // distributed loads are merged when they repeat.
  std::vector<Label> labels, spread;  // nodal and distributed loads' values
  for (const LoadOutline& o : shapes.distributed) {
    out += "<g class=\"distributed\" data-e=\"" + std::to_string(o.element) + "\">\n<path d=\"M";
    // An outline needs at least one point, since the first is read before the loop. Three points
    // p, q and r give the path M p L q L r; no closing command is added, so a closed outline has
    // to repeat its first point.
    pt(out, o.outline[0]);
    for (std::size_t i = 1; i < o.outline.size(); ++i) {
      out += " L";
      pt(out, o.outline[i]);
    }
    out += "\"/>\n";
    for (const auto& [tail, tip] : o.arrows) arrow(out, tail, tip);
    out += "</g>\n";
    spread.insert(spread.end(), o.labels.begin(), o.labels.end());
  }
  for (const ForceArrow& a : shapes.loads) {
    out += "<g class=\"nodal-load\" data-node=\"" + std::to_string(a.node) + "\" data-slot=\"" +
           std::to_string(a.slot) + "\">\n";
    draw(out, a);
    out += "</g>\n";
    labels.push_back(a.label);
  }
  // Point loads on members carry the member's number in data-e where nodal loads carry data-node,
  // but their labels join the nodal ones and are placed with them.
  for (const ForceArrow& a : shapes.member_points) {
    out += "<g class=\"point-load\" data-e=\"" + std::to_string(a.element) + "\" data-slot=\"" +
           std::to_string(a.slot) + "\">\n";
    draw(out, a);
    out += "</g>\n";
    labels.push_back(a.label);
  }
  // Opened only after the last shape, because SVG paints in document order and the values have to
  // lie on top of the arrows.
  open_labels(out, light ? kLightLoadLabel : kLoadColour);
  // Both calls use the one label space, and the values of single forces go first, ahead of those
  // of the distributed loads. The lists are moved from and must not be read afterwards.
  place_labels(out, sc, std::move(labels), kMaxLabels, space);
  // An intensity that many members carry is written once: the outlines show the rest.
  place_labels(out, sc, std::move(spread), kMaxLabels, space, true);
  // The first end tag closes the group from open_labels, the second the layer.
  out += "</g>\n</g>\n";
}

void put_reactions(std::string& out, const Scene& sc, const Results& res, LabelSpace& space) {
  const ForceShapes shapes = force_shapes(sc, res);
  out += "<g id=\"reactions\" fill=\"none\" stroke=\"";
  out += kReactionColour;
  out += "\" stroke-width=\"1.8\">\n";
  std::vector<Label> labels;
  for (const ForceArrow& a : shapes.reactions) {
    // data-value holds the reaction as a number in the markup, apart from the text of its label,
    // so a reader of the file need not take it from the label.
    out += "<g class=\"reaction\" data-node=\"" + std::to_string(a.node) + "\" data-slot=\"" +
           std::to_string(a.slot) + "\" data-value=\"" + exact(a.value) + "\">\n";
    draw(out, a);
    out += "</g>\n";
    labels.push_back(a.label);
  }
  open_labels(out, kReactionColour);
  place_labels(out, sc, std::move(labels), kMaxLabels, space);
  out += "</g>\n</g>\n";
}

}  // namespace corvane::plot
