// READ_LOAD, PUT_EQV_GBL and PUT_EQV_LCL.
//
// The conversions evaluate every formula left to right as written, products before sums, so
// that the fixed-end forces come out to the last bit the same on every machine.
#include "input/load.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "input/fields.h"
#include "input/line_reader.h"

namespace corvane {

namespace {

// The listing threshold of PVEC: 1.0E-16 in single precision, compared in double.
constexpr double kPvecMin = static_cast<double>(1.0E-16f);

// Member geometry of element e: length, cosine and sine of its axis.
struct Member {
  double l, c, s;
};

Member member(const Model& m, int e) {
  const int a = m.IENODE(e, 1), b = m.IENODE(e, 2);
  const double dx = m.XYNODE(b, 1) - m.XYNODE(a, 1);
  const double dy = m.XYNODE(b, 2) - m.XYNODE(a, 2);
  const double l = std::sqrt(dy * dy + dx * dx);
  if (l == 0.0) return {0.0, 0.0, 0.0};
  return {l, dx / l, dy / l};
}

// -1 when the sign bit of v is set, +1 otherwise.
double sgn(double v) { return std::signbit(v) ? -1.0 : 1.0; }

// Adds one element load line's four values to row e of `table`.
void add_element_load(Session& s, const std::string& line, Table2<double>& table) {
  int iend = 0;
  const int e = in_range(s, get_int(s, field_after(s, line, "=", iend)), s.m.MENTS,
                         " error: element# out of range/(LOAD)");
  iend = index_of(line, ":");
  for (int j = 1; j <= 4; ++j) {
    const double v = get_real(s, next_field(s, line, iend));
    table(e, j) += v;
  }
}

// Adds `value` to PVEC(eq) when eq is an equation; a load on no equation is dropped.
void add_load(Model& m, int eq, double value) {
  if (eq >= 1 && eq <= m.NDOFS) m.PVEC(eq) += value;
}

}  // namespace

void read_load(Session& s, InputFile& in) {
  Model& m = s.m;
  read_header(s, in, "(LOAD)", " error:(LOAD) missed !", "(LOAD) being processed");
  std::string line;
  const bool beam = m.ELE_LIB == "B2D_LIN";
  while (read_section_line(in, line)) {
    const bool ele = contains(line, "ELE"), node = contains(line, "NODE"),
               neq = contains(line, "NEQ");
    int iend = 0;
    if (ele && !beam) {
      stop(s, " error: \"ELE=\" only for B2D_LIN/(LOAD)");
    } else if (ele && contains(line, "GBL")) {
      add_element_load(s, line, m.GBLLOAD);
    } else if (ele && contains(line, "LCL")) {
      add_element_load(s, line, m.LCLLOAD);
    } else if (node && m.INPNEQ == 1) {
      stop(s, " error: \"NODE=\" not for INPNEQ=1/(LOAD)");
    } else if (neq && m.INPNEQ == 0) {
      stop(s, " error: \"NEQ=\" not  for INPNEQ=0/(LOAD)");
    } else if (!node && !neq && !ele) {
      stop(s, " error: \"ELE=\"or\"NODE=\"or\"NEQ=\"missed/(LOAD)");
    } else if (neq && m.INPNEQ == 1) {
      const int eq = get_int(s, field_after(s, line, "=", iend));
      const double value = get_real(s, field_after(s, line, ":", iend));
      add_load(m, eq, value);
    } else if (node && m.INPNEQ == 0) {
      const int n = in_range(s, get_int(s, field_after(s, line, "=", iend)), m.NODES,
                             " error: node# out of range/(LOAD)");
      const int k = in_range(s, get_int(s, field_after(s, line, ":", iend)), 3,
                             " error: dof# out of range/(LOAD)");
      // The value follows the DOF number, after a second ":" or without one.
      blank_through(line, iend);
      const double value = get_real(s, field_after(s, line, ":", iend));
      add_load(m, m.NEQNOD(n, k), value);
    } else {
      stop(s, " error: line not acceptable /(LOAD)");
    }
  }

  if (beam) {
    for (std::int64_t e = 1; e <= m.MENTS; ++e) {
      put_eqv_gbl(m, e, m.GBLLOAD(e, 1), m.GBLLOAD(e, 2), m.GBLLOAD(e, 3), m.GBLLOAD(e, 4));
      put_eqv_lcl(m, e, m.LCLLOAD(e, 1), m.LCLLOAD(e, 2), m.LCLLOAD(e, 3), m.LCLLOAD(e, 4));
      for (int j = 1; j <= m.NDOFEL; ++j) {
        const int q = m.NEQELE(e, j);
        if (q >= 1 && q <= m.NDOFS) m.PVEC(q) -= m.EQVLOAD(e, j);
      }
    }
  }

  static const Layout entry{"\" nonzero PVEC(\",I5,\") = \",E14.5"};
  std::int64_t count = 1;
  for (std::int64_t i = 1; i <= m.NDOFS; ++i) {
    if (std::fabs(m.PVEC(i)) > kPvecMin) {
      ++count;
      s.con.put(entry, {i, m.PVEC(i)});
      if (m.INWAIT != 0 && count % 21 == 0) wait_enter(s);
    }
  }
}

void put_eqv_gbl(Model& m, int e, double PA, double QA, double PB, double QB) {
  const Member g = member(m, e);
  if (g.l == 0.0) return;  // coincident end nodes: the element routine rejects the element
  const double l = g.l, c = g.c, s = g.s;
  m.EQVLOAD(e, 1) = m.EQVLOAD(e, 1) - std::fabs(s) * l * (7.0 * PA + 3.0 * PB) / 20.0;
  m.EQVLOAD(e, 3) = m.EQVLOAD(e, 3) + sgn(s) * (s * s) * (l * l) * (3.0 * PA + 2.0 * PB) / 60.0;
  m.EQVLOAD(e, 4) = m.EQVLOAD(e, 4) - std::fabs(s) * l * (3.0 * PA + 7.0 * PB) / 20.0;
  m.EQVLOAD(e, 6) = m.EQVLOAD(e, 6) - sgn(s) * (s * s) * (l * l) * (2.0 * PA + 3.0 * PB) / 60.0;
  m.EQVLOAD(e, 2) = m.EQVLOAD(e, 2) - std::fabs(c) * l * (7.0 * QA + 3.0 * QB) / 20.0;
  m.EQVLOAD(e, 3) = m.EQVLOAD(e, 3) - sgn(c) * (c * c) * (l * l) * (3.0 * QA + 2.0 * QB) / 60.0;
  m.EQVLOAD(e, 5) = m.EQVLOAD(e, 5) - std::fabs(c) * l * (3.0 * QA + 7.0 * QB) / 20.0;
  m.EQVLOAD(e, 6) = m.EQVLOAD(e, 6) + sgn(c) * (c * c) * (l * l) * (2.0 * QA + 3.0 * QB) / 60.0;

  // The splits above give the share of the load along the member the 7:3 and 3:7 weights of
  // a transverse load, but a held bar under an axial load from pa to pb takes L·(2·pa + pb)/6
  // at A and L·(pa + 2·pb)/6 at B, as the local conversion and the deflection curve have it.
  // The difference is a self-balancing pair of axial forces ±L·(pb − pa)/60; it is zero for
  // a uniform load and on horizontal and vertical members, and is then left out so that their
  // forces keep every bit. pa and pb are formed as the deflection curve forms its global part.
  const double pa = std::fabs(s) * PA * c + std::fabs(c) * QA * s;
  const double pb = std::fabs(s) * PB * c + std::fabs(c) * QB * s;
  if (pa != pb) {
    const double d = l * (pb - pa) / 60.0;
    m.EQVLOAD(e, 1) = m.EQVLOAD(e, 1) - c * d;
    m.EQVLOAD(e, 2) = m.EQVLOAD(e, 2) - s * d;
    m.EQVLOAD(e, 4) = m.EQVLOAD(e, 4) + c * d;
    m.EQVLOAD(e, 5) = m.EQVLOAD(e, 5) + s * d;
  }
}

void put_eqv_lcl(Model& m, int e, double pa, double qa, double pb, double qb) {
  const Member g = member(m, e);
  if (g.l == 0.0) return;  // coincident end nodes: the element routine rejects the element
  const double l = g.l, c = g.c, s = g.s;
  const double na = l * (2.0 * pa + pb) / 6.0;
  const double nb = l * (pa + 2.0 * pb) / 6.0;
  const double va = l * (7.0 * qa + 3.0 * qb) / 20.0;
  const double vb = l * (3.0 * qa + 7.0 * qb) / 20.0;
  m.EQVLOAD(e, 1) = m.EQVLOAD(e, 1) - c * na;
  m.EQVLOAD(e, 2) = m.EQVLOAD(e, 2) - s * na;
  m.EQVLOAD(e, 4) = m.EQVLOAD(e, 4) - c * nb;
  m.EQVLOAD(e, 5) = m.EQVLOAD(e, 5) - s * nb;
  m.EQVLOAD(e, 1) = m.EQVLOAD(e, 1) + s * va;
  m.EQVLOAD(e, 2) = m.EQVLOAD(e, 2) - c * va;
  m.EQVLOAD(e, 3) = m.EQVLOAD(e, 3) - (l * l) * (3.0 * qa + 2.0 * qb) / 60.0;
  m.EQVLOAD(e, 4) = m.EQVLOAD(e, 4) + s * vb;
  m.EQVLOAD(e, 5) = m.EQVLOAD(e, 5) - c * vb;
  m.EQVLOAD(e, 6) = m.EQVLOAD(e, 6) + (l * l) * (2.0 * qa + 3.0 * qb) / 60.0;
}

}  // namespace corvane
