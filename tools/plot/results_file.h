// The results file of a run (corvane_res.json, written by corvane --results) as corvane-plot
// reads it: the model's counts and memo, every node with its slots, displacements and
// reactions, every element with its end forces, loads and the internal forces at its
// stations, and the checks.
//
// Only the keys drawn or tabulated are read; other keys are skipped, so a later file with more
// keys still reads. A file of another format or of a newer version is refused. A run stopped
// by an error in the model has "status": "stopped" and holds only what had been computed:
// whatever is missing stays empty here (no model, no stations, no displacements) and the
// caller says so. A number that was not finite is null in the file: it reads as NaN, and
// `not_finite_line` names the first such place, for the caller to refuse the drawing.
//
// Every number is checked against the file's own counts before anyone indexes by it: the
// nodes and elements are none or all of the model's, each numbered once within its count;
// element ends, loads and equation numbers lie within the counts. Every kind of quantity that
// is drawn to one scale (the X coordinates, the moments, …) has a finite extent (largest less
// smallest), and a direction cosine lies within ±1. A file that breaks any of this is
// refused with the line of the item.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::plot {

inline constexpr const char* kResultsFile = "corvane_res.json";

/// The three slots of a node: X, Y, rotation.
inline constexpr int kSlots = 3;

struct NodeResult {
  int node = 0;
  double x = 0.0, y = 0.0;
  /// Equation number of each slot (0 restrained); nullopt in the element form of the
  /// numbering, which gives none per node.
  std::optional<std::array<int, kSlots>> equations;
  /// ux, uy, rz; nullopt where the file has none (a truss's rz, a stopped run).
  std::array<std::optional<double>, kSlots> displacement;
  /// fx, fy, mz of the support on the structure; nullopt for a slot that is not restrained.
  std::array<std::optional<double>, kSlots> reaction;
};

struct Station {
  double x = 0.0, N = 0.0, V = 0.0, M = 0.0, deflection = 0.0;
};

struct Extreme {
  double max = 0.0, at_max = 0.0, min = 0.0, at_min = 0.0;
};

/// A distributed load as the input gives it: components at A and at B, each varying linearly.
/// GBL: X intensity per unit of the projection on Y (PA, PB), Y intensity per unit of the
/// projection on X (QA, QB). LCL: along and across the member per unit of length (pa, qa, pb,
/// qb). All four numbers are 0 for an element without such a load.
struct ElementLoad {
  std::array<double, 4> global{};  // PA, QA, PB, QB
  std::array<double, 4> local{};   // pa, qa, pb, qb
  bool any() const {
    for (int k = 0; k < 4; ++k) {
      if (global[static_cast<std::size_t>(k)] != 0.0 || local[static_cast<std::size_t>(k)] != 0.0) {
        return true;
      }
    }
    return false;
  }
};

struct ElementResult {
  int element = 0;
  int a = 0, b = 0;  // node numbers of ends A and B
  int section_type = 0;
  /// The equation of each end slot in element slot order (A's slots, then B's; 0
  /// restrained); empty when the file gives none.
  std::vector<int> equations;
  double length = 0.0, cos = 1.0, sin = 0.0, EA = 0.0;
  std::optional<double> EI;
  std::vector<double> end_forces_global, end_forces_local;  // element slot order
  std::vector<Station> stations;                           // increasing x; empty when absent
  /// For an outline of an envelope: the combination that gives the value at each station
  /// (empty otherwise); the diagram writes it beside the member's extremes.
  std::vector<int> governing;
  bool has_extremes = false;
  Extreme N, V, M, deflection;
  ElementLoad load;
};

/// A nodal load of the input: on a node's slot (node form) or on an equation (element form).
struct NodalLoad {
  int node = 0;      // 0 when the load is given on an equation
  int slot = 0;      // 1 X, 2 Y, 3 moment; 0 with an equation
  int equation = 0;  // the equation of an element-form load, else 0
  double value = 0.0;
};

/// What the model has beyond nodal and whole-member loads (the file's "structure" key; all
/// empty when the file has none): member end releases, springs, skewed nodes, prescribed
/// displacements, loads along members (in member axes) and the self-weight's direction.
struct Structure {
  struct Release {
    int element = 0;
    std::array<bool, 6> released{};  // N, V, M at A, then at B
  };
  struct SlotValue {
    int node = 0, slot = 0;
    double value = 0.0;  // a spring's stiffness, or the prescribed displacement
  };
  struct Skew {
    int node = 0;
    double degrees = 0.0;
  };
  struct MemberLoad {
    int element = 0;
    bool point = true;
    double a = 0.0, b = 0.0;
    double fx = 0.0, fy = 0.0, m = 0.0;              // a point load
    double pa = 0.0, qa = 0.0, pb = 0.0, qb = 0.0;  // a partial load
  };
  std::vector<Release> releases;
  std::vector<SlotValue> springs, prescribed;
  std::vector<Skew> skews;
  std::vector<MemberLoad> member_loads;
  bool self_weight = false;
  double gx = 0.0, gy = 0.0;

  /// The skew of node n in degrees, or nullptr.
  const double* skew_of(int node) const {
    for (const Skew& s : skews) {
      if (s.node == node) return &s.degrees;
    }
    return nullptr;
  }
};

struct Checks {
  bool present = false;
  double eq_fx = 0.0, eq_fy = 0.0, eq_mz = 0.0, eq_relative = 0.0;
  double closure = 0.0, residual = 0.0;
  bool within_tolerance = false;
};

struct Results {
  bool stopped = false;
  std::string stop_message;  // as the console shows it
  std::string stop_reason;   // what is wrong and where, in plain words
  /// The first line holding a number that is not finite (null, or "finite": false); 0 when
  /// every number is finite.
  int not_finite_line = 0;
  /// False when the run stopped before its model was complete ("model": null): no counts.
  bool has_model = false;
  std::string family;  // "B2D_LIN" or "T2D_LIN"
  int nodes = 0, elements = 0, section_types = 0, equations = 0;
  std::vector<std::string> memo;
  std::vector<NodeResult> node_list;        // in file order
  std::vector<ElementResult> element_list;  // in file order
  std::vector<NodalLoad> nodal_loads;
  std::vector<NodalLoad> loads_on_restrained_slots;
  Structure structure;
  Checks checks;
  /// The load state drawn when it is not case 1 ("case 2", "combination 1"), else "".
  std::string state;

  bool beams() const { return family == "B2D_LIN"; }
  /// Why the run stopped, as a sentence shows it: the plain reason, else the console's message
  /// without the blanks the console puts before it.
  std::string_view stop_text() const;
  /// The node of the given number, nullptr when the file has none.
  const NodeResult* node(int number) const;
};

/// Reads the text of a results file; `name` names it in messages. Throws PlotError.
Results parse_results(std::string_view text, std::string_view name);

}  // namespace corvane::plot
