// The program's files: the name in its folder and the name its messages show.
#pragma once

namespace corvane {

struct FileName {
  const char* file;   // name in the program's folder
  const char* shown;  // name in the program's messages
};

inline constexpr FileName kInputFile{"corvane_inp.txt", "C:\\corvane\\corvane_inp.txt"};
inline constexpr FileName kReportFile{"corvane_out.txt", "C:\\corvane\\corvane_out.txt"};
inline constexpr FileName kInitialCgFile{"corvane_ini.dat", "C:\\corvane\\corvane_ini.dat"};
inline constexpr FileName kDeformedCgFile{"corvane_def.dat", "C:\\corvane\\corvane_def.dat"};
inline constexpr FileName kTableFile{"corvane_xls.xls", "C:\\corvane\\corvane_xls.xls"};

}  // namespace corvane
