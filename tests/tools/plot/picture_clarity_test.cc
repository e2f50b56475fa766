// The pictures read at a glance: curves drawn from their closed forms between the stations,
// N in the colours of tension and compression with a truss's bands stopping at their joints,
// no label on an arrow or a support symbol, a roller beside its column clear of the loads,
// one magnification rule stated in the legend, coincident nodes under one label, round-off
// shown as 0, and a stopped run's page naming the plain reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "picture_reading.h"
#include "plot/diagrams.h"
#include "plot/html_page.h"
#include "plot/results_file.h"
#include "plot/text.h"
#include "plot_fixture.h"
#include "run_executable.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

/// An input in Cartesian coordinates (or polar with code "PL") of one section type.
std::string input(const std::string& family, const std::string& code,
                  const std::vector<std::string>& nodes, const std::vector<std::string>& elements,
                  const std::string& section, const std::vector<std::string>& dof,
                  const std::string& load, double scgdef = 10.0) {
  std::string in = "(MEMO)\nclarity\nEND\n(SYSTEM)\nELE_LIB = " + family + "\nCODE = " + code +
                   "\nMENTS = " + std::to_string(elements.size()) + "\nNODES = " +
                   std::to_string(nodes.size()) + "\nNSECTS = 1\nSCGDEF = " +
                   std::to_string(scgdef) + "\nEND\n(NODE)\n";
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    in += "NODE= " + std::to_string(i + 1) + " : " + nodes[i] + "\n";
  }
  in += "END\n(ELE)\n";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    in += "ELE= " + std::to_string(i + 1) + " : " + elements[i] + " : 1\n";
  }
  in += "END\n(SECTYP)\nTYP= 1 : " + section + "\nEND\n(DOF)\n";
  for (std::size_t i = 0; i < dof.size(); ++i) {
    in += "NODE= " + std::to_string(i + 1) + " : " + dof[i] + "\n";
  }
  return in + "END\n(LOAD)\n" + load + "END\n(QUIT)\n";
}

const std::string kSection = "1.0E6 2.0E4";

/// A cantilever rising at 3:4, fixed at its foot, under a tip load and gravity.
std::string sloping_cantilever() {
  return input("B2D_LIN", "XY", {"0.0 0.0", "4.0 3.0"}, {"1 2"}, kSection, {"000", "111"},
               "NODE= 2 : 2 : -10.0\nELE= 1 GBL : 0.0 -4.0 0.0 -4.0\n");
}

/// A pitched portal frame with fixed feet, gravity on the rafters and wind at an eave.
std::string pitched_frame(double scgdef = 10.0) {
  return input("B2D_LIN", "XY", {"0.0 0.0", "0.0 4.0", "5.0 6.0", "10.0 4.0", "10.0 0.0"},
               {"1 2", "2 3", "3 4", "5 4"}, kSection, {"000", "111", "111", "111", "000"},
               "NODE= 2 : 1 : 5.0\nELE= 2 GBL : 0.0 -10.0 0.0 -10.0\n"
               "ELE= 3 GBL : 0.0 -10.0 0.0 -10.0\n",
               scgdef);
}

/// A Pratt truss of two panels with verticals, loaded at a bottom and a top joint.
std::string pratt_truss() {
  return input("T2D_LIN", "XY",
               {"0.0 0.0", "4.0 0.0", "8.0 0.0", "0.0 3.0", "4.0 3.0", "8.0 3.0"},
               {"1 2", "2 3", "4 5", "5 6", "1 4", "2 5", "3 6", "4 2", "2 6"}, "1.0E6 0.0",
               {"000", "110", "100", "110", "110", "110"},
               "NODE= 2 : 2 : -30.0\nNODE= 5 : 1 : 10.0\n");
}

/// A column of two members pinned at one end and held in X alone at the other (at its top,
/// or with `roller_at_foot` at its foot), under `load`.
std::string roller_column(const std::string& code, const std::vector<std::string>& nodes,
                          const std::string& load, bool roller_at_foot = false) {
  return input("B2D_LIN", code, nodes, {"1 2", "2 3"}, kSection,
               roller_at_foot ? std::vector<std::string>{"011", "111", "001"}
                              : std::vector<std::string>{"001", "111", "011"},
               load);
}

/// The straight strokes of a path's data as polylines: a move or an arc starts a new one (an
/// arc's end point is where the next strokes begin).
std::vector<std::vector<Point>> polylines(const std::string& d) {
  std::vector<std::vector<Point>> out;
  static const std::regex cmd("([MLA])([-0-9. ]+)");
  for (auto it = std::sregex_iterator(d.begin(), d.end(), cmd); it != std::sregex_iterator();
       ++it) {
    std::vector<double> v;
    std::istringstream in((*it)[2].str());
    for (double x; in >> x;) v.push_back(x);
    if (v.size() < 2) continue;
    const Point p = {v[v.size() - 2], v[v.size() - 1]};
    if ((*it)[1] != "L" || out.empty()) out.emplace_back();
    out.back().push_back(p);
  }
  return out;
}

/// Whether the segment from p to q passes through the inside of the box (Liang and Barsky).
bool crosses(Point p, Point q, const Box& b) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = q.x - p.x, dy = q.y - p.y;
  const double edge[4][2] = {{-dx, p.x - b.x0}, {dx, b.x1 - p.x}, {-dy, p.y - b.y0}, {dy, b.y1 - p.y}};
  for (const auto& e : edge) {
    if (e[0] == 0.0) {
      if (e[1] <= 0.0) return false;
      continue;
    }
    const double t = e[1] / e[0];
    if (e[0] < 0.0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 >= t1) return false;
  }
  return true;
}

bool overlap(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

/// The groups of a class in a document: each group's opening tag and its inside.
std::vector<std::pair<std::string, std::string>> groups(const std::string& doc,
                                                        const std::string& cls) {
  std::vector<std::pair<std::string, std::string>> out;
  const std::string key = "<g class=\"" + cls + "\"";
  for (std::size_t p = doc.find(key); p != std::string::npos; p = doc.find(key, p + 1)) {
    const std::size_t open = doc.find('>', p);
    const std::size_t close = doc.find("</g>", open);
    out.push_back({doc.substr(p, open - p), doc.substr(open + 1, close - open - 1)});
  }
  return out;
}

/// The strokes of the arrows of the loads and reactions; a moment's arc as a circle about
/// its end's centre, in short strokes.
std::vector<std::pair<Point, Point>> arrow_strokes(const std::string& doc) {
  std::vector<std::pair<Point, Point>> out;
  for (const char* cls : {"nodal-load", "reaction", "distributed"}) {
    for (const auto& [tag, inside] : groups(doc, cls)) {
      static const std::regex path("d=\"([^\"]*)\"");
      for (auto it = std::sregex_iterator(inside.begin(), inside.end(), path);
           it != std::sregex_iterator(); ++it) {
        for (const std::vector<Point>& line : polylines((*it)[1])) {
          for (std::size_t i = 1; i < line.size(); ++i) out.push_back({line[i - 1], line[i]});
        }
      }
    }
  }
  return out;
}

/// The moment arcs as circles: centre and radius, from the node of their group.
struct Circle {
  Point c;
  double r;
};
std::vector<Circle> arcs(const std::string& doc, const Results& res) {
  std::vector<Circle> out;
  const PageMap map(doc);
  for (const char* cls : {"nodal-load", "reaction"}) {
    for (const auto& [tag, inside] : groups(doc, cls)) {
      std::smatch arc;
      if (!std::regex_search(inside, arc, std::regex(" A([-0-9.]+) "))) continue;
      const int node = static_cast<int>(attr(tag, "data-node"));
      const plot::NodeResult& n = *res.node(node);
      out.push_back({{map.left + (n.x - map.xmin) * map.scale, map.top + (map.ymax - n.y) * map.scale},
                     std::stod(arc[1])});
    }
  }
  return out;
}

/// The box of each support symbol: every point of its paths, rectangles and circles.
std::map<int, Box> symbol_boxes(const std::string& doc) {
  std::map<int, Box> out;
  for (const auto& [tag, inside] : groups(doc, "support")) {
    Box b{1e300, 1e300, -1e300, -1e300};
    auto add = [&](double x, double y) {
      b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    };
    for (const std::vector<Point>& line : polylines(inside)) {
      for (const Point& p : line) add(p.x, p.y);
    }
    static const std::regex circle("cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\" r=\"([-0-9.]+)\"");
    for (auto it = std::sregex_iterator(inside.begin(), inside.end(), circle);
         it != std::sregex_iterator(); ++it) {
      const double x = std::stod((*it)[1]), y = std::stod((*it)[2]), r = std::stod((*it)[3]);
      add(x - r, y - r);
      add(x + r, y + r);
    }
    out[static_cast<int>(attr(tag, "data-node"))] = b;
  }
  return out;
}

/// The page point of a node.
Point node_at(const std::string& doc, const Results& res, int node) {
  const PageMap map(doc);
  const plot::NodeResult& n = *res.node(node);
  return {map.left + (n.x - map.xmin) * map.scale, map.top + (map.ymax - n.y) * map.scale};
}

TEST(PlotPictures, CurvesBetweenTheStationsFollowTheirClosedForms) {
  // The simply supported beam of span 6 under 10 a unit length, EI 1e4: M = q·x·(L − x)/2,
  // V = q·(L/2 − x), and the deflection w = −q·x·(L³ − 2·L·x² + x³)/(24·EI), drawn between
  // its 11 stations with enough points for a smooth line.
  const Results res = beam();
  const double q = 10.0, L = 6.0, EI = 1e4;
  const plot::ElementResult& e = res.element_list[0];
  const std::string doc = plot::diagram_document(res, Diagram::M);
  EXPECT_EQ("", xml_complaint(doc));
  const std::vector<Point> m = drawn_outline(doc, res, e, Diagram::M);
  EXPECT_GT(m.size(), 2 * e.stations.size()) << "more points than the stations";
  for (const Point& p : m) EXPECT_NEAR(q * p.x * (L - p.x) / 2.0, p.y, tolerance(doc, Diagram::M)) << p.x;
  // Smooth: no two neighbouring strokes of the outline turn by more than 3 degrees.
  const std::size_t g = doc.find("data-e=\"1\" d=\"", doc.find("<g id=\"diagram-M\""));
  const std::vector<Point> page = path_points(doc.substr(g, doc.find('"', g + 14) - g));
  for (std::size_t i = 2; i + 2 < page.size(); ++i) {  // the chord's ends left out
    const double a1 = std::atan2(page[i].y - page[i - 1].y, page[i].x - page[i - 1].x);
    const double a2 = std::atan2(page[i + 1].y - page[i].y, page[i + 1].x - page[i].x);
    EXPECT_LT(std::fabs(a2 - a1) * 180.0 / 3.14159265358979, 3.0) << "kink at point " << i;
  }
  const std::string vdoc = plot::diagram_document(res, Diagram::V);
  for (const Point& p : drawn_outline(vdoc, res, e, Diagram::V)) {
    EXPECT_NEAR(q * (L / 2.0 - p.x), p.y, tolerance(vdoc, Diagram::V)) << p.x;
  }
  // The deformed shape: the ends do not move, so the drawn points are the magnified
  // deflection itself.
  const PageMap map(doc);
  const std::size_t dg = doc.find("<g id=\"deformed\"");
  const double magnification = attr(doc.substr(dg, 300), "data-magnification");
  const std::size_t dp = doc.find("<path d=\"", dg) + 6;
  const std::vector<Point> shape = path_points(doc.substr(dp, doc.find('"', dp + 3) - dp));
  EXPECT_GT(shape.size(), 2 * e.stations.size());
  for (const Point& p : shape) {
    const Point mp = map.model(p);
    const double w = -q * mp.x * (L * L * L - 2.0 * L * mp.x * mp.x + mp.x * mp.x * mp.x) / (24.0 * EI);
    EXPECT_NEAR(w, mp.y / magnification, 0.011 / map.scale / magnification) << mp.x;
  }

  // A cantilever at 3:4 under a load across it rising from 0 at its foot to 12 at its tip
  // (towards its −y): M(x) = −(12 / L)·((L³ − x³)/3 − x·(L² − x²)/2), −64 at the foot.
  const Results sloping =
      run_results(input("B2D_LIN", "XY", {"0.0 0.0", "3.2 2.4"}, {"1 2"}, kSection,
                        {"000", "111"}, "ELE= 1 LCL : 0.0 0.0 0.0 -12.0\n"));
  ASSERT_FALSE(sloping.stopped);
  const plot::ElementResult& c = sloping.element_list[0];
  ASSERT_NEAR(4.0, c.length, 1e-12);
  const std::string sdoc = plot::diagram_document(sloping, Diagram::M);
  const std::vector<Point> sm = drawn_outline(sdoc, sloping, c, Diagram::M);
  EXPECT_GT(sm.size(), 2 * c.stations.size());
  for (const Point& p : sm) {
    const double x = p.x, Lc = 4.0;
    const double closed = -(12.0 / Lc) * ((Lc * Lc * Lc - x * x * x) / 3.0 - x * (Lc * Lc - x * x) / 2.0);
    EXPECT_NEAR(closed, p.y, tolerance(sdoc, Diagram::M)) << x;
  }
}

/// The area two convex polygons share, more than a sliver: no axis of either separates them
/// by less than `depth` page units of overlap.
bool polygons_overlap(const std::vector<Point>& a, const std::vector<Point>& b, double depth) {
  for (const std::vector<Point>* poly : {&a, &b}) {
    for (std::size_t i = 0; i < poly->size(); ++i) {
      const Point p = (*poly)[i], q = (*poly)[(i + 1) % poly->size()];
      const double nx = -(q.y - p.y), ny = q.x - p.x;
      const double len = std::hypot(nx, ny);
      if (len < 1e-9) continue;
      double amin = 1e300, amax = -1e300, bmin = 1e300, bmax = -1e300;
      for (const Point& r : a) {
        amin = std::min(amin, (r.x * nx + r.y * ny) / len);
        amax = std::max(amax, (r.x * nx + r.y * ny) / len);
      }
      for (const Point& r : b) {
        bmin = std::min(bmin, (r.x * nx + r.y * ny) / len);
        bmax = std::max(bmax, (r.x * nx + r.y * ny) / len);
      }
      if (std::min(amax, bmax) - std::max(amin, bmin) < depth) return false;
    }
  }
  return true;
}

TEST(PlotPictures, AxialForceInTheColoursOfTensionAndCompressionTrussBandsStoppingAtJoints) {
  const Results res = run_results(pratt_truss());
  ASSERT_FALSE(res.stopped);
  const std::string doc = plot::diagram_document(res, Diagram::N);
  EXPECT_EQ("", xml_complaint(doc));
  // The legend names both colours; the bands take them by the sign of N.
  std::smatch words;
  ASSERT_TRUE(std::regex_search(doc, words, std::regex("<tspan fill=\"(#[0-9a-f]+)\">tension</tspan>"
                                                       ".*<tspan fill=\"(#[0-9a-f]+)\">compression</tspan>")));
  const std::string tension = words[1], compression = words[2];
  EXPECT_NE(tension, compression);
  const std::size_t g = doc.find("<g id=\"diagram-N\"");
  const std::size_t inner = doc.find("<g ", g + 1);
  EXPECT_NE(std::string::npos, doc.substr(inner, 200).find("stroke=\"" + tension + "\""));
  std::vector<std::vector<Point>> bands;
  std::vector<int> bars;
  int compressed = 0;
  for (const plot::ElementResult& e : res.element_list) {
    const double n = e.stations.front().N;
    const std::size_t p = doc.find("data-e=\"" + std::to_string(e.element) + "\" d=\"", g);
    if (std::fabs(n) < 1e-9) {
      EXPECT_EQ(std::string::npos, p) << "a bar without force has no band";
      continue;
    }
    ASSERT_NE(std::string::npos, p) << e.element;
    const std::string tag = doc.substr(p, doc.find("/>", p) - p);
    EXPECT_EQ(n < 0.0, tag.find("stroke=\"" + compression + "\"") != std::string::npos) << e.element;
    compressed += n < 0.0;
    bands.push_back(path_points(tag));
    bars.push_back(e.element);
    // The band is as deep as N in the middle of the bar.
    const std::vector<double> v = drawn_values(doc, res, e, Diagram::N);
    for (double x : v) EXPECT_NEAR(n, x, tolerance(doc, Diagram::N)) << e.element;
  }
  EXPECT_GT(compressed, 0);
  EXPECT_LT(compressed, static_cast<int>(bands.size()));
  // No two bands cover one another, at the joints or elsewhere.
  for (std::size_t i = 0; i < bands.size(); ++i) {
    for (std::size_t j = i + 1; j < bands.size(); ++j) {
      EXPECT_FALSE(polygons_overlap(bands[i], bands[j], 0.5))
          << "bars " << bars[i] << " and " << bars[j];
    }
  }

  // A beam's N changes colour where it changes sign: a cantilever along X pulled at its tip
  // by 5 under an axial load of 2 a unit length towards its foot, N = 2·x − 7, zero at 3.5.
  const Results pulled =
      run_results(input("B2D_LIN", "XY", {"0.0 0.0", "6.0 0.0"}, {"1 2"}, kSection,
                        {"000", "111"}, "NODE= 2 : 1 : 5.0\nELE= 1 LCL : -2.0 0.0 -2.0 0.0\n"));
  ASSERT_FALSE(pulled.stopped);
  const std::string ndoc = plot::diagram_document(pulled, Diagram::N);
  const PageMap map(ndoc);
  const std::size_t ng = ndoc.find("<g id=\"diagram-N\"");
  int pieces = 0;
  for (std::size_t p = ndoc.find("data-e=\"1\" d=\"", ng); p != std::string::npos;
       p = ndoc.find("data-e=\"1\" d=\"", p + 1)) {
    const std::string tag = ndoc.substr(p, ndoc.find("/>", p) - p);
    const bool compressed_piece = tag.find("class=\"compression\"") != std::string::npos;
    const std::vector<Point> pts = path_points(tag);
    ++pieces;
    // Each piece runs on the chord from one end or the change of sign to the other.
    const double x0 = map.model(pts.front()).x, x1 = map.model(pts.back()).x;
    EXPECT_NEAR(compressed_piece ? 0.0 : 3.5, std::min(x0, x1), 0.01 / map.scale);
    EXPECT_NEAR(compressed_piece ? 3.5 : 6.0, std::max(x0, x1), 0.01 / map.scale);
    const double dscale = attr(ndoc.substr(ng, 300), "data-scale");
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
      const Point m = map.model(pts[i]);
      const double v = m.y * map.scale / dscale;
      EXPECT_NEAR(2.0 * m.x - 7.0, v, tolerance(ndoc, Diagram::N)) << m.x;
      EXPECT_EQ(compressed_piece, v < 0.0) << m.x;
    }
  }
  EXPECT_EQ(2, pieces);
}

TEST(PlotPictures, NoLabelOnAnArrowOrASupportSymbolAndNoArrowOverASymbol) {
  struct Case {
    const char* what;
    std::string input;
  };
  const std::vector<Case> cases = {
      {"sloping cantilever", sloping_cantilever()},
      {"pitched frame", pitched_frame()},
      {"pratt truss", pratt_truss()},
      {"roller column", roller_column("XY", {"0.0 0.0", "0.0 3.0", "0.0 6.0"},
                                      "NODE= 2 : 1 : 12.0\nELE= 2 LCL : 0.0 -3.0 0.0 -3.0\n")},
  };
  for (const Case& c : cases) {
    const Results res = run_results(c.input);
    ASSERT_FALSE(res.stopped) << c.what;
    std::vector<std::pair<std::string, std::string>> docs;
    for (Diagram d : plot::kDiagrams) {
      if (!res.beams() && d != Diagram::N) continue;
      docs.push_back({std::string(c.what) + ", " + plot::diagram_letter(d),
                      plot::diagram_document(res, d)});
    }
    // The page's picture: its hidden diagrams' labels too keep off the arrows.
    docs.push_back({std::string(c.what) + ", page", plot::html_page(res)});
    for (const auto& [what, doc] : docs) {
      SCOPED_TRACE(what);
      const std::vector<std::pair<Point, Point>> strokes = arrow_strokes(doc);
      const std::map<int, Box> symbols = symbol_boxes(doc);
      ASSERT_FALSE(strokes.empty());
      ASSERT_FALSE(symbols.empty());
      for (const auto& [box, body] : label_boxes(doc)) {
        for (const auto& [p, q] : strokes) {
          EXPECT_FALSE(crosses(p, q, box))
              << "\"" << body << "\" at " << box.x0 << " " << box.y0 << " on the arrow stroke "
              << p.x << " " << p.y << " - " << q.x << " " << q.y;
        }
        for (const Circle& a : arcs(doc, res)) {
          // The box's nearest and farthest points from the centre straddle the circle.
          const double nx = std::clamp(a.c.x, box.x0, box.x1), ny = std::clamp(a.c.y, box.y0, box.y1);
          const double near = std::hypot(nx - a.c.x, ny - a.c.y);
          const double far = std::max({std::hypot(box.x0 - a.c.x, box.y0 - a.c.y),
                                       std::hypot(box.x1 - a.c.x, box.y0 - a.c.y),
                                       std::hypot(box.x0 - a.c.x, box.y1 - a.c.y),
                                       std::hypot(box.x1 - a.c.x, box.y1 - a.c.y)});
          EXPECT_FALSE(near < a.r && far > a.r) << "\"" << body << "\" on a moment's arc";
        }
        for (const auto& [node, s] : symbols) {
          EXPECT_FALSE(overlap(box, s)) << "\"" << body << "\" on the support of node " << node;
        }
      }
      // The loads' values keep off the members too (a load along a member at its node has
      // its value beside the arrow, not beyond it on the member).
      const std::size_t loads = doc.find("<g id=\"loads\"");
      const std::size_t members = doc.find("<g id=\"members\"");
      ASSERT_NE(std::string::npos, loads);
      ASSERT_NE(std::string::npos, members);
      const std::size_t values = doc.find("<g class=\"labels\"", loads);
      const std::string member_paths = doc.substr(members, doc.find("</g>", members) - members);
      for (const auto& [box, body] : label_boxes(doc.substr(values, doc.find("</g>", values) - values))) {
        for (const std::vector<Point>& line : polylines(member_paths)) {
          for (std::size_t i = 1; i < line.size(); ++i) {
            EXPECT_FALSE(crosses(line[i - 1], line[i], box)) << "the load's \"" << body << "\" on a member";
          }
        }
      }
      // The reactions' arrows leave every support symbol in sight.
      for (const auto& [tag, inside] : groups(doc, "reaction")) {
        const int node = static_cast<int>(attr(tag, "data-node"));
        const Box s = symbols.at(node);
        const Box inner = {s.x0 + 0.5, s.y0 + 0.5, s.x1 - 0.5, s.y1 - 0.5};
        for (const std::vector<Point>& line : polylines(inside)) {
          for (std::size_t i = 1; i < line.size(); ++i) {
            EXPECT_FALSE(crosses(line[i - 1], line[i], inner)) << "reaction over the support of node " << node;
          }
        }
        for (const Circle& a : arcs(doc, res)) {
          // A moment's circle passes clear of the symbol of its node.
          const Point n = node_at(doc, res, node);
          if (std::hypot(a.c.x - n.x, a.c.y - n.y) > 0.5) continue;
          const double far = std::max({std::hypot(s.x0 - n.x, s.y0 - n.y), std::hypot(s.x1 - n.x, s.y0 - n.y),
                                       std::hypot(s.x0 - n.x, s.y1 - n.y), std::hypot(s.x1 - n.x, s.y1 - n.y)});
          EXPECT_GT(a.r, far) << "the moment's arc crosses the support of node " << node;
        }
      }
    }
  }
}

TEST(PlotPictures, LoadsInADiagramPictureAreLighterThanTheDiagram) {
  const Results res = run_results(pitched_frame());
  auto luminance = [](const std::string& hex) {
    const long v = std::stol(hex.substr(1), nullptr, 16);
    return 0.2126 * ((v >> 16) & 255) + 0.7152 * ((v >> 8) & 255) + 0.0722 * (v & 255);
  };
  for (Diagram d : plot::kDiagrams) {
    const std::string doc = plot::diagram_document(res, d);
    std::smatch loads, outline;
    ASSERT_TRUE(std::regex_search(doc, loads, std::regex("<g id=\"loads\" fill=\"none\" stroke=\"(#[0-9a-f]{6})\"")));
    ASSERT_TRUE(std::regex_search(doc, outline, std::regex("<g id=\"diagram-.\"[^>]*>\n<g fill=\"#[0-9a-f]{6}\" fill-opacity=\"[0-9.]+\" stroke=\"(#[0-9a-f]{6})\"")));
    EXPECT_GT(luminance(loads[1]), luminance(outline[1]) + 40.0) << plot::diagram_letter(d);
  }
}

TEST(PlotPictures, ARollerHoldingXOnlyStandsBesideItsColumnClearOfTheLoads) {
  struct Case {
    const char* what;
    std::string input;
    int node;
    bool right;  // the symbol stands right of its node
  };
  const std::string from_left = "NODE= 2 : 1 : 12.0\nELE= 2 LCL : 0.0 -3.0 0.0 -3.0\n";
  const std::string from_right = "NODE= 2 : 1 : -12.0\nELE= 2 LCL : 0.0 3.0 0.0 3.0\n";
  const std::vector<Case> cases = {
      {"column loaded from the left", roller_column("XY", {"0.0 0.0", "0.0 3.0", "0.0 6.0"}, from_left), 3, true},
      {"column loaded from the right", roller_column("XY", {"0.0 0.0", "0.0 3.0", "0.0 6.0"}, from_right), 3, false},
      {"column by angle and radius, its cosine round-off",
       roller_column("PL", {"0.0 0.0", "90.0 3.0", "90.0 6.0"}, from_left), 3, true},
      {"the same held in X at its foot",
       roller_column("PL", {"0.0 0.0", "90.0 3.0", "90.0 6.0"}, "NODE= 2 : 1 : 12.0\n", true), 1, true},
      {"beam along X with the roller at its left end",
       input("B2D_LIN", "XY", {"0.0 0.0", "5.0 0.0"}, {"1 2"}, kSection, {"011", "000"},
             "ELE= 1 GBL : 0.0 -2.0 0.0 -2.0\n"), 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Results res = run_results(c.input);
    ASSERT_FALSE(res.stopped);
    const std::vector<plot::Support> supports = plot::supports_of(res);
    const auto roller = std::find_if(supports.begin(), supports.end(),
                                     [&](const plot::Support& s) { return s.node == c.node; });
    ASSERT_NE(supports.end(), roller);
    EXPECT_STREQ("roller-y", roller->kind);
    const std::string doc = plot::diagram_document(res, Diagram::M);
    const Point n = node_at(doc, res, c.node);
    const Box s = symbol_boxes(doc).at(c.node);
    if (c.right) {
      EXPECT_GE(s.x0, n.x - 0.5);
      EXPECT_GT(s.x1, n.x + 10.0);
    } else {
      EXPECT_LE(s.x1, n.x + 0.5);
      EXPECT_LT(s.x0, n.x - 10.0);
    }
    // Its reaction beyond the symbol on the same side, clear of every load's outline.
    Box loads{1e300, 1e300, -1e300, -1e300};
    for (const auto& [tag, inside] : groups(doc, "distributed")) {
      for (const std::vector<Point>& line : polylines(inside)) {
        for (const Point& p : line) {
          loads = {std::min(loads.x0, p.x), std::min(loads.y0, p.y), std::max(loads.x1, p.x),
                   std::max(loads.y1, p.y)};
        }
      }
    }
    for (const auto& [tag, inside] : groups(doc, "reaction")) {
      if (static_cast<int>(attr(tag, "data-node")) != c.node) continue;
      for (const std::vector<Point>& line : polylines(inside)) {
        for (const Point& p : line) {
          EXPECT_EQ(c.right, p.x > n.x) << p.x << " beside the node at " << n.x;
          EXPECT_FALSE(p.x > loads.x0 && p.x < loads.x1 && p.y > loads.y0 && p.y < loads.y1)
              << "the reaction in the loads' outline";
        }
      }
    }
  }
}

TEST(PlotPictures, OneMagnificationRuleForEveryPictureStatedInTheLegend) {
  // The same frame with three SCGDEF values: the pictures magnify it alike, and the legend
  // names the rule: the largest displacement drawn at most 6 % of the model's size, by a
  // factor of 1, 2 or 5 × 10ⁿ (so at least 6 % / 2.5).
  std::string first;
  for (const double scgdef : {20.0, 50.0, 100.0}) {
    SCOPED_TRACE(scgdef);
    const Results res = run_results(pitched_frame(scgdef));
    const std::string doc = plot::diagram_document(res, Diagram::M);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(doc, m, std::regex("data-magnification=\"([^\"]*)\"")));
    const std::string factor = m[1];
    const double k = std::stod(factor);
    if (first.empty()) first = factor;
    EXPECT_EQ(first, factor);
    double largest = 0.0;
    for (const plot::NodeResult& n : res.node_list) {
      largest = std::max(largest, std::hypot(n.displacement[0].value_or(0.0), n.displacement[1].value_or(0.0)));
    }
    for (const plot::ElementResult& e : res.element_list) {
      for (const plot::Station& s : e.stations) largest = std::max(largest, std::fabs(s.deflection));
    }
    const double size = 10.0;  // the frame is 10 wide and 6 high
    EXPECT_LE(k * largest, 0.06 * size * (1 + 1e-12));
    EXPECT_GT(k * largest, 0.06 * size / 2.5);
    const double mantissa = k / std::pow(10.0, std::floor(std::log10(k) + 1e-12));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                std::fabs(mantissa - 5) < 1e-9) << k;
    EXPECT_NE(std::string::npos, doc.find("displacements drawn " + factor + " times their size"));
    // Appended, not concatenated: g++ 12 warns falsely (-Wrestrict) on "(" + s + ...
    std::string rule = "(";
    rule += plot::label_number(largest);
    rule += ") drawn at most 6% of the model's size";
    EXPECT_NE(std::string::npos, doc.find(rule));
    EXPECT_NE(std::string::npos, doc.find("not by SCGDEF"));
    // The page says the same and marks the factor's words for its magnification control.
    const std::string page = plot::html_page(res);
    EXPECT_NE(std::string::npos, page.find("<span id=\"magnification-legend\">"));
    EXPECT_NE(std::string::npos, page.find(rule));
  }
}

TEST(PlotPictures, CoincidentNodesShareOneLabelAndRoundOffShowsAsZero) {
  // Two nodes at one point joined by a hinge: the page writes both numbers in one label.
  const Results hinge = run_results(
      input("B2D_LIN", "XY", {"0.0 0.0", "4.0 0.0", "7.0 0.0", "4.0 0.0"}, {"1 2", "4 3"}, kSection,
            {"000", "AB1", "101", "AB1"}, "NODE= 2 : 2 : -15.0\n"));
  ASSERT_FALSE(hinge.stopped);
  const std::string page = plot::html_page(hinge);
  const std::size_t numbers = page.find("<g id=\"numbers\"");
  const std::string labels = page.substr(numbers, page.find("</g>", numbers) - numbers);
  EXPECT_NE(std::string::npos, labels.find(">2,4</text>")) << labels;
  EXPECT_EQ(std::string::npos, labels.find(">4</text>"));

  // A beam whose axial force is round-off beside its forces of 30: no N is drawn, and no label
  // of any picture shows the round-off.
  Results res = beam();
  for (plot::Station& s : res.element_list[0].stations) s.N = -3.55e-15;
  res.element_list[0].N = {-3.55e-15, 0.0, -3.55e-15, 0.0};
  res.node_list[0].reaction[0] = 2.2e-15;
  const std::string doc = plot::diagram_document(res, Diagram::N);
  EXPECT_EQ(std::string::npos, doc.find("data-e=\"1\" d=\""));
  EXPECT_NE(std::string::npos, doc.find("zero on every member"));
  for (Diagram d : plot::kDiagrams) {
    for (const auto& [box, body] : label_boxes(plot::diagram_document(res, d))) {
      EXPECT_EQ(std::string::npos, body.find("e-1")) << body;
    }
  }
  EXPECT_EQ(std::string::npos, doc.find("class=\"reaction\" data-node=\"1\" data-slot=\"1\""));
}

TEST(PlotPictures, AStoppedRunsPageNamesThePlainReason) {
  // A pin-jointed square without its diagonal: the decomposition meets a zero pivot.
  const Results res = run_results(read_file(std::string(CORVANE_CASES) +
                                            "/analysis-zero-pivot/corvane_inp.txt"));
  ASSERT_TRUE(res.stopped);
  ASSERT_FALSE(res.stop_reason.empty());
  const std::string page = plot::html_page(res);
  EXPECT_NE(std::string::npos, page.find("The run stopped: " + plot::xml_escaped(res.stop_reason) + "."));
  EXPECT_EQ(std::string::npos, page.find("error! zero pivot"));
  // Stopped after its model was read: the page still counts the model's nodes.
  ASSERT_FALSE(res.node_list.empty());
  EXPECT_NE(std::string::npos,
            page.find("model: <b>" + std::to_string(res.node_list.size()) + "</b> nodes"));
  EXPECT_EQ(std::string::npos, page.find("No model"));
}

}  // namespace
}  // namespace corvane::testing
