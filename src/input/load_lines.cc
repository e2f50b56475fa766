// PNT=, PNTG=, PAT=, PATG=, GRAV= and DSP= lines of (LOAD).
#include "input/load_lines.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "elements/member_axes.h"
#include "input/fields.h"

namespace corvane {

namespace {

// A length as the stop lines give it: up to 15 significant digits.
std::string length_text(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.15g", v);
  return b;
}

// The element number after "=" of a member load line, a beam member of the model.
int member_of(Session& s, const std::string& line, int& iend) {
  if (s.m.family() != Family::beam) {
    stop(s, " error: member loads only for B2D_LIN/(LOAD)",
         "(LOAD) section: loads along members (PNT=, PNTG=, PAT=, PATG=) are for beams "
         "(B2D_LIN) only; a truss takes nodal loads");
  }
  return in_range(s, get_int(s, field_after(s, line, "=", iend)), s.m.MENTS,
                  " error: element# out of range/(LOAD)", "(LOAD) section: element");
}

// `count` numbers after the second ":" of `line`.
void values_after_second_colon(Session& s, std::string line, int iend, int count, double* v) {
  blank_through(line, iend);
  v[0] = get_real(s, field_after(s, line, ":", iend));
  for (int j = 1; j < count; ++j) v[j] = get_real(s, next_field(s, line, iend));
}

// A position given as the member's length, written out to the 15 digits that the report and
// the results show it with, may lie a few units of the last digit beyond the length the
// program computes; within 1e-14 of the length it is taken as the end itself.
double at_member_end_if_close(double x, double L) {
  return x > L && x <= L + 1e-14 * L ? L : x;
}

void point_load(Session& s, const std::string& line, bool global, LoadState& ls) {
  Model& m = s.m;
  MemberLoadLine l;
  l.form = global ? "PNTG" : "PNT";
  int iend = 0;
  l.e = member_of(s, line, iend);
  l.a = l.b = get_real(s, field_after(s, line, ":", iend));
  values_after_second_colon(s, line, iend, 3, l.v);
  const MemberAxes g = member_axes(m, m.IENODE(l.e, 1), m.IENODE(l.e, 2));
  l.a = l.b = at_member_end_if_close(l.a, g.L);
  if (!(l.a >= 0.0 && l.a <= g.L)) {
    stop(s, " error: load position out of member/(LOAD)",
         "(LOAD) section: the position of a point load must lie in 0 ... L (the member's "
         "length " + length_text(g.L) + ")");
  }
  l.load.point = true;
  l.load.a = l.load.b = l.a;
  if (global) {
    to_member_axes(g.cos, g.sin, l.v[0], l.v[1], l.load.fx, l.load.fy);
  } else {
    l.load.fx = l.v[0];
    l.load.fy = l.v[1];
  }
  l.load.m = l.v[2];
  l.place = input_line_place(s);
  ls.MEMBER_LOADS.push_back(l);
}

void partial_load(Session& s, const std::string& line, bool global, LoadState& ls) {
  Model& m = s.m;
  MemberLoadLine l;
  l.form = global ? "PATG" : "PAT";
  int iend = 0;
  l.e = member_of(s, line, iend);
  l.a = get_real(s, field_after(s, line, ":", iend));
  l.b = get_real(s, next_field(s, line, iend));
  values_after_second_colon(s, line, iend, 4, l.v);
  const MemberAxes g = member_axes(m, m.IENODE(l.e, 1), m.IENODE(l.e, 2));
  l.a = at_member_end_if_close(l.a, g.L);
  l.b = at_member_end_if_close(l.b, g.L);
  // a = b is a load of no length: it carries nothing (the check of the input notes it).
  if (!(l.a >= 0.0 && l.a <= l.b && l.b <= g.L)) {
    stop(s, " error: load span out of member/(LOAD)",
         "(LOAD) section: a partial load needs 0 <= a <= b <= L (the member's length " +
             length_text(g.L) + ")");
  }
  SpanLoad& w = l.load;
  w.point = false;
  w.a = l.a;
  w.b = l.b;
  if (global) {
    // As for GBL: X per unit of the projection on Y, Y per unit of that on X, taken to the
    // member's length and resolved onto its axes.
    const double as = std::fabs(g.sin), ac = std::fabs(g.cos);
    to_member_axes(g.cos, g.sin, as * l.v[0], ac * l.v[1], w.pa, w.qa);
    to_member_axes(g.cos, g.sin, as * l.v[2], ac * l.v[3], w.pb, w.qb);
  } else {
    w.pa = l.v[0];
    w.qa = l.v[1];
    w.pb = l.v[2];
    w.qb = l.v[3];
  }
  l.place = input_line_place(s);
  ls.MEMBER_LOADS.push_back(l);
}

void gravity(Session& s, const std::string& line, LoadState& ls) {
  int iend = 0;
  Gravity g;
  g.gx = get_real(s, field_after(s, line, "=", iend));
  g.gy = get_real(s, next_field(s, line, iend));
  g.place = input_line_place(s);
  ls.GRAVITY.push_back(g);
}

void prescribed(Session& s, const std::string& line, LoadState& ls) {
  Model& m = s.m;
  if (m.INPNEQ == 1) {
    stop(s, " error: \"DSP=\" not for INPNEQ=1/(LOAD)",
         "(LOAD) section: a prescribed displacement (DSP=) names a node slot, which the "
         "element form (INPNEQ = 1) does not have");
  }
  int iend = 0;
  Prescribed p;
  p.node = in_range(s, get_int(s, field_after(s, line, "=", iend)), m.NODES,
                    " error: node# out of range/(LOAD)", "(LOAD) section: node");
  p.slot = in_range(s, get_int(s, field_after(s, line, ":", iend)), m.NDOFEL / 2,
                    " error: dof# out of range/(LOAD)", "(LOAD) section: node slot");
  std::string rest = line;
  blank_through(rest, iend);
  p.value = get_real(s, field_after(s, rest, ":", iend));
  if (m.NEQNOD(p.node, p.slot) != 0) {
    stop(s, " error: DSP on a free slot/(LOAD)",
         "(LOAD) section: a prescribed displacement needs a restrained slot (code 0 in "
         "(DOF)); node " + std::to_string(p.node) + " " + kSlotNames[p.slot - 1] +
             " has equation " + std::to_string(m.NEQNOD(p.node, p.slot)));
  }
  for (const Prescribed& q : ls.PRESCRIBED) {
    if (q.node == p.node && q.slot == p.slot) {
      stop(s, " error: DSP given twice/(LOAD)",
           "(LOAD) section: node " + std::to_string(p.node) + " " + kSlotNames[p.slot - 1] +
               " has a prescribed displacement already, " + q.place);
    }
  }
  p.place = input_line_place(s);
  ls.PRESCRIBED.push_back(p);
}

}  // namespace

std::string line_keyword(const std::string& line) {
  const std::size_t b = line.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  std::size_t e = b;
  while (e < line.size() && line[e] != ' ' && line[e] != '=') ++e;
  std::size_t q = e;
  while (q < line.size() && line[q] == ' ') ++q;
  if (q >= line.size() || line[q] != '=') return "";
  return line.substr(b, e - b) + "=";
}

bool read_load_line(Session& s, const std::string& line, LoadState& ls) {
  const std::string k = line_keyword(line);
  if (k == "PNT=") {
    point_load(s, line, false, ls);
  } else if (k == "PNTG=") {
    point_load(s, line, true, ls);
  } else if (k == "PAT=") {
    partial_load(s, line, false, ls);
  } else if (k == "PATG=") {
    partial_load(s, line, true, ls);
  } else if (k == "GRAV=") {
    gravity(s, line, ls);
  } else if (k == "DSP=") {
    prescribed(s, line, ls);
  } else {
    return false;
  }
  return true;
}

}  // namespace corvane
