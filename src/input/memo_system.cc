// READ_MEMO and READ_SYSTEM.
#include "input/memo_system.h"

#include <string>

#include "input/fields.h"
#include "input/line_reader.h"
#include "io/report.h"

namespace corvane {

// Opens the report and copies the memo text to the console, the report and MEMO; read_system then
// fills the model's settings from lines of the form keyword = value. The two start differently:
// read_file has already consumed the (MEMO) line, while read_system reads its own header. Both
// loop on read_section_line up to the closing line. Checks that need the whole section wait until
// then, and the model is sized last.
void read_memo(Session& s, InputFile& in) {
  static const Layout text{"A"};
  static const Layout banner{"TR14,\"<corvane> Ver 18AUG08 for 2D Frame Structures\""};
  static const Layout memo{"TR2,A75"};
  const std::string stars = " " + std::string(76, '*');
  // The stars take 1 + 76 columns and this rule 11 + 65 + 1, so both are 77 wide, like a memo line
  // of 2 blanks and 75 characters.
  const std::string head = " +---(MEMO)" + std::string(65, '-') + "+";

  open_outfile(s);
  s.out.put(text, {stars});
  s.out.put(banner, {});
  s.out.put(text, {stars});
  s.out.put(text, {head});
  s.con.list({" (MEMO) being processed"});

  std::string line;
  // The closing line holds "END" and six blanks within its 80 columns.
  while (read_section_line(in, line, "END      ")) {
    s.con.put(memo, {line});
    s.out.put(memo, {line});
    // On a blank line the search gives npos, and npos + 1 wraps to 0, so the line is kept as an
    // empty string and not dropped.
    s.m.MEMO.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  }
  close_outfile(s);
}

namespace {

// Stores an integer value line in the field its six-character keyword names.
void store_integer(Model& m, const std::string& keyword, int value) {
  struct Field {
    const char* keyword;
    int Model::*field;
  };
  static const Field fields[] = {
      {"MENTS ", &Model::MENTS},  {"NODES ", &Model::NODES},  {"NSECTS", &Model::NSECTS},
      {"INPNEQ", &Model::INPNEQ}, {"INWAIT", &Model::INWAIT}, {"IPELEK", &Model::IPELEK},
      {"IPSYSK", &Model::IPSYSK}, {"IPPVEC", &Model::IPPVEC}, {"IPSOLV", &Model::IPSOLV},
      {"IPHIDN", &Model::IPHIDN}, {"ICGINI", &Model::ICGINI}, {"ICGDEF", &Model::ICGDEF},
      {"ICGXLS", &Model::ICGXLS}, {"NCGDEF", &Model::NCGDEF},
  };
  // The comparison includes blanks, so "MENTS" without its sixth character would not match. A
  // keyword absent from the table leaves the model unchanged.
  for (const Field& f : fields) {
    if (keyword == f.keyword) m.*f.field = value;
  }
}

}  // namespace

void read_system(Session& s, InputFile& in) {
  Model& m = s.m;
  read_header(s, in, "(SYSTEM)", "  error: (SYSTEM) missed!", " (SYSTEM) being processed ");
  std::string line;
  m.ELE_LIB = "B2D_LIN";
  m.CODE = "XY";
  m.NCGDEF = 10;
  m.SCGDEF = 10.0;
  m.INPNEQ = m.INWAIT = m.IPELEK = m.IPSYSK = m.IPPVEC = m.IPSOLV = 0;
  m.ICGINI = m.ICGDEF = m.ICGXLS = 0;
  // The lines that set the values the closing line checks: a stop there names the line that
  // holds the value (the closing line when none does).
  std::string ele_lib_at, inpneq_at, ncgdef_at;

  while (read_section_line(in, line)) {
    const int e = index_of(line, "=");
    if (e == 0) {
      stop(s, "  error: \"=\" missed/(SYSTEM) ",
           not_a_section_line("(SYSTEM) section: a line holds neither \"=\" nor END (a blank "
                              "line, or END missing)",
                              line));
    }

    if (contains(line, "ELE_LIB")) {
      // The text after "=" up to the line's last non-blank column must be the 7 characters.
      const std::size_t from = line.find_first_not_of(' ', static_cast<std::size_t>(e));
      const std::size_t to = line.find_last_not_of(' ');
      const std::size_t length = from == std::string::npos ? 0 : to - from + 1;
      if (length != 7) {
        stop(s, " error: ELE_LIB not 7 characters /(SYSTEM)",
             "(SYSTEM) section: the text after \"ELE_LIB =\" must be B2D_LIN or T2D_LIN and "
             "nothing else on the line");
      }
      m.ELE_LIB = line.substr(from, 7);
      ele_lib_at = input_line_place(in.line_number(), in.last_line());
      s.con.list({" ELE_LIB := ", m.ELE_LIB});
      continue;
    }

    if (contains(line, "CODE")) {
      m.CODE = "**";
      if (contains(line, "XY")) m.CODE = "XY";
      if (contains(line, "PL")) m.CODE = "PL";
      if (m.CODE == "**") {
        stop(s, " error: \"CODE=\" incorrect/(SYSTEM) ",
             "(SYSTEM) section: CODE must be XY (X and Y) or PL (angle and radius)");
      }
      s.con.list({"  CODE   := ", m.CODE});
      continue;
    }

    const std::string keyword = get_name_eq(s, line, e).substr(0, 6);
    const int intrel = get_intrel(keyword);
    int iend = 0;
    const std::string word = get_eq_val(s, line, e + 1, iend);
    if (intrel == 0) {
      const double value = get_real(s, word);
      if (keyword == "SCGDEF") m.SCGDEF = value;
      s.con.list({"  ", keyword, " := ", value});
    } else {
      const int value = get_int(s, word);
      store_integer(m, keyword, value);
      if (keyword == "INPNEQ") inpneq_at = input_line_place(in.line_number(), in.last_line());
      if (keyword == "NCGDEF") ncgdef_at = input_line_place(in.line_number(), in.last_line());
      s.con.list({"  ", keyword, " := ", value});
    }
  }

  // The closing line: the family fixes the element's size, then the store is sized.
  switch (m.family()) {
    case Family::beam:
      m.NNODEL = 2;
      m.NDOFEL = 6;
      break;
    case Family::truss:
      m.NNODEL = 2;
      m.NDOFEL = 4;
      break;
    case Family::none:
      stop(s, " error: ELE_LIB not identified in (SYSTEM)",
           "(SYSTEM) section: ELE_LIB = " + m.ELE_LIB +
               " names no element family (B2D_LIN or T2D_LIN, in capitals)",
           ele_lib_at);
  }
  if (m.INPNEQ != 0 && m.INPNEQ != 1) {
    stop(s, " error: INPNEQ not 0 or 1/(SYSTEM)",
         "(SYSTEM) section: INPNEQ = " + std::to_string(m.INPNEQ) + " must be 0 or 1", inpneq_at);
  }
  if (m.NCGDEF < 1 && (m.ICGDEF != 0 || m.ICGXLS != 0)) {
    stop(s, " error: NCGDEF<1/(SYSTEM)",
         "(SYSTEM) section: NCGDEF = " + std::to_string(m.NCGDEF) +
             " segments cannot draw the deformed members (ICGDEF or ICGXLS is set): give 1 or more",
         ncgdef_at);
  }
  if (s.reorder && m.IPSYSK != 0) {
    // The listings show SYSK and its factors as stored, in the order of the equations: the
    // run keeps that order, and gives the listings and every other byte as without --reorder.
    s.reorder = false;
    s.io.error_line("corvane: note: IPSYSK = " + std::to_string(m.IPSYSK) +
                    " lists SYSK and its factors in the order of the equations: the run leaves "
                    "--reorder out");
  }
  m.size_after_system();
}

}  // namespace corvane
