// Writing the SVG picture.
#include "plot/svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <vector>

#include "io/files.h"
#include "plot/text.h"

namespace corvane::plot {

namespace {

/// Appends `v` with two decimals.
void put_number(std::string& out, double v) {
  // A value too long for the buffer in fixed notation, such as 1e70, makes to_chars fail; a plain
  // 0 then keeps the attribute well formed.
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  if (ec != std::errc()) {
    out += '0';
    return;
  }
  out.append(buf, p);
}

/// Appends `v` in a short general form, for the caption.
void put_value(std::string& out, double v) {
  // Six significant digits keep small values visible that two decimals would flatten: 0.00012345
  // stays as it is, and 1234567 becomes 1.23457e+06.
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  if (ec == std::errc()) out.append(buf, p);
}


/// The map from model coordinates to the page: equal scales, Y pointing up.
struct Page {
  double xmin = 0.0, ymax = 0.0, scale = 1.0, left = kMargin, top = kMargin;
  double width = 0.0, height = 0.0;  // of the whole page
  double x(double mx) const { return left + (mx - xmin) * scale; }
  // Subtracting from ymax turns the axis over, since SVG's y grows downwards: the highest model
  // point lands at top, and lower ones get larger page values.
  double y(double my) const { return top + (ymax - my) * scale; }
};

// The bounding box of the points added so far. While empty is true the four limits are
// placeholders, so a reader has to test the flag before using them.
struct Box {
  double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
  bool empty = true;
  void add(double x, double y) {
    // The first point sets both ends on each axis; otherwise the initial zeros would pull the
    // origin into the box of a model that lies far from it.
    if (empty) {
      xmin = xmax = x;
      ymin = ymax = y;
      empty = false;
      return;
    }
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
  }
  void add(const Wireframe* w) {
    // An absent wire frame adds nothing, so the caller can pass either pointer of a Picture
    // unchecked.
    if (w == nullptr) return;
    for (const Vertex& v : w->vertices) add(v.x, v.y);
  }
};

constexpr double kCaptionLine = 18.0;
// The height page_for reserves and the first baseline in svg_document both rest on this count. The
// caption has four lines with a deformed frame and three without, which leaves the last row blank;
// a fifth line would need a larger count here.
constexpr int kCaptionLines = 4;
constexpr double kMinWidth = 640.0;  // so that the caption fits
constexpr std::size_t kFacesPerPath = 500;
constexpr const char* kLight = "#a8a8a8";
constexpr const char* kStrong = "#c0392b";

// Picks the largest common scale at which both extents fit. For a model 10 wide and 4 high, 960 /
// 10 = 96 and 720 / 4 = 180, so the scale is 96 and the drawing 960 by 384. An axis without extent
// has no say, and with neither axis usable the scale stays 1.
Page page_for(const Box& all) {
  Page pg;
  const double dx = all.empty ? 0.0 : all.xmax - all.xmin;
  const double dy = all.empty ? 0.0 : all.ymax - all.ymin;
  // An extent so small (a denormal) that its scale would overflow is drawn as none.
  const bool wide = dx > 0.0 && std::isfinite(kMaxWidth / dx);
  const bool high = dy > 0.0 && std::isfinite(kMaxHeight / dy);
  if (wide && high) {
    pg.scale = std::min(kMaxWidth / dx, kMaxHeight / dy);
  } else if (wide) {
    pg.scale = kMaxWidth / dx;
  } else if (high) {
    pg.scale = kMaxHeight / dy;
  }
  const double w = dx * pg.scale, h = dy * pg.scale;
  // Continuing the 10 by 4 example: the width is 960 + 80 = 1040 and the height 384 + 80 + 4 * 18
  // = 536.
  pg.width = std::max(w + 2.0 * kMargin, kMinWidth);
  pg.height = h + 2.0 * kMargin + kCaptionLines * kCaptionLine;
  // Centres the drawing when kMinWidth widens the page: a vertical line has w = 0 and stands at
  // 320 on a page 640 wide. Without widening this gives kMargin again.
  pg.left = (pg.width - w) / 2.0;
  pg.xmin = all.empty ? 0.0 : all.xmin;
  pg.ymax = all.empty ? 0.0 : all.ymax;
  return pg;
}

/// The faces as paths: a face that starts where the one before ended continues the line.
void put_frame(std::string& out, const Page& pg, const Wireframe& w, const char* id,
               const char* colour, double width) {
  out += "<g id=\"";
  out += id;
  out += "\" data-vertices=\"" + std::to_string(w.vertices.size()) + "\" data-faces=\"" +
         std::to_string(w.faces.size()) + "\" fill=\"none\" stroke=\"";
  out += colour;
  out += "\" stroke-width=\"";
  put_number(out, width);
  out += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  // Vertex numbers start at 1, so 0 matches no face's start and forces an M at the beginning of
  // each path.
  int last = 0;
  for (std::size_t i = 0; i < w.faces.size(); ++i) {
    const Face& f = w.faces[i];
    // A path element is closed and a new one opened after every kFacesPerPath faces, so 1200 faces
    // give paths of 500, 500 and 200. Resetting last is essential, because path data cannot
    // continue from the element before.
    if (i % kFacesPerPath == 0) {
      if (i > 0) out += "\"/>\n";
      out += "<path d=\"";
      last = 0;
    }
    // Face ends count from 1 and the vector from 0. Both ends must lie between 1 and the number of
    // vertices, which the caller has to ensure.
    const Vertex& a = w.vertices[static_cast<std::size_t>(f.a - 1)];
    const Vertex& b = w.vertices[static_cast<std::size_t>(f.b - 1)];
    // Faces 1-2, 2-3, 5-6 become M1 L2 L3 M5 L6 (numbers standing for the points): the second face
    // starts at the last point and needs no move, the third does.
    if (f.a != last) {
      if (last != 0) out += ' ';
      out += 'M';
      put_number(out, pg.x(a.x));
      out += ' ';
      put_number(out, pg.y(a.y));
    }
    out += " L";
    put_number(out, pg.x(b.x));
    out += ' ';
    put_number(out, pg.y(b.y));
    last = f.b;
  }
  // Closes the path left open by the loop; with no faces none was opened.
  if (!w.faces.empty()) out += "\"/>\n";
  out += "</g>\n";
}

// The body goes in as markup, because the caption lines carry tspan elements. Text from outside
// must therefore be escaped before it gets here.
void put_text(std::string& out, double x, double y, const std::string& body) {
  out += "<text x=\"";
  put_number(out, x);
  out += "\" y=\"";
  put_number(out, y);
  out += "\">" + body + "</text>\n";
}

}  // namespace

// At least one wire frame must be present, since the labelling below dereferences the chosen one.
// Elements are written from back to front, because SVG paints later ones over earlier ones:
// background, box, light frame, strong frame, dots, numbers, caption.
std::string svg_document(const Picture& pic) {
  // Two boxes with different jobs: all spans both frames and sets the scale, so that neither is
  // cut off, while model spans one frame and is what the dashed rectangle and the caption report.
  Box all, model;
  all.add(pic.initial);
  all.add(pic.deformed);
  model.add(pic.initial != nullptr ? pic.initial : pic.deformed);
  const Page pg = page_for(all);

  std::string out;
  out.reserve(64 * 1024);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  put_number(out, pg.width);
  out += "\" height=\"";
  put_number(out, pg.height);
  out += "\" viewBox=\"0 0 ";
  put_number(out, pg.width);
  out += ' ';
  put_number(out, pg.height);
  out += "\" data-scale=\"";
  put_value(out, pg.scale);
  out += "\">\n<title>corvane: plane frame model</title>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";

  if (!model.empty) {
    out += "<rect id=\"box\" x=\"";
    put_number(out, pg.x(model.xmin));
    out += "\" y=\"";
    // A rect is placed by its upper left corner, which is ymax in the model because the page turns
    // Y over.
    put_number(out, pg.y(model.ymax));
    out += "\" width=\"";
    put_number(out, (model.xmax - model.xmin) * pg.scale);
    out += "\" height=\"";
    put_number(out, (model.ymax - model.ymin) * pg.scale);
    out += "\" fill=\"none\" stroke=\"#6a8caf\" stroke-width=\"0.75\" stroke-dasharray=\"6 4\"/>\n";
  }
  if (pic.initial != nullptr) put_frame(out, pg, *pic.initial, "initial", kLight, 1.5);
  if (pic.deformed != nullptr) put_frame(out, pg, *pic.deformed, "deformed", kStrong, 2.0);

  // Node numbers, at the undeformed nodes when the initial file is there.
  const Wireframe* labelled = pic.initial != nullptr ? pic.initial : pic.deformed;
  // A dot marks each node; the numbers carry a white halo so that lines do not hide them.
  const int nodes = std::min<int>(pic.nodes, static_cast<int>(labelled->vertices.size()));
  out += "<g id=\"node-dots\" fill=\"#1a1a1a\">\n";
  // The node count was capped at the vertices present, so the index stays in range. Dots and
  // numbers get separate loops so that no later dot covers a number already written.
  for (int n = 0; n < nodes; ++n) {
    const Vertex& v = labelled->vertices[static_cast<std::size_t>(n)];
    out += "<circle cx=\"";
    put_number(out, pg.x(v.x));
    out += "\" cy=\"";
    put_number(out, pg.y(v.y));
    out += "\" r=\"2.5\"/>\n";
  }
  out += "</g>\n<g id=\"nodes\" font-family=\"sans-serif\" font-size=\"12\" fill=\"#1a1a1a\" "
         "stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\">\n";
  for (int n = 0; n < nodes; ++n) {
    const Vertex& v = labelled->vertices[static_cast<std::size_t>(n)];
    // Four units right and, as page y grows downwards, four units up from the dot. The label is
    // the vertex's own number, not its index.
    put_text(out, pg.x(v.x) + 4.0, pg.y(v.y) - 4.0, std::to_string(v.number));
  }
  out += "</g>\n";

  // The caption, one line each: the undeformed frame, the deformed frame, the deformation
  // scale, the model's box.
  out += "<g id=\"caption\" font-family=\"sans-serif\" font-size=\"13\" fill=\"#1a1a1a\">\n";
  std::vector<std::string> caption;
  if (pic.initial != nullptr) {
    caption.push_back("<tspan fill=\"" + std::string(kLight) + "\">undeformed</tspan>: " +
                      std::string(kInitialCgFile.file) + ", " +
                      std::to_string(pic.initial->vertices.size()) + " nodes, " +
                      std::to_string(pic.initial->faces.size()) + " members");
  } else {
    caption.push_back("no undeformed shape: set ICGINI = 1 in (SYSTEM) to draw it");
  }
  if (pic.deformed != nullptr) {
    caption.push_back("<tspan fill=\"" + std::string(kStrong) + "\">deformed</tspan>: " +
                      std::string(kDeformedCgFile.file) + ", " +
                      std::to_string(pic.deformed->vertices.size()) + " vertices, " +
                      std::to_string(pic.deformed->faces.size()) + " segments");
    // The source is escaped because put_text writes markup unchanged; a "<" in it would otherwise
    // break the document.
    std::string line;
    if (pic.scale.value) {
      line = "displacements drawn ";
      put_value(line, *pic.scale.value);
      line += " times their size (SCGDEF, from " + xml_escaped(pic.scale.source) + ")";
    } else {
      line = "deformation scale not known (the displacements are drawn magnified by SCGDEF)";
    }
    caption.push_back(line);
  } else {
    caption.push_back("no deformed shape: set ICGDEF = 1 in (SYSTEM) to draw it");
  }
  std::string line;
  if (!model.empty) {
    line = "model box: X ";
    put_value(line, model.xmin);
    line += " to ";
    put_value(line, model.xmax);
    line += ", Y ";
    put_value(line, model.ymin);
    line += " to ";
    put_value(line, model.ymax);
    line += " (dashed); one model unit = ";
    put_value(line, pg.scale);
    line += " px on both axes";
  } else {
    line = "the wire frames have no vertices";
  }
  caption.push_back(line);
  // The baseline of the first line, counted up from the bottom so that a fourth line sits 20 above
  // the page edge. On a page 536 high the baselines are 462, 480, 498 and 516, below a drawing
  // that ends at 424.
  double y = pg.height - kMargin / 2.0 - (kCaptionLines - 1) * kCaptionLine;
  for (const std::string& c : caption) {
    put_text(out, kMargin / 2.0, y, c);
    y += kCaptionLine;
  }
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace corvane::plot
