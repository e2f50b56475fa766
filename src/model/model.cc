// The two sizing steps of the model store, and the zeroed allocation behind every table.
#include "model/model.h"

#include <cstdlib>
#include <limits>

#include "io/stop.h"

namespace corvane {

void* allocate_zeroed(std::int64_t count, std::size_t size) {
  if (count <= 0) return nullptr;
  // Refuse what cannot be addressed before asking for it; calloc checks the product too.
  if (static_cast<std::uint64_t>(count) >
      std::numeric_limits<std::size_t>::max() / size) {
    throw Fatal::memory();
  }
  void* p = std::calloc(static_cast<std::size_t>(count), size);
  if (p == nullptr) throw Fatal::memory();
  return p;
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
  if (ELE_LIB == "B2D_LIN") {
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
  if (NDOFS >= 1) {
    LSKYCOL(1) = 1;
    for (std::int64_t j = 2; j <= NDOFS; ++j) LSKYCOL(j) = LSKYCOL(j - 1) + j - 1;
  }
  const std::int64_t n = NDOFS;
  LSKYMAX = (n * n - n) / 2 + n;
  SYSK.create(LSKYMAX);
}

}  // namespace corvane
