// Output channels: the console (6) and the files (11 report, 33 initial CG file, 55 deformed
// CG file and deflection table). A channel writes list-directed and formatted records, each
// ending with CR LF, and warns on the error stream once for every record in which an integer
// did not fit its field.
//
// A file channel is created with status "new" (never touching a file that exists, a symbolic
// link included) or reopened for appending, and owns its descriptor: whatever unwinds the
// run, the file is closed with everything written so far. A failed write is a fatal error;
// it takes back what the block (the records since the open) had put in the file, so the file
// ends on its last whole block. After every record a signal that has asked the run to end
// ends it there (see io/process.h), so that no file is cut inside a record.
//
// A channel writes a block when it is closed (and every 64 KiB within it). The report, which
// is opened and closed for every element and member, instead holds whole blocks back and
// writes them about a MiB at a time (see gather()).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/files.h"
#include "io/platform.h"
#include "io/record.h"

namespace corvane {

/// Outcome codes of an open, as the program's messages show them.
inline constexpr int kOpened = 0;        // success
inline constexpr int kOpenDenied = 9;    // access denied
inline constexpr int kOpenExists = 10;   // a new file's name is taken
inline constexpr int kOpenMissing = 29;  // no such file or folder
inline constexpr int kOpenFailed = 30;   // any other failure (not a plain file, already open)
inline constexpr int kOpenBadName = 43;  // a name too long or invalid

/// The outcome code of an open that failed with `error_number` (kOpened for 0).
int open_outcome(int error_number);

class Channel {
 public:
  Channel(Platform& io, int unit, std::string shown_name)
      : io_(io), unit_(unit), name_(std::move(shown_name)) {}
  virtual ~Channel() = default;
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  /// Writes the formatted record(s) of `items` with `layout`.
  void put(const Layout& layout, std::initializer_list<Item> items);
  /// Writes the formatted record(s) of a run of items whose number is known only at run time.
  void put(const Layout& layout, std::span<const Item> items);
  /// Writes one list-directed record.
  void list(std::initializer_list<Item> items);
  /// Writes one record holding exactly `text`.
  void line(std::string_view text);

  /// The last record written, without its line end. A channel whose records go nowhere
  /// (discarded()) forms no formatted or list-directed record: its last one is then empty.
  std::string last_record() const;

  int unit() const { return unit_; }
  /// The name the program's messages give the channel's file ("C:\corvane\…" or "stdout").
  const std::string& name() const { return name_; }

 protected:
  /// Takes complete bytes of records.
  virtual void emit(std::string_view bytes) = 0;
  /// True when what is written goes nowhere: its records then raise no warnings.
  virtual bool discarded() const { return false; }
  void warn_conversion(int records);

  Platform& io_;
  std::string buf_;  // scratch for one write; reused so that formatting does not allocate

 private:
  int unit_;
  std::string name_;
};

/// Channel 6.
class ConsoleChannel : public Channel {
 public:
  explicit ConsoleChannel(Platform& io) : Channel(io, 6, "stdout") {}
  /// Writes the formatted record without ending it and makes it visible (the prompt).
  void put_open(const Layout& layout, std::initializer_list<Item> items);
  /// Ends the record left open by put_open().
  void end_open_record();

 protected:
  void emit(std::string_view bytes) override { io_.console_write(bytes); }
  bool discarded() const override { return io_.no_console; }
};

/// A file channel on a file of the program's folder.
class FileChannel : public Channel, public HeldOutput {
 public:
  /// `file_name` is the name in the program's folder, `shown_name` the one its messages use.
  FileChannel(Platform& io, int unit, std::string file_name, std::string shown_name)
      : Channel(io, unit, std::move(shown_name)), file_name_(std::move(file_name)) {}
  /// On one of the program's files, its channel and names from the file table.
  FileChannel(Platform& io, const FileName& file)
      : FileChannel(io, file.unit, file.file, file.shown) {}
  ~FileChannel() override;

  /// Opens with status "new": creates the file, failing when it exists. Returns the outcome.
  int open_new();
  /// Opens with status "old" at the end of the file. Returns the outcome. After open_new()
  /// the created file is taken up again; its name is looked up only on the first reopen after
  /// check_name(), and a name that no longer names that file (removed, renamed, made anew)
  /// fails with 29 or 30.
  int open_append();
  /// Makes the next open_append() look the file's name up again: the folder may have been
  /// touched (the run has waited for the operator, or it is about to write its last block).
  /// The blocks held back are written out first, to the file the run made.
  void check_name();
  /// Closes keeping the file (writing what is buffered first, unless the channel gathers).
  /// Returns 0 or an error number.
  int close();
  bool is_open() const { return fd_ >= 0 || sink_; }

  /// Makes the channel hold whole blocks back and write them about a MiB at a time, and makes
  /// it the platform's held output, written out before every line on the error stream and
  /// before another file is opened; write_out() writes the rest, before an operator pause and
  /// around the last block. The bytes in the file are those of a channel that writes every
  /// block, and where a write may fail (a file-size limit, a file system nearly full) it
  /// writes every block as that channel would: the blocks held never pass the room the file
  /// is sure to have, measured at every write, so a write that fails is the one of the same
  /// block, after the same records.
  void gather();
  /// Writes out everything held back. A failed write is the fatal error.
  void write_out();
  void write_out_held(bool another_file = false) noexcept override;
  /// Whether this channel created its file and the file's name in the folder still names
  /// that very file (not removed, renamed, replaced by another file or a link).
  bool holds_created_file() const;

 protected:
  void emit(std::string_view bytes) override;
  bool discarded() const override { return sink_; }

 private:
  int descriptor() const { return fd_ >= 0 ? fd_ : held_; }
  bool tight() const { return static_cast<std::int64_t>(pending_.size()) > room_; }
  void write_pending(std::size_t upto);
  void write_now(std::size_t upto);
  void measure_room();
  void raise_kept_failure();
  int open_with(int flags);
  int reopen_held(const std::string& path);

  std::string file_name_;
  std::string pending_;  // bytes not yet handed to the file: whole blocks, then the open block's
  std::size_t block_start_ = 0;    // where the open block's bytes start in pending_ (or the next)
  std::vector<std::size_t> ends_;  // the ends of the whole blocks in pending_
  std::size_t since_write_ = 0;    // the block's bytes since a plain channel's last 64 KiB write
  off_t block_written_ = 0;  // bytes handed to the file since the open
  bool gather_ = false;
  std::int64_t room_ = 0;  // bytes the file is sure to take (0 for a channel that holds nothing)
  bool failed_ = false;    // a write-out before an error line failed: raised at the next write
  int fd_ = -1;
  // The file this channel created, so that reopening appends to that file only.
  bool created_ = false;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  int held_ = -1;  // the created file's descriptor while the channel is closed
  bool sink_ = false;  // open on no file (Platform::no_files): what is written goes nowhere
  bool check_name_ = false;  // the next reopen looks the name up
};

}  // namespace corvane
