// The initial configuration CG file: the undeformed structure as a wire frame of vertices
// (the nodes, in the plane Z = 0) and faces (one line per element).
#include "export/cg_ini.h"

namespace corvane {

namespace {

// Writes the file on channel 33.
void cg_ini(Session& s) {
  const Model& m = s.m;
  FileChannel cg(s.io, 33, kInitialCgFile.file, kInitialCgFile.shown);
  const int code = cg.open_new();
  if (code != 0) {
    s.con.list({code, " error: can not open C:\\corvane\\corvane_ini.dat"});
    stop_without_message(s, "the initial configuration file cannot be created",
                         file_place(s, kInitialCgFile, code));
  }
  s.con.list({" opened: C:\\corvane\\corvane_ini.dat"});

  static const Layout vertex{"I7,3(1X,E15.5)"};
  static const Layout text{"A"};
  static const Layout face{"2I7,A"};
  for (std::int64_t n = 1; n <= m.NODES; ++n) cg.put(vertex, {n, m.XYNODE(n, 1), m.XYNODE(n, 2), 0.0});
  cg.put(text, {"Faces:"});
  for (std::int64_t e = 1; e <= m.MENTS; ++e) cg.put(face, {m.IENODE(e, 1), m.IENODE(e, 2), "."});

  if (cg.close() != 0) {
    s.con.list({" error: cannot close C:\\corvane\\corvane_ini.dat"});
    stop_without_message(s, "the initial configuration file cannot be written to its end",
                         real_path(s, kInitialCgFile) + ": is the disk full?");
  }
  s.con.list({" closed: C:\\corvane\\corvane_ini.dat"});
}

}  // namespace

void cg_fd_ini(Session& s) {
  if (s.m.ICGINI != 0) cg_ini(s);
}

}  // namespace corvane
