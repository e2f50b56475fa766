// Reading the diagram pictures back: attributes, path points, the page map taken backwards,
// the values an outline draws at a member's stations, the arrows of a class, and real runs of
// small inputs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "plot/diagrams.h"
#include "plot/results_file.h"
#include "plot_fixture.h"
#include "run_executable.h"
#include "test_support.h"

namespace corvane::testing {

using plot::Diagram;
using plot::Results;

/// A box of the page: left, top, right, bottom.
struct Box {
  double x0, y0, x1, y1;
};

/// The boxes of the glyphs of every label and number: about 0.55 em a character, from the
/// cap height above the baseline to a little below it.
inline std::vector<std::pair<Box, std::string>> label_boxes(const std::string& doc) {
  std::vector<std::pair<Box, std::string>> out;
  static const std::regex text(
      "<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\"( text-anchor=\"(\\w+)\")?( fill=\"[^\"]*\")?>([^<]*)</text>");
  for (auto it = std::sregex_iterator(doc.begin(), doc.end(), text); it != std::sregex_iterator();
       ++it) {
    const std::string body = (*it)[6];
    if (body.size() > 24) continue;  // the legend's lines
    const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
    const double w = 0.55 * 11.0 * static_cast<double>(body.size());
    const std::string anchor = (*it)[4].matched ? (*it)[4].str() : "start";  // SVG's default
    const double x0 = anchor == "start" ? x : anchor == "end" ? x - w : x - w / 2.0;
    out.push_back({{x0, y - 8.0, x0 + w, y + 1.0}, body});
  }
  return out;
}

inline Results beam() {
  return plot::parse_results(
      read_file(std::string(CORVANE_PLOT_FIXTURES) + "/simple_beam_res.json"), "b.json");
}

inline double attr(const std::string& tag, const std::string& name) {
  const std::regex re(" " + name + "=\"([^\"]*)\"");
  std::smatch m;
  if (!std::regex_search(tag, m, re)) {
    ADD_FAILURE() << "no " << name << " in " << tag.substr(0, 200);
    return 0.0;
  }
  return std::stod(m[1]);
}

inline std::vector<Point> path_points(const std::string& d) {
  std::vector<Point> pts;
  static const std::regex cmd("[ML](-?[0-9.]+) (-?[0-9.]+)");
  for (auto it = std::sregex_iterator(d.begin(), d.end(), cmd); it != std::sregex_iterator();
       ++it) {
    pts.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
  }
  return pts;
}

/// The page map of the picture, read from the root element, taken backwards.
struct PageMap {
  double xmin, ymax, left, top, scale;
  explicit PageMap(const std::string& doc) {
    // The results page gives the map in its data block.
    std::smatch m;
    if (std::regex_search(doc, m, std::regex("\"page\":\\{\"xmin\":([^,]+),\"ymax\":([^,]+),"
                                             "\"left\":([^,]+),\"top\":([^,]+),\"scale\":([^,]+),"))) {
      xmin = std::stod(m[1]);
      ymax = std::stod(m[2]);
      left = std::stod(m[3]);
      top = std::stod(m[4]);
      scale = std::stod(m[5]);
      return;
    }
    const std::string root = doc.substr(doc.find("<svg"), doc.find('>', doc.find("<svg")));
    xmin = attr(root, "data-xmin");
    ymax = attr(root, "data-ymax");
    left = attr(root, "data-left");
    top = attr(root, "data-top");
    scale = attr(root, "data-scale");
  }
  Point model(Point p) const { return {xmin + (p.x - left) / scale, ymax - (p.y - top) / scale}; }
};

/// The outline that the diagram d draws on member `e`, as (x, value) points in increasing x:
/// the points of every piece of the member's diagram (N is drawn in a piece for each sign)
/// are taken back to the model, to the member's axes (x along it, the ordinate across it on
/// the side the diagram puts positive values) and divided by the diagram's scale. The first
/// and last point of a piece, on the chord, are left out.
inline std::vector<Point> drawn_outline(const std::string& doc, const Results& res,
                                        const plot::ElementResult& e, Diagram d) {
  const std::string letter = plot::diagram_letter(d);
  const std::size_t g = doc.find("<g id=\"diagram-" + letter + "\"");
  EXPECT_NE(std::string::npos, g);
  const std::string group = doc.substr(g, doc.find('>', g) - g);
  const double dscale = attr(group, "data-scale");
  const double side = d == Diagram::M ? -1.0 : 1.0;
  EXPECT_EQ(d == Diagram::M ? "-y" : "+y",
            std::regex_replace(group, std::regex(".*data-side=\"([^\"]*)\".*"), "$1"));
  const std::size_t end = doc.find("<g class=\"labels\"", g);
  const PageMap map(doc);
  const plot::NodeResult& a = *res.node(e.a);
  const std::string key = "data-e=\"" + std::to_string(e.element) + "\" d=\"";
  std::vector<Point> out;
  for (std::size_t p = doc.find(key, g); p < end; p = doc.find(key, p + 1)) {
    const std::size_t q = doc.find('"', p + key.size());
    const std::vector<Point> pts = path_points(doc.substr(p, q - p));
    EXPECT_GE(pts.size(), 3u);
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
      const Point m = map.model(pts[i]);
      const double dx = m.x - a.x, dy = m.y - a.y;
      out.push_back({dx * e.cos + dy * e.sin, side * (-dx * e.sin + dy * e.cos) * map.scale / dscale});
    }
  }
  EXPECT_FALSE(out.empty()) << "no outline of member " << e.element;
  std::stable_sort(out.begin(), out.end(), [](Point p, Point q) { return p.x < q.x; });
  return out;
}

/// The value that the drawn outline of member `e` gives at each of its stations; between
/// drawn points the outline is straight.
inline std::vector<double> drawn_values(const std::string& doc, const Results& res,
                                        const plot::ElementResult& e, Diagram d) {
  const std::vector<Point> pts = drawn_outline(doc, res, e, d);
  std::vector<double> out;
  if (pts.size() < 2) return out;
  for (const plot::Station& s : e.stations) {
    std::size_t i = 1;
    while (i + 1 < pts.size() && pts[i].x < s.x) ++i;
    const double h = pts[i].x - pts[i - 1].x;
    const double t = h > 0.0 ? (s.x - pts[i - 1].x) / h : 0.0;
    out.push_back(pts[i - 1].y + t * (pts[i].y - pts[i - 1].y));
  }
  return out;
}

inline double value_of(const plot::Station& s, Diagram d) {
  return d == Diagram::M ? s.M : d == Diagram::V ? s.V : s.N;
}

/// The tolerance of a drawn value: the page numbers have two decimals, and a dropped point
/// may stray 0.01 from the outline.
inline double tolerance(const std::string& doc, Diagram d) {
  const std::size_t g = doc.find(std::string("<g id=\"diagram-") + plot::diagram_letter(d));
  return 0.025 / attr(doc.substr(g, doc.find('>', g) - g), "data-scale");
}

/// The tip and the tail of the arrow path of the given class and node and slot.
inline std::pair<Point, Point> arrow_of(const std::string& doc, const std::string& cls,
                                        int node, int slot) {
  const std::string key = "class=\"" + cls + "\" data-node=\"" + std::to_string(node) +
                          "\" data-slot=\"" + std::to_string(slot) + "\"";
  const std::size_t g = doc.find(key);
  EXPECT_NE(std::string::npos, g) << key;
  const std::size_t p = doc.find("d=\"", g);
  const std::vector<Point> pts = path_points(doc.substr(p, doc.find('"', p + 3) - p));
  EXPECT_GE(pts.size(), 2u);
  return {pts[0], pts[1]};
}

/// The results of a real run of `input` (corvane --results in a fresh folder).
inline Results run_results(const std::string& input) {
  TempDir dir;
  dir.write("corvane_inp.txt", input);
  const ExeResult run = run_executable(CORVANE_EXE, {"--batch", "--results"}, dir.path());
  EXPECT_NE(2, run.status) << run.err;
  return plot::parse_results(dir.read("corvane_res.json"), "r.json");
}

/// An input of beams along X: nodes at (x, 0), elements A B, the (DOF) and (LOAD) lines.
inline std::string beam_input(int numbering, const std::vector<double>& xs,
                       const std::vector<std::pair<int, int>>& elements, const std::string& dof,
                       const std::string& load) {
  std::string in = "(MEMO)\nbeams\nEND\n(SYSTEM)\nINPNEQ = " + std::to_string(numbering) +
                   "\nMENTS = " + std::to_string(elements.size()) + "\nNODES = " +
                   std::to_string(xs.size()) + "\nNSECTS = 1\nEND\n(NODE)\n";
  for (std::size_t i = 0; i < xs.size(); ++i) {
    in += "NODE= " + std::to_string(i + 1) + " : " + std::to_string(xs[i]) + " 0.0\n";
  }
  in += "END\n(ELE)\n";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    in += "ELE= " + std::to_string(i + 1) + " : " + std::to_string(elements[i].first) + " " +
          std::to_string(elements[i].second) + " : 1\n";
  }
  return in + "END\n(SECTYP)\nTYP= 1 : 20000.0 1500.0\nEND\n(DOF)\n" + dof + "END\n(LOAD)\n" +
         load + "END\n(QUIT)\n";
}

}  // namespace corvane::testing
