// The legend of the pictures: sign conventions, scales and the meaning of the colours.
#include "plot/legend.h"

#include "plot/labels.h"
#include "plot/picture_style.h"
#include "plot/svg_elements.h"

namespace corvane::plot {

// Builds the legend as a list of lines in a fixed order: one for each diagram in `shown`, the
// member axes, the deformed shape, the loads, the reactions, and last a note when the run stopped.
// The scales come from the scene, so the numbers written here are those the picture was drawn
// with, and the self-weight and member loads come from the results. The lines are finished markup,
// tspans for an SVG or spans for the page, so escaping them again would show the tags as text.
// `drawn` leaves out the lines of layers that the picture lacks.
std::vector<std::string> legend_lines(const Scene& sc, const Results& res,
                                      const std::vector<Diagram>& shown, bool html,
                                      DrawnLayers drawn) {
  // The words go into the markup as they stand, so they must be plain text without < or &. An SVG
  // tspan takes its colour from fill, an HTML span from the style's color, hence the two forms.
  auto coloured = [html](const char* colour, const std::string& words, bool bold = false) {
    if (html) {
      return std::string("<span style=\"color:") + colour + (bold ? ";font-weight:bold" : "") +
             "\">" + words + "</span>";
    }
    return std::string("<tspan fill=\"") + colour + "\"" + (bold ? " font-weight=\"bold\"" : "") +
           ">" + words + "</tspan>";
  };
  std::vector<std::string> lines;
  for (Diagram d : shown) {
    // One slot number serves the colour, the scale and the peak of a kind, so kLine, diagram_scale
    // and diagram_peak must keep the same order.
    const std::size_t k = static_cast<std::size_t>(index(d));
    std::string l = coloured(kLine[k], diagram_letter(d), true);
    // There is no default: a further kind of diagram would get a line with its letter and scale
    // but no sign convention.
    switch (d) {
      case Diagram::M:
        l += ", bending moment, drawn on the tension side (positive M: tension on the "
             "member's \u2212y side)";
        break;
      case Diagram::V:
        l += ", shear force (V = dM/dx), positive drawn on the member's +y side";
        break;
      case Diagram::N:
        // Only the axial force has two colours, one for each sign, so its line names both; the
        // letter itself has the colour from kLine.
        l += ", axial force: " + coloured(kTensionLine, "tension") +
             " (positive) drawn on the member's +y side, " +
             coloured(kCompressionLine, "compression") + " on its \u2212y side";
        break;
    }
    // The scale is in px per unit of the quantity, so its inverse gives the size that 50 px stand
    // for: at 0.25 px per unit the line says 200. A scale of 0 means that there is nothing to
    // draw, and the test also keeps the division from it. The stop is asked about before "zero on
    // every member" is said, since a stopped run has not shown the values to be zero.
    if (sc.diagram_scale[k] > 0.0) {
      l += "; 50 px = " + label_number(50.0 / sc.diagram_scale[k]) + ", largest |" +
           diagram_letter(d) + "| " + label_number(sc.diagram_peak[k]);
    } else if (res.stopped) {
      l += "; not computed: the run stopped";
    } else {
      l += "; zero on every member";
    }
    lines.push_back(l);
  }
  lines.push_back("member axes: x from node A to node B, y is x turned by +90\u00b0; units "
                  "are those of the input");
  if (drawn.deformed) {
    std::string l = coloured(kDeformedColour, "deformed shape") + " (dashed): ";
    if (sc.deformation > 0.0) {
      // One rule for every picture, whatever SCGDEF the run had; on the page the words of the
      // factor follow the magnification control.
      const std::string factor = general(sc.deformation) + " times their size";
      // The page script finds this span by its id and rewrites its text when the magnification
      // changes, so the id and the words "times their size" must stay in step with the script. An
      // SVG has no such control and gets the plain text.
      l += "displacements drawn ";
      l += html ? "<span id=\"magnification-legend\">" + factor + "</span>" : factor;
      lines.push_back(l);
      // `l` is used again for a second line: the first is already in the list, and the push after
      // the branches adds this one. kDeformedOfSize is a fraction, so 0.05 would be written as 5%.
      l = "the rule: the largest displacement (" + label_number(sc.largest_displacement) +
          ") drawn at most " + general(100.0 * kDeformedOfSize) +
          "% of the model's size, by 1, 2 or 5 \u00d7 10\u207f, not by SCGDEF";
    } else {
      l += "no displacements in the results file";
    }
    lines.push_back(l);
  }
  if (drawn.loads) {
    std::string loads = coloured(kLoadColour, "loads") +
                        ": nodal forces and moments as arrows with their size";
    // load_scale is in px per unit of intensity. With a depth of 40 px and a scale of 8 the text
    // says that 40 px are 5 per unit of length; without a scale there are no outlines to explain.
    if (sc.load_scale > 0.0) {
      loads += ", distributed loads as outlines (" + label_number(sc.load_depth) + " px = " +
               label_number(sc.load_depth / sc.load_scale) + " per unit of length)";
    }
    lines.push_back(loads);
    // Member loads and self-weight are asked of the structure rather than the scene, and only
    // inside the branch of the loads, so a picture without loads mentions neither.
    if (!res.structure.member_loads.empty()) {
      lines.push_back(coloured(kLoadColour, "loads along members") +
                      ": point forces and moments as arrows at their point, partial loads as "
                      "outlines over their length");
    }
    if (res.structure.self_weight) {
      lines.push_back(coloured(kLoadColour, "self-weight") + " of every member (not drawn): " +
                      "its weight per unit length times (" + general(res.structure.gx) + ", " +
                      general(res.structure.gy) + ")");
    }
  }
  if (drawn.reactions) {
    lines.push_back(coloured(kReactionColour, "reactions") +
                    ": the forces and moments of the supports on the structure, drawn the way "
                    "they act, with their size");
  }
  // This note depends on no layer: whatever the picture shows, a stopped run is told.
  if (res.stopped) {
    lines.push_back("the run stopped: only what was computed before the stop is drawn");
  }
  return lines;
}

}  // namespace corvane::plot
