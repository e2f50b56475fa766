// The initial configuration CG file: the undeformed structure as a wire frame of vertices
// (the nodes, in the plane Z = 0) and faces (one line per element).
#include "export/cg_ini.h"

#include "export/export_file.h"

namespace corvane {

namespace {

// Writes the file on its channel, 33.
void cg_ini(Session& s) {
  const Model& m = s.m;
  FileChannel cg(s.io, kInitialCgFile);
  open_export(s, cg, kInitialCgFile, " error: can not open ");

  static const Layout vertex{"I7,3(1X,E15.5)"};
  static const Layout text{"A"};
  static const Layout face{"2I7,A"};
  for (std::int64_t n = 1; n <= m.NODES; ++n) cg.put(vertex, {n, m.XYNODE(n, 1), m.XYNODE(n, 2), 0.0});
  cg.put(text, {"Faces:"});
  for (std::int64_t e = 1; e <= m.MENTS; ++e) cg.put(face, {m.IENODE(e, 1), m.IENODE(e, 2), "."});

  close_export(s, cg, kInitialCgFile, " error: cannot close ");
}

}  // namespace

void cg_fd_ini(Session& s) {
  if (s.m.ICGINI != 0) cg_ini(s);
}

}  // namespace corvane
