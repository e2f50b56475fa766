// READ_INPUT, OPEN_FILE, READ_FILE and CLOSE_FILE: the walk over the sections of the input file.
#include "input/read_input.h"

#include "input/dof.h"
#include "input/fields.h"
#include "input/geometry.h"
#include "input/line_reader.h"
#include "input/load.h"
#include "input/memo_system.h"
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
  read_file(s, in);
  s.input = nullptr;
  close_file(s, in);
}

void open_file(Session& s, InputFile& in) {
  const int code = in.open();
  if (code == kOpened) {
    s.con.list({"  .........unit is now connected."});
    s.con.list({naming(" opened : ", in.file())});
    return;
  }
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
  for (const Section& section : sections) {
    s.con.list({section.progress});
    s.section = section.name;
    section.reader(s, in);
    s.section = nullptr;
    if (s.m.INWAIT != 0) wait_enter(s);
  }

  read_line(in, line);
  if (!contains(line, "(QUIT)")) {
    stop(s, " error: (QUIT) missed.",
         "the line after the (LOAD) section's END must be \"(QUIT)\"");
  }
  s.con.list({" (QUIT) detected  and  READ_FILE quit"});
}

}  // namespace corvane
