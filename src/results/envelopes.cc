// The bounds of end forces, stations, extremes, reactions and displacements over an
// envelope's combinations.
#include "results/envelopes.h"

#include <cstdint>

namespace corvane {

std::vector<const LoadState*> envelope_states(const Model& m, const Envelope& env) {
  std::vector<const LoadState*> states;
  for (int c : env.combinations) states.push_back(m.combination(c));
  return states;
}

std::vector<Bound> end_force_bounds(const Model& m, const Envelope& env) {
  const std::vector<const LoadState*> states = envelope_states(m, env);
  std::vector<Bound> b(static_cast<std::size_t>(m.MENTS) * static_cast<std::size_t>(m.NDOFEL));
  for (std::size_t k = 0; k < states.size(); ++k) {
    const LoadState& ls = *states[k];
    std::size_t at = 0;
    for (std::int64_t e = 1; e <= m.MENTS; ++e) {
      for (int i = 1; i <= m.NDOFEL; ++i) b[at++].take(ls.ENDFORCE(e, i), ls.number, k == 0);
    }
  }
  return b;
}

namespace {

// Takes extreme `x` of combination c into `b`.
void take_extreme(ExtremeBound& b, const Extreme& x, int c, bool first) {
  if (first || x.max > b.value.max) {
    b.value.max = x.max;
    b.value.max_by = c;
    b.at_max = x.at_max;
  }
  if (first || x.min < b.value.min) {
    b.value.min = x.min;
    b.value.min_by = c;
    b.at_min = x.at_min;
  }
}

// Takes the results `r` of combination c of a member into its envelope `out`.
void take(const Model& m, const MemberResult& r, int c, int grid, bool first, MemberEnvelope& out) {
  take_extreme(out.N, r.N, c, first);
  take_extreme(out.V, r.V, c, first);
  take_extreme(out.M, r.M, c, first);
  take_extreme(out.deflection, r.deflection, c, first);
  // The grid's stations, in order, among those of the combination (the points where its V
  // changes sign lie strictly between them; at a point load the first of its two stations).
  const int count = m.family() == Family::beam ? grid : 2;
  const double L = r.stations.back().x;
  std::size_t at = 0;
  for (int i = 0; i < count; ++i) {
    const double x = i == count - 1 ? L : i * L / (count - 1);
    while (r.stations[at].x != x) ++at;
    const Station& st = r.stations[at];
    if (first) {
      out.stations.emplace_back();
      out.stations.back().x = x;
    }
    StationBounds& b = out.stations[static_cast<std::size_t>(i)];
    const InternalForces f{st.N, st.V, st.M};
    const double values[4] = {st.N, st.V, st.M, st.deflection};
    Bound* bounds[4] = {&b.N, &b.V, &b.M, &b.deflection};
    for (int q = 0; q < 4; ++q) {
      // An envelope lists a combination once: the bound is this one's when it names it.
      bounds[q]->take(values[q], c, first);
      if (bounds[q]->max_by == c) b.with[2 * q] = f;
      if (bounds[q]->min_by == c) b.with[2 * q + 1] = f;
    }
  }
}

}  // namespace

void member_envelope(const Model& m, const std::vector<const LoadState*>& states, int e,
                     int grid, MemberEnvelope& out, MemberResult& r) {
  // One combination's results at a time: the envelope takes each in turn.
  out.stations.clear();
  for (std::size_t k = 0; k < states.size(); ++k) {
    member_result(m, *states[k], e, grid, 0.0, r);  // the closure is not taken
    take(m, r, states[k]->number, grid, k == 0, out);
  }
}

void member_envelope(const Model& m, const std::vector<const MemberResult*>& results,
                     const std::vector<int>& numbers, int grid, MemberEnvelope& out) {
  out.stations.clear();
  for (std::size_t k = 0; k < results.size(); ++k) take(m, *results[k], numbers[k], grid, k == 0, out);
}

NodeBounds node_bounds(Session& s, const std::vector<const LoadState*>& states) {
  const Model& m = s.m;
  NodeBounds b;
  const std::size_t n3 = static_cast<std::size_t>(m.NODES) * 3;
  b.displacement.resize(n3);
  b.reaction.resize(n3);
  Supports sup;
  for (std::size_t k = 0; k < states.size(); ++k) {
    supports(s, *states[k], sup);
    for (std::size_t i = 0; i < n3; ++i) {
      b.displacement[i].take(sup.displacement[i], states[k]->number, k == 0);
      b.reaction[i].take(sup.reaction[i], states[k]->number, k == 0);
    }
    b.restrained = sup.restrained;
  }
  return b;
}

}  // namespace corvane
