// 1-based tables of the model store, created zeroed.
//
// A table is created once with its extents (an extent of 0 or below gives an empty table)
// and lives until the store goes. A large table is mapped anonymously, so it costs no memory
// until its entries are written, a small one comes from calloc; when the memory cannot be had
// (or the tables together would pass the cap), creation throws std::bad_alloc, which the
// program reports as the fatal "insufficient virtual memory", and the table is left as it
// was. Extents are 64-bit, so no count can overflow an index.
// Addressing outside the extents is a programming error: every reader checks the numbers
// it takes from the input before it uses them as an index.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

namespace corvane {

/// Allocates `count` zeroed entries of `size` bytes, or throws std::bad_alloc. Large tables
/// are mapped, so their pages cost nothing until written.
void* allocate_zeroed(std::int64_t count, std::size_t size);
/// Gives back what allocate_zeroed(count, size) returned.
void release(void* p, std::int64_t count, std::size_t size);
/// Asks for the memory of what allocate_zeroed(count, size) returned now, in one call, since
/// all of it is about to be written; only advice, which a kernel may not take.
void populate(void* p, std::int64_t count, std::size_t size);
/// Caps the bytes all tables together may hold (the fuzzer keeps its runs small with it);
/// a table beyond the cap throws std::bad_alloc. Unless set, the cap is the machine's
/// memory and swap.
void set_table_memory_limit(std::int64_t bytes);

/// A one-index table T(i), i = 1 … size().
template <class T>
class Table1 {
 public:
  Table1() = default;
  ~Table1() { release(data_, n_, sizeof(T)); }
  Table1(const Table1&) = delete;
  Table1& operator=(const Table1&) = delete;
  Table1(Table1&& o) noexcept : data_(o.data_), n_(o.n_), exists_(o.exists_) {
    o.data_ = nullptr; o.n_ = 0; o.exists_ = false;
  }
  Table1& operator=(Table1&& o) noexcept {
    if (this != &o) {
      release(data_, n_, sizeof(T));
      data_ = o.data_; n_ = o.n_; exists_ = o.exists_;
      o.data_ = nullptr; o.n_ = 0; o.exists_ = false;
    }
    return *this;
  }

  /// Creates the table with n zeroed entries (none when n <= 0), replacing any earlier one.
  void create(std::int64_t n) {
    if (n < 0) n = 0;
    T* p = static_cast<T*>(allocate_zeroed(n, sizeof(T)));
    release(data_, n_, sizeof(T));
    data_ = p; n_ = n; exists_ = true;
  }

  T& operator()(std::int64_t i) { assert(i >= 1 && i <= n_); return data_[i - 1]; }
  const T& operator()(std::int64_t i) const { assert(i >= 1 && i <= n_); return data_[i - 1]; }

  std::int64_t size() const { return n_; }
  bool exists() const { return exists_; }
  /// The entries as a 0-based array (entry i at data()[i - 1]).
  T* data() { return data_; }
  const T* data() const { return data_; }
  /// Asks for the memory of every entry now: the table is about to be written end to end.
  void populate() { corvane::populate(data_, n_, sizeof(T)); }

 private:
  T* data_ = nullptr;
  std::int64_t n_ = 0;
  bool exists_ = false;
};

/// A two-index table T(i, j), i = 1 … rows(), j = 1 … cols(), stored row by row.
template <class T>
class Table2 {
 public:
  Table2() = default;
  ~Table2() { release(data_, rows_ * cols_, sizeof(T)); }
  Table2(const Table2&) = delete;
  Table2& operator=(const Table2&) = delete;

  /// Creates the table zeroed (no entries when an extent is <= 0), replacing any earlier one.
  void create(std::int64_t rows, std::int64_t cols) {
    if (rows < 0) rows = 0;
    if (cols < 0) cols = 0;
    // rows * cols cannot overflow: one extent is a count of at most 2^31, the other at most 6.
    T* p = static_cast<T*>(allocate_zeroed(rows * cols, sizeof(T)));
    release(data_, rows_ * cols_, sizeof(T));
    data_ = p; rows_ = rows; cols_ = cols; exists_ = true;
  }

  T& operator()(std::int64_t i, std::int64_t j) {
    assert(i >= 1 && i <= rows_ && j >= 1 && j <= cols_);
    return data_[(i - 1) * cols_ + (j - 1)];
  }
  const T& operator()(std::int64_t i, std::int64_t j) const {
    assert(i >= 1 && i <= rows_ && j >= 1 && j <= cols_);
    return data_[(i - 1) * cols_ + (j - 1)];
  }

  std::int64_t rows() const { return rows_; }
  std::int64_t cols() const { return cols_; }
  bool exists() const { return exists_; }
  /// Sets every entry to zero.
  void clear() {
    for (std::int64_t k = 0; k < rows_ * cols_; ++k) data_[k] = T{};
  }

 private:
  T* data_ = nullptr;
  std::int64_t rows_ = 0;
  std::int64_t cols_ = 0;
  bool exists_ = false;
};

}  // namespace corvane
