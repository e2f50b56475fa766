// Small models filled by hand for the in-process tests of the CG files and the deflection
// table, without the input reader or the analysis.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/model.h"

namespace corvane::testing {

/// An element of a hand-filled model: end nodes A and B, section type.
struct Bar {
  int a;
  int b;
  int sect;
};

/// Fills the counts and the node, element and section tables (`nodes` are (X, Y), `sections`
/// (EA, EI)), then the element equation numbers, one row of NDOFEL numbers per element, and
/// sizes the (DOF) tables for `ndofs` equations. The export switches are left 0.
inline void export_model(Model& m, const std::string& lib,
                         const std::vector<std::array<double, 2>>& nodes,
                         const std::vector<Bar>& bars,
                         const std::vector<std::array<double, 2>>& sections,
                         const std::vector<std::vector<int>>& neqele, int ndofs) {
  m.ELE_LIB = lib;
  m.CODE = "XY";
  m.NODES = static_cast<int>(nodes.size());
  m.MENTS = static_cast<int>(bars.size());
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
    m.IENODE(e, 1) = bars[e - 1].a;
    m.IENODE(e, 2) = bars[e - 1].b;
    m.IESECT(e) = bars[e - 1].sect;
    for (int j = 1; j <= m.NDOFEL; ++j) m.NEQELE(e, j) = neqele[e - 1][j - 1];
  }
  for (int t = 1; t <= m.NSECTS; ++t) {
    m.EAEI(t, 1) = sections[t - 1][0];
    m.EAEI(t, 2) = sections[t - 1][1];
  }
  m.NDOFS = ndofs;
  m.size_in_dof();
}

/// Three nodes, two beam elements 1-2 and 2-3 (lengths 50 and 60, one at 3:4, one upright),
/// the node slots numbered 1..9 node by node in NEQNOD and NEQELE, TTLDOF(k) = k / 100.
inline void two_beams(Model& m) {
  export_model(m, "B2D_LIN", {{0.0, 0.0}, {30.0, 40.0}, {30.0, 100.0}}, {{1, 2, 1}, {2, 3, 1}},
               {{1.0E4, 1.0E5}}, {{1, 2, 3, 4, 5, 6}, {4, 5, 6, 7, 8, 9}}, 9);
  for (int n = 1; n <= 3; ++n) {
    for (int k = 1; k <= 3; ++k) m.NEQNOD(n, k) = 3 * (n - 1) + k;
  }
  for (int k = 1; k <= 9; ++k) m.TTLDOF(k) = k / 100.0;
}

/// The records of a file, without their CR LF.
inline std::vector<std::string> records(const std::string& bytes) {
  std::vector<std::string> r;
  std::size_t from = 0;
  while (from < bytes.size()) {
    std::size_t end = bytes.find("\r\n", from);
    if (end == std::string::npos) end = bytes.size();
    r.push_back(bytes.substr(from, end - from));
    from = end + 2;
  }
  return r;
}

}  // namespace corvane::testing
