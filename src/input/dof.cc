// READ_DOF and PUT_NEQELE.
#include "input/dof.h"

#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "input/fields.h"
#include "input/line_reader.h"
#include "input/row_lines.h"
#include "solver/ordering.h"
#include "solver/profile.h"

namespace corvane {

namespace {

// A new equation number. The store's counts are 32-bit; a model with more equations could
// never have its SYSK created, so passing the range ends the run as a memory failure.
int next_equation(Model& m) {
  if (m.NDOFS == std::numeric_limits<int>::max()) throw Fatal::memory();
  return ++m.NDOFS;
}

// The element form: one line per element with the equation numbers of its DOFs.
void read_element_form(Session& s, InputFile& in) {
  Model& m = s.m;
  std::string line;
  std::int64_t count = 0;
  RowLines rows("(DOF)", "element", "MENTS", m.MENTS);  // what a wrong count is made of
  m.NDOFS = 0;
  while (read_section_line(in, line)) {
    if (!contains(line, "ELE") || !contains(line, "=")) {
      stop(s, " error: \"ELE=\" missed/(DOF)!",
           not_a_section_line(
               "(DOF) section (INPNEQ = 1): an element line is missing or misspelt", line));
    }
    ++count;
    int iend = 0;
    const int e = in_range(s, get_int(s, field_after(s, line, "=", iend)), m.MENTS,
                           " error: element# out of range/(DOF)", "(DOF) section: element");
    iend = index_of(line, ":");
    for (int j = 1; j <= m.NDOFEL; ++j) {
      const int eq = get_int(s, next_field(s, line, iend));
      m.NEQELE(e, j) = eq;
      if (eq > m.NDOFS) m.NDOFS = eq;
    }
    rows.take(e, in.line_number(), in.last_line());
  }
  // Only the count is checked here: an element on two lines of a right count is a finding
  // of the check.
  if (count != m.MENTS) {
    stop(s, " error:\"ELE=\" not for all elements/(DOF) ", rows.what(), rows.where());
  }
}

// The node form: one line per node with a three-character code, numbered in file order.
void read_node_form(Session& s, InputFile& in) {
  Model& m = s.m;
  std::string line;
  RowLines rows("(DOF)", "node", "NODES", m.NODES);  // for the completeness check
  int link[3] = {0, 0, 0};   // the equations of the letters A, B, C once they occur
  m.NDOFS = 0;
  m.NEQNOD.clear();
  while (read_section_line(in, line)) {
    if (!contains(line, "NODE") || !contains(line, "=")) {
      stop(s, " error:\"NODE=\" missed/(DOF)!",
           not_a_section_line("(DOF) section: a node line is missing or misspelt", line));
    }
    int iend = 0;
    const int n = in_range(s, get_int(s, field_after(s, line, "=", iend)), m.NODES,
                           " error: node# out of range/(DOF)", "(DOF) section: node");
    const std::string code = field_after(s, line, ":", iend);
    if (code.find_last_not_of(' ') != 2) {
      // " error: " + "not a three-character code" in Shift-JIS + "/(DOF)"
      stop(s, " error: \x94\xf1" "3" "\x95\xb6\x8e\x9a\xba\xb0\xc4\xde/(DOF)",
           "(DOF) section: the code after \":\" must be three characters written together, "
           "such as 110");
    }
    for (int k = 1; k <= 3; ++k) {
      const char c = code[static_cast<std::size_t>(k - 1)];
      if (c == '1') {
        m.NEQNOD(n, k) = next_equation(m);
      } else if (c == '0') {
        m.NEQNOD(n, k) = 0;
      } else if (c == 'A' || c == 'B' || c == 'C') {
        int& eq = link[c - 'A'];
        if (eq == 0) eq = next_equation(m);
        m.NEQNOD(n, k) = eq;
      }
    }
    rows.take(n, in.line_number(), in.last_line());
  }
  if (!rows.complete()) {
    stop(s, " error: \"NODE=\" not for all nodes /(DOF)  ", rows.what(), rows.where());
  }
}

}  // namespace

void read_dof(Session& s, InputFile& in) {
  Model& m = s.m;
  read_header(s, in, "(DOF)", " error: (DOF) missed\t!", " (DOF) being processed ");
  if (m.INPNEQ == 1) {
    read_element_form(s, in);
  } else {
    read_node_form(s, in);
  }
  // The profile of SYSK needs the element equations, complete only after PUT_NEQELE.
  m.size_in_dof();

  if (m.INPNEQ == 0) {
    static const Layout node{"TR2,\" node #:\",I5,\" eqs # for 3 dofs:\",3I6"};
    for (std::int64_t n = 1; n <= m.NODES; ++n) {
      s.con.put(node, {n, m.NEQNOD(n, 1), m.NEQNOD(n, 2), m.NEQNOD(n, 3)});
      if (m.INWAIT != 0 && n % 20 == 0) wait_enter(s);
    }
    put_neqele(s);
  }

  static const Layout element{"\" element <:\",I5,\" >\",\"   dof# :\",6I5"};
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    if (m.NDOFEL == 6) {
      s.con.put(element, {e, m.NEQELE(e, 1), m.NEQELE(e, 2), m.NEQELE(e, 3), m.NEQELE(e, 4),
                          m.NEQELE(e, 5), m.NEQELE(e, 6)});
    } else {
      s.con.put(element, {e, m.NEQELE(e, 1), m.NEQELE(e, 2), m.NEQELE(e, 3), m.NEQELE(e, 4)});
    }
    if (m.INWAIT != 0 && e % 4 == 0) wait_enter(s);
  }

  if (s.sysk_store == SyskStore::full_height) {
    size_full_height(m);
  } else {
    if (s.reorder) choose_order(m);
    try {
      size_profile(m);
    } catch (const std::bad_alloc&) {
      if (!s.reorder) refuse_with_order(m);
      throw;
    }
  }

  // "   " + "number of system DOFs" in Shift-JIS + " (NDOFS) =": 25 bytes.
  static const Layout summary{
      "\"   \x8c\x6e\x8e\xa9\x97\x52\x93\x78\x82\xcc\x90\x94 (NDOFS) =\",I3"};
  s.con.list({" ---------------------------------------"});
  s.con.put(summary, {m.NDOFS});
  s.con.list({" ---------------------------------------"});

  // Before the assembly and the decomposition that it would make slow.
  if (s.numbering_note && !s.reorder && s.sysk_store == SyskStore::profile) {
    const NumberingCost c = numbering_cost(m);
    if (c.worth) s.io.error_line("corvane: note: " + c.sentence() + ": run with --reorder");
  }
}

void put_neqele(Session& s) {
  Model& m = s.m;
  const int ndfs = m.NDOFEL / m.NNODEL;
  const int mdfs = m.NDOFEL;
  m.NEQELE.clear();
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    int mdf = 0;
    // Stores entry mdf of the element's row; an entry past the row is left to the checks.
    auto take = [&](int n, int k) {
      if (mdf <= mdfs) m.NEQELE(e, mdf) = m.NEQNOD(n, k);
    };
    for (int a = 1; a <= m.NNODEL; ++a) {
      const int n = m.IENODE(e, a);
      int ndf = 0;
      for (int k = 1; k <= 2; ++k) {
        ++ndf;
        ++mdf;
        take(n, k);
      }
      if (ndfs != 2) {
        ++mdf;
        ++ndf;
        take(n, 3);
        if (ndf != ndfs) {
          stop(s, " error: NDF/=NDFS /PUT_NEQELE ", "an element end does not have the family's slots",
               "at " + element_place(m, e));
        }
      }
    }
    if (mdf != mdfs) {
      stop(s, " error: MDF/=MDFS /PUT_NEQELE ", "an element does not have the family's DOFs",
           "at " + element_place(m, e));
    }
  }
}

}  // namespace corvane
