// Stopping the run with the place it names, and the operator pause.
#include "io/session.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

namespace corvane {

namespace {

// `text` without its trailing blanks, escaped.
std::string escaped_trimmed(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return escaped(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// The line in hand as the stop and warning lines name it: "at line <n> of corvane_inp.txt:
// "<its 80 columns without the trailing blanks>"".
std::string line_place(const InputFile& in) { return input_line_place(in.line_number(), in.last_line()); }

[[noreturn]] void throw_stop(const Session& s, std::string_view what, std::string where) {
  if (where.empty() && s.input != nullptr && s.input->line_number() > 0) {
    where = line_place(*s.input);
  } else if (where.empty() && s.element > 0) {
    where = "at " + element_place(s.m, s.element);
  }
  throw Stop{std::string(what), std::move(where), s.input != nullptr ? s.input->line_number() : 0};
}

// The folder's absolute path, links resolved where the folder exists.
std::string real_folder(const std::string& folder) {
  const std::string f = folder.empty() ? "." : folder;
  char resolved[PATH_MAX];
  if (::realpath(f.c_str(), resolved) != nullptr) return resolved;
  if (f.front() == '/') return f;
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr) return f;
  return std::string(cwd) + "/" + f;
}

// The operator pause. With `may_end`, the end of the keyboard input ends the pause as Enter
// would and the function returns false; otherwise it is a fatal error.
bool pause(Session& s, bool may_end) {
  static const Layout prompt{"A"};
  s.out.write_out();  // the operator may look at the report while the run waits
  s.con.put_open(prompt, {"   corvane is waiting for your enter key strike...."});
  if (s.io.batch) {  // nobody waits at the keyboard: the console is that of empty lines fed in
    s.con.end_open_record();
    return true;
  }
  if (!s.io.keyboard_discard_line()) {
    if (may_end) return false;
    throw Fatal::eof(5, "stdin");
  }
  // While the run waited, the report may have been removed, renamed or replaced.
  s.out.check_name();
  // At a terminal the operator's Enter has ended the prompt line on the screen; elsewhere
  // (a pipe, a file) the line end is written here, so that a captured log keeps one record
  // a line.
  if (!s.io.keyboard_is_terminal()) s.con.end_open_record();
  return true;
}

}  // namespace

std::string input_line_place(std::int64_t line, std::string_view text) {
  return "at line " + std::to_string(line) + " of " + kInputFile.file + ": \"" +
         escaped_trimmed(text) + "\"";
}

std::string input_line_place(const Session& s) {
  return s.input != nullptr && s.input->line_number() > 0 ? line_place(*s.input) : "";
}

std::string escaped(std::string_view text) {
  std::string q;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      q += '\\';
      q += c;
    } else if (c == '\t') {
      q += "\\t";
    } else if (u < 0x20 || u >= 0x7F) {
      static const char hex[] = "0123456789ABCDEF";
      q += "\\x";
      q += hex[u >> 4];
      q += hex[u & 15];
    } else {
      q += c;
    }
  }
  return q;
}

void warn_not_finite_input(Session& s, std::string_view word, double value) {
  s.input_not_finite = true;
  std::string line = "corvane: warning: the number ";
  line += escaped_trimmed(word);
  line += " is not finite (it reads as ";
  line += std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
  line += ")";
  if (s.section != nullptr) {
    line += ", in ";
    line += s.section;
  }
  if (s.input != nullptr && s.input->line_number() > 0) {
    line += ' ';
    line += line_place(*s.input);
  }
  s.io.error_line(line);
}

void stop(Session& s, std::string_view message, std::string_view what, std::string where) {
  s.con.line(message);
  s.stop_message = message;
  throw_stop(s, what, std::move(where));
}

void stop_without_message(Session& s, std::string_view what, std::string where) {
  if (s.stop_message.empty()) s.stop_message = s.con.last_record();
  throw_stop(s, what, std::move(where));
}

std::string shown_path(std::string_view path) {
  std::string q;
  for (const char c : path) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\') {
      q += "\\\\";
    } else if (c == '\n') {
      q += "\\n";
    } else if (c == '\r') {
      q += "\\r";
    } else if (c == '\t') {
      q += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      static const char hex[] = "0123456789ABCDEF";
      q += "\\x";
      q += hex[u >> 4];
      q += hex[u & 15];
    } else {
      q += c;
    }
  }
  return q;
}

std::string real_path(const Session& s, const FileName& file) {
  std::string path = real_folder(s.io.folder);
  if (path.back() != '/') path += '/';
  return shown_path(path + file.file);
}

std::string file_place(const Session& s, const FileName& file, int code) {
  const std::string path = real_path(s, file);
  const bool input = std::string_view(file.file) == kInputFile.file;
  switch (code) {
    case kOpenExists:
      return path + " already exists: remove it or run in an empty folder";
    case kOpenMissing:
      if (input && !s.io.folder.empty()) {
        struct stat st {};
        const bool there = ::stat(s.io.folder.c_str(), &st) == 0;
        if (!there || !S_ISDIR(st.st_mode)) {
          const std::string folder = shown_path(real_folder(s.io.folder));
          return (there ? folder + " is not a folder" : "the folder " + folder + " does not exist") +
                 ": create it and write the model there, or run where the model is (-C DIR "
                 "or $CORVANE_DIR)";
        }
      }
      return input ? path + " does not exist: write the model there, or run where it is (-C DIR)"
                   : path + ": its folder does not exist: create it, or run in another (-C DIR)";
    case kOpenDenied:
      return path + (input ? ": access denied: make it readable"
                           : ": access denied: make the folder writable, or run in another");
    case kOpenBadName:
      return path + ": the name is too long or invalid: run in a folder with a shorter path";
    default:
      return path + (input ? ": it is not a plain file (a folder, a FIFO, a device?)"
                           : ": it cannot be written there: run in an empty folder");
  }
}

std::string equation_place(const Model& m, std::int64_t i) {
  std::string slots;
  int found = 0;
  auto add = [&](const std::string& slot) {
    if (++found <= 4) slots += (found > 1 ? ", " : "") + slot;
  };
  if (m.INPNEQ == 1) {
    for (std::int64_t e = 1; e <= m.NEQELE.rows(); ++e) {
      for (int j = 1; j <= m.NEQELE.cols(); ++j) {
        if (m.NEQELE(e, j) == i) add("DOF " + std::to_string(j) + " of " + element_place(m, e));
      }
    }
  } else {
    for (std::int64_t n = 1; n <= m.NEQNOD.rows(); ++n) {
      for (int k = 1; k <= m.NEQNOD.cols(); ++k) {
        if (m.NEQNOD(n, k) == i) add("node " + std::to_string(n) + " " + kSlotNames[k - 1]);
      }
    }
  }
  std::string place = "at equation " + std::to_string(i);
  if (found > 0) place += " (" + slots + (found > 4 ? ", ..." : "") + ")";
  return place;
}

std::string element_place(const Model& m, std::int64_t e) {
  std::string place = "element " + std::to_string(e);
  if (e >= 1 && e <= m.IENODE.rows()) {
    place += " (nodes " + std::to_string(m.IENODE(e, 1)) + " and " +
             std::to_string(m.IENODE(e, 2)) + ")";
  }
  return place;
}

void wait_enter(Session& s) { pause(s, false); }

void wait_enter_at_the_end(Session& s) { pause(s, true); }

}  // namespace corvane
