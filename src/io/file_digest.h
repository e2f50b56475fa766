// What a file of a run's folder holds, in a few bytes: its size and a 64-bit FNV-1a digest of
// its bytes. The results file records it for the report, the CG files and the table of its
// run, and corvane-plot compares, so that files of different runs in one folder are told
// apart (files that are byte for byte alike count as one run's, as they may).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

struct FileDigest {
  std::uint64_t bytes = 0;
  std::uint64_t fnv1a = 0;
  /// The digest as the results file writes it: 16 lower-case hexadecimal digits.
  std::string hex() const;
  bool operator==(const FileDigest&) const = default;
};

/// The digest of the plain file at `path` (a link is not followed); nothing when there is no
/// plain file there or it cannot be read.
std::optional<FileDigest> digest_file(const std::string& path);

}  // namespace corvane
