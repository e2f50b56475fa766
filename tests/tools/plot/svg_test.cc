// The SVG picture, checked by a real XML parser: the counts, Y up, equal scales, margins,
// one file alone and degenerate models.
#include "plot/svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plot_fixture.h"

namespace corvane::testing {
namespace {

TEST(PlotSvg, WellFormedWithTheFilesCountsAndYUp) {
  const Wireframe ini = parse_cg(cg_text(kPortalNodes, kPortalMembers), "i");
  const Wireframe def = parse_cg(beam_def(kPortalNodes, kPortalMembers, 10, 0.5), "d");
  plot::Picture pic;
  pic.initial = &ini;
  pic.deformed = &def;
  pic.nodes = 4;
  pic.scale = {25.0, "corvane_out.txt"};
  const std::string doc = plot::svg_document(pic);
  EXPECT_EQ("", xml_complaint(doc));

  const Drawn i = drawn(doc, "initial"), d = drawn(doc, "deformed");
  EXPECT_EQ(3, i.segments);
  EXPECT_EQ(30, d.segments);
  EXPECT_NE(std::string::npos, i.group.find("data-vertices=\"4\" data-faces=\"3\""));
  EXPECT_NE(std::string::npos, d.group.find("data-vertices=\"31\" data-faces=\"30\""));
  // The chains of the portal are drawn as one line each: 1-2-3-4 moves once.
  ASSERT_EQ(4u, i.points.size());

  // Y points up and the two axes have one scale: node 1 (0,0), node 2 (0,3), node 3 (4,3).
  const Point p1 = i.points[0], p2 = i.points[1], p3 = i.points[2], p4 = i.points[3];
  EXPECT_LT(p2.y, p1.y);                      // higher in the model, higher on the page
  EXPECT_DOUBLE_EQ(p1.x, p2.x);
  EXPECT_DOUBLE_EQ(p2.y, p3.y);
  EXPECT_DOUBLE_EQ(p1.y, p4.y);
  EXPECT_NEAR((p3.x - p2.x) / 4.0, (p1.y - p2.y) / 3.0, 0.01);
  // The drawing keeps its margins inside the page: the model with the lifted curve points
  // (Y up to 3.5) fills the height of 720 units.
  double top = 1e300, bottom = -1e300;
  for (const Point& p : d.points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  EXPECT_NEAR(plot::kMargin, top, 0.01);
  EXPECT_NEAR(plot::kMargin + plot::kMaxHeight, bottom, 0.01);

  // Node numbers at the undeformed nodes, the scale, the box.
  for (int n = 1; n <= 4; ++n) {
    EXPECT_NE(std::string::npos, doc.find(with_number(">", n, "</text>"))) << n;
  }
  EXPECT_EQ(std::string::npos, doc.find(">5</text>"));
  EXPECT_NE(std::string::npos, doc.find("displacements drawn 25 times their size "
                                        "(SCGDEF, from corvane_out.txt)"));
  EXPECT_NE(std::string::npos, doc.find("model box: X 0 to 4, Y 0 to 3 (dashed)"));
  EXPECT_NE(std::string::npos, doc.find("<rect id=\"box\""));
}

TEST(PlotSvg, OneFileAloneAndDegenerateModels) {
  const Wireframe def = parse_cg(beam_def(kPortalNodes, kPortalMembers, 2), "d");
  plot::Picture only_def;
  only_def.deformed = &def;
  only_def.nodes = plot::count_nodes(def);
  const std::string d = plot::svg_document(only_def);
  EXPECT_EQ("", xml_complaint(d));
  EXPECT_EQ(6, drawn(d, "deformed").segments);
  EXPECT_EQ(0u, drawn(d, "initial").points.size());
  EXPECT_NE(std::string::npos, d.find(">4</text>"));
  EXPECT_EQ(std::string::npos, d.find(">5</text>"));  // a curve point
  EXPECT_NE(std::string::npos, d.find("deformation scale not known"));

  // A single node, a vertical line, a horizontal line: finite coordinates, well-formed.
  for (const std::vector<Point>& pts : std::vector<std::vector<Point>>{
           {{2, 2}}, {{1, 0}, {1, 5}}, {{0, 7}, {3, 7}}}) {
    std::vector<Face> faces;
    if (pts.size() == 2) faces.push_back({1, 2});
    const Wireframe ini = parse_cg(cg_text(pts, faces), "i");
    plot::Picture pic;
    pic.initial = &ini;
    pic.nodes = static_cast<int>(pts.size());
    const std::string doc = plot::svg_document(pic);
    EXPECT_EQ("", xml_complaint(doc));
    EXPECT_EQ(std::string::npos, doc.find("nan"));
    EXPECT_EQ(std::string::npos, doc.find("inf"));
    EXPECT_NE(std::string::npos, doc.find("no deformed shape"));
  }
}

TEST(PlotSvg, TenThousandMembersAreAllDrawn) {
  // A grid of 10,000 beam members with the default ten segments each; how long it takes is
  // measured by svg_perftest.
  std::vector<Point> nodes;
  std::vector<Face> members;
  for (int i = 0; i <= 10000; ++i) nodes.push_back({i * 0.5, (i % 2) * 0.5});
  for (int i = 1; i <= 10000; ++i) members.push_back({i, i + 1});
  const Wireframe ini = parse_cg(cg_text(nodes, members), "i");
  const Wireframe def = parse_cg(beam_def(nodes, members, 10, 0.01), "d");
  plot::Picture pic;
  pic.initial = &ini;
  pic.deformed = &def;
  pic.nodes = static_cast<int>(ini.vertices.size());
  const std::string doc = plot::svg_document(pic);
  EXPECT_EQ(100000, drawn(doc, "deformed").segments);
  EXPECT_EQ(10000, drawn(doc, "initial").segments);
}

}  // namespace
}  // namespace corvane::testing
