// The CG files corvane writes (corvane_ini.dat, corvane_def.dat), read back as wire frames.
//
// A CG file is a list of vertex records (number, X, Y, Z), the record "Faces:" and a list of
// face records (two vertex numbers and "."), each face one straight line. The vertices of the
// nodes come first in both files; in the deformed file of a beam model they are followed by
// the curve points of the members. Z is not drawn: the structure is plane.
#pragma once

#include <string_view>
#include <vector>

#include "plot/plot_error.h"

namespace corvane::plot {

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

/// Parses the text of a CG file; `name` is the file name used in messages. Lines may end with
/// LF or CR LF; a last line without a line end counts. Throws PlotError, naming the line.
Wireframe parse_cg(std::string_view text, std::string_view name);

/// The number of node vertices of a deformed file read without its initial file: the curve
/// points of a beam model are numbered after the nodes and chain each member from its node A
/// to its node B; when the faces do not follow that pattern every vertex is taken as a node.
int count_nodes(const Wireframe& deformed);

}  // namespace corvane::plot
