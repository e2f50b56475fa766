// Numbers and texts of the results files.
#include "results/numbers.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <charconv>
#include <cmath>

namespace corvane {

namespace {

__extension__ typedef unsigned __int128 Wide;

// 10^k for k = 0..21 (10^21 times a 55-bit integer still fits in 128 bits).
constexpr auto wide_tens = [] {
  std::array<Wide, 22> t{};
  t[0] = 1;
  for (std::size_t k = 1; k < t.size(); ++k) t[k] = t[k - 1] * 10;
  return t;
}();

// The eight decimal places of v < 10^8, leading zeros included, at p.
void eight_places(char* p, std::uint32_t v) {
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const std::uint32_t hi = v / 10000;
  const std::uint32_t lo = v % 10000;
  std::memcpy(p, pairs + 2 * (hi / 100), 2);
  std::memcpy(p + 2, pairs + 2 * (hi % 100), 2);
  std::memcpy(p + 4, pairs + 2 * (lo / 100), 2);
  std::memcpy(p + 6, pairs + 2 * (lo % 100), 2);
}

// The shortest digits of v > 0 that read back to v, where that can be worked out in 128-bit
// integers: v = 4m / 2^s with 1 <= s <= 66 (about 2e-4 to 1.8e16). The value and the two
// ends of its rounding interval (halfway to the neighbouring doubles) are taken to k decimals
// exactly, and digits are dropped while the interval still holds a number of fewer digits; the last digit is then rounded to the nearest, ties to even, and an end is taken
// only when the reading of the decimal rounds to v there (an even mantissa). This is the
// shortest-digits search that std::to_chars makes too, without its tables. Writes the text
// std::to_chars would write (the shorter of the fixed and the exponent form, the fixed one
// when both are as long) and returns its end; nullptr outside that range.
char* shortest_quick(double v, char* p) {
  const auto b = std::bit_cast<std::uint64_t>(v);
  const auto biased = static_cast<int>(b >> 52);  // v > 0: no sign bit
  const std::uint64_t fraction = b & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) return nullptr;  // denormal
  const std::uint64_t m = fraction | (std::uint64_t{1} << 52);
  const int s = 1075 + 2 - biased;  // v = 4m / 2^s
  if (s < 1 || s > 66) return nullptr;
  // 10^k > 10·2^s (s log10(2) is never a whole number): the interval, 3 or 4 units of 2^-s
  // wide, is more than 30 units of the last decimal place wide, so at least one digit is
  // dropped below and the rounding of the last one is known.
  const int k = ((s * 78913) >> 18) + 2;
  if (k > 21) return nullptr;
  const bool take_ends = (m & 1) == 0;
  const std::uint64_t mv = 4 * m;
  const std::uint64_t mm = mv - (fraction != 0 || biased <= 1 ? 2 : 1);
  const Wide mask = (Wide{1} << s) - 1;
  const Wide ten_k = wide_tens[k];
  const Wide wr = Wide{mv} * ten_k;
  const Wide wp = wr + 2 * ten_k;
  const Wide wm = wr - (mv - mm) * ten_k;
  // All three below 100·mv < 2^62 after the shift.
  auto vr = static_cast<std::uint64_t>(wr >> s);
  auto vp = static_cast<std::uint64_t>(wp >> s);
  auto vm = static_cast<std::uint64_t>(wm >> s);
  bool vr_exact = (wr & mask) == 0;               // the dropped digits of vr are all 0
  bool vm_exact = take_ends && (wm & mask) == 0;  // vm is the lower end itself, which counts
  if (!take_ends && (wp & mask) == 0) --vp;        // the upper end itself does not count
  int dropped = 0;
  std::uint64_t digits = 0;
  if (!vr_exact && !vm_exact) {
    // Neither end nor a tie can be met exactly: the digits dropped decide the rounding alone.
    bool round_up = false;
    while (vp / 100 > vm / 100) {
      round_up = vr % 100 >= 50;
      vr /= 100;
      vp /= 100;
      vm /= 100;
      dropped += 2;
    }
    if (vp / 10 > vm / 10) {
      round_up = vr % 10 >= 5;
      vr /= 10;
      vp /= 10;
      vm /= 10;
      ++dropped;
    }
    digits = vr + ((vr == vm || round_up) ? 1 : 0);
  } else {
    int last = 0;  // the last digit dropped from vr
    while (vp / 10 > vm / 10) {
      vm_exact = vm_exact && vm % 10 == 0;
      vr_exact = vr_exact && last == 0;
      last = static_cast<int>(vr % 10);
      vr /= 10;
      vp /= 10;
      vm /= 10;
      ++dropped;
    }
    if (vm_exact) {
      while (vm % 10 == 0) {
        vr_exact = vr_exact && last == 0;
        last = static_cast<int>(vr % 10);
        vr /= 10;
        vp /= 10;
        vm /= 10;
        ++dropped;
      }
    }
    if (vr_exact && last == 5 && vr % 2 == 0) last = 4;  // an exact tie goes to the even digit
    digits = vr + (((vr == vm && (!take_ends || !vm_exact)) || last >= 5) ? 1 : 0);
  }
  // v = digits · 10^exp10, digits < 10^17: its 17 places with leading zeros, in independent
  // pairs (a chain of 17 divisions by ten would be most of the time of a number).
  // (`all` and the caller's buffer have room for copies of 17 bytes wherever they start.)
  char all[40];
  const std::uint64_t high = digits / 100000000;
  all[0] = static_cast<char>('0' + high / 100000000);
  eight_places(all + 1, static_cast<std::uint32_t>(high % 100000000));
  eight_places(all + 9, static_cast<std::uint32_t>(digits % 100000000));
  int n = 17;
  while (all[17 - n] == '0') --n;  // digits > 0
  const char* d = all + 17 - n;    // the n digits, first first
  const int exp10 = dropped - k;
  const int sci = exp10 + n - 1;  // the exponent of the form d.ddd
  const int sci_len = n + (n > 1 ? 1 : 0) + 2 + (sci <= -100 || sci >= 100 ? 3 : 2);
  const int fixed_len = exp10 >= 0 ? n + exp10 : (-exp10 < n ? n + 1 : 2 - exp10);
  if (fixed_len <= sci_len) {
    if (exp10 >= 0) {
      std::memcpy(p, d, 17);
      p += n;
      for (int i = 0; i < exp10; ++i) *p++ = '0';
    } else if (-exp10 < n) {
      const int whole = n + exp10;
      std::memcpy(p, d, 17);
      p[whole] = '.';
      std::memcpy(p + whole + 1, d + whole, 17);
      p += n + 1;
    } else {
      *p++ = '0';
      *p++ = '.';
      for (int i = 0; i < -exp10 - n; ++i) *p++ = '0';
      std::memcpy(p, d, 17);
      p += n;
    }
    return p;
  }
  *p++ = d[0];
  if (n > 1) {
    *p++ = '.';
    std::memcpy(p, d + 1, 17);
    p += n - 1;
  }
  *p++ = 'e';
  *p++ = sci < 0 ? '-' : '+';
  unsigned a = static_cast<unsigned>(sci < 0 ? -sci : sci);
  if (a >= 100) {
    *p++ = static_cast<char>('0' + a / 100);
    a %= 100;
  }
  *p++ = static_cast<char>('0' + a / 10);
  *p++ = static_cast<char>('0' + a % 10);
  return p;
}

// The texts of the magnitudes formatted last, by a hash of their bits: a model's results
// repeat their numbers (the stations of members of one length, a force constant along a
// member, the end forces again in the extremes and the first and last station), and a copy
// costs a fraction of working the digits out again. One table a thread; an entry holds the
// bits and the text of one magnitude that shortest_quick wrote (at most 22 characters), and
// the bits 0 of an empty entry are never asked for (zero does not come here).
struct Memo {
  std::uint64_t bits;
  char text[23];
  std::uint8_t size;
};
constexpr int kMemoBits = 12;
thread_local std::array<Memo, std::size_t{1} << kMemoBits> memo{};

// shortest_quick for v > 0 through the memo.
char* shortest_remembered(double v, char* p) {
  const auto b = std::bit_cast<std::uint64_t>(v);
  Memo& e = memo[(b * 0x9e3779b97f4a7c15u) >> (64 - kMemoBits)];
  if (e.bits == b) {
    std::memcpy(p, e.text, sizeof e.text);
    return p + e.size;
  }
  char* const end = shortest_quick(v, p);
  if (end == nullptr) return nullptr;
  e.bits = b;
  e.size = static_cast<std::uint8_t>(end - p);
  std::memcpy(e.text, p, sizeof e.text);
  return end;
}

}  // namespace

char* format_double(double v, char* p) {
  if (!std::isfinite(v)) return nullptr;
  if (v == 0.0) {  // as common as any number in a model's results: "0", or "-0"
    if (std::signbit(v)) *p++ = '-';
    *p++ = '0';
    return p;
  }
  char* const start = p;
  if (v < 0) *p++ = '-';
  char* end = shortest_remembered(std::fabs(v), p);  // room for its copies
  if (end == nullptr) end = std::to_chars(start, start + 32, v).ptr;
  return end;
}

bool append_double(std::string& out, double v) {
  char buf[kDoubleRoom];
  char* const end = format_double(v, buf);
  if (end == nullptr) return false;
  out.append(buf, end);
  return true;
}

void append_json_number(std::string& out, double v) {
  if (!append_double(out, v)) out += "null";
}

void append_int(std::string& out, long long v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

std::size_t utf8_sequence(std::string_view s) {
  if (s.empty()) return 0;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned c = b(0);
  if (c < 0x80) return 1;
  // The second byte's range depends on the first (no overlong form, no surrogate, nothing
  // above U+10FFFF); every later byte is 80..BF.
  std::size_t n = 0;
  unsigned lo = 0x80, hi = 0xbf;
  if (c >= 0xc2 && c <= 0xdf) {
    n = 2;
  } else if (c >= 0xe0 && c <= 0xef) {
    n = 3;
    if (c == 0xe0) lo = 0xa0;
    if (c == 0xed) hi = 0x9f;
  } else if (c >= 0xf0 && c <= 0xf4) {
    n = 4;
    if (c == 0xf0) lo = 0x90;
    if (c == 0xf4) hi = 0x8f;
  } else {
    return 0;
  }
  if (s.size() < n || b(1) < lo || b(1) > hi) return 0;
  for (std::size_t i = 2; i < n; ++i) {
    if (b(i) < 0x80 || b(i) > 0xbf) return 0;
  }
  return n;
}

namespace {

// The Shift-JIS character at the start of `s` that is no UTF-8, in UTF-8 ("" when there is
// none), and how many bytes it takes.
std::string shift_jis_character(std::string_view s, std::size_t& taken) {
  const auto c = static_cast<unsigned char>(s[0]);
  taken = 1;
  if (c >= 0xa1 && c <= 0xdf) return shift_jis_to_utf8(s.substr(0, 1));  // half-width kana
  const bool lead = (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc);
  if (!lead || s.size() < 2) return "";
  const auto t = static_cast<unsigned char>(s[1]);
  if (t < 0x40 || t == 0x7f || t > 0xfc) return "";
  std::string text = shift_jis_to_utf8(s.substr(0, 2));
  if (text.empty() || text.find("\xef\xbf\xbd") != std::string::npos) return "";  // U+FFFD
  taken = 2;
  return text;
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const char ch = text[i];
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else if (c < 0x80) {
      out += ch;
    } else if (const std::size_t n = utf8_sequence(text.substr(i)); n > 0) {
      out.append(text, i, n);
      i += n;
      continue;
    } else {
      std::size_t taken = 1;
      const std::string decoded = shift_jis_character(text.substr(i), taken);
      if (!decoded.empty()) {
        out += decoded;
        i += taken;
        continue;
      }
      static const char upper[] = "0123456789ABCDEF";
      out += "\\\\x";
      out += upper[c >> 4];
      out += upper[c & 15];
    }
    ++i;
  }
  out += '"';
}

namespace {

void append_code_point(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xc0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out += static_cast<char>(0xe0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  }
}

// Without the system's code page tables only ASCII and the half-width katakana are known.
std::string decode_without_tables(std::string_view bytes) {
  std::string out;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) out += ch;
    else if (c >= 0xa1 && c <= 0xdf) append_code_point(out, 0xff61 + (c - 0xa1));
    else append_code_point(out, 0xfffd);
  }
  return out;
}

}  // namespace

std::string shift_jis_to_utf8(std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return decode_without_tables(bytes);
  std::string out;
  std::string in(bytes);
  char* src = in.data();
  std::size_t left = in.size();
  char buf[256];
  while (left > 0) {
    char* dst = buf;
    std::size_t room = sizeof buf;
    const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // A byte that begins no character (or a lead byte cut off at the end).
      append_code_point(out, 0xfffd);
      ++src;
      --left;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace corvane
