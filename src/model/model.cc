// The element family of the model and the two sizing steps of the store.
#include "model/model.h"

namespace corvane {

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
  if (family() == Family::beam) {
    EQVLOAD.create(MENTS, 6);
    GBLLOAD.create(MENTS, 4);
    LCLLOAD.create(MENTS, 4);
  }
}

void Model::size_in_dof() {
  PVEC.create(NDOFS);
  RHS.create(NDOFS);
  TTLDOF.create(NDOFS);
  LSKYCOL.create(NDOFS);
}

}  // namespace corvane
