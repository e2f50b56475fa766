// The zeroed allocation behind every table of the model store, and its cap.
#include "model/table.h"

#include <sys/mman.h>
#include <sys/sysinfo.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace corvane {

namespace {
// Tables of this many bytes or more are mapped directly: the pages stay untouched (and cost
// nothing) until written, and a request the machine cannot grant fails at once.
constexpr std::size_t kMapBytes = std::size_t{1} << 20;

// The tables of every model in the process count together: models analysed side by side in
// threads of one process (a run in process) share the cap, so the counts are atomic.
std::atomic<std::int64_t> table_limit{-1};  // bytes all tables may hold together; -1: what the machine has
std::atomic<std::int64_t> table_bytes{0};   // bytes the tables hold now

// The memory of the machine, its swap included. A run that goes on writes every entry of its
// tables, so tables that together exceed it can never be used, whatever the kernel promises
// for mapped pages; they are refused at once instead of failing later, half written.
std::int64_t machine_memory() {
  struct sysinfo si;
  if (::sysinfo(&si) != 0) return std::numeric_limits<std::int64_t>::max();
  const long double total = (static_cast<long double>(si.totalram) + si.totalswap) * si.mem_unit;
  if (total >= static_cast<long double>(std::numeric_limits<std::int64_t>::max())) {
    return std::numeric_limits<std::int64_t>::max();
  }
  return static_cast<std::int64_t>(total);
}
}  // namespace

void set_table_memory_limit(std::int64_t bytes) { table_limit = bytes; }

void* allocate_zeroed(std::int64_t count, std::size_t size) {
  if (count <= 0) return nullptr;
  // Refuse what cannot be addressed before asking for it.
  if (static_cast<std::uint64_t>(count) > std::numeric_limits<std::size_t>::max() / size) {
    throw std::bad_alloc();
  }
  const std::size_t bytes = static_cast<std::size_t>(count) * size;
  if (table_limit.load() < 0) {
    std::int64_t unset = -1;
    table_limit.compare_exchange_strong(unset, machine_memory());
  }
  const std::int64_t limit = table_limit.load();
  // The bytes are counted first and given back when they pass the cap, so that two tables
  // asked for at once cannot both take the last room.
  const std::int64_t before = table_bytes.fetch_add(static_cast<std::int64_t>(bytes));
  if (bytes > static_cast<std::uint64_t>(limit) ||
      before > limit - static_cast<std::int64_t>(bytes)) {
    table_bytes -= static_cast<std::int64_t>(bytes);
    throw std::bad_alloc();
  }
  if (bytes >= kMapBytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
      table_bytes -= static_cast<std::int64_t>(bytes);
      throw std::bad_alloc();
    }
    return p;
  }
  void* p = std::calloc(static_cast<std::size_t>(count), size);
  if (p == nullptr) {
    table_bytes -= static_cast<std::int64_t>(bytes);
    throw std::bad_alloc();
  }
  return p;
}

void populate(void* p, std::int64_t count, std::size_t size) {
  const std::size_t bytes = static_cast<std::size_t>(count) * size;
  // The kernel provides a mapped table's pages in one call rather than at one fault a page
  // as they are first written (some 90,000 faults for the SYSK of a 100,000-equation model).
  // Memory it cannot provide now is left to come as the pages are touched.
  if (p != nullptr && bytes >= kMapBytes) ::madvise(p, bytes, MADV_POPULATE_WRITE);
}

void release(void* p, std::int64_t count, std::size_t size) {
  if (p == nullptr) return;
  const std::size_t bytes = static_cast<std::size_t>(count) * size;
  table_bytes -= static_cast<std::int64_t>(bytes);
  if (bytes >= kMapBytes) {
    ::munmap(p, bytes);
  } else {
    std::free(p);
  }
}

}  // namespace corvane
