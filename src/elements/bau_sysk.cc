// Assembly of the system stiffness SYSK from the element matrices, with the element data block
// of every element in the report.
//
// The report is opened and closed around each element's block, so it is complete on disk up to
// the last element whatever stops the run later.
#include "elements/bau_sysk.h"

#include <string>
#include <vector>

#include "elements/element.h"
#include "elements/member_axes.h"
#include "elements/node_axes.h"
#include "io/report.h"
#include "solver/profile.h"

namespace corvane {

namespace {

// The element data block of element e, ELEK holding its matrix.
void write_element_data(Session& s, int e, const MemberAxes& g) {
  const Model& m = s.m;
  const double ea = m.EAEI(m.IESECT(e), 1);
  const double ei = m.EAEI(m.IESECT(e), 2);
  // "Φ" is the Shift-JIS Greek capital phi, 0x83 0xB3.
  static const Layout head{
      "\" +---Element Data for <\",I6,\">----------------------------------------------+\""};
  static const Layout axes{"\"    Length L,  cos\x83\xB3 &  sin\x83\xB3:\",3E11.4"};
  static const Layout axial{"\"    Axial Stiffness       EA :\",E11.4"};
  static const Layout bending{"\"    Bending Stiffness      EI:\",E11.4"};
  static const Layout global{"\"    Global Load (PA,QA,PB,QB):\",4E11.4"};
  static const Layout local{"\"    Local Load  (pa,qa,pb,qb):\",4E11.4"};
  static const Layout forces_a{"\"    Nodal Forces (PA, QA, MA):\",3E11.4"};
  static const Layout forces_b{"\"    Nodal Forces (PB, QB, MB):\",3E11.4"};
  static const Layout matrix_head{"TR5,\"  ** element stiffness matrix **\""};
  static const Layout matrix_row{"TR8,12E11.4"};

  FileChannel& r = s.out;
  r.put(head, {e});
  r.put(axes, {g.L, g.cos, g.sin});
  r.put(axial, {ea});
  if (m.family() == Family::beam) {
    r.put(bending, {ei});
    const LoadState& ls = m.case1();
    r.put(global, {ls.GBLLOAD(e, 1), ls.GBLLOAD(e, 2), ls.GBLLOAD(e, 3), ls.GBLLOAD(e, 4)});
    r.put(local, {ls.LCLLOAD(e, 1), ls.LCLLOAD(e, 2), ls.LCLLOAD(e, 3), ls.LCLLOAD(e, 4)});
    r.put(forces_a, {ls.EQVLOAD(e, 1), ls.EQVLOAD(e, 2), ls.EQVLOAD(e, 3)});
    r.put(forces_b, {ls.EQVLOAD(e, 4), ls.EQVLOAD(e, 5), ls.EQVLOAD(e, 6)});
    if (const Releases* rel = m.releases(e)) {
      static const Layout released{"\"    Released   (A: N V M, B: N V M):  \",A3,1X,A3"};
      std::string a, b;
      for (int k = 0; k < 3; ++k) {
        a += rel->r[k] ? '1' : '0';
        b += rel->r[3 + k] ? '1' : '0';
      }
      r.put(released, {a, b});
    }
  }
  if (m.IPELEK != 0) {
    r.put(matrix_head, {});
    std::vector<Item> row;
    for (int i = 1; i <= m.NDOFEL; ++i) {
      row.clear();
      for (int j = 1; j <= m.NDOFEL; ++j) row.emplace_back(m.ELEK(i, j));
      r.put(matrix_row, std::span<const Item>(row));
    }
  }
}

// Adds ELEK into SYSK, visiting the upper triangle of ELEK column by column. Two DOFs of the
// element that share one equation (linked) make an off-diagonal entry of ELEK land on the
// diagonal of SYSK, which must then receive it and its mirror: it is added twice.
void scatter(Session& s, int e) {
  Model& m = s.m;
  for (int j = 1; j <= m.NDOFEL; ++j) {
    const int kj = m.NEQELE(e, j);
    if (kj == 0) continue;
    for (int i = 1; i <= j; ++i) {
      const int ki = m.NEQELE(e, i);
      if (ki == 0) continue;
      const std::int64_t p = lsky_swap(s, ki, kj);
      m.SYSK(p) = m.SYSK(p) + m.ELEK(i, j);
      if (i != j && ki == kj) m.SYSK(p) = m.SYSK(p) + m.ELEK(i, j);
    }
  }
}

// The load vector's correction in every load state for its prescribed displacements at the
// ends of element e, ELEK holding its matrix: −K·d on every equation of the element.
void prescribed_correction(Model& m, int e) {
  const int ns = m.NDOFEL / 2;
  for (LoadState& ls : m.STATES) {
    if (ls.PRESCRIBED_AT.empty()) continue;
    for (int j = 1; j <= m.NDOFEL; ++j) {
      if (m.NEQELE(e, j) != 0) continue;
      const double d = ls.prescribed(m.IENODE(e, (j - 1) / ns + 1), (j - 1) % ns + 1);
      if (d == 0.0) continue;
      for (int i = 1; i <= m.NDOFEL; ++i) {
        const int q = m.NEQELE(e, i);
        if (q >= 1 && q <= m.NDOFS) ls.PVEC(q) -= m.ELEK(i, j) * d;
      }
    }
  }
}

}  // namespace

void bau_sysk(Session& s) {
  Model& m = s.m;
  m.SYSK.populate();  // every entry is written now: the pages at once, not a fault each
  for (std::int64_t p = 1; p <= m.LSKYMAX; ++p) m.SYSK(p) = 0.0;

  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    s.element = e;  // a stop inside names this element
    element_matrix(s, e, " error: ELE_LIB NOT identified/ BAU_SYSK");

    open_outfile(s);
    write_element_data(s, e, member_axes(m, m.IENODE(e, 1), m.IENODE(e, 2)));
    close_outfile(s);

    turn_matrix_to_node_axes(m, e);  // at a skewed node the equations are the turned slots'
    scatter(s, e);
    prescribed_correction(m, e);
  }
  s.element = 0;
  // A spring adds its stiffness to the diagonal of its slot's equation.
  for (const Model::Spring& sp : m.SPRINGS) {
    const int q = m.NEQNOD(sp.node, sp.slot);
    const std::int64_t p = lsky_swap(s, q, q);
    m.SYSK(p) = m.SYSK(p) + sp.k;
  }
}

}  // namespace corvane
