// The deformed configuration CG file: the structure with its displacements magnified by
// SCGDEF, truss bars as straight lines, beam members as polylines along their deflection
// curves. Filling UVNODE here serves the deflection table as well.
#include "export/cg_def.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <string>

#include "elements/post_sysk.h"
#include "export/curves.h"
#include "export/export_file.h"
#include "export/xls_def.h"

namespace corvane {

namespace {

// The value of equation k for UVNODE: 0.0 without an equation; an equation outside the
// system stops the run with `message`, naming `where` it was given.
double translation(Session& s, int k, const char* message, const std::string& where) {
  if (k < 0 || k > s.m.NDOFS) {
    stop(s, message, "an equation number " + std::to_string(k) + " lies outside 1 ... NDOFS", where);
  }
  return k == 0 ? 0.0 : s.m.case1().TTLDOF(k);
}

// Copies the nodal translations of the solution into UVNODE, from the element form or the
// node form of the equation numbering.
void fill_uvnode(Session& s) {
  Model& m = s.m;
  m.UVNODE.clear();
  if (m.INPNEQ == 1) {
    const int per_node = m.NDOFEL / m.NNODEL;
    for (std::int64_t e = 1; e <= m.MENTS; ++e) {
      for (int n = 1; n <= m.NNODEL; ++n) {
        for (int k = 1; k <= 2; ++k) {
          m.UVNODE(m.IENODE(e, n), k) =
              translation(s, m.NEQELE(e, (n - 1) * per_node + k), " error: NEQ ? /CG_FD_def",
                          "at " + element_place(m, e));
        }
      }
    }
  } else {
    // A settled slot moves by its prescribed value, a skewed node's slots are turned back
    // into global axes (as the members' curves take them).
    const bool moved = !m.case1().PRESCRIBED_AT.empty() || !m.SKEW_OF.empty();
    for (std::int64_t n = 1; n <= m.NODES; ++n) {
      for (int k = 1; k <= 2; ++k) {
        m.UVNODE(n, k) = translation(s, m.NEQNOD(n, k), " error: NEQ ? /CG_FD_DEF",
                                     "at node " + std::to_string(n));
      }
      if (moved) {
        for (int k = 1; k <= 2; ++k) m.UVNODE(n, k) = node_value(m, m.case1(), n, k);
      }
    }
  }
}

const Layout& vertex_layout() {
  static const Layout l{"I7,3(1X,E15.5)"};
  return l;
}

const Layout& face_layout() {
  static const Layout l{"2I7,A"};
  return l;
}

// The record between the vertices and the faces.
void faces_line(FileChannel& cg) {
  static const Layout l{"A"};
  cg.put(l, {"Faces:"});
}

// The deformed file's open and close; its open failure has a blank after the name.
void open_def(Session& s, FileChannel& cg) {
  open_export(s, cg, kDeformedCgFile, " error: can not open ", " ");
}

void close_def(Session& s, FileChannel& cg) {
  close_export(s, cg, kDeformedCgFile, " error: can not close ");
}

// One vertex per node, at its displaced position.
void node_vertices(const Model& m, FileChannel& cg) {
  for (std::int64_t n = 1; n <= m.NODES; ++n) {
    cg.put(vertex_layout(), {n, m.XYNODE(n, 1) + m.SCGDEF * m.UVNODE(n, 1),
                             m.XYNODE(n, 2) + m.SCGDEF * m.UVNODE(n, 2), 0.0});
  }
}

// One straight face per element.
void element_faces(const Model& m, FileChannel& cg) {
  for (std::int64_t e = 1; e <= m.MENTS; ++e) cg.put(face_layout(), {m.IENODE(e, 1), m.IENODE(e, 2), "."});
}

// Truss models: the displaced nodes joined by straight bars.
void cg_def_t2d(Session& s) {
  const Model& m = s.m;
  FileChannel cg(s.io, kDeformedCgFile);
  open_def(s, cg);
  node_vertices(m, cg);
  faces_line(cg);
  element_faces(m, cg);
  close_def(s, cg);
}

// Beam models: every element a chain of NCGDEF faces from node A through its curve vertices
// to node B. The curve vertices follow the node vertices, element by element.
void cg_def_b2d(Session& s) {
  const Model& m = s.m;
  assert(m.NCGDEF >= 1);
  FileChannel cg(s.io, kDeformedCgFile);
  open_def(s, cg);
  node_vertices(m, cg);

  // 64-bit, so that no model can overflow the count (I7 shows asterisks beyond 9999999).
  std::int64_t v = m.NODES;
  if (m.NCGDEF != 1) {
    for (std::int64_t e = 1; e <= m.MENTS; ++e) {
      const MemberCurve c = member_curve(m, m.case1(), e);
      const double delta = c.L / m.NCGDEF;
      for (int i = 1; i <= m.NCGDEF - 1; ++i) {
        v = v + 1;
        const Point p = curve_point(c, m.SCGDEF, i * delta);
        cg.put(vertex_layout(), {v, p.X, p.Y, 0.0});
      }
    }
  }

  faces_line(cg);
  if (m.NCGDEF == 1) {
    element_faces(m, cg);
  } else {
    v = m.NODES;
    for (std::int64_t e = 1; e <= m.MENTS; ++e) {
      v = v + 1;
      cg.put(face_layout(), {m.IENODE(e, 1), v, "."});
      for (int j = 1; j <= m.NCGDEF - 2; ++j) {
        cg.put(face_layout(), {v, v + 1, "."});
        v = v + 1;
      }
      cg.put(face_layout(), {v, m.IENODE(e, 2), "."});
    }
  }
  close_def(s, cg);
}

// Warns when a point of the deformed shape is not finite although the solution is: a finite
// displacement magnified by an absurd SCGDEF can pass the largest double. The points are those
// both the CG file and the table write; the first node, else the first element, is named.
void warn_not_finite_shape(Session& s) {
  const Model& m = s.m;
  if (s.input_not_finite || s.results_not_finite) return;  // its cause has been warned of
  auto finite = [](double X, double Y) { return std::isfinite(X) && std::isfinite(Y); };
  std::string where;
  for (std::int64_t n = 1; n <= m.NODES && where.empty(); ++n) {
    if (!finite(m.XYNODE(n, 1) + m.SCGDEF * m.UVNODE(n, 1),
                m.XYNODE(n, 2) + m.SCGDEF * m.UVNODE(n, 2))) {
      where = "node " + std::to_string(n);
    }
  }
  if (m.family() == Family::beam && m.NCGDEF != 1) {
    for (std::int64_t e = 1; e <= m.MENTS && where.empty(); ++e) {
      const MemberCurve c = member_curve(m, m.case1(), static_cast<int>(e));
      for (int i = 1; i <= m.NCGDEF - 1 && where.empty(); ++i) {
        const Point p = curve_point(c, m.SCGDEF, i * (c.L / m.NCGDEF));
        if (!finite(p.X, p.Y)) where = element_place(m, e);
      }
    }
  }
  if (where.empty()) return;
  s.shape_not_finite = true;
  s.io.error_line("corvane: warning: the deformed shape is not finite at " + where +
                  ": SCGDEF magnifies the displacements past the largest number; the results "
                  "are not valid");
}

}  // namespace

void cg_fd_def(Session& s) {
  Model& m = s.m;
  // The (SYSTEM) section refuses NCGDEF below 1 whenever this stage runs; should one get
  // here all the same, the run stops rather than divide by it or name missing vertices.
  if (m.NCGDEF < 1) {
    stop(s, " error: NCGDEF<1/CG_FD_DEF", "NCGDEF below 1 cannot draw the deformed members",
         "NCGDEF = " + std::to_string(m.NCGDEF));
  }
  fill_uvnode(s);
  if (m.ICGDEF != 0) {
    if (m.family() == Family::truss) cg_def_t2d(s);
    if (m.family() == Family::beam) cg_def_b2d(s);
  }
  if (m.ICGXLS != 0) xls_def(s);
  warn_not_finite_shape(s);
}

}  // namespace corvane
