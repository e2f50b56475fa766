// The model store: every count, control parameter, text field and table of one run.
//
// There is one model per run. The input sections fill it in file order, (DOF) completes it
// with the equation numbering, and the later stages read it and add their results. Names are
// those the program's messages and reports use. Tables are 1-based (see table.h) and are
// created in two sizing steps: size_after_system() at the end of (SYSTEM) and
// size_in_dof() in (DOF), which SYSK follows once the element equations are known.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "elements/end_releases.h"
#include "model/load_state.h"
#include "model/table.h"

namespace corvane {

/// The element families; `none` while ELE_LIB names neither.
enum class Family { none, truss, beam };

struct Model {
  // Text fields, blank-free once set: "B2D_LIN" or "T2D_LIN" (or, until the closing line of
  // (SYSTEM) rejects it, any other seven characters), and "XY" or "PL".
  std::string ELE_LIB;
  std::string CODE;

  // Counts.
  int MENTS = 0;   // elements
  int NODES = 0;   // nodes
  int NSECTS = 0;  // cross-section types
  int NNODEL = 0;  // nodes per element (2)
  int NDOFEL = 0;  // degrees of freedom per element: 6 beam, 4 truss
  int NDOFS = 0;   // equations
  std::int64_t LSKYMAX = 0;  // entries of SYSK
  int NOPOUT = 0;  // times the report has been opened in this run

  // Control parameters.
  int IPHIDN = 0;
  int INWAIT = 0;
  int IPSYSK = 0;
  int IPELEK = 0;
  int IPPVEC = 0;
  int IPSOLV = 0;
  int ICGINI = 0;
  int ICGDEF = 0;
  int ICGXLS = 0;
  int NCGDEF = 0;
  double SCGDEF = 0.0;
  int INPNEQ = 0;

  // Tables of the sizing after (SYSTEM), in creation order.
  Table2<int> IENODE;      // MENTS x NNODEL: end nodes A, B
  Table2<int> NEQNOD;      // NODES x 3: equation of slot k of node n
  Table2<int> NEQELE;      // MENTS x NDOFEL: equations of the element's DOFs
  Table2<double> EAEI;     // NSECTS x 2: EA, EI
  Table1<int> IESECT;      // MENTS: section type
  Table2<double> UVNODE;   // NODES x 2: computed translations X, Y
  Table2<double> XYNODE;   // NODES x 2: coordinates X, Y
  Table2<double> ELEK;     // NDOFEL x NDOFEL: matrix of the element in hand

  // Tables of the sizing in (DOF), in creation order.
  Table1<double> RHS;             // NDOFS: right-hand side, then solution, of the state in hand
  Table1<std::int64_t> LSKYCOL;   // NDOFS: position in SYSK of the diagonal of column j
  Table1<double> SYSK;            // LSKYMAX: upper triangle, column by column
  // The order of elimination (solver/ordering.h), with --reorder only; empty: the numbering.
  Table1<int> IPLACE;             // NDOFS: the place of equation i in SYSK
  Table1<int> IEQAT;              // NDOFS: the equation at place p of SYSK

  /// The family ELE_LIB names: "T2D_LIN" the truss bar, "B2D_LIN" the beam. The one place
  /// where the text is compared; every stage asks this.
  Family family() const;

  // Kept for the results file; the analysis itself never reads them: the (MEMO) lines as
  // read (80 columns, trailing blanks cut).
  std::vector<std::string> MEMO;

  // The load states (load_state.h): the cases in increasing number, case 1 ((LOAD)) first,
  // then the linear combinations. A deque, so that a state stays where it is while others
  // are added.
  using PointLoad = corvane::PointLoad;
  std::deque<LoadState> STATES;
  int NCASES = 1;                    // cases among the states: STATES[0 … NCASES − 1]
  std::vector<Envelope> ENVELOPES;   // the envelopes of (COMBO), in their order
  bool COMBO_READ = false;           // whether the input has a (COMBO) section

  /// The linear combination numbered c, or null (c is an envelope, or no combination).
  const LoadState* combination(int c) const;
  /// The last combination number given so far (linear or envelope), 0 when none.
  int last_combination() const;

  Model() { STATES.emplace_back(); }
  /// Case 1, the loads of (LOAD): the state every specified listing is written from.
  LoadState& case1() { return STATES.front(); }
  const LoadState& case1() const { return STATES.front(); }

  // What the sections after (LOAD) give the model, the same in every load case; all empty
  // for a model that uses none of them.
  // An SPR= line: a spring of stiffness k on slot `slot` of node `node`.
  struct Spring {
    int node = 0, slot = 0;
    double k = 0.0;
  };
  // A SKEW= line: node n's slots refer to axes turned by `degrees` counter-clockwise.
  struct Skew {
    int node = 0;
    double degrees = 0.0, cos = 1.0, sin = 0.0;
  };
  std::vector<Spring> SPRINGS;
  std::vector<Skew> SKEWS;
  std::vector<int> SKEW_OF;           // NODES entries (index into SKEWS or −1) with a SKEW=
  std::vector<Releases> RELEASES;     // MENTS entries once a (RELEASE) section is read
  std::vector<double> WEIGHT;         // NSECTS entries once a (WEIGHT) section is read
  std::vector<unsigned char> WEIGHT_GIVEN;  // 1 where (WEIGHT) gave the type a weight

  /// The releases of element e (none without a (RELEASE) section).
  const Releases* releases(std::int64_t e) const {
    return RELEASES.empty() || !RELEASES[e - 1].any() ? nullptr : &RELEASES[e - 1];
  }
  /// The skew of node n, or nullptr when its slots are the global ones.
  const Skew* skew(std::int64_t n) const {
    return SKEW_OF.empty() || SKEW_OF[n - 1] < 0 ? nullptr : &SKEWS[SKEW_OF[n - 1]];
  }

  /// Creates and clears the node, element and section tables and case 1's element load
  /// tables (end of (SYSTEM)).
  void size_after_system();
  /// Creates RHS and LSKYCOL and case 1's load vector, solution and end forces, for the
  /// sizing of SYSK (solver/profile.h) to fill once the element equations are known.
  void size_in_dof();
};

}  // namespace corvane
