// The thresholds the program states in single precision and compares in double precision:
// the listings leave out the entries below them, and a first pivot at or below the smallest
// counts as zero. Each is the single-precision constant widened to double, exactly.
#pragma once

namespace corvane {

/// 1.0E-16 in single precision, 1.0000000168623835E-16: the factor and load vector listings,
/// the console list of PVEC, the first pivot.
inline constexpr double kSingle1Em16 = static_cast<double>(1.0E-16f);
/// 1.0E-13 in single precision, 9.9999998245167E-14: the listings of the system stiffness.
inline constexpr double kSingle1Em13 = static_cast<double>(1.0E-13f);
/// 1.0E-8 in single precision, 9.99999993922529E-09: the report's list of the solution.
inline constexpr double kSingle1Em8 = static_cast<double>(1.0E-8f);

static_assert(kSingle1Em16 == 1.0000000168623835E-16);
static_assert(kSingle1Em13 == 9.9999998245167e-14);
static_assert(kSingle1Em8 == 9.99999993922529e-09);

}  // namespace corvane
