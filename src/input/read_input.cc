// READ_INPUT, OPEN_FILE, READ_FILE and CLOSE_FILE: the walk over the sections of the input file.
#include "input/read_input.h"

#include <iterator>
#include <string>

#include "input/dof.h"
#include "input/fields.h"
#include "input/geometry.h"
#include "input/line_reader.h"
#include "input/load.h"
#include "input/load_cases.h"
#include "input/memo_system.h"
#include "input/model_sections.h"
#include "io/files.h"

namespace corvane {

void read_input(Session& s) {
  InputFile in(s.io, kInputFile);  // closed on every path out, a stop included
  // While the file is read, a stop names the line in hand.
  struct InHand {
    Session& s;
    ~InHand() {
      s.input = nullptr;
      s.section = nullptr;
    }
  } in_hand{s};
  s.input = &in;
  if (s.input_given) {
    in.read_from(&s.input_bytes);
  } else {
    s.input_bytes.clear();
    if (s.keep_input) in.keep_bytes(&s.input_bytes);
  }
  open_file(s, in);
  try {
    read_file(s, in);
  } catch (Fatal& f) {
    if (f.text == Fatal::eof(in.file().unit, in.file().shown).text) f.note = where_it_ended(s, in);
    throw;
  }
  s.input = nullptr;
  close_file(s, in);
}

std::string where_it_ended(const Session& s, const InputFile& in) {
  if (in.saw_lone_cr()) {
    return "the lines of " + std::string(kInputFile.file) +
           " end in CR alone, so it reads as " + std::to_string(in.line_number()) +
           (in.line_number() == 1 ? " line" : " lines") +
           ": save the file with LF or CR LF line ends";
  }
  if (in.line_number() == 0) return std::string(kInputFile.file) + " is empty";
  const std::string after = "the input ends after line " + std::to_string(in.line_number());
  if (s.section == nullptr) {
    return s.section_begun ? after + ", after the END of (LOAD): (QUIT) is missing"
                           : after + ": it holds comment lines only, and (MEMO) is missing";
  }
  const std::string name = s.section;
  const bool load = name == "(LOAD)";
  if (!s.section_begun) {
    return after + ", where the header " + name + " must stand: " + name +
           (load ? " and (QUIT) are" : ", the sections after it and (QUIT) are") + " missing";
  }
  if (name == "(MEMO)") {
    return after + ", in (MEMO): the line END that closes the memo is missing (END and six "
                   "blanks, nothing else within the 80 columns)";
  }
  return after + ", in " + name + ": the section's END line" +
         (load ? " and (QUIT) are" : ", the sections after it and (QUIT) are") + " missing";
}

void open_file(Session& s, InputFile& in) {
  const int code = in.open();
  if (code == kOpened) {
    s.con.list({"  .........unit is now connected."});
    s.con.list({naming(" opened : ", in.file())});
    return;
  }
  // The outcome code leads the message: a missing file, for example, gives 29.
  s.con.list({code, " error: OPEN_FILE error!"});
  stop_without_message(s, std::string(in.file().what) + " cannot be opened",
                       file_place(s, in.file(), code));
}

void close_file(Session& s, InputFile& in) {
  const int code = in.close();
  if (code == 0) {
    s.con.list({naming(" closed: ", in.file())});
    return;
  }
  s.con.list({" error: CLOSE_FILE error!"});
  stop_without_message(s, std::string(in.file().what) + " cannot be closed",
                       real_path(s, in.file()));
}

void read_file(Session& s, InputFile& in) {
  s.con.list({naming(" reading: ", in.file())});
  std::string line;
  read_line(in, line);
  if (!contains(line, "(MEMO)")) {
    s.con.list({" error: (MEMO) missed."});
    stop_without_message(s, "the file does not begin with the line \"(MEMO)\" (comment lines aside)");
  }

  struct Section {
    const char* name;
    const char* progress;
    void (*reader)(Session&, InputFile&);
  };
  static const Section sections[] = {
      {"(MEMO)", " reading.....(MEMO)", read_memo},
      {"(SYSTEM)", " reading...(SYSTEM)", read_system},
      {"(NODE)", " reading.....(NODE)", read_node},
      {"(ELE)", " reading.....(ELE)", read_ele},
      {"(SECTYP)", " reading...(SECTYP)", read_sectyp},
      {"(DOF)", " reading......(DOF)", read_dof},
      {"(LOAD)", " reading.....(LOAD)", read_load},
  };
  // The optional sections after (LOAD), each at most once and in this order; the line after
  // them is (QUIT). The loads are completed once they are read, as the loads of a model
  // without them are at the end of (LOAD).
  static const Section optional[] = {
      {"(RELEASE)", " reading..(RELEASE)", read_release},
      {"(SUPPORT)", " reading..(SUPPORT)", read_support},
      {"(WEIGHT)", " reading...(WEIGHT)", read_weight},
  };
  bool more = false;  // `line` holds the line after the sections read
  for (const Section& section : sections) {
    s.con.list({section.progress});
    s.section = section.name;
    s.section_begun = section.reader == read_memo;  // the (MEMO) line has been read above
    section.reader(s, in);
    if (section.reader == read_load) {
      more = next_line(in, line);
      std::size_t next = 0;
      for (std::size_t i = 0; more && i < std::size(optional); ++i) {
        if (!contains(line, optional[i].name)) continue;
        if (i < next) {
          stop(s, std::string(" error: ") + optional[i].name + " out of order",
               std::string(optional[i].name) +
                   " must come before the sections that follow it: (RELEASE), (SUPPORT), "
                   "(WEIGHT), each at most once, after the (LOAD) section's END");
        }
        s.con.list({optional[i].progress});
        s.section = optional[i].name;
        optional[i].reader(s, in);
        next = i + 1;
        more = next_line(in, line);
        i = static_cast<std::size_t>(-1);  // the next line may be any later section
      }
      s.section = "(LOAD)";
      complete_loads(s);
      check_released_nodes(s);
    }
    s.section = nullptr;
    if (s.m.INWAIT != 0) wait_enter(s);
  }

  // The sections of further load cases and of their combinations, when there, in this
  // order after the sections above; the line after the last of them is (QUIT).
  static const Section further[] = {
      {"(LCASE)", " reading....(LCASE)", read_lcase},
      {"(COMBO)", " reading....(COMBO)", read_combo},
  };
  const char* last = "(LOAD)";  // the last section whose END came before (QUIT)
  for (const Section& section : further) {
    if (!more || contains(line, "(QUIT)") || !contains(line, section.name)) continue;
    s.con.list({section.progress});
    s.section = last = section.name;
    section.reader(s, in);
    s.section = nullptr;
    if (s.m.INWAIT != 0) wait_enter(s);
    more = next_line(in, line);
  }
  if (!more) throw Fatal::eof(in.file().unit, in.file().shown);
  if (!contains(line, "(QUIT)")) {
    stop(s, " error: (QUIT) missed.",
         std::string("the line after the ") + last + " section's END must be \"(QUIT)\"" +
             (last == std::string_view("(LOAD)") ? ""
              : last == std::string_view("(LCASE)") ? " or \"(COMBO)\"" : ""));
  }
  s.con.list({" (QUIT) detected  and  READ_FILE quit"});
}

}  // namespace corvane
