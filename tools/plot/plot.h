// corvane-plot: reads the wire frames corvane writes (corvane_ini.dat, corvane_def.dat) and
// draws them into one SVG picture, corvane_plot.svg, in the same folder.
//
// A CG file is a list of vertex records (number, X, Y, Z), the record "Faces:" and a list of
// face records (two vertex numbers and "."), each face one straight line. The vertices of the
// nodes come first in both files; in the deformed file of a beam model they are followed by
// the curve points of the members. Z is not drawn: the structure is plane.
//
// Every failure of the input (a missing file, a malformed record) is a PlotError whose message
// names the file and, for a record, its line; nothing here writes to a stream or exits.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/platform.h"

namespace corvane::plot {

/// File names in the program's folder.
inline constexpr const char* kPlotFile = "corvane_plot.svg";

/// A vertex of a wire frame: its number (1, 2, … in file order) and its position.
struct Vertex {
  int number;
  double x;
  double y;
};

/// A face: the straight line from vertex `a` to vertex `b` (vertex numbers).
struct Face {
  int a;
  int b;
};

/// The content of one CG file.
struct Wireframe {
  std::vector<Vertex> vertices;
  std::vector<Face> faces;
};

/// An input that cannot be plotted. `line` is the line of a malformed record (0 when the
/// failure is not about one record); `message` is complete ("corvane_def.dat, line 7: …").
struct PlotError {
  std::string message;
  int line = 0;
};

/// Parses the text of a CG file; `name` is the file name used in messages. Lines may end with
/// LF or CR LF; a last line without a line end counts. Throws PlotError.
Wireframe parse_cg(std::string_view text, std::string_view name);

/// The number of node vertices of a deformed file read without its initial file: the curve
/// points of a beam model are numbered after the nodes and chain each member from its node A
/// to its node B; when the faces do not follow that pattern every vertex is taken as a node.
int count_nodes(const Wireframe& deformed);

/// The deformation scale SCGDEF as the report's list of control parameters gives it (written
/// only when the input sets IPHIDN); nullopt when the report has no such line.
std::optional<double> scale_from_report(std::string_view report);

/// The deformation scale as the (SYSTEM) section of an input file sets it (10 when the
/// section does not name SCGDEF); nullopt when the file's (MEMO) and (SYSTEM) sections cannot
/// be found or the value is not a plain number.
std::optional<double> scale_from_input(std::string_view input);

/// What the picture's caption says about the deformation scale.
struct Scale {
  std::optional<double> value;  // nullopt: not known
  std::string source;           // the file it was read from
};

/// What one picture shows; either wire frame may be absent (nullptr), not both.
struct Picture {
  const Wireframe* initial = nullptr;
  const Wireframe* deformed = nullptr;
  int nodes = 0;  // vertices 1 … nodes of the wire frame that is labelled are nodes
  Scale scale;
};

/// The page size: the drawing fits into kMaxWidth × kMaxHeight units with equal scales on
/// both axes, framed by kMargin on every side and the caption band below.
inline constexpr double kMaxWidth = 960.0;
inline constexpr double kMaxHeight = 720.0;
inline constexpr double kMargin = 40.0;

/// The SVG document of a picture, lines ending with LF.
std::string svg_document(const Picture& picture);

/// The whole program in the folder of `io`: reads the CG files (and, for the caption, the
/// report or the input file), writes corvane_plot.svg as a new file, tells on the console
/// what it wrote and on the error stream why it could not. Returns the exit status: 0 done,
/// 1 nothing written.
int run_plot(Platform& io);

}  // namespace corvane::plot
