// The superposition of load cases into a linear combination.
#include "results/combinations.h"

#include <cstdint>
#include <vector>

namespace corvane {

namespace {

// Entry k of the combination of the tables `of` (one per term) with the factors `f`, summed
// in the order of the terms.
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
  c.POINT_LOADS.clear();
  for (const CombinationTerm& t : c.terms) {
    for (const PointLoad& p : state(t.load_case).POINT_LOADS) {
      c.POINT_LOADS.push_back({p.node, p.slot, p.eq, t.factor * p.value});
    }
  }
}

}  // namespace corvane
