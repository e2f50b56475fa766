// The deflection table. Despite its extension it is plain formatted text: one group of rows
// per element, with the same deformed points as the vertices of the deformed CG file.
#include "export/xls_def.h"

#include <cassert>

#include "export/curves.h"
#include "export/export_file.h"

namespace corvane {

void xls_def(Session& s) {
  const Model& m = s.m;
  FileChannel xls(s.io, kTableFile);
  open_export(s, xls, kTableFile, " error: can not open ");

  static const Layout separator{"A"};
  static const Layout node_a{"I5,\">nodeA\",4E15.5"};
  static const Layout node_b{"I5,\">nodeB\",4E15.5"};
  static const Layout interior{"I11,4E15.5"};
  const bool curves = m.NCGDEF != 1 && m.family() != Family::truss;
  assert(!curves || m.NCGDEF >= 1);
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    xls.put(separator, {" "});
    const int a = m.IENODE(e, 1);
    const int b = m.IENODE(e, 2);
    const double XA = m.XYNODE(a, 1);
    const double YA = m.XYNODE(a, 2);
    const double XB = m.XYNODE(b, 1);
    const double YB = m.XYNODE(b, 2);
    xls.put(node_a, {e, XA, YA, XA + m.SCGDEF * m.UVNODE(a, 1), YA + m.SCGDEF * m.UVNODE(a, 2)});
    if (curves) {
      const MemberCurve c = member_curve(m, m.case1(), e);
      const double delta = c.L / m.NCGDEF;
      for (int i = 1; i <= m.NCGDEF - 1; ++i) {
        const double x = i * delta;
        const double X0 = c.XA + c.cos * x;
        const double Y0 = c.YA + c.sin * x;
        const Point p = curve_point(c, m.SCGDEF, x);
        xls.put(interior, {i, X0, Y0, p.X, p.Y});
      }
    }
    xls.put(node_b, {e, XB, YB, XB + m.SCGDEF * m.UVNODE(b, 1), YB + m.SCGDEF * m.UVNODE(b, 2)});
  }

  close_export(s, xls, kTableFile, " error: can not close ");
}

}  // namespace corvane
