// One run of the program: the platform it runs on, the model store, the console and the
// report channel. Every stage is a function of the session.
#pragma once

#include <string_view>

#include "io/channel.h"
#include "io/files.h"
#include "io/platform.h"
#include "io/stop.h"
#include "model/model.h"

namespace corvane {

struct Session {
  explicit Session(Platform& platform)
      : io(platform),
        con(platform),
        out(platform, 11, kReportFile.file, kReportFile.shown) {}

  Platform& io;
  Model m;
  ConsoleChannel con;  // channel 6
  FileChannel out;     // channel 11, the report, open only between open_outfile and close_outfile
};

/// Stops the run without a message.
[[noreturn]] void stop(Session& s);
/// Writes `message` to the console as one record, exactly as given, and stops the run.
[[noreturn]] void stop(Session& s, std::string_view message);

/// The operator pause: shows the prompt and waits for one keyboard line.
void wait_enter(Session& s);

}  // namespace corvane
