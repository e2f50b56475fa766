// A load state: the loads of one load case, or of a combination of cases, and what the
// analysis makes of them.
//
// What a load state holds. Every load the input gives for a case lands in the case's load
// state: concentrated loads in PVEC (and, as they were read, in POINT_LOADS, for the
// reactions and the equilibrium check), distributed beam loads in GBLLOAD and LCLLOAD,
// which the reader turns into fixed-end forces in EQVLOAD and whose equivalent nodal loads
// it subtracts from PVEC. The solution fills TTLDOF (one substitution with the one set of
// factors in SYSK) and the member force recovery fills ENDFORCE (the element matrix times
// the DOF values, started from EQVLOAD). (LOAD) is case 1, the first state of the model;
// every listing of the report, the CG files and the table are written from it. A
// combination is a load state formed from cases: each of its tables is the sum of theirs
// with the factors, in the order of its terms; a concentrated load of a case appears in it
// once per term, with its value times the factor.
//
// A new load kind adds its table here (created in size_loads), is read into the state by
// the load reader, turns into fixed-end forces in EQVLOAD and equivalent nodal loads in PVEC
// there, is resolved into member-axis intensities where member_load does so, and is summed
// with the factors where a combination is formed, so that the solution, the member forces,
// the reactions, the stations and the results take it without a change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "elements/span_loads.h"
#include "model/table.h"

namespace corvane {

/// A concentrated load line as read: node and slot (node form; 0 and 0 in the element
/// form), the equation it went to (0 or beyond NDOFS when the load was dropped) and its
/// value.
struct PointLoad {
  int node = 0;
  int slot = 0;
  int eq = 0;
  double value = 0.0;
};

/// A load along beam member e as read: form "PNT", "PNTG", "PAT" or "PATG", the numbers as
/// given (a, b, then three or four values), the load in member axes it makes, and the place
/// of its input line.
struct MemberLoadLine {
  int e = 0;
  std::string form;
  double a = 0.0, b = 0.0;
  double v[4] = {};
  SpanLoad load;
  std::string place;
};
/// A GRAV= line: the load per unit of weight in global axes.
struct Gravity {
  double gx = 0.0, gy = 0.0;
  std::string place;
};
/// A DSP= line: slot k of node n held displaced by `value`.
struct Prescribed {
  int node = 0, slot = 0;
  double value = 0.0;
  std::string place;
};

/// One term of a linear combination: the factor and the case it multiplies.
struct CombinationTerm {
  double factor = 0.0;
  int load_case = 0;
};

/// An envelope: at every point the largest and the smallest value over the linear
/// combinations it lists (by their numbers), each with the combination that gives it.
struct Envelope {
  int number = 0;  // its combination number
  std::string title;
  std::int64_t line = 0;  // the input line that gives it
  std::vector<int> combinations;
};

struct Model;

struct LoadState {
  // What the state is: case `number` (1 for (LOAD)), or, when `terms` is not empty, the
  // linear combination `number` of the cases the terms name. `line` is the input line of
  // its heading ((LOAD) for case 1), `load_lines` how many load lines a case has.
  int number = 1;
  std::string title;
  std::int64_t line = 0;
  std::int64_t load_lines = 0;
  std::vector<CombinationTerm> terms;

  // The loads.
  Table1<double> PVEC;     // NDOFS: load vector
  Table2<double> GBLLOAD;  // MENTS x 4, beam only: PA QA PB QB in global axes
  Table2<double> LCLLOAD;  // MENTS x 4, beam only: pa qa pb qb in member axes
  Table2<double> EQVLOAD;  // MENTS x 6, beam only: fixed-end forces PA QA MA PB QB MB
  std::vector<PointLoad> POINT_LOADS;
  // The line forms beyond these (empty when the case has none): loads along members,
  // self-weight and prescribed displacements as read; once the loads are completed every
  // beam member's loads along it in member axes (its lines and its self-weight; MENTS
  // entries when there are any), the prescribed value of every node slot (NODES × 3,
  // node-major; when a DSP= is given) and the fixed-end forces of the released members
  // before their condensation, in member axes (MENTS × 6; with releases). A combination
  // takes each of them with its factor as it takes the tables above.
  std::vector<MemberLoadLine> MEMBER_LOADS;
  std::vector<Gravity> GRAVITY;
  std::vector<Prescribed> PRESCRIBED;
  std::vector<std::vector<SpanLoad>> SPANS;
  std::vector<double> PRESCRIBED_AT;
  std::vector<double> EQVHELD;

  // What the analysis makes of them.
  Table1<double> TTLDOF;    // NDOFS: computed degrees of freedom
  Table2<double> ENDFORCE;  // MENTS x NDOFEL: member end forces, global axes, DOF order

  bool combination() const { return !terms.empty(); }

  /// The loads along beam member e in member axes, or nullptr when it has none.
  const std::vector<SpanLoad>* spans(std::int64_t e) const {
    return SPANS.empty() || SPANS[e - 1].empty() ? nullptr : &SPANS[e - 1];
  }
  /// The prescribed value of slot k of node n (0.0 when none is given).
  double prescribed(std::int64_t n, int k) const {
    return PRESCRIBED_AT.empty() ? 0.0 : PRESCRIBED_AT[(n - 1) * 3 + (k - 1)];
  }

  /// Creates the element load tables (a beam model only; once MENTS is known).
  void size_loads(const Model& m);
  /// Creates PVEC, TTLDOF and ENDFORCE (once NDOFS is known).
  void size_solution(const Model& m);
};

}  // namespace corvane
