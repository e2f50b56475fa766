// The element family of the model and the two sizing steps of the store and of a load state.
#include "model/model.h"

namespace corvane {

// The comparison is exact, so any other text, an empty one included, gives none, and size_loads
// then creates no tables.
Family Model::family() const {
  if (ELE_LIB == "T2D_LIN") return Family::truss;
  if (ELE_LIB == "B2D_LIN") return Family::beam;
  return Family::none;
}

void Model::size_after_system() {
  IENODE.create(MENTS, NNODEL);
  NEQNOD.create(NODES, 3);
  NEQELE.create(MENTS, NDOFEL);
  EAEI.create(NSECTS, 2);
  IESECT.create(MENTS);
  UVNODE.create(NODES, 2);
  XYNODE.create(NODES, 2);
  ELEK.create(NDOFEL, NDOFEL);
  case1().size_loads(*this);
}

// NDOFS must be final here, since it sets the length of each vector created.
void Model::size_in_dof() {
  case1().size_solution(*this);
  RHS.create(NDOFS);
  LSKYCOL.create(NDOFS);
}

const LoadState* Model::combination(int c) const {
  // Cases fill the first NCASES places, so with 3 cases and 5 states only indices 3 and 4 are
  // searched, and a case numbered c is never returned.
  for (std::size_t i = static_cast<std::size_t>(NCASES); i < STATES.size(); ++i) {
    if (STATES[i].number == c) return &STATES[i];
  }
  return nullptr;
}

int Model::last_combination() const {
  // Only the last entry of each list is looked at, which relies on numbers increasing within each:
  // 12 and envelope 15 give 15.
  int last = STATES.size() > static_cast<std::size_t>(NCASES) ? STATES.back().number : 0;
  if (!ENVELOPES.empty() && ENVELOPES.back().number > last) last = ENVELOPES.back().number;
  return last;
}

void LoadState::size_loads(const Model& m) {
  if (m.family() == Family::beam) {
    EQVLOAD.create(m.MENTS, 6);
    GBLLOAD.create(m.MENTS, 4);
    LCLLOAD.create(m.MENTS, 4);
  }
}

void LoadState::size_solution(const Model& m) {
  PVEC.create(m.NDOFS);
  TTLDOF.create(m.NDOFS);
  ENDFORCE.create(m.MENTS, m.NDOFEL);
}

}  // namespace corvane
