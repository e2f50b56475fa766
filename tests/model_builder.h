// Models filled by hand for the in-process tests of the stages after the input reader
// (element routines, assembly, decomposition, member forces, the CG files and the table),
// as the input sections would leave them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/model.h"
#include "solver/profile.h"

namespace corvane::testing {

/// An element: end nodes A and B and its section type.
struct Member {
  int a;
  int b;
  int sect;
};

/// Fills the counts, sizes the node, element and section tables and fills them: `nodes` are
/// (X, Y), `sections` are (EA, EI). The control parameters are (SYSTEM)'s defaults.
inline void define_frame(Model& m, const std::string& lib,
                         const std::vector<std::array<double, 2>>& nodes,
                         const std::vector<Member>& members,
                         const std::vector<std::array<double, 2>>& sections) {
  m.ELE_LIB = lib;
  m.CODE = "XY";
  m.NODES = static_cast<int>(nodes.size());
  m.MENTS = static_cast<int>(members.size());
  m.NSECTS = static_cast<int>(sections.size());
  m.NNODEL = 2;
  m.NDOFEL = lib == "T2D_LIN" ? 4 : 6;
  m.NCGDEF = 10;
  m.SCGDEF = 10.0;
  m.size_after_system();
  for (int n = 1; n <= m.NODES; ++n) {
    m.XYNODE(n, 1) = nodes[n - 1][0];
    m.XYNODE(n, 2) = nodes[n - 1][1];
  }
  for (int e = 1; e <= m.MENTS; ++e) {
    m.IENODE(e, 1) = members[e - 1].a;
    m.IENODE(e, 2) = members[e - 1].b;
    m.IESECT(e) = members[e - 1].sect;
  }
  for (int t = 1; t <= m.NSECTS; ++t) {
    m.EAEI(t, 1) = sections[t - 1][0];
    m.EAEI(t, 2) = sections[t - 1][1];
  }
}

/// Sets the element equation numbers (one row of NDOFEL numbers per element) and NDOFS, and
/// sizes the load, solution and stiffness tables, SYSK at full height.
inline void number_frame(Model& m, const std::vector<std::vector<int>>& neqele, int ndofs) {
  for (int e = 1; e <= m.MENTS; ++e) {
    for (int j = 1; j <= m.NDOFEL; ++j) m.NEQELE(e, j) = neqele[e - 1][j - 1];
  }
  m.NDOFS = ndofs;
  m.size_in_dof();
  size_full_height(m);
}

/// define_frame, then number_frame: a model ready for the assembly or, with TTLDOF filled,
/// for the member forces and the exports.
inline void build_frame(Model& m, const std::string& lib,
                        const std::vector<std::array<double, 2>>& nodes,
                        const std::vector<Member>& members,
                        const std::vector<std::array<double, 2>>& sections,
                        const std::vector<std::vector<int>>& neqele, int ndofs) {
  define_frame(m, lib, nodes, members, sections);
  number_frame(m, neqele, ndofs);
}

/// Sizes the stiffness tables for `n` equations and fills the upper triangle of SYSK from the
/// full symmetric matrix `k` given row by row.
inline void set_system(Model& m, const std::vector<std::vector<double>>& k) {
  m.NDOFS = static_cast<int>(k.size());
  m.size_in_dof();
  size_full_height(m);
  for (std::int64_t c = 1; c <= m.NDOFS; ++c) {
    for (std::int64_t r = 1; r <= c; ++r) m.SYSK(m.LSKYCOL(c) + c - r) = k[r - 1][c - 1];
  }
}

}  // namespace corvane::testing
