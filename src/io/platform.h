// The machine behind a run: the console, the keyboard, the error stream and the folder that
// holds the program's files. Tests put a MemoryPlatform in place of the SystemPlatform, so a
// whole stage runs on strings and its console is captured as bytes.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace corvane {

/// Writes the `size` bytes at `data` to the descriptor `fd`, going on after a partial write and
/// after an interruption. Returns the bytes written: `size`, or fewer when a write failed
/// (errno then says why).
std::size_t write_all(int fd, const char* data, std::size_t size);

/// Output that a file channel holds back, to write it in large pieces (the report's blocks).
class HeldOutput {
 public:
  virtual ~HeldOutput() = default;
  /// Writes out the whole blocks held back; `another_file`: before another file is opened,
  /// which may take room on the disk. A failed write is kept, and raised by the channel's
  /// next write, close or write-out.
  virtual void write_out_held(bool another_file = false) noexcept = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  /// Writes bytes to the console (channel 6); they may stay buffered until console_flush(),
  /// which the program calls before every operator pause, before every line on the error
  /// stream, and when the run ends in whatever way.
  virtual void console_write(std::string_view bytes) = 0;
  /// Makes everything written to the console visible. A console that cannot be written is a
  /// fatal error (thrown once; later console bytes are dropped).
  virtual void console_flush() = 0;
  /// Reads and discards one keyboard line (channel 5); false at the end of the input. A failed
  /// read is a fatal error.
  virtual bool keyboard_discard_line() = 0;
  /// True when the keyboard is a terminal (the operator's Enter then ends the prompt line).
  virtual bool keyboard_is_terminal() const = 0;
  /// Writes one line to the standard error stream, after every console record before it.
  virtual void error_line(std::string_view line) = 0;

  /// The path of a file of the program's folder.
  std::string path(std::string_view file_name) const;
  /// The program's folder; empty for the current folder.
  std::string folder;
  /// The operator pause does not wait: it shows its prompt and ends its line, as when empty
  /// lines are fed to a keyboard that is no terminal.
  bool batch = false;
  /// No output file is created: every open of a file channel succeeds and what is written
  /// to it goes nowhere (a check of the input writes no file).
  bool no_files = false;
  /// What is written to the console goes nowhere (a check of the input shows only its
  /// findings): the console's records then raise no output-conversion warnings either.
  bool no_console = false;
  /// When set, the results files are not written into the folder: each file's text is
  /// stored here under its name instead (a run in process that asks for them).
  std::map<std::string, std::string>* results_in_memory = nullptr;
  /// The channel that holds back whole blocks (the report), or none: they are written out
  /// before every line on the error stream and before another file is opened.
  HeldOutput* held = nullptr;

 protected:
  void write_out_held() noexcept {
    if (held != nullptr) held->write_out_held();
  }
};

/// The real console, keyboard and error stream; the folder is $CORVANE_DIR when set and not
/// empty, the current folder otherwise.
class SystemPlatform : public Platform {
 public:
  SystemPlatform();
  ~SystemPlatform() override;
  void console_write(std::string_view bytes) override;
  void console_flush() override;
  bool keyboard_discard_line() override;
  bool keyboard_is_terminal() const override;
  void error_line(std::string_view line) override;

 private:
  static constexpr std::size_t kConsoleBlock = std::size_t{1} << 20;  // bytes a console write
  std::string out_;  // console bytes not yet written
  bool stdin_tty_ = false;
  bool stdout_tty_ = false;  // the console is a terminal: written a record at a time
  // How an error line meets the console: put among its bytes (standard output and error are
  // one open file), written after a flush of the console (a terminal, or one file opened
  // twice), or gathered and written after each flush (two files of their own).
  enum class Errors { in_console, after_flush, buffered };
  static Errors errors_meet_console();
  Errors errors_ = Errors::after_flush;
  std::string err_;  // error lines not yet written (Errors::buffered)
  bool console_failed_ = false;  // a console write has failed; the console takes nothing more
};

/// The platform of a reading that shows nothing (the check of an input): the folder of
/// `outer`, a console that takes nothing, a keyboard that is never waited for and no output
/// file. Error lines go to `errors` when given, else nowhere.
class SilentPlatform : public Platform {
 public:
  explicit SilentPlatform(const Platform& outer, Platform* errors = nullptr) : errors_(errors) {
    folder = outer.folder;
    batch = true;
    no_files = true;
    no_console = true;
  }
  void console_write(std::string_view) override {}
  void console_flush() override {}
  bool keyboard_discard_line() override { return true; }
  bool keyboard_is_terminal() const override { return false; }
  void error_line(std::string_view line) override {
    if (errors_ != nullptr) errors_->error_line(line);
  }

 private:
  Platform* errors_;
};

/// A console and error stream captured in strings and a keyboard fed from given lines.
class MemoryPlatform : public Platform {
 public:
  /// `keyboard` holds the lines the operator types; reading past them is the end of input.
  explicit MemoryPlatform(std::string folder_path = "", std::deque<std::string> keyboard = {},
                          bool terminal = false);
  void console_write(std::string_view bytes) override { console += bytes; }
  void console_flush() override {}
  bool keyboard_discard_line() override;
  bool keyboard_is_terminal() const override { return terminal_; }
  void error_line(std::string_view line) override;

  std::string console;   // every console byte written
  std::string errors;    // every error line, each ending with "\n"
  std::deque<std::string> keyboard;
  std::size_t lines_read = 0;
  /// When true, the keyboard never ends (endless empty lines).
  bool endless_keyboard = false;

 private:
  bool terminal_;
};

}  // namespace corvane
