// READ_NODE, READ_ELE and READ_SECTYP.
//
// Every number read from a line is checked against its table before it is used as an index,
// so an element, node or section-type number out of range stops the run at that line.
#include "input/geometry.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "input/fields.h"
#include "input/line_reader.h"
#include "input/row_lines.h"

namespace corvane {

// Loads the three geometric tables by one pattern: check the header, take body lines until one
// holds END, store the numbers of each, check that the table is complete, then echo it. The
// readers share the session's model and one input file, so each goes on where the one before
// stopped. Node lines must come in order, while element and section-type lines are checked by
// range and their rows tracked by RowLines. NODES, MENTS and NSECTS must already be set, since
// they bound every row number.
void read_node(Session& s, InputFile& in) {
  Model& m = s.m;
  read_header(s, in, "(NODE)", " error: (NODE) missed!", " (NODE) being processed");
  std::string line;
  std::int64_t count = 0;
  while (read_section_line(in, line)) {
    if (!contains(line, "NODE") || !contains(line, "=")) {
      stop(s, " error:\"NODE=\" missed/(NODE)",
           not_a_section_line("(NODE) section: a node line is missing or misspelt", line));
    }
    ++count;
    int iend = 0;
    const int n = get_int(s, field_after(s, line, "=", iend));
    // The count already includes this line, so the third node line must say 3; a gap, a repeat or
    // a swap stops here. This also keeps n at 1 or above.
    if (n != count) {
      stop(s, " error: \"NODE=\" node# ?/(NODE)",
           "(NODE) section: node " + std::to_string(n) + " stands where node " +
               std::to_string(count) + " must (node lines are numbered 1, 2, 3, ... in order)");
    }
    // Node lines come in order, so only a line past the last node can name a row beyond it.
    if (n > m.NODES) {
      stop(s, " error: \"NODE=\" not for all nodes/(NODE)",
           "(NODE) section: more node lines than NODES = " + std::to_string(m.NODES));
    }
    // The call leaves iend on the last column of the first value and next_field goes on from
    // there, so the two reads must stay separate statements in this order.
    const double first = get_real(s, field_after(s, line, ":", iend));
    const double second = get_real(s, next_field(s, line, iend));
    m.XYNODE(n, 1) = first;
    m.XYNODE(n, 2) = second;
  }
  // Surplus lines have stopped the run inside the loop, so a positive NODES can differ here only
  // by being too large.
  if (count != m.NODES) {
    stop(s, " error: \"NODE=\" not for all nodes/(NODE)",
         "(NODE) section: " + std::to_string(count) + " node lines for NODES = " +
             std::to_string(m.NODES));
  }

  static const Layout echo{"TR2,\" node#:\",I5,\" (X,Y) :\",2E13.5"};
  for (std::int64_t i = 1; i <= m.NODES; ++i) {
    if (m.CODE == "PL") {
      // Polar input: the first value is the angle in degrees, the second the radius.
      const double theta = m.XYNODE(i, 1) * kDegree;
      // Both values are copied out before the row is overwritten in place. An angle of 90 with
      // radius 2 becomes about (0, 2), and the echo shows that Cartesian pair.
      const double r = m.XYNODE(i, 2);
      m.XYNODE(i, 1) = std::cos(theta) * r;
      m.XYNODE(i, 2) = std::sin(theta) * r;
    }
    s.con.put(echo, {i, m.XYNODE(i, 1), m.XYNODE(i, 2)});
    if (m.INWAIT != 0 && i % 20 == 0) wait_enter(s);
  }
}

void read_ele(Session& s, InputFile& in) {
  Model& m = s.m;
  read_header(s, in, "(ELE)", " error: (ELE) missed\t!", " (ELE) being processed");
  std::string line;
  RowLines rows("(ELE)", "element", "MENTS", m.MENTS);  // for the completeness check
  while (read_section_line(in, line)) {
    if (!contains(line, "ELE") || !contains(line, "=")) {
      stop(s, "  error: \"ELE=\" missed /(ELE)",
           not_a_section_line("(ELE) section: an element line is missing or misspelt", line));
    }
    int iend = 0;
    const int e = in_range(s, get_int(s, field_after(s, line, "=", iend)), m.MENTS,
                           " error: element# out of range/(ELE)", "(ELE) section: element");
    // This search for ":" moves iend from the element number to node A, from which next_field
    // reaches node B.
    const int node_a = in_range(s, get_int(s, field_after(s, line, ":", iend)), m.NODES,
                                " error: node# out of range/(ELE)", "(ELE) section: node");
    const int node_b = in_range(s, get_int(s, next_field(s, line, iend)), m.NODES,
                                " error: node# out of range/(ELE)", "(ELE) section: node");
    m.IENODE(e, 1) = node_a;
    m.IENODE(e, 2) = node_b;
    // The section type follows the node numbers, after a second ":" or without one.
    blank_through(line, iend);
    // With everything through node B blanked, the first ":" can no longer be found. "ELE= 7 : 997
    // 998 : 2" gives 2 through its second ":", and "ELE= 7 : 997 998 2" gives 2 as the first word
    // left.
    const int sectyp = in_range(s, get_int(s, field_after(s, line, ":", iend)), m.NSECTS,
                                " error: sectyp# out of range/(ELE)", "(ELE) section: section type");
    m.IESECT(e) = sectyp;
    rows.take(e, in.line_number(), in.last_line());
  }
  // Gaps show only once END is reached, because the lines need not be in number order.
  if (!rows.complete()) {
    stop(s, " error:\"ELE=\" not for all elements/(ELE)", rows.what(), rows.where());
  }

  static const Layout echo{
      "\" element <\",I5,\"> \",\"      node A & B:\",2I5,\"       sectyp:\",I3"};
  for (std::int64_t e = 1; e <= m.MENTS; ++e) {
    s.con.put(echo, {e, m.IENODE(e, 1), m.IENODE(e, 2), m.IESECT(e)});
    if (m.INWAIT != 0 && e % 5 == 0) wait_enter(s);
  }
}

void read_sectyp(Session& s, InputFile& in) {
  Model& m = s.m;
  read_header(s, in, "(SECTYP)", " error:(SECTYP) missed !", " (SECTYP) being processed ");
  std::string line;
  RowLines rows("(SECTYP)", "section type", "NSECTS", m.NSECTS);  // for the completeness check
  while (read_section_line(in, line)) {
    if (!contains(line, "TYP")) {
      stop(s, " error:\"TYP=\" missed/(SECTYP) !",
           not_a_section_line("(SECTYP) section: a section-type line is missing or misspelt", line));
    }
    int iend = 0;
    const int t = in_range(s, get_int(s, field_after(s, line, "=", iend)), m.NSECTS,
                           " error: sectyp# out of range/(SECTYP)", "(SECTYP) section: section type");
    const double ea = get_real(s, field_after(s, line, ":", iend));
    const double ei = get_real(s, next_field(s, line, iend));
    // EA goes to column 1 and EI to column 2 as read; their signs are not checked here, but
    // check_input reports an EA that is not above 0.
    m.EAEI(t, 1) = ea;
    m.EAEI(t, 2) = ei;
    rows.take(t, in.line_number(), in.last_line());
  }
  if (!rows.complete()) {
    stop(s, " error: more \"TYP=\" needed/(SECTYP)", rows.what(), rows.where());
  }

  static const Layout echo{"\" sectyp #:\",I3,\"    EA=\",E12.5,\"     EI=:\",E12.5"};
  for (std::int64_t t = 1; t <= m.NSECTS; ++t) {
    s.con.put(echo, {t, m.EAEI(t, 1), m.EAEI(t, 2)});
    if (m.INWAIT != 0) wait_enter(s);
  }
}

}  // namespace corvane
