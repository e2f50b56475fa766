// (RELEASE), (SUPPORT) and (WEIGHT).
#include "input/model_sections.h"

#include <cmath>
#include <string>
#include <vector>

#include "input/fields.h"
#include "input/line_reader.h"
#include "input/load_lines.h"
#include "io/report.h"

namespace corvane {

namespace {

// The console message of a line that is none of the section's forms.
void no_form(Session& s, const char* section, const char* forms) {
  stop(s, std::string(" error: line not acceptable /") + section,
       std::string(section) + " section: a line must be " + forms +
           " (a blank line, or END missing)");
}

// The three release digits of one end.
void end_code(Session& s, const std::string& word, bool* r) {
  // Trailing blanks are not counted, and an all-blank word gives npos + 1 = 0. The loop runs only
  // when the length is exactly 3, so word[k] stays in range; "01" and "0011" are refused.
  const std::size_t len = word.find_last_not_of(' ') + 1;
  bool ok = len == 3;
  for (std::size_t k = 0; ok && k < 3; ++k) ok = word[k] == '0' || word[k] == '1';
  if (!ok) {
    stop(s, " error: release code not 0/1 /(RELEASE)",
         "(RELEASE) section: each end's code is three digits 0 or 1 written together (N V "
         "M, 1 = released), such as 001");
  }
  // The flags are written only after all three digits have passed. The caller must supply room for
  // three, in the order N, V, M.
  for (int k = 0; k < 3; ++k) r[k] = word[static_cast<std::size_t>(k)] == '1';
}

}  // namespace

void read_release(Session& s, InputFile& in) {
  Model& m = s.m;
  s.con.list({" (RELEASE) being processed"});
  m.RELEASES.assign(static_cast<std::size_t>(m.MENTS), {});
  // Kept apart from the release flags because the codes 000 000 are accepted and would leave no
  // true flag to show that the element has had its line.
  std::vector<unsigned char> given(static_cast<std::size_t>(m.MENTS), 0);
  std::string line;
  while (read_section_line(in, line)) {
    if (line_keyword(line) != "ELE=") no_form(s, "(RELEASE)", "ELE= e : NVM NVM");
    // The family is tested inside the loop, so a truss model may have an empty (RELEASE) section
    // but stops at its first ELE= line.
    if (m.family() != Family::beam) {
      stop(s, " error: releases only for B2D_LIN/(RELEASE)",
           "(RELEASE) section: releases are for beams (B2D_LIN); a truss bar is pinned "
           "already");
    }
    int iend = 0;
    const int e = in_range(s, get_int(s, field_after(s, line, "=", iend)), m.MENTS,
                           " error: element# out of range/(RELEASE)",
                           "(RELEASE) section: element");
    if (given[e - 1] != 0) {
      stop(s, " error: element given twice/(RELEASE)",
           "(RELEASE) section: element " + std::to_string(e) + " has a line already");
    }
    given[e - 1] = 1;
    Releases& r = m.RELEASES[e - 1];
    // Flags 0 to 2 belong to end A and 3 to 5 to end B. "ELE= 4 : 001 100" sets r[2] (M at A) and
    // r[3] (N at B). The two reads must keep this order, as iend carries the position on the line
    // from one to the next.
    end_code(s, field_after(s, line, ":", iend), r.r);
    end_code(s, next_field(s, line, iend), r.r + 3);
    static const Layout echo{
        "\" element <\",I5,\">   released (N V M) at A: \",A3,\"  at B: \",A3"};
    std::string a, b;
    for (int k = 0; k < 3; ++k) {
      a += r.r[k] ? '1' : '0';
      b += r.r[3 + k] ? '1' : '0';
    }
    s.con.put(echo, {e, a, b});
    // Tested once both ends are stored, because it depends on the two together, and after the
    // echo, so the console already shows the codes that cause the stop.
    if (r.mechanism()) {
      stop(s, " error: member is a mechanism/(RELEASE)",
           "(RELEASE) section: with these releases " + element_place(m, e) +
               " moves without resistance (N or V released at both ends, or M at both ends "
               "with V at one)");
    }
  }
}

void read_support(Session& s, InputFile& in) {
  Model& m = s.m;
  s.con.list({" (SUPPORT) being processed"});
  std::string line;
  while (read_section_line(in, line)) {
    const std::string k = line_keyword(line);
    if (k != "SPR=" && k != "SKEW=") no_form(s, "(SUPPORT)", "SPR= n : k : stiffness or SKEW= n : degrees");
    // Like the family test in read_release, this applies per line, so an empty section passes with
    // INPNEQ = 1.
    if (m.INPNEQ == 1) {
      stop(s, " error: (SUPPORT) not for INPNEQ=1",
           "(SUPPORT) section: springs and skews name node slots, which the element form "
           "(INPNEQ = 1) does not have");
    }
    int iend = 0;
    const int n = in_range(s, get_int(s, field_after(s, line, "=", iend)), m.NODES,
                           " error: node# out of range/(SUPPORT)", "(SUPPORT) section: node");
    if (k == "SPR=") {
      Model::Spring sp;
      sp.node = n;
      // NDOFEL counts both ends, so half of it is the slots of one node: 3 for a beam (6) and 2
      // for a truss (4).
      sp.slot = in_range(s, get_int(s, field_after(s, line, ":", iend)), m.NDOFEL / 2,
                         " error: dof# out of range/(SUPPORT)", "(SUPPORT) section: node slot");
      std::string rest = line;
      // Blanking the part already read makes the next search for ":" find the second colon. In
      // "SPR= 3 : 2 : 500.0" the value read is then 500.0 and not the slot.
      blank_through(rest, iend);
      sp.k = get_real(s, field_after(s, rest, ":", iend));
      // Written as a negated comparison so that a NaN is refused along with zero and negative
      // values.
      if (!(sp.k > 0.0)) {
        stop(s, " error: spring stiffness <= 0 /(SUPPORT)",
             "(SUPPORT) section: a spring's stiffness must be greater than 0");
      }
      // Equation 0 marks a restrained slot, which has no equation for the spring to act on; the
      // (DOF) codes must therefore be known by now.
      if (m.NEQNOD(n, sp.slot) == 0) {
        stop(s, " error: spring on a restrained slot/(SUPPORT)",
             "(SUPPORT) section: node " + std::to_string(n) + " " + kSlotNames[sp.slot - 1] +
                 " is restrained (code 0 in (DOF)); a spring needs a free slot");
      }
      static const Layout echo{"TR2,\" node#:\",I5,\" dof#:\",I2,\"  spring stiffness:\",E13.5"};
      s.con.put(echo, {sp.node, sp.slot, sp.k});
      m.SPRINGS.push_back(sp);
    } else {
      Model::Skew sk;
      sk.node = n;
      sk.degrees = get_real(s, field_after(s, line, ":", iend));
      if (!std::isfinite(sk.degrees)) {
        stop(s, " error: skew angle not finite/(SUPPORT)",
             "(SUPPORT) section: a skew's angle must be a finite number of degrees");
      }
      // SKEW_OF has room for one index per node, so a second skew on a node could not be kept
      // beside the first.
      for (const Model::Skew& o : m.SKEWS) {
        if (o.node == n) {
          stop(s, " error: node skewed twice/(SUPPORT)",
               "(SUPPORT) section: node " + std::to_string(n) + " has a SKEW= line already");
        }
      }
      // Degrees become radians for cos and sin: 30 gives about 0.5236, with cosine 0.866 and sine
      // 0.5.
      const double r = sk.degrees * (3.14159265358979323846 / 180.0);
      sk.cos = std::cos(r);
      sk.sin = std::sin(r);
      static const Layout echo{"TR2,\" node#:\",I5,\" skewed axes, degrees:\",E13.5"};
      s.con.put(echo, {sk.node, sk.degrees});
      m.SKEWS.push_back(sk);
    }
  }
  if (!m.SKEWS.empty()) {
    // Built after the last line, when SKEWS is final. An entry is an index into SKEWS counted from
    // 0, with -1 for no skew: if the second SKEW= line names node 7, SKEW_OF[6] is 1.
    m.SKEW_OF.assign(static_cast<std::size_t>(m.NODES), -1);
    for (std::size_t i = 0; i < m.SKEWS.size(); ++i) {
      m.SKEW_OF[m.SKEWS[i].node - 1] = static_cast<int>(i);
    }
  }
}

void read_weight(Session& s, InputFile& in) {
  Model& m = s.m;
  s.con.list({" (WEIGHT) being processed"});
  m.WEIGHT.assign(static_cast<std::size_t>(m.NSECTS), 0.0);
  // A separate flag is needed because 0.0 is both the initial value and a weight that a line may
  // give.
  m.WEIGHT_GIVEN.assign(static_cast<std::size_t>(m.NSECTS), 0);
  std::string line;
  while (read_section_line(in, line)) {
    if (line_keyword(line) != "TYP=") no_form(s, "(WEIGHT)", "TYP= t : w");
    int iend = 0;
    const int t = in_range(s, get_int(s, field_after(s, line, "=", iend)), m.NSECTS,
                           " error: sectyp# out of range/(WEIGHT)",
                           "(WEIGHT) section: section type");
    if (m.WEIGHT_GIVEN[t - 1] != 0) {
      stop(s, " error: sectyp given twice/(WEIGHT)",
           "(WEIGHT) section: section type " + std::to_string(t) + " has a weight already");
    }
    m.WEIGHT[t - 1] = get_real(s, field_after(s, line, ":", iend));
    m.WEIGHT_GIVEN[t - 1] = 1;
    static const Layout echo{"\" sectyp #:\",I3,\"    weight per unit length=\",E12.5"};
    s.con.put(echo, {t, m.WEIGHT[t - 1]});
  }
}

void check_released_nodes(Session& s) {
  Model& m = s.m;
  // Only a beam model has releases (a truss model's empty (RELEASE) section gives none).
  if (m.RELEASES.empty() || m.family() != Family::beam) return;
  // For every equation: whether an element end holds it (a held end force there) or a
  // spring does, and the first node and slot that carries it, for the stop.
  std::vector<unsigned char> held(static_cast<std::size_t>(m.NDOFS) + 1, 0);
  std::vector<int> node(static_cast<std::size_t>(m.NDOFS) + 1, 0),
      slot(static_cast<std::size_t>(m.NDOFS) + 1, 0);
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    const Releases* rel = m.releases(e);
    for (int i = 1; i <= 6; ++i) {
      const int q = m.NEQELE(e, i);
      if (q < 1 || q > m.NDOFS) continue;
      // The six element slots split into two ends of three: i = 5 gives end 1 (B) and k = 1, its
      // second slot.
      const int end = (i - 1) / 3, k = (i - 1) % 3;
      // Node numbers start at 1, so 0 means not yet met. The first element end that carries the
      // equation supplies the name used in the stop.
      if (node[q] == 0) {
        node[q] = m.IENODE(e, end + 1);
        slot[q] = k + 1;
      }
      // A translation is held while the end keeps N or V; a rotation while it keeps M.
      const bool* r = rel == nullptr ? nullptr : rel->r + 3 * end;
      // An element without releases holds all its slots. For the code 101, V is kept, so both
      // translations count as held and the rotation does not.
      const bool keeps = r == nullptr || (k == 2 ? !r[2] : !(r[0] && r[1]));
      if (keeps) held[q] = 1;
    }
  }
  // Springs can hold a slot that all members release, so (SUPPORT) must have been read before this
  // runs.
  for (const Model::Spring& sp : m.SPRINGS) {
    const int q = m.NEQNOD(sp.node, sp.slot);
    if (q >= 1 && q <= m.NDOFS) held[q] = 1;
  }
  for (std::int64_t q = 1; q <= m.NDOFS; ++q) {
    // If two beams meet at a node and both release M there, the rotation's equation has no holder
    // and stops the run unless a spring acts on it; one beam keeping M is enough. Equations that
    // no element carries are passed over.
    if (held[q] == 0 && node[q] != 0) {
      stop(s, " error: released node is a mechanism/(RELEASE)",
           "(RELEASE) section: node " + std::to_string(node[q]) + " " +
               kSlotNames[slot[q] - 1] + " (equation " + std::to_string(q) +
               ") is released by every member that meets it and held by nothing",
           "at node " + std::to_string(node[q]) + " " + kSlotNames[slot[q] - 1]);
    }
  }
}

}  // namespace corvane
