// The program's files: the name in its folder, the name its messages show, the channel it is
// connected to and what it is, in the words of a stop's line on standard error. Every message
// that names a file takes the name from here.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

struct FileName {
  const char* file;   // name in the program's folder
  const char* shown;  // name in the program's messages
  int unit;           // the channel
  const char* what;   // "the report file"
};

inline constexpr FileName kInputFile{"corvane_inp.txt", "C:\\corvane\\corvane_inp.txt", 97,
                                     "the input file"};
inline constexpr FileName kReportFile{"corvane_out.txt", "C:\\corvane\\corvane_out.txt", 11,
                                      "the report file"};
inline constexpr FileName kInitialCgFile{"corvane_ini.dat", "C:\\corvane\\corvane_ini.dat", 33,
                                         "the initial configuration file"};
inline constexpr FileName kDeformedCgFile{"corvane_def.dat", "C:\\corvane\\corvane_def.dat", 55,
                                          "the deformed configuration file"};
inline constexpr FileName kTableFile{"corvane_xls.xls", "C:\\corvane\\corvane_xls.xls", 55,
                                     "the deflection table"};

/// A message that names `file`: `before`, its shown name, `after`.
inline std::string naming(std::string_view before, const FileName& file,
                          std::string_view after = {}) {
  std::string text(before);
  text += file.shown;
  text += after;
  return text;
}

}  // namespace corvane
