// The diagram pictures: ordinates taken back through the page map equal the results file's
// values at its stations, the moment lies on the tension side whichever way a member runs,
// support symbols follow the restrained slots, hinges the linked slots, labels never cover
// one another, reactions and loads point the way they act, and the SVG is well-formed.
#include "plot/diagrams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "picture_reading.h"
#include "plot/results_file.h"
#include "plot_fixture.h"
#include "run_executable.h"
#include "test_support.h"

namespace corvane::testing {
namespace {

/// The beam turned end for end: node B first, its axes reversed, so that its +y points down
/// and the same sagging puts its +y side in tension (a negative M in its axes).
Results reversed(Results res) {
  for (plot::ElementResult& e : res.element_list) {
    std::swap(e.a, e.b);
    e.cos = -e.cos;
    e.sin = -e.sin;
    for (plot::Station& s : e.stations) {
      s.x = e.length - s.x;
      s.N = s.N;
      s.V = s.V;  // V = dM/dx keeps its sign when both x and M turn
      s.M = -s.M;
      s.deflection = -s.deflection;
    }
    std::reverse(e.stations.begin(), e.stations.end());
    e.has_extremes = false;
    std::swap(e.load.local[0], e.load.local[2]);
    std::swap(e.load.local[1], e.load.local[3]);
    for (double& v : e.load.local) v = -v;
  }
  return res;
}

TEST(PlotDiagram, OrdinatesOfASimplySupportedBeamEqualTheFileOnTheTensionSide) {
  for (const bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "drawn from right to left" : "drawn from left to right");
    const Results res = turned ? reversed(beam()) : beam();
    const plot::ElementResult& e = res.element_list[0];
    for (Diagram d : plot::kDiagrams) {
      const std::string doc = plot::diagram_document(res, d);
      EXPECT_EQ("", xml_complaint(doc));
      if (d == Diagram::N) {
        // N is 0 everywhere: nothing is drawn, the legend says so.
        EXPECT_EQ(std::string::npos, doc.find("data-e=\"1\" d=\"M"));
        EXPECT_NE(std::string::npos, doc.find("zero on every member"));
        continue;
      }
      const std::vector<double> v = drawn_values(doc, res, e, d);
      ASSERT_EQ(e.stations.size(), v.size());
      for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(value_of(e.stations[i], d), v[i], tolerance(doc, d)) << "station " << i;
      }
    }
    // Sagging: the moment of qL²/8 = 45 at midspan is drawn below the beam, where the fibre
    // is in tension, whichever way the member runs; its label gives it in the member's axes.
    const std::string doc = plot::diagram_document(res, Diagram::M);
    const std::size_t p = doc.find("data-e=\"1\" d=\"", doc.find("<g id=\"diagram-M\""));
    const std::vector<Point> pts =
        path_points(doc.substr(p, doc.find('"', doc.find("d=\"", p) + 3) - p));
    double lowest = pts.front().y;
    for (const Point& q : pts) lowest = std::max(lowest, q.y);
    const PageMap map(doc);
    EXPECT_NEAR(-45.0 * attr(doc.substr(doc.find("<g id=\"diagram-M\""), 300), "data-scale") /
                    map.scale,
                map.model({0, lowest}).y, 0.02 / map.scale);
    EXPECT_NE(std::string::npos, doc.find(turned ? ">-45.00</text>" : ">45.00</text>"));
  }
}

TEST(PlotDiagram, SupportSymbolsFollowTheRestrainedSlots) {
  struct Case {
    bool x, y, r;
    const char* kind;
  };
  const std::vector<Case> cases = {
      {true, true, true, "fixed"},       {true, true, false, "pin"},
      {false, true, false, "roller-x"},  {true, false, false, "roller-y"},
      {false, true, true, "guided-x"},   {true, false, true, "guided-y"},
      {false, false, true, "rotation"},
  };
  Results res = beam();
  for (const Case& c : cases) {
    plot::NodeResult& n = res.node_list[0];
    n.reaction = {c.x ? std::optional<double>(1.0) : std::nullopt,
                  c.y ? std::optional<double>(2.0) : std::nullopt,
                  c.r ? std::optional<double>(3.0) : std::nullopt};
    const std::vector<plot::Support> s = plot::supports_of(res);
    ASSERT_EQ(2u, s.size());
    EXPECT_STREQ(c.kind, s[0].kind);
    const std::string doc = plot::diagram_document(res, Diagram::M);
    EXPECT_EQ("", xml_complaint(doc));
    std::string restrained;
    if (c.x) restrained += 'x';
    if (c.y) restrained += 'y';
    if (c.r) restrained += 'r';
    EXPECT_NE(std::string::npos,
              doc.find(std::string("data-node=\"1\" data-kind=\"") + c.kind +
                       "\" data-restrained=\"" + restrained + "\""))
        << c.kind;
    // One arrow for each restrained slot whose reaction is not zero.
    for (int slot = 1; slot <= 3; ++slot) {
      const bool held = slot == 1 ? c.x : slot == 2 ? c.y : c.r;
      EXPECT_EQ(held, doc.find("class=\"reaction\" data-node=\"1\" data-slot=\"" +
                               std::to_string(slot) + "\"") != std::string::npos)
          << c.kind << " slot " << slot;
    }
  }
  // A truss has no rotation slot: a node held in X and Y is a pin whatever the file says.
  res.family = "T2D_LIN";
  res.node_list[0].reaction = {1.0, 2.0, 3.0};
  EXPECT_STREQ("pin", plot::supports_of(res)[0].kind);
  // A node without a restrained slot has no symbol.
  res.node_list[0].reaction = {};
  EXPECT_EQ(1u, plot::supports_of(res).size());
}


TEST(PlotDiagram, ReactionsAndLoadsPointTheWayTheyAct) {
  Results res = beam();
  // An upward reaction of 30 at each end; a load of 20 to the left and one of 5 down at node 2.
  res.node_list[0].reaction[0] = -12.5;  // the support pulls node 1 to the left
  res.nodal_loads = {{2, 1, 0, -20.0}, {2, 2, 0, -5.0}};
  const std::string doc = plot::diagram_document(res, Diagram::M);
  EXPECT_EQ("", xml_complaint(doc));
  for (int node : {1, 2}) {
    const auto [tail, tip] = arrow_of(doc, "reaction", node, 2);
    EXPECT_LT(tip.y, tail.y) << node;  // pointing up the page: an upward force
    EXPECT_NEAR(tip.x, tail.x, 1e-9);
  }
  const auto [rtail, rtip] = arrow_of(doc, "reaction", 1, 1);
  EXPECT_LT(rtip.x, rtail.x);  // to the left
  const auto [ltail, ltip] = arrow_of(doc, "nodal-load", 2, 1);
  EXPECT_LT(ltip.x, ltail.x);
  const auto [dtail, dtip] = arrow_of(doc, "nodal-load", 2, 2);
  EXPECT_GT(dtip.y, dtail.y);  // down the page
  for (const char* label : {">30.00</text>", ">12.50</text>", ">20.00</text>", ">5.000</text>"}) {
    EXPECT_NE(std::string::npos, doc.find(label)) << label;
  }
  // The uniform load: arrows pointing down onto the beam, its intensity written once.
  const std::size_t g = doc.find("class=\"distributed\" data-e=\"1\"");
  ASSERT_NE(std::string::npos, g);
  const std::size_t p = doc.find("<path d=\"", doc.find("<path", g) + 5);
  const std::vector<Point> a = path_points(doc.substr(p, doc.find('"', p + 9) - p));
  EXPECT_GT(a[1].y, a[0].y);
  EXPECT_NE(std::string::npos, doc.find(">10.00</text>"));
}

TEST(PlotDiagram, MomentReactionsTurnTheWayTheyActWithTheirValueClearOfTheArrowhead) {
  // A member fixed at node 1, running from it to the right, to the left, up and down, so that
  // the support faces each of the four ways; the support's moment either way round.
  struct Case {
    double dx, dy;
  };
  for (const Case c : {Case{6, 0}, Case{-6, 0}, Case{0, 6}, Case{0, -6}}) {
    for (const double mz : {35.0, -35.0}) {
      SCOPED_TRACE("member towards (" + std::to_string(c.dx) + ", " + std::to_string(c.dy) +
                   "), moment " + std::to_string(mz));
      Results res = beam();
      res.node_list[0].reaction = {0.0, 30.0, mz};
      res.node_list[1].reaction = {};
      res.node_list[1].x = c.dx;
      res.node_list[1].y = c.dy;
      res.element_list[0].cos = c.dx / 6.0;
      res.element_list[0].sin = c.dy / 6.0;
      res.element_list[0].load = {};
      const std::string doc = plot::diagram_document(res, Diagram::M);
      EXPECT_EQ("", xml_complaint(doc));
      const PageMap map(doc);
      const Point centre = {map.left + (0.0 - map.xmin) * map.scale,
                            map.top + (map.ymax - 0.0) * map.scale};
      // The arc, then the arrowhead: a wing, the tip, the other wing.
      const std::string key = "class=\"reaction\" data-node=\"1\" data-slot=\"3\"";
      const std::size_t g = doc.find(key);
      ASSERT_NE(std::string::npos, g);
      const std::size_t p = doc.find("d=\"", g);
      const std::string d = doc.substr(p, doc.find('"', p + 3) - p);
      const std::vector<Point> pts = path_points(
          std::regex_replace(d, std::regex("A[-0-9. ]+ ([-0-9.]+ [-0-9.]+)"), "L$1"));
      ASSERT_EQ(5u, pts.size());
      const Point tip = pts[3], wing1 = pts[2], wing2 = pts[4];
      // The arrowhead ends on the arc, which is a circle about the node.
      std::smatch arc;
      ASSERT_TRUE(std::regex_search(d, arc, std::regex("A([-0-9.]+) ([-0-9.]+) ")));
      const double radius = std::stod(arc[1]);
      EXPECT_EQ(radius, std::stod(arc[2]));
      EXPECT_NEAR(radius, std::hypot(tip.x - centre.x, tip.y - centre.y), 0.02);
      EXPECT_NEAR(radius, std::hypot(pts[0].x - centre.x, pts[0].y - centre.y), 0.02);
      // The way the arrowhead travels, turned about the node: counter-clockwise in the model's
      // axes (Y up) for a positive moment.
      const Point travel = {tip.x - 0.5 * (wing1.x + wing2.x), tip.y - 0.5 * (wing1.y + wing2.y)};
      const double turn_page = (tip.x - centre.x) * travel.y - (tip.y - centre.y) * travel.x;
      EXPECT_EQ(mz > 0.0, -turn_page > 0.0);
      // The value: written near the node, and its glyphs cover none of the arrowhead.
      static const std::regex text("<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\"( text-anchor=\"(\\w+)\")?>35.00</text>");
      const std::size_t lg = doc.find("<g class=\"labels\"", g);
      std::smatch m;
      const std::string labels = doc.substr(lg, doc.find("</g>", lg) - lg);
      ASSERT_TRUE(std::regex_search(labels, m, text)) << labels;
      const double x = std::stod(m[1]), y = std::stod(m[2]), w = 0.62 * 11.0 * 5;
      const std::string anchor = m[4].matched ? m[4].str() : "middle";
      const double x0 = anchor == "start" ? x : anchor == "end" ? x - w : x - w / 2;
      EXPECT_LT(std::hypot(x0 + w / 2 - centre.x, y - 4 - centre.y), 70.0);
      for (const Point q : {tip, wing1, wing2}) {
        EXPECT_FALSE(q.x > x0 - 1 && q.x < x0 + w + 1 && q.y > y - 9 && q.y < y + 3)
            << "arrowhead point " << q.x << " " << q.y << " under the label at " << x << " " << y
            << " (" << anchor << ")";
      }
    }
  }
}


TEST(PlotDiagram, HingesAndLoadsOnEquationsFromTheElementEndsInBothNumberings) {
  // Beams along X in real runs: where the picture must draw a hinge, and where the one
  // concentrated load arrow stands (node, slot; the load is -15 or a moment of 5).
  struct Case {
    const char* what;
    std::string input;
    std::vector<int> hinges;
    int node, slot;
  };
  const std::vector<Case> cases = {
      {"element form, propped cantilever, rigid at the loaded node",
       beam_input(1, {0, 3, 6}, {{1, 2}, {2, 3}}, "ELE= 1 : 0 0 0 1 2 3\nELE= 2 : 1 2 3 4 0 5\n",
                  "NEQ= 2 : -15.0\n"),
       {}, 2, 2},
      {"element form, cantilever and span joined by a hinge of the ends' rotations",
       beam_input(1, {0, 4, 7}, {{1, 2}, {2, 3}}, "ELE= 1 : 0 0 0 1 2 3\nELE= 2 : 1 2 4 5 0 6\n",
                  "NEQ= 2 : -15.0\n"),
       {2}, 2, 2},
      {"element form, a hinge over a support (both ends held in Y), a moment on it; the "
       "pinned ends, held in X and Y at two nodes, are not joined",
       beam_input(1, {0, 4, 8}, {{1, 2}, {2, 3}}, "ELE= 1 : 0 0 1 2 0 3\nELE= 2 : 2 0 4 0 0 5\n",
                  "NEQ= 4 : 5.0\n"),
       {2}, 2, 3},
      {"element form, one end clamped at an inner support and the other pinned there",
       beam_input(1, {0, 4, 8}, {{1, 2}, {2, 3}}, "ELE= 1 : 0 0 1 2 0 0\nELE= 2 : 2 0 3 4 0 5\n",
                  "NEQ= 3 : 5.0\n"),
       {2}, 2, 3},
      {"node form, two nodes at one point linked in X and Y",
       beam_input(0, {0, 4, 7, 4}, {{1, 2}, {4, 3}},
                  "NODE= 1 : 000\nNODE= 2 : AB1\nNODE= 3 : 101\nNODE= 4 : AB1\n",
                  "NODE= 2 : 2 : -15.0\n"),
       {2, 4}, 2, 2},
      {"node form, two nodes at one point linked in all three slots (a rigid joint)",
       beam_input(0, {0, 3, 6, 3}, {{1, 2}, {4, 3}},
                  "NODE= 1 : 000\nNODE= 2 : ABC\nNODE= 3 : 101\nNODE= 4 : ABC\n",
                  "NODE= 4 : 2 : -15.0\n"),
       {}, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Results res = run_results(c.input);
    ASSERT_FALSE(res.stopped);
    EXPECT_EQ(c.hinges, plot::hinge_nodes(res));
    const std::string doc = plot::diagram_document(res, Diagram::M);
    EXPECT_EQ("", xml_complaint(doc));
    std::size_t circles = 0, loads = 0;
    for (std::size_t p = doc.find("<circle data-node="); p != std::string::npos;
         p = doc.find("<circle data-node=", p + 1)) {
      ++circles;
    }
    for (std::size_t p = doc.find("class=\"nodal-load\""); p != std::string::npos;
         p = doc.find("class=\"nodal-load\"", p + 1)) {
      ++loads;
    }
    EXPECT_EQ(c.hinges.empty() ? 0u : 1u, circles) << "one circle a place";
    EXPECT_EQ(1u, loads) << "the load drawn once";
    if (c.slot == 2) {
      const auto [tail, tip] = arrow_of(doc, "nodal-load", c.node, 2);
      EXPECT_GT(tip.y, tail.y);  // down the page
      const PageMap map(doc);
      const plot::NodeResult* n = res.node(c.node);
      EXPECT_NEAR(map.left + (n->x - map.xmin) * map.scale, tip.x, 0.01) << "at its node";
    } else {
      EXPECT_NE(std::string::npos,
                doc.find("class=\"nodal-load\" data-node=\"" + std::to_string(c.node) +
                         "\" data-slot=\"3\""));
    }
  }
}

TEST(PlotDiagram, AStoppedRunDrawsItsSupportsFromTheEquationNumbers) {
  // A pin, a hinge and a roller in a row: a mechanism, so the decomposition stops the run and
  // the file has no reactions, in both forms of the numbering.
  const std::string node_form =
      beam_input(0, {0, 3, 6, 3}, {{1, 2}, {4, 3}},
                 "NODE= 1 : 001\nNODE= 2 : AB1\nNODE= 3 : 101\nNODE= 4 : AB1\n",
                 "NODE= 2 : 2 : -15.0\n");
  const std::string element_form =
      beam_input(1, {0, 3, 6}, {{1, 2}, {2, 3}}, "ELE= 1 : 0 0 1 2 3 4\nELE= 2 : 2 3 5 6 0 7\n",
                 "NEQ= 3 : -15.0\n");
  for (const std::string& input : {node_form, element_form}) {
    const Results res = run_results(input);
    ASSERT_TRUE(res.stopped);
    ASSERT_EQ(2u, res.element_list.size()) << "stopped after the input was read";
    for (const plot::NodeResult& n : res.node_list) {
      for (const auto& r : n.reaction) EXPECT_FALSE(r.has_value());
    }
    const std::vector<plot::Support> s = plot::supports_of(res);
    ASSERT_EQ(2u, s.size());
    EXPECT_EQ(1, s[0].node);
    EXPECT_STREQ("pin", s[0].kind);
    EXPECT_EQ(3, s[1].node);
    EXPECT_STREQ("roller-x", s[1].kind);
    EXPECT_FALSE(plot::hinge_nodes(res).empty());
    const std::string page = plot::diagram_document(res, Diagram::M);
    EXPECT_EQ("", xml_complaint(page));
    EXPECT_NE(std::string::npos, page.find("data-node=\"3\" data-kind=\"roller-x\""));
    EXPECT_EQ(std::string::npos, page.find("class=\"reaction\""));
    // The legend does not call forces that were never computed zero.
    EXPECT_NE(std::string::npos, page.find("not computed: the run stopped"));
    EXPECT_EQ(std::string::npos, page.find("zero on every member"));
  }
}

TEST(PlotDiagram, HingesFromTheNodesWhenTheFileGivesNoEquationsPerElement) {
  // A file without element equations (an earlier one of the node form): node 3 stands at
  // node 2's place and shares its X and Y equations; an element meets each.
  Results res = beam();
  res.node_list[1].equations = std::array<int, 3>{2, 4, 3};
  plot::NodeResult third = res.node_list[1];
  third.node = 3;
  third.equations = std::array<int, 3>{2, 4, 5};
  res.node_list.push_back(third);
  plot::ElementResult back = res.element_list[0];
  back.element = 2;
  back.a = 3;
  back.b = 1;
  res.element_list.push_back(back);
  EXPECT_EQ((std::vector<int>{2, 3}), plot::hinge_nodes(res));
  // The same rotation equation: joined rigidly, no hinge.
  res.node_list[2].equations = std::array<int, 3>{2, 4, 3};
  EXPECT_TRUE(plot::hinge_nodes(res).empty());
  // No equations at all: no hinges are guessed.
  for (plot::NodeResult& n : res.node_list) n.equations.reset();
  EXPECT_TRUE(plot::hinge_nodes(res).empty());
}

TEST(PlotDiagram, LabelsOfAManyMemberFrameNeverOverlapAndAreFew) {
  // A frame of 30 bays and 20 storeys with moments that differ from member to member.
  Results res;
  res.family = "B2D_LIN";
  const int bays = 30, storeys = 20;
  auto id = [&](int f, int c) { return f * (bays + 1) + c + 1; };
  for (int f = 0; f <= storeys; ++f) {
    for (int c = 0; c <= bays; ++c) {
      plot::NodeResult n;
      n.node = id(f, c);
      n.x = 6.0 * c;
      n.y = 3.5 * f;
      if (f == 0) n.reaction = {1.0, 2.0, 3.0};
      res.node_list.push_back(n);
    }
  }
  int count = 0;
  auto member = [&](int a, int b) {
    plot::ElementResult e;
    e.element = ++count;
    e.a = a;
    e.b = b;
    const plot::NodeResult &na = *res.node(a), &nb = *res.node(b);
    e.length = std::hypot(nb.x - na.x, nb.y - na.y);
    e.cos = (nb.x - na.x) / e.length;
    e.sin = (nb.y - na.y) / e.length;
    for (int k = 0; k <= 10; ++k) {
      const double x = e.length * k / 10.0;
      e.stations.push_back({x, 1.0, 2.0, (count % 17 + 1) * (x - e.length / 3.0), 0.0});
    }
    res.element_list.push_back(e);
  };
  for (int f = 1; f <= storeys; ++f) {
    for (int c = 0; c <= bays; ++c) member(id(f - 1, c), id(f, c));
    for (int c = 0; c < bays; ++c) member(id(f, c), id(f, c + 1));
  }
  const std::string doc = plot::diagram_document(res, Diagram::M);
  EXPECT_EQ("", xml_complaint(doc));
  const std::size_t g = doc.find("<g class=\"labels\"", doc.find("<g id=\"diagram-M\""));
  const std::string labels = doc.substr(g, doc.find("</g>", g) - g);
  static const std::regex text(
      "<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" text-anchor=\"middle\">([^<]*)</text>");
  struct Box {
    double x0, y0, x1, y1;
  };
  std::vector<Box> boxes;
  for (auto it = std::sregex_iterator(labels.begin(), labels.end(), text);
       it != std::sregex_iterator(); ++it) {
    const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
    const double half = 0.3 * 11.0 * static_cast<double>((*it)[3].length());
    boxes.push_back({x - half, y - 10.0, x + half, y + 1.0});
  }
  EXPECT_GE(boxes.size(), 10u);
  EXPECT_LE(boxes.size(), 48u);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &p = boxes[i], &q = boxes[j];
      EXPECT_FALSE(p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1) << i << " " << j;
    }
  }
  // The largest moment of the frame is among the labels.
  EXPECT_NE(std::string::npos, labels.find(">" + plot::label_number(17.0 * 4.0) + "</text>"));
}

TEST(PlotDiagram, LabelNumbers) {
  const std::vector<std::pair<double, std::string>> cases = {
      {45.0, "45.00"}, {-160.0, "-160.0"}, {0.0, "0"}, {6.4421, "6.442"},
      {0.0012345, "0.001234"}, {123456.0, "1.235e+05"}, {-2.5e-7, "-2.500e-07"}, {9.99999, "10.00"},
      {-0.99996, "-1.000"}, {99994.0, "99994"}, {99996.0, "1.000e+05"}};
  for (const auto& [v, s] : cases) EXPECT_EQ(s, plot::label_number(v)) << v;
}

}  // namespace
}  // namespace corvane::testing
