// The input echo.
#include "input/echo_input.h"

#include "io/report.h"

namespace corvane {

// Formats the model store into the report channel, showing values as the section readers left
// them, not as they were typed. It must run after those readers, because the counts in the store
// bound the loops and nothing is checked here. The model is only read, through a const reference,
// and the rows go to s.out between open_outfile and close_outfile.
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

  // Any nonzero value, a negative one included, prints the block, so its IPHIDN row never shows 0.
  // The layouts inside are built on the first call that enters the branch.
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
  // With CODE "PL" read_node has already replaced angle and radius by X and Y: a node typed as 90
  // degrees and radius 2 shows here as about 0 and 2. The 64-bit counter can step past the largest
  // 32-bit count without overflowing.
  for (std::int64_t n = 1; n <= m.NODES; ++n) r.put(node, {n, m.XYNODE(n, 1), m.XYNODE(n, 2)});

  static const Layout ele{
      "\"    element <\",I6,\"> \",\"      node A & B:\",2I6,\"       sectyp:\",I2"};
  r.put(text, {" +---(ELE)------------------------------------------------------------------+"});
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    r.put(ele, {e, m.IENODE(e, 1), m.IENODE(e, 2), m.IESECT(e)});
  }

  static const Layout sectyp{"\"    sectyp #:\",I6,\"  EA=\",E12.5,\"   EI=:\",E12.5"};
  r.put(text, {" +---(SECTYP)---------------------------------------------------------------+"});
  for (std::int64_t t = 1; t <= m.NSECTS; ++t) r.put(sectyp, {t, m.EAEI(t, 1), m.EAEI(t, 2)});

  static const Layout dof{"\"    element <\",I6,\">\",\"   node A & B dof#:\",6I6"};
  r.put(text, {" +---(DOF)------------------------------------------------------------------+"});
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    // One layout serves both row lengths: six entries when NDOFEL is 6, otherwise only the first
    // four are read. In the node form 0 marks a restrained DOF and linked DOFs repeat a number.
    // For example, if the first two node lines carry the codes 110 and 001, an element from the
    // first to the second shows 1 2 0 0 0 3.
    if (m.NDOFEL == 6) {
      r.put(dof, {e, m.NEQELE(e, 1), m.NEQELE(e, 2), m.NEQELE(e, 3), m.NEQELE(e, 4),
                  m.NEQELE(e, 5), m.NEQELE(e, 6)});
    } else {
      r.put(dof, {e, m.NEQELE(e, 1), m.NEQELE(e, 2), m.NEQELE(e, 3), m.NEQELE(e, 4)});
    }
  }

  close_outfile(s);
}

}  // namespace corvane
