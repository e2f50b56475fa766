// The input echo.
#include "input/echo_input.h"

#include <algorithm>
#include <string>

#include "io/report.h"

namespace corvane {

namespace {

// The loads along members, self-weight and settlements of case 1, and the releases,
// springs, skews and weights of the sections after (LOAD): each block only when the model
// has any.
void echo_model_extensions(Session& s) {
  const Model& m = s.m;
  // Only case 1 is echoed; the loads of further cases do not appear in this block.
  const LoadState& ls = m.case1();
  FileChannel& r = s.out;
  static const Layout text{"A"};
  // One heading serves three kinds of entry, so it is written as soon as one of the lists has
  // something in it.
  if (!ls.MEMBER_LOADS.empty() || !ls.GRAVITY.empty() || !ls.PRESCRIBED.empty()) {
    static const Layout point{"\"    element <\",I6,\"> \",A4,\" a:\",E13.5,13X,\" load:\",3E13.5"};
    static const Layout partial{"\"    element <\",I6,\"> \",A4,\" a,b:\",2E13.5,\" load:\",4E13.5"};
    static const Layout grav{"\"    GRAV  (gx, gy):\",2E13.5"};
    static const Layout dsp{"\"    node#:\",I6,\"  dof#:\",I2,\"  prescribed displacement:\",E13.5"};
    r.put(text, {" +---(LOAD)-----------------------------------------------------------------+"});
    for (const MemberLoadLine& l : ls.MEMBER_LOADS) {
      // A point load has one distance and three values, a partial load two distances and four
      // values. The 13X in the point layout leaves blank the width that b takes in the other.
      if (l.load.point) {
        r.put(point, {l.e, l.form, l.a, l.v[0], l.v[1], l.v[2]});
      } else {
        r.put(partial, {l.e, l.form, l.a, l.b, l.v[0], l.v[1], l.v[2], l.v[3]});
      }
    }
    for (const Gravity& g : ls.GRAVITY) r.put(grav, {g.gx, g.gy});
    for (const Prescribed& p : ls.PRESCRIBED) r.put(dsp, {p.node, p.slot, p.value});
  }
  bool released = false;
  // This first pass stops at the first released element; it only decides whether the heading is
  // due, so that a model without releases gets no empty block.
  for (std::int64_t e = 1; e <= m.MENTS && !released; ++e) released = m.releases(e) != nullptr;
  if (released) {
    static const Layout rel{"\"    element <\",I6,\">   released (N V M) at A: \",A3,\"  at B: \",A3"};
    r.put(text, {" +---(RELEASE)--------------------------------------------------------------+"});
    for (std::int64_t e = 1; e <= m.MENTS; ++e) {
      const Releases* x = m.releases(e);
      if (x == nullptr) continue;
      std::string a, b;
      // Flags 0 to 2 belong to end A and 3 to 5 to end B, each in the order N, V, M. A member that
      // releases only the moment at B prints 000 and 001.
      for (int k = 0; k < 3; ++k) {
        a += x->r[k] ? '1' : '0';
        b += x->r[3 + k] ? '1' : '0';
      }
      r.put(rel, {e, a, b});
    }
  }
  if (!m.SPRINGS.empty() || !m.SKEWS.empty()) {
    static const Layout spr{"\"    node#:\",I6,\"  dof#:\",I2,\"  spring stiffness:\",E13.5"};
    static const Layout skew{"\"    node#:\",I6,\"  skewed axes, degrees:\",E13.5"};
    r.put(text, {" +---(SUPPORT)--------------------------------------------------------------+"});
    for (const Model::Spring& sp : m.SPRINGS) r.put(spr, {sp.node, sp.slot, sp.k});
    for (const Model::Skew& sk : m.SKEWS) r.put(skew, {sk.node, sk.degrees});
  }
  // The flags are searched, not the weights, so a section type given a weight of 0.0 still brings
  // up the block.
  if (std::find(m.WEIGHT_GIVEN.begin(), m.WEIGHT_GIVEN.end(), 1) != m.WEIGHT_GIVEN.end()) {
    static const Layout weight{"\"    sectyp #:\",I6,\"  weight per unit length:\",E12.5"};
    r.put(text, {" +---(WEIGHT)---------------------------------------------------------------+"});
    for (std::size_t t = 0; t < m.WEIGHT.size(); ++t) {
      // The store counts section types from 0 and the report from 1: entry 0 prints as sectyp 1.
      // WEIGHT_GIVEN is read with the same index and must be at least as long as WEIGHT.
      if (m.WEIGHT_GIVEN[t] != 0) r.put(weight, {static_cast<std::int64_t>(t + 1), m.WEIGHT[t]});
    }
  }
}

}  // namespace

// Call it after the sections have been read, since the (DOF) rows come from NEQELE, which read_dof
// completes. The report channel must stay open from open_outfile to close_outfile, because
// echo_model_extensions writes to it as well.
void echo_input(Session& s) {
  const Model& m = s.m;
  open_outfile(s);
  FileChannel& r = s.out;

  static const Layout text{"A"};
  static const Layout ele_lib{"TR5,\"Finite Element used     ELE_LIB = \",A7"};
  static const Layout code{"TR5,\"Nodal Coordinate        CODE    = \",A2"};
  static const Layout ments{"TR5,\"Numb. of Elements       MENTS   = \",I6"};
  static const Layout nodes{"TR5,\"Numb. of Nodes          NODES   = \",I6"};
  static const Layout nsects{"TR5,\"Numb. of Cross-Sections NSECTS  = \",I6"};
  r.put(text, {" +---(SYSTEM)  -------------------------------------------------------------+"});
  r.put(ele_lib, {m.ELE_LIB});
  r.put(code, {m.CODE});
  r.put(ments, {m.MENTS});
  r.put(nodes, {m.NODES});
  r.put(nsects, {m.NSECTS});

  // IPHIDN switches the whole list, itself included, so the value printed for it here is never 0.
  if (m.IPHIDN != 0) {
    static const Layout head{"TR5,\"** Classified Control Parameters **\""};
    static const Layout iphidn{"TR5,\"Print this List         IPHIDN  = \",I6"};
    static const Layout inwait{"TR5,\"Wait Reading Input      INWAIT  = \",I6"};
    static const Layout ipsysk{"TR5,\"Print SYSK              IPSYSK  = \",I6"};
    static const Layout ipelek{"TR5,\"Print ELEK              IPELEK  = \",I6"};
    static const Layout ippvec{"TR5,\"Print PVEC              IPPVEC  = \",I6"};
    static const Layout ipsolv{"TR5,\"Print TTLDOF            IPSOLV  = \",I6"};
    static const Layout icgini{"TR5,\"Make Initial  W3D File  ICGINI  = \",I6"};
    static const Layout icgdef{"TR5,\"Make Deformed W3D File  ICGDEF  = \",I6"};
    static const Layout icgxls{"TR5,\"Make Ini/Def  XLS File  ICGXLS  = \",I6"};
    static const Layout ncgdef{"TR5,\"Numb. of CG Segments    NCGDEF  = \",I6"};
    static const Layout scgdef{"TR5,\"Scale for Deformation   SCGDEF  = \",D13.5"};
    // The heading layout consists of fixed text only, hence the empty value list.
    r.put(head, {});
    r.put(iphidn, {m.IPHIDN});
    r.put(inwait, {m.INWAIT});
    r.put(ipsysk, {m.IPSYSK});
    r.put(ipelek, {m.IPELEK});
    r.put(ippvec, {m.IPPVEC});
    r.put(ipsolv, {m.IPSOLV});
    r.put(icgini, {m.ICGINI});
    r.put(icgdef, {m.ICGDEF});
    r.put(icgxls, {m.ICGXLS});
    r.put(ncgdef, {m.NCGDEF});
    r.put(scgdef, {m.SCGDEF});
  }

  static const Layout node{"\"    node#:\",I6,\" (X,Y):\",2E13.5"};
  r.put(text, {" +---(NODE)-----------------------------------------------------------------+"});
  for (std::int64_t n = 1; n <= m.NODES; ++n) r.put(node, {n, m.XYNODE(n, 1), m.XYNODE(n, 2)});

  static const Layout ele{
      "\"    element <\",I6,\"> \",\"      node A & B:\",2I6,\"       sectyp:\",I2"};
  r.put(text, {" +---(ELE)------------------------------------------------------------------+"});
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    r.put(ele, {e, m.IENODE(e, 1), m.IENODE(e, 2), m.IESECT(e)});
  }

  static const Layout sectyp{"\"    sectyp #:\",I6,\"  EA=\",E12.5,\"   EI=:\",E12.5"};
  r.put(text, {" +---(SECTYP)---------------------------------------------------------------+"});
  // Column 1 of EAEI is the axial stiffness and column 2 the bending stiffness, the same order
  // that member_curve reads.
  for (std::int64_t t = 1; t <= m.NSECTS; ++t) r.put(sectyp, {t, m.EAEI(t, 1), m.EAEI(t, 2)});

  static const Layout dof{"\"    element <\",I6,\">\",\"   node A & B dof#:\",6I6"};
  r.put(text, {" +---(DOF)------------------------------------------------------------------+"});
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    // Node A's numbers come first, three per node with six DOFs and two per node otherwise; the
    // shorter row has no slots 5 and 6 to read. In the node form a 0 marks a restrained DOF, so
    // codes 001 at A and 111 at B, numbered from the start, print 0 0 1 2 3 4.
    if (m.NDOFEL == 6) {
      r.put(dof, {e, m.NEQELE(e, 1), m.NEQELE(e, 2), m.NEQELE(e, 3), m.NEQELE(e, 4),
                  m.NEQELE(e, 5), m.NEQELE(e, 6)});
    } else {
      r.put(dof, {e, m.NEQELE(e, 1), m.NEQELE(e, 2), m.NEQELE(e, 3), m.NEQELE(e, 4)});
    }
  }

  // Must come before the close, as its blocks go to the same open channel; it adds nothing for a
  // model without these extras.
  echo_model_extensions(s);
  close_outfile(s);
}

}  // namespace corvane
