// Reading corvane_res.json into the tables that corvane-plot draws.
#include "plot/results_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "io/process.h"
#include "plot/json_reader.h"
#include "plot/text.h"
#include "plot/value_span.h"

namespace corvane::plot {
namespace {

/// The reading of one file: the reader, the tables it fills, and where the items stand, for
/// the checks against the counts once everything is read.
struct Reading {
  // Keeps references to the reader and the tables, so both must outlive the Reading; parse_results
  // declares all three as locals in that order.
  Reading(JsonReader& reader, Results& results) : r(reader), res(results) {}
  JsonReader& r;
  Results& res;
  // Entry i is the place in the file of item i of the matching list. The place is pushed just
  // before the item is read and stored, so the two vectors must grow together or a later message
  // would point at the wrong item.
  std::vector<std::size_t> node_at, element_at, load_at, restrained_at;
  // The places of the items of "structure", list by list.
  std::vector<std::size_t> release_at, spring_at, prescribed_at, skew_at, member_load_at;
  std::size_t model_at = 0;
  bool model = false;
  std::size_t not_finite_at = 0;  // the first number that is not finite; 0: none
  bool not_finite = false;

  // Keeps the earliest place: once the flag is set, later calls leave not_finite_at alone. The
  // separate flag lets the place have any value, 0 included.
  void note_not_finite(std::size_t at) {
    if (!not_finite) not_finite_at = at;
    not_finite = true;
  }
  /// A number, or null for one that was not finite (read as NaN).
  double value() {
    // The place is taken before the value is read, so a null is reported where it stands and not
    // where the reader has moved on to.
    const std::size_t at = r.here();
    if (!r.null()) return r.number();
    note_not_finite(at);
    return std::numeric_limits<double>::quiet_NaN();
  }
};

/// Reads an array of exactly `n` numbers (null for one not finite) into `out`.
template <std::size_t n>
void read_fixed(Reading& g, std::array<double, n>& out, const char* what) {
  // k counts across the calls of the lambda. It is compared with n before the store, so with four
  // numbers wanted a fifth is refused before out[4] would be written; a short array shows only
  // after the loop.
  std::size_t k = 0;
  g.r.array([&] {
    if (k == n) g.r.fail(std::string(what) + " has more than " + std::to_string(n) + " numbers");
    out[k++] = g.value();
  });
  if (k != n) g.r.fail(std::string(what) + " has fewer than " + std::to_string(n) + " numbers");
}

// Takes as many numbers as the array holds. A null still takes its position, as NaN, so the
// numbers after it keep their slot index.
std::vector<double> read_numbers(Reading& g) {
  std::vector<double> v;
  g.r.array([&] { v.push_back(g.value()); });
  return v;
}

/// {"ux": …, "uy": …, "rz": …} or {"fx": …, "fy": …, "mz": …}: each a number or null.
void read_slots(JsonReader& r, std::array<std::optional<double>, kSlots>& out,
                const char* (&names)[kSlots]) {
  // A null in place of the whole object leaves the three slots at nullopt, the same as a missing
  // key.
  if (r.null()) return;
  r.object([&](std::string_view key) {
    for (int k = 0; k < kSlots; ++k) {
      if (key == names[k]) {
        // A null here means the slot has no value, so it goes through number_or_null and not
        // Reading::value: a truss's null rz must not mark the file as holding a number that is not
        // finite.
        out[static_cast<std::size_t>(k)] = r.number_or_null();
        return;
      }
    }
    r.skip();
  });
}

// Keys may come in any order, and a key that is absent leaves the member's default. Nothing is
// compared with the model's counts here, since "model" may stand later in the file;
// check_against_counts does that.
NodeResult read_node(Reading& g) {
  static const char* displacement[kSlots] = {"ux", "uy", "rz"};
  static const char* reaction[kSlots] = {"fx", "fy", "mz"};
  JsonReader& r = g.r;
  NodeResult n;
  r.object([&](std::string_view key) {
    if (key == "node") {
      n.node = r.integer();
    } else if (key == "x") {
      n.x = g.value();
    } else if (key == "y") {
      n.y = g.value();
    } else if (key == "equations") {
      // Null leaves `equations` at nullopt, which is how the element form of the numbering is told
      // apart from a node whose slots are all 0.
      if (r.null()) return;
      // Starts at zeros, so a truss node listing [3, 4] is stored as 3, 4, 0: its rotation slot
      // reads like a restrained one.
      std::array<int, kSlots> eq{};
      std::size_t k = 0;
      r.array([&] {
        if (k == kSlots) r.fail("a node has more than three equation numbers");
        eq[k++] = r.integer();
      });
      // A truss node may list its two translations only.
      if (k < 2) r.fail("a node has fewer than two equation numbers");
      n.equations = eq;
    } else if (key == "displacement") {
      read_slots(r, n.displacement, displacement);
    } else if (key == "reaction") {
      read_slots(r, n.reaction, reaction);
    } else {
      r.skip();
    }
  });
  return n;
}

// A key missing from the object leaves its member at 0.0, while a null gives NaN and is noted in
// the Reading.
Extreme read_extreme(Reading& g) {
  Extreme e;
  g.r.object([&](std::string_view key) {
    if (key == "max") {
      e.max = g.value();
    } else if (key == "at_max") {
      e.at_max = g.value();
    } else if (key == "min") {
      e.min = g.value();
    } else if (key == "at_min") {
      e.at_min = g.value();
    } else {
      g.r.skip();
    }
  });
  return e;
}

Station read_station(Reading& g) {
  Station s;
  g.r.object([&](std::string_view key) {
    if (key == "x") {
      s.x = g.value();
    } else if (key == "N") {
      s.N = g.value();
    } else if (key == "V") {
      s.V = g.value();
    } else if (key == "M") {
      s.M = g.value();
    } else if (key == "deflection") {
      s.deflection = g.value();
    } else {
      g.r.skip();
    }
  });
  return s;
}

// Reads one element into a fresh record. Null is accepted for the parts a stopped run may lack
// (equations, forces, stations, extremes, load) and leaves them empty, whereas a null for a plain
// number such as the length is noted as not finite.
ElementResult read_element(Reading& g) {
  JsonReader& r = g.r;
  ElementResult e;
  r.object([&](std::string_view key) {
    if (key == "element") {
      e.element = r.integer();
    } else if (key == "nodes") {
      // Collected in a local array so that a and b are set only once exactly two numbers have been
      // read.
      std::array<int, 2> ab{};
      std::size_t k = 0;
      r.array([&] {
        if (k == 2) r.fail("\"nodes\" of an element has more than 2 numbers");
        ab[k++] = r.integer();
      });
      if (k != 2) r.fail("\"nodes\" of an element has fewer than 2 numbers");
      e.a = ab[0];
      e.b = ab[1];
    } else if (key == "section_type") {
      e.section_type = r.integer();
    } else if (key == "equations") {
      if (r.null()) return;
      r.array([&] { e.equations.push_back(r.integer()); });
      // Two ends with two slots each give 4, with three slots each 6; the position in the list
      // tells the end and slot, so another size could not be assigned.
      if (e.equations.size() != 4 && e.equations.size() != 6) {
        r.fail("an element has " + std::to_string(e.equations.size()) +
               " equation numbers, not 4 or 6");
      }
    } else if (key == "length") {
      e.length = g.value();
    } else if (key == "cos") {
      e.cos = g.value();
    } else if (key == "sin") {
      e.sin = g.value();
    } else if (key == "EA") {
      e.EA = g.value();
    } else if (key == "EI") {
      // Null means the element has no EI, so unlike EA it is not noted as a number that is not
      // finite.
      e.EI = r.number_or_null();
    } else if (key == "end_forces_global") {
      if (!r.null()) e.end_forces_global = read_numbers(g);
    } else if (key == "end_forces_local") {
      if (!r.null()) e.end_forces_local = read_numbers(g);
    } else if (key == "stations") {
      if (!r.null()) r.array([&] { e.stations.push_back(read_station(g)); });
    } else if (key == "extremes") {
      if (r.null()) return;
      // Set as soon as the object is there, even if it is empty. check_against_counts adds the
      // extremes to the ranges only under this flag, so the default zeros of an element without
      // them do not widen a range.
      e.has_extremes = true;
      r.object([&](std::string_view k) {
        if (k == "N") {
          e.N = read_extreme(g);
        } else if (k == "V") {
          e.V = read_extreme(g);
        } else if (k == "M") {
          e.M = read_extreme(g);
        } else if (k == "deflection") {
          e.deflection = read_extreme(g);
        } else {
          r.skip();
        }
      });
    } else if (key == "distributed_load") {
      // Null leaves the eight intensities at 0, for which ElementLoad::any() is false.
      if (r.null()) return;
      r.object([&](std::string_view k) {
        if (k == "global") {
          read_fixed(g, e.load.global, "\"global\" of a distributed load");
        } else if (k == "local") {
          read_fixed(g, e.load.local, "\"local\" of a distributed load");
        } else {
          r.skip();
        }
      });
    } else {
      r.skip();
    }
  });
  return e;
}

NodalLoad read_nodal_load(Reading& g) {
  JsonReader& r = g.r;
  NodalLoad l;
  r.object([&](std::string_view key) {
    // A load of the element form has no node and slot, one of the node form may have no
    // equation: each may be null.
    if (key == "node") {
      // 0 stands for "not given" in node, slot and equation alike, and check_against_counts lets 0
      // pass for these three. The value has no such reading: a null there is noted as not finite.
      l.node = r.null() ? 0 : r.integer();
    } else if (key == "slot") {
      l.slot = r.null() ? 0 : r.integer();
    } else if (key == "equation") {
      l.equation = r.null() ? 0 : r.integer();
    } else if (key == "value") {
      l.value = g.value();
    } else {
      r.skip();
    }
  });
  return l;
}

/// The "structure" part, each item's place noted for the checks against the counts.
void read_structure(Reading& g) {
  JsonReader& r = g.r;
  Structure& st = g.res.structure;
  // Springs and prescribed displacements have the same shape but for the key of the value, so one
  // reader serves both: value_key is "stiffness" for the first and "value" for the second.
  auto slot_values = [&](std::vector<Structure::SlotValue>& out, const char* value_key,
                         std::vector<std::size_t>& places) {
    r.array([&] {
      places.push_back(r.here());
      Structure::SlotValue v;
      r.object([&](std::string_view k) {
        if (k == "node") {
          v.node = r.integer();
        } else if (k == "slot") {
          v.slot = r.integer();
        } else if (k == value_key) {
          v.value = g.value();
        } else {
          r.skip();
        }
      });
      out.push_back(v);
    });
  };
  r.object([&](std::string_view key) {
    if (key == "releases") {
      r.array([&] {
        g.release_at.push_back(r.here());
        Structure::Release rel;
        r.object([&](std::string_view k) {
          // The offset of the end's three flags in `released`: 0 for A, 3 for B, and 6 for a key
          // that is not an end. "M" under "end_b" thus sets released[3 + 2], the last of the six.
          const std::size_t end = k == "end_a" ? 0 : k == "end_b" ? 3 : 6;
          if (k == "element") {
            rel.element = r.integer();
          } else if (end < 6) {
            r.object([&](std::string_view f) {
              // 3 marks a key that is none of N, V and M; its value is skipped so that end + i
              // cannot run into the other end's flags or past the array.
              const std::size_t i = f == "N" ? 0 : f == "V" ? 1 : f == "M" ? 2 : 3;
              if (i < 3) {
                rel.released[end + i] = r.boolean();
              } else {
                r.skip();
              }
            });
          } else {
            r.skip();
          }
        });
        st.releases.push_back(rel);
      });
    } else if (key == "springs") {
      slot_values(st.springs, "stiffness", g.spring_at);
    } else if (key == "prescribed_displacements") {
      slot_values(st.prescribed, "value", g.prescribed_at);
    } else if (key == "skews") {
      r.array([&] {
        g.skew_at.push_back(r.here());
        Structure::Skew s;
        r.object([&](std::string_view k) {
          if (k == "node") {
            s.node = r.integer();
          } else if (k == "degrees") {
            s.degrees = g.value();
          } else {
            r.skip();
          }
        });
        st.skews.push_back(s);
      });
    } else if (key == "member_loads") {
      r.array([&] {
        g.member_load_at.push_back(r.here());
        Structure::MemberLoad l;
        // Whether "b" was given cannot be told from l.b afterwards, since 0 is a possible place,
        // so it is remembered apart.
        bool has_b = false;
        r.object([&](std::string_view k) {
          if (k == "element") {
            l.element = r.integer();
          } else if (k == "a") {
            l.a = g.value();
          } else if (k == "b") {
            l.b = g.value();
            has_b = true;
          } else if (k == "local") {
            r.object([&](std::string_view f) {
              // Picks the member that the key fills. A null pointer means an unknown key, whose
              // value must still be skipped for the reader to reach the next one.
              double* into = f == "fx"   ? &l.fx
                             : f == "fy" ? &l.fy
                             : f == "m"  ? &l.m
                             : f == "pa" ? &l.pa
                             : f == "qa" ? &l.qa
                             : f == "pb" ? &l.pb
                             : f == "qb" ? &l.qb
                                         : nullptr;
              if (into != nullptr) {
                *into = g.value();
              } else {
                r.skip();
              }
            });
          } else {
            r.skip();
          }
        });
        // A load with no "b" acts at one point. With a = 2.5 alone it becomes a point load with b
        // = 2.5; with a = 1 and b = 3 it is a partial load. This has to wait until the object is
        // read, as the keys may come in any order.
        l.point = !has_b;
        if (l.point) l.b = l.a;
        st.member_loads.push_back(l);
      });
    } else if (key == "self_weight") {
      if (r.null()) return;
      // The flag follows from the object being there, not from its numbers: with neither gx nor gy
      // given it is still true and both stay 0.
      st.self_weight = true;
      r.object([&](std::string_view k) {
        if (k == "gx") {
          st.gx = g.value();
        } else if (k == "gy") {
          st.gy = g.value();
        } else {
          r.skip();
        }
      });
    } else {
      r.skip();
    }
  });
}

void read_model(Reading& g) {
  JsonReader& r = g.r;
  Results& res = g.res;
  // Noted before the null is tested, because a file that has items but a null model is refused at
  // this place.
  g.model_at = r.here();
  // A run stopped before the (SYSTEM) section was complete has no model.
  if (r.null()) return;
  g.model = true;
  res.has_model = true;
  r.object([&](std::string_view key) {
    if (key == "family") {
      res.family = r.string();
    } else if (key == "nodes") {
      res.nodes = r.integer();
    } else if (key == "elements") {
      res.elements = r.integer();
    } else if (key == "section_types") {
      res.section_types = r.integer();
    } else if (key == "equations") {
      // The count then stays 0, and check_against_counts accepts no equation number but 0 in such
      // a file.
      if (r.null()) return;  // a run stopped before its equations were numbered
      res.equations = r.integer();
    } else if (key == "memo") {
      r.array([&] { res.memo.push_back(r.string()); });
    } else {
      r.skip();
    }
  });
}

void read_checks(Reading& g) {
  JsonReader& r = g.r;
  Checks& c = g.res.checks;
  if (r.null()) return;
  c.present = true;
  // "closure" and "residual" are objects of which just "relative" is kept. A null object, or one
  // without that key, leaves the number at its default 0.
  auto relative = [&](double& out) {
    if (r.null()) return;
    r.object([&](std::string_view k) {
      if (k == "relative") {
        out = g.value();
      } else {
        r.skip();
      }
    });
  };
  r.object([&](std::string_view key) {
    if (key == "equilibrium") {
      if (r.null()) return;
      r.object([&](std::string_view k) {
        if (k == "fx") {
          c.eq_fx = g.value();
        } else if (k == "fy") {
          c.eq_fy = g.value();
        } else if (k == "mz") {
          c.eq_mz = g.value();
        } else if (k == "relative") {
          c.eq_relative = g.value();
        } else {
          r.skip();
        }
      });
    } else if (key == "closure") {
      relative(c.closure);
    } else if (key == "residual") {
      relative(c.residual);
    } else if (key == "finite") {
      // "finite": false marks the file just as a null number does, and its place is kept if
      // nothing earlier was noted.
      const std::size_t at = r.here();
      if (!r.boolean()) g.note_not_finite(at);
    } else if (key == "within_tolerance") {
      c.within_tolerance = r.boolean();
    } else {
      r.skip();
    }
  });
}

// The shortest digits that read back as the same double, so a message shows 0.1 and not a rounded
// or padded form. to_chars writes no ending zero, so the string's length comes from the returned
// pointer; 32 characters hold the longest double.
std::string shortest(double v) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

/// The range of one kind of number over the file, refused at the later of its two ends'
/// places when its extent overflows.
struct Span : ValueSpan<std::size_t> {
  void check(const JsonReader& r) const {
    // Numbers that are each finite can still lie too far apart: -1e308 and 1e308 differ by 2e308,
    // which is beyond the largest double, and a scale taken from that extent would be useless.
    if (!finite()) r.fail_at(place(), why());
  }
};

/// Checks a number that an index is taken by against its count: 1 … count, or 0 … count where
/// 0 means none. `noun` names one ("node"), `whose` the count ("the model's").
void within(const JsonReader& r, std::size_t at, const char* noun, int v, int count,
            bool zero = false, const char* whose = "the model's") {
  // With a count of 5, node 0 is refused as below 1 and node 6 as beyond the count. With `zero`
  // set and a count of 0, just 0 passes.
  const int least = zero ? 0 : 1;
  if (v >= least && v <= count) return;
  const std::string n = std::string(noun) + " " + std::to_string(v);
  if (v < least) r.fail_at(at, n + " is below " + std::to_string(least));
  r.fail_at(at, n + " is beyond " + whose + " " + counted(count, noun));
}

/// A list of the model's items holds none or all of them, each number once.
void all_or_none(const JsonReader& r, std::size_t list_at, std::size_t size, int count,
                 const char* items) {
  // An empty list passes whatever the count, as a stopped run may have none. The count must not be
  // negative when it is cast, which the caller makes sure of first.
  if (size == 0 || size == static_cast<std::size_t>(count)) return;
  r.fail_at(list_at, "the file lists " + std::to_string(size) + " " + items + ", the model has " +
                         std::to_string(count));
}

// Runs once the whole file is read, because the counts may stand after the items they limit. The
// order inside matters too: the signs of the counts, then the list sizes, then the items, whose
// numbers are used as indexes.
void check_against_counts(Reading& g, std::size_t nodes_at, std::size_t elements_at) {
  const JsonReader& r = g.r;
  const Results& res = g.res;
  if (!g.model) {
    // Names the first kind of item found, for the message. Without a model there is no count to
    // hold these items against, so the file is refused; with none of them there is nothing to draw
    // wrongly and the checks end here.
    const char* what = !res.node_list.empty()      ? "nodes"
                       : !res.element_list.empty() ? "elements"
                       : !res.nodal_loads.empty() || !res.loads_on_restrained_slots.empty()
                           ? "loads"
                           : nullptr;
    if (what != nullptr) {
      r.fail_at(g.model_at, std::string("the file has ") + what + " but no \"model\"");
    }
    return;
  }
  for (const auto& [v, what] : {std::pair{res.nodes, "nodes"}, {res.elements, "elements"},
                                {res.section_types, "section_types"},
                                {res.equations, "equations"}}) {
    if (v < 0) r.fail_at(g.model_at, std::string("the model's \"") + what + "\" is negative");
  }
  all_or_none(r, nodes_at, res.node_list.size(), res.nodes, "nodes");
  all_or_none(r, elements_at, res.element_list.size(), res.elements, "elements");

  Span x{"the X coordinates"}, y{"the Y coordinates"}, u{"the displacements"},
      rz{"the rotations"}, reactions{"the reactions"}, lengths{"the lengths"},
      forces{"the end forces"}, at{"the places along the members"}, N{"the axial forces"},
      V{"the shear forces"}, M{"the moments"}, w{"the deflections"},
      loads{"the distributed loads"}, point_loads{"the nodal loads"};
  // Indexed by node number, with entry 0 unused: three nodes give four entries. This is large
  // enough because all_or_none has shown that a list that is not empty has exactly res.nodes
  // items.
  std::vector<char> seen(res.node_list.size() + 1, 0);
  for (std::size_t i = 0; i < res.node_list.size(); ++i) {
    const NodeResult& n = res.node_list[i];
    const std::size_t p = g.node_at[i];
    within(r, p, "node", n.node, res.nodes);
    // The increment yields the old count, 0 the first time and so false. within must come before
    // it, or the number could index outside `seen`. A full list without a repeat holds each number
    // from 1 to the count.
    if (seen[static_cast<std::size_t>(n.node)]++) {
      r.fail_at(p, "node " + std::to_string(n.node) + " is listed twice");
    }
    if (n.equations) {
      for (int q : *n.equations) within(r, p, "equation", q, res.equations, true);
    }
    x.add(n.x, p);
    y.add(n.y, p);
    for (int k = 0; k < kSlots; ++k) {
      const auto s = static_cast<std::size_t>(k);
      // Translations and rotations go to separate ranges, as they are different quantities. A slot
      // without a value adds nothing.
      if (n.displacement[s]) (k < 2 ? u : rz).add(*n.displacement[s], p);
      if (n.reaction[s]) reactions.add(*n.reaction[s], p);
    }
  }
  seen.assign(res.element_list.size() + 1, 0);
  for (std::size_t i = 0; i < res.element_list.size(); ++i) {
    const ElementResult& e = res.element_list[i];
    const std::size_t p = g.element_at[i];
    within(r, p, "element", e.element, res.elements);
    if (seen[static_cast<std::size_t>(e.element)]++) {
      r.fail_at(p, "element " + std::to_string(e.element) + " is listed twice");
    }
    within(r, p, "node", e.a, res.nodes);
    within(r, p, "node", e.b, res.nodes);
    for (int q : e.equations) within(r, p, "equation", q, res.equations, true);
    // The negated comparison is also true for NaN, so NaN is let through by name: it came from a
    // null, which was noted at reading and is reported through not_finite_line instead.
    if (!(e.length >= 0.0) && !std::isnan(e.length)) r.fail_at(p, "a negative length");
    for (double c : {e.cos, e.sin}) {
      // The comparison is strict and is false for NaN, so exactly 1 or -1 passes and so does a
      // null already noted.
      if (std::fabs(c) > 1.0) r.fail_at(p, "a direction cosine " + shortest(c) + " beyond 1");
    }
    lengths.add(e.length, p);
    for (double f : e.end_forces_global) forces.add(f, p);
    for (double f : e.end_forces_local) forces.add(f, p);
    // The stations run from A to B along the member, in order: a place beyond its length (or
    // before a place already passed) is no place of it. Round-off of x = L·i/(n − 1) is let
    // by.
    const double slack = 1e-9 * e.length;
    // Starting at 0 makes the first station obey the same rule as the others: it may not lie
    // before end A by more than the slack.
    double last = 0.0;
    for (const Station& s : e.stations) {
      if (s.x < last - slack || s.x > e.length + slack) {
        // The same test, s.x < last, picks each part of the message. After a station at 3, one at
        // 2 reads "x = 2, before 3, the station before it"; otherwise the place is compared with
        // the member's length.
        r.fail_at(p, "a station at x = " + shortest(s.x) +
                         (s.x < last ? ", before " : ", beyond ") +
                         shortest(s.x < last ? last : e.length) +
                         (s.x < last ? ", the station before it" : ", the member's length"));
      }
      // The furthest place so far, not the latest, so that small steps back within the slack
      // cannot add up. A NaN place leaves it unchanged, since std::max returns its first argument
      // when the comparison is false.
      last = std::max(last, s.x);
      at.add(s.x, p);
      N.add(s.N, p);
      V.add(s.V, p);
      M.add(s.M, p);
      w.add(s.deflection, p);
    }
    if (e.has_extremes) {
      // The extremes go into the same ranges as the stations, because an extreme may lie between
      // two stations and exceed both. The pointers let one loop pair each extreme with its range.
      for (const auto& [ex, span] : {std::pair{&e.N, &N}, {&e.V, &V}, {&e.M, &M},
                                     {&e.deflection, &w}}) {
        span->add(ex->max, p);
        span->add(ex->min, p);
        at.add(ex->at_max, p);
        at.add(ex->at_min, p);
      }
    }
    for (double v : e.load.global) loads.add(v, p);
    for (double v : e.load.local) loads.add(v, p);
  }
  for (const auto& [list, places] : {std::pair{&res.nodal_loads, &g.load_at},
                                     {&res.loads_on_restrained_slots, &g.restrained_at}}) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const NodalLoad& l = (*list)[i];
      const std::size_t p = (*places)[i];
      // Zero is allowed for the three numbers: a load on an equation has node and slot 0, one on a
      // node's slot may have equation 0.
      within(r, p, "node", l.node, res.nodes, true);
      within(r, p, "slot", l.slot, kSlots, true, "a node's");
      within(r, p, "equation", l.equation, res.equations, true);
      point_loads.add(l.value, p);
    }
  }
  // The structure's items name elements, nodes and slots of the model.
  const Structure& st = res.structure;
  for (std::size_t i = 0; i < st.releases.size(); ++i) {
    within(r, g.release_at[i], "element", st.releases[i].element, res.elements);
  }
  for (const auto& [list, places] : {std::pair{&st.springs, &g.spring_at},
                                     {&st.prescribed, &g.prescribed_at}}) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const Structure::SlotValue& v = (*list)[i];
      const std::size_t p = (*places)[i];
      // Unlike a nodal load, these items must name a real node and slot, so 0 is refused for both.
      within(r, p, "node", v.node, res.nodes);
      within(r, p, "slot", v.slot, kSlots, false, "a node's");
      (list == &st.springs ? reactions : u).add(v.value, p);
    }
  }
  for (std::size_t i = 0; i < st.skews.size(); ++i) {
    within(r, g.skew_at[i], "node", st.skews[i].node, res.nodes);
    // A skew that is not finite is refused here outright, whereas a null elsewhere is usually kept
    // as NaN and left to the caller through not_finite_line.
    if (!std::isfinite(st.skews[i].degrees)) r.fail_at(g.skew_at[i], "a skew that is not finite");
  }
  for (std::size_t i = 0; i < st.member_loads.size(); ++i) {
    const Structure::MemberLoad& l = st.member_loads[i];
    const std::size_t p = g.member_load_at[i];
    within(r, p, "element", l.element, res.elements);
    // A point load has b equal to a, so adding both is right for either kind.
    at.add(l.a, p);
    at.add(l.b, p);
    for (double v : {l.fx, l.fy, l.m}) point_loads.add(v, p);
    for (double v : {l.pa, l.qa, l.pb, l.qb}) loads.add(v, p);
  }
  // Checked only after the last item is added, since a range is complete only then. The order of
  // this list decides which quantity is named when several overflow.
  for (const Span* s : {&x, &y, &u, &rz, &reactions, &lengths, &forces, &at, &N, &V, &M, &w,
                        &loads, &point_loads}) {
    s->check(r);
  }
}

}  // namespace

// The view of stop_reason refers to this object's own string, so it must not be kept beyond the
// Results or past a change of that string.
std::string_view Results::stop_text() const {
  return stop_reason.empty() ? trim(stop_message) : std::string_view(stop_reason);
}

const NodeResult* Results::node(int number) const {
  // Tries the usual place first: in a file listing nodes 1, 2, 3, … node 3 is at index 2. A file
  // in another order falls back to a search of the list. For number 0 the subtraction wraps round,
  // which the test number >= 1 keeps from being used. The pointer returned is into node_list and
  // does not survive its growth.
  const std::size_t i = static_cast<std::size_t>(number) - 1;
  if (number >= 1 && i < node_list.size() && node_list[i].node == number) return &node_list[i];
  for (const NodeResult& n : node_list) {
    if (n.node == number) return &n;
  }
  return nullptr;
}

Results parse_results(std::string_view text, std::string_view name) {
  JsonReader r(text, name);
  Results res;
  Reading g(r, res);
  // Remembered and tested after the object is read, so "format" may stand anywhere among the keys;
  // a wrong value is refused at once.
  bool format = false;
  std::size_t nodes_at = 0, elements_at = 0;
  r.object([&](std::string_view key) {
    if (key == "format") {
      if (r.string() != "corvane-results") r.fail("not a corvane results file (\"format\")");
      format = true;
    } else if (key == "version") {
      const int v = r.integer();
      if (v != 1) {
        r.fail("results file version " + std::to_string(v) +
               "; this corvane-plot reads version 1");
      }
    } else if (key == "status") {
      const std::string s = r.string();
      if (s != "complete" && s != "stopped") r.fail("\"status\" is neither complete nor stopped");
      res.stopped = s == "stopped";
    } else if (key == "stop_message") {
      res.stop_message = r.string_or_null().value_or("");
    } else if (key == "stop_reason") {
      res.stop_reason = r.string_or_null().value_or("");
    } else if (key == "model") {
      read_model(g);
    } else if (key == "nodes") {
      // The place of the list itself, used when its size does not match the model's count and no
      // single item is to blame.
      nodes_at = r.here();
      r.array([&] {
        g.node_at.push_back(r.here());
        res.node_list.push_back(read_node(g));
      });
    } else if (key == "elements") {
      elements_at = r.here();
      r.array([&] {
        // A file of many megabytes: an ending signal is obeyed while it is read.
        end_if_interrupted();
        g.element_at.push_back(r.here());
        res.element_list.push_back(read_element(g));
      });
    } else if (key == "nodal_loads") {
      r.array([&] {
        g.load_at.push_back(r.here());
        res.nodal_loads.push_back(read_nodal_load(g));
      });
    } else if (key == "loads_on_restrained_slots") {
      r.array([&] {
        g.restrained_at.push_back(r.here());
        res.loads_on_restrained_slots.push_back(read_nodal_load(g));
      });
    } else if (key == "structure") {
      read_structure(g);
    } else if (key == "checks") {
      read_checks(g);
    } else {
      r.skip();
    }
  });
  r.finish();
  if (!format) r.fail("not a corvane results file (no \"format\")");
  check_against_counts(g, nodes_at, elements_at);
  // A number that is not finite does not make the reading fail. Its place is turned into a line
  // for the caller to act on, and the line stays 0 when nothing was noted.
  if (g.not_finite) res.not_finite_line = r.line_of(g.not_finite_at);
  return res;
}

}  // namespace corvane::plot
