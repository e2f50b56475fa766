// Support reactions, the equilibrium of the whole structure and the residual of the solution.
#include "results/reactions.h"

#include <cmath>

#include "elements/element.h"
#include "elements/member_axes.h"
#include "elements/node_axes.h"
#include "elements/post_sysk.h"
#include "elements/span_loads.h"
#include "io/process.h"
#include "results/internal_forces.h"

namespace corvane {

namespace {

// Slots per element end: 3 for a beam, 2 for a truss bar.
int slots(const Model& m) { return m.NDOFEL / 2; }

}  // namespace

void node_displacements(const Model& m, const LoadState& ls, Supports& r) {
  r.displacement.assign(static_cast<std::size_t>(m.NODES) * 3, 0.0);
  const int ns = slots(m);
  if (m.INPNEQ == 1) {
    for (std::int64_t e = 1; e <= m.MENTS; ++e) {
      for (int a = 0; a < 2; ++a) {
        const std::int64_t n = m.IENODE(e, a + 1);
        for (int k = 0; k < ns; ++k) {
          r.displacement[(n - 1) * 3 + k] = dof_value(m, ls, m.NEQELE(e, a * ns + k + 1));
        }
      }
    }
  } else {
    for (std::int64_t n = 1; n <= m.NODES; ++n) {
      for (int k = 0; k < ns; ++k) r.displacement[(n - 1) * 3 + k] = node_value(m, ls, n, k + 1);
    }
  }
}

namespace {

// The reactions of the skewed nodes, in their turned axes and in global axes, and the part
// of K·u of the elements that meet them, formed in the nodes' axes.
void skewed_nodes(Session& s, const LoadState& ls, Supports& r, std::vector<double>& ku) {
  Model& m = s.m;
  const int ns = slots(m);
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    if (!skewed_element(m, static_cast<int>(e))) continue;
    element_matrix(s, e, " error ; ELE_LIB NOT identified /POST_SYSK ");
    double u[6], f[6];
    for (int j = 1; j <= m.NDOFEL; ++j) u[j - 1] = dof_value(m, ls, m.NEQELE(e, j));
    to_global_axes(m, static_cast<int>(e), u);
    for (int i = 1; i <= m.NDOFEL; ++i) {
      f[i - 1] = 0.0;
      for (int j = 1; j <= m.NDOFEL; ++j) f[i - 1] += m.ELEK(i, j) * u[j - 1];
    }
    to_node_axes(m, static_cast<int>(e), f);
    for (int i = 1; i <= m.NDOFEL; ++i) {
      const int q = m.NEQELE(e, i);
      if (q >= 1 && q <= m.NDOFS) ku[q] += f[i - 1];
    }
  }
  for (const Model::Skew& sk : m.SKEWS) {
    const int n = sk.node;
    // What the node gives the members less what is applied to it, in global axes: the
    // support's force; turned, the part on each turned slot.
    double gx = 0.0, gy = 0.0;
    for (std::int64_t e = 1; e <= m.MENTS; ++e) {
      for (int end = 0; end < 2; ++end) {
        if (m.IENODE(e, end + 1) != n) continue;
        gx += r.end_forces[(e - 1) * 6 + end * ns];
        gy += r.end_forces[(e - 1) * 6 + end * ns + 1];
      }
    }
    for (const PointLoad& p : ls.POINT_LOADS) {
      if (p.node == n && p.slot == 1) gx -= p.value;
      if (p.node == n && p.slot == 2) gy -= p.value;
    }
    double t[2] = {sk.cos * gx + sk.sin * gy, -sk.sin * gx + sk.cos * gy};
    bool held = false;
    for (int k = 1; k <= 2; ++k) {
      const int q = m.NEQNOD(n, k);
      if (q == 0) {
        held = true;
        continue;
      }
      double spring = 0.0;
      bool sprung = false;
      for (const Model::Spring& sp : m.SPRINGS) {
        if (sp.node == n && sp.slot == k) {
          spring -= sp.k * dof_value(m, ls, q);
          sprung = true;
        }
      }
      t[k - 1] = spring;
      held = held || sprung;
    }
    const std::size_t at = static_cast<std::size_t>(n - 1) * 3;
    r.turned_reaction[at] = t[0];
    r.turned_reaction[at + 1] = t[1];
    r.turned_reaction[at + 2] = r.reaction[at + 2];
    r.reaction[at] = sk.cos * t[0] - sk.sin * t[1];
    r.reaction[at + 1] = sk.sin * t[0] + sk.cos * t[1];
    r.restrained[at] = r.restrained[at + 1] = held ? 1 : 0;
  }
}

}  // namespace

bool dropped(const Model& m, const Model::PointLoad& p) { return p.eq < 1 || p.eq > m.NDOFS; }

void supports(Session& s, const LoadState& ls, Supports& r) {
  Model& m = s.m;
  node_displacements(m, ls, r);
  const std::size_t nodes3 = static_cast<std::size_t>(m.NODES) * 3;
  r.reaction.assign(nodes3, 0.0);
  r.restrained.assign(nodes3, 0);
  if (m.INPNEQ != 1) {
    for (std::int64_t n = 1; n <= m.NODES; ++n) {
      for (int k = 1; k <= slots(m); ++k) r.restrained[(n - 1) * 3 + (k - 1)] = m.NEQNOD(n, k) == 0;
    }
  }
  r.end_forces.assign(static_cast<std::size_t>(m.MENTS) * 6, 0.0);
  if (!m.SKEWS.empty()) {
    r.turned_reaction.assign(nodes3, 0.0);
    r.turned_displacement.assign(nodes3, 0.0);
    for (const Model::Skew& sk : m.SKEWS) {
      for (int k = 1; k <= 3; ++k) {
        r.turned_displacement[(sk.node - 1) * 3 + (k - 1)] = slot_value(m, ls, sk.node, k);
      }
    }
  }
  std::vector<double> ku(static_cast<std::size_t>(m.NDOFS) + 1, 0.0);  // K·u, 1-based
  const int ns = slots(m);
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    end_if_interrupted();  // a signal ends the results stage between elements
    element_matrix(s, e, " error ; ELE_LIB NOT identified /POST_SYSK ");
    for (int i = 1; i <= m.NDOFEL; ++i) {
      const double f = ls.ENDFORCE(e, i);
      r.end_forces[(e - 1) * 6 + (i - 1)] = f;
      const int q = m.NEQELE(e, i);
      if (q >= 1 && q <= m.NDOFS) {
        if (skewed_element(m, static_cast<int>(e))) continue;  // below, in the nodes' axes
        double k = 0.0;
        for (int j = 1; j <= m.NDOFEL; ++j) k += m.ELEK(i, j) * dof_value(m, ls, m.NEQELE(e, j));
        ku[q] += k;
      } else if (q == 0) {
        const std::int64_t n = m.IENODE(e, (i - 1) / ns + 1);
        const std::size_t at = (n - 1) * 3 + (i - 1) % ns;
        r.reaction[at] += f;
        r.restrained[at] = 1;
      }
    }
  }
  for (const PointLoad& p : ls.POINT_LOADS) {
    if (p.node >= 1 && p.slot >= 1 && p.slot <= ns && dropped(m, p)) {
      r.reaction[(p.node - 1) * 3 + (p.slot - 1)] -= p.value;
    }
  }
  // A spring's force −k·u is the reaction of its slot, and part of K·u.
  for (const Model::Spring& sp : m.SPRINGS) {
    const int q = m.NEQNOD(sp.node, sp.slot);
    const double u = dof_value(m, ls, q);
    const std::size_t at = (sp.node - 1) * 3 + (sp.slot - 1);
    r.reaction[at] -= sp.k * u;
    r.restrained[at] = 1;
    ku[q] += sp.k * u;
  }

  if (!m.SKEWS.empty()) skewed_nodes(s, ls, r, ku);

  // The structure's force scale: concentrated forces, member load resultants, reactions.
  double scale = 0.0;
  for (const PointLoad& p : ls.POINT_LOADS) {
    if (p.slot == 1 || p.slot == 2) scale = std::fmax(scale, std::fabs(p.value));
  }
  if (m.family() == Family::beam) {
    for (std::int64_t e = 1; e <= m.MENTS; ++e) {
      const MemberAxes g = member_axes(m, m.IENODE(e, 1), m.IENODE(e, 2));
      double sum = 0.0;
      for (int k = 1; k <= 4; ++k) sum += std::fabs(ls.GBLLOAD(e, k)) + std::fabs(ls.LCLLOAD(e, k));
      scale = std::fmax(scale, 0.5 * g.L * sum);
      if (const std::vector<SpanLoad>* spans = ls.spans(e)) {
        for (const SpanLoad& w : *spans) {
          const double size =
              w.point ? std::fmax(std::fabs(w.fx), std::fabs(w.fy))
                      : 0.5 * (w.b - w.a) * (std::fabs(w.pa) + std::fabs(w.pb) +
                                             std::fabs(w.qa) + std::fabs(w.qb));
          scale = std::fmax(scale, size);
        }
      }
    }
  }
  for (std::size_t at = 0; at < nodes3; ++at) {
    if (at % 3 < 2) scale = std::fmax(scale, std::fabs(r.reaction[at]));
  }
  r.force_scale = scale;

  double worst = 0.0, size = 0.0;
  r.residual_equation = 0;
  for (std::int64_t q = 1; q <= m.NDOFS; ++q) {
    const double d = std::fabs(ku[q] - ls.PVEC(q));
    if (!(d <= worst)) {  // a NaN counts as the worst
      worst = d;
      r.residual_equation = static_cast<int>(q);
    }
    size = std::fmax(size, std::fabs(ls.PVEC(q)));
  }
  r.residual = size > 0.0 ? worst / size : worst;
}

namespace {

// Running sums of the equilibrium and of the sizes of their terms.
struct Balance {
  double fx = 0.0, fy = 0.0, mz = 0.0;
  double sf = 0.0, sm = 0.0;

  // A force (fx, fy) and a moment mz acting at (x, y), a load or a reaction.
  void add(double x, double y, double px, double py, double pm) {
    fx += px;
    fy += py;
    mz += x * py - y * px + pm;
    sf += std::fabs(px) + std::fabs(py);
    sm += std::fabs(x * py) + std::fabs(y * px) + std::fabs(pm);
  }
};

// A load along a member from the point (XA, YA) with direction (c, s), in member axes: a
// point force and moment, or a partial load as its resultant along and across the axis at
// its start with the first moment of the transverse part about it (exact for a linear
// intensity) as a couple.
void add_span_load(Balance& b, double XA, double YA, double c, double s, const SpanLoad& w) {
  double fx = w.fx, fy = w.fy, m = w.m;
  if (!w.point) {
    const double l = w.b - w.a;
    fx = 0.5 * l * (w.pa + w.pb);
    fy = 0.5 * l * (w.qa + w.qb);
    m = l * l * (w.qa + 2.0 * w.qb) / 6.0;
  }
  b.add(XA + c * w.a, YA + s * w.a, c * fx - s * fy, s * fx + c * fy, m);
}

// For every equation, the node and slot of the first element end that carries it (node 0
// when none does): where a load given by its equation (element form) acts.
void first_carriers(const Model& m, std::vector<int>& node, std::vector<int>& slot) {
  node.assign(static_cast<std::size_t>(m.NDOFS) + 1, 0);
  slot.assign(static_cast<std::size_t>(m.NDOFS) + 1, 0);
  const int ns = slots(m);
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    for (int i = 1; i <= m.NDOFEL; ++i) {
      const int q = m.NEQELE(e, i);
      if (q >= 1 && q <= m.NDOFS && node[q] == 0) {
        node[q] = m.IENODE(e, (i - 1) / ns + 1);
        slot[q] = (i - 1) % ns + 1;
      }
    }
  }
}

}  // namespace

Equilibrium equilibrium(const Model& m, const LoadState& ls, const Supports& r) {
  Balance b;
  const int ns = slots(m);
  // Nodal loads where the input puts them. In the element form a load that names only an
  // equation acts at the first element end that carries it; a dropped one acts on nothing.
  std::vector<int> carrier_node, carrier_slot;
  if (m.INPNEQ == 1) first_carriers(m, carrier_node, carrier_slot);
  for (const PointLoad& p : ls.POINT_LOADS) {
    int node = p.node, slot = p.slot;
    if (m.INPNEQ == 1 && p.node < 1) {
      if (dropped(m, p)) continue;
      node = carrier_node[p.eq];
      slot = carrier_slot[p.eq];
    }
    if (node < 1 || slot < 1 || slot > ns) continue;  // a moment on a truss node acts on nothing
    const double x = m.XYNODE(node, 1), y = m.XYNODE(node, 2);
    b.add(x, y, slot == 1 ? p.value : 0.0, slot == 2 ? p.value : 0.0, slot == 3 ? p.value : 0.0);
  }
  // Distributed loads: global intensities per unit length, linear from A to B; their
  // resultant acts at A, plus the moment of its first moment along the axis.
  if (m.family() == Family::beam) {
    for (std::int64_t e = 1; e <= m.MENTS; ++e) {
      const int a = m.IENODE(e, 1);
      const MemberAxes g = member_axes(m, a, m.IENODE(e, 2));
      const double c = g.cos, s = g.sin, L = g.L;
      double gx[2], gy[2];
      for (int end = 0; end < 2; ++end) {
        const double P = ls.GBLLOAD(e, 2 * end + 1), Q = ls.GBLLOAD(e, 2 * end + 2);
        const double p = ls.LCLLOAD(e, 2 * end + 1), q = ls.LCLLOAD(e, 2 * end + 2);
        gx[end] = std::fabs(s) * P + c * p - s * q;
        gy[end] = std::fabs(c) * Q + s * p + c * q;
      }
      const double Fx = 0.5 * L * (gx[0] + gx[1]), Fy = 0.5 * L * (gy[0] + gy[1]);
      const double Sx = L * L * (gx[0] + 2.0 * gx[1]) / 6.0;
      const double Sy = L * L * (gy[0] + 2.0 * gy[1]) / 6.0;
      b.add(m.XYNODE(a, 1), m.XYNODE(a, 2), Fx, Fy, c * Sy - s * Sx);
      // Loads along part of the member (and its self-weight): each force where it acts.
      if (const std::vector<SpanLoad>* spans = ls.spans(e)) {
        for (const SpanLoad& w : *spans) add_span_load(b, m.XYNODE(a, 1), m.XYNODE(a, 2), c, s, w);
      }
    }
  }
  double reach = 0.0;  // the structure's reach from the origin, the arm of its moments
  for (std::int64_t n = 1; n <= m.NODES; ++n) {
    const double* R = &r.reaction[(n - 1) * 3];
    const double x = m.XYNODE(n, 1), y = m.XYNODE(n, 2);
    b.add(x, y, R[0], R[1], ns == 3 ? R[2] : 0.0);
    reach = std::fmax(reach, std::fabs(x) + std::fabs(y));
  }
  Equilibrium q;
  q.fx = b.fx;
  q.fy = b.fy;
  q.mz = b.mz;
  const double sf = std::fmax(b.sf, kClosureFloor * r.force_scale);
  const double sm = std::fmax(b.sm, kClosureFloor * r.force_scale * reach);
  const double rf = sf > 0.0 ? 1.0 / sf : 1.0, rm = sm > 0.0 ? 1.0 / sm : 1.0;
  q.relative = std::fmax(std::fabs(b.fx) * rf, std::fmax(std::fabs(b.fy) * rf, std::fabs(b.mz) * rm));
  if (std::isnan(b.fx + b.fy + b.mz)) q.relative = b.fx + b.fy + b.mz;
  return q;
}

}  // namespace corvane
