// Placeholder until this stage is built.
#include "solver/skyline.h"

namespace corvane {

std::int64_t lsky(Session& s, std::int64_t j, std::int64_t k) {
  return s.m.LSKYCOL(k) + k - j;
}
std::int64_t lsky_swap(Session& s, std::int64_t i, std::int64_t k) {
  return i <= k ? lsky(s, i, k) : lsky(s, k, i);
}
void print_sysk(Session&) {}

}  // namespace corvane
