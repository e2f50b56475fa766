// Helpers shared by the in-process tests.
#include "test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace corvane::testing {

// Gives a test its own folder on disk with a session working in it, and turns the way a stage ends
// into text that can be compared. TempDir owns the folder from construction to destruction. The
// file helpers record a test failure and carry on, while a folder that cannot be created throws.
TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "corvane-test-XXXXXX").string();
  char* p = mkdtemp(tmpl.data());
  if (p == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = p;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Give back write rights that a test may have taken away, so everything can go.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(std::string_view name, std::string_view bytes) const {
  write_file(file(name), bytes);
}

std::string TempDir::read(std::string_view name) const { return read_file(file(name)); }

bool TempDir::exists(std::string_view name) const {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link still counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(file(name), ec));
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

std::string crlf(std::string_view text) {
  std::string r;
  r.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // A CR already in the text is kept, so CR LF input would come out as CR CR LF.
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

// dir is declared before io and s, so the folder exists before io takes its path and is removed
// only after both are destroyed.
Sandbox::Sandbox(std::deque<std::string> keyboard)
    : io(dir.path(), std::move(keyboard)), s(io) {}

std::string Sandbox::run(const std::function<void(Session&)>& stage) {
  try {
    stage(s);
  } catch (const Stop&) {
    return "stop";
  } catch (const Fatal& f) {
    return "fatal: " + f.text;
  } catch (const std::bad_alloc&) {
    return "fatal: " + Fatal::memory().text;  // as run_program reports it
  }
  return "";
}

}  // namespace corvane::testing
