// The superposition of load cases into a linear combination.
#include "results/combinations.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace corvane {

namespace {

// One entry of the combination: the sum over the terms, in their order, of the factor times
// the case's entry, which `get` gives for a case number.
template <class Get>
double combined(const std::vector<CombinationTerm>& terms, const Get& get) {
  double v = 0.0;
  for (const CombinationTerm& t : terms) v = v + t.factor * get(t.load_case);
  return v;
}

}  // namespace

void form_combination(const Model& m, LoadState& c) {
  c.size_loads(m);
  c.size_solution(m);
  const auto state = [&](int k) -> const LoadState& { return m.STATES[static_cast<std::size_t>(k - 1)]; };

  for (std::int64_t q = 1; q <= m.NDOFS; ++q) {
    c.PVEC(q) = combined(c.terms, [&](int k) { return state(k).PVEC(q); });
    c.TTLDOF(q) = combined(c.terms, [&](int k) { return state(k).TTLDOF(q); });
  }
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    for (int i = 1; i <= m.NDOFEL; ++i) {
      c.ENDFORCE(e, i) = combined(c.terms, [&](int k) { return state(k).ENDFORCE(e, i); });
    }
  }
  if (m.family() == Family::beam) {
    // The load tables of most members are zero in most cases: a zero sum is not written, so
    // that the pages of an unloaded stretch of a table are never touched.
    Table2<double> LoadState::*const tables[] = {&LoadState::GBLLOAD, &LoadState::LCLLOAD,
                                                 &LoadState::EQVLOAD};
    for (Table2<double> LoadState::*table : tables) {
      Table2<double>& out = c.*table;
      for (std::int64_t e = 1; e <= m.MENTS; ++e) {
        for (std::int64_t j = 1; j <= out.cols(); ++j) {
          const double v = combined(c.terms, [&](int k) { return (state(k).*table)(e, j); });
          if (v != 0.0) out(e, j) = v;
        }
      }
    }
  }
  // The loads along members, each at its place with its values times the factor; the
  // prescribed displacements and the fixed-end forces of released members summed.
  c.SPANS.clear();
  c.PRESCRIBED_AT.clear();
  c.EQVHELD.clear();
  for (const CombinationTerm& t : c.terms) {
    const LoadState& k = state(t.load_case);
    if (!k.SPANS.empty()) {
      c.SPANS.resize(static_cast<std::size_t>(m.MENTS));
      for (std::size_t e = 0; e < k.SPANS.size(); ++e) {
        for (SpanLoad w : k.SPANS[e]) {
          for (double* v : {&w.fx, &w.fy, &w.m, &w.pa, &w.qa, &w.pb, &w.qb}) *v = t.factor * *v;
          c.SPANS[e].push_back(w);
        }
      }
    }
    const std::pair<const std::vector<double>*, std::vector<double>*> sums[] = {
        {&k.PRESCRIBED_AT, &c.PRESCRIBED_AT}, {&k.EQVHELD, &c.EQVHELD}};
    for (const auto& [from, to] : sums) {
      if (from->empty()) continue;
      if (to->empty()) to->assign(from->size(), 0.0);
      for (std::size_t i = 0; i < from->size(); ++i) (*to)[i] = (*to)[i] + t.factor * (*from)[i];
    }
  }
  c.POINT_LOADS.clear();
  for (const CombinationTerm& t : c.terms) {
    for (const PointLoad& p : state(t.load_case).POINT_LOADS) {
      c.POINT_LOADS.push_back({p.node, p.slot, p.eq, t.factor * p.value});
    }
  }
}

}  // namespace corvane
