// Numbers and texts of the results files: doubles in their shortest form that reads back to
// the same bits, JSON strings, and the memo's Shift-JIS bytes turned into UTF-8.
//
// A double is written as std::to_chars without a format writes it: the shortest digits that
// round-trip, with "." as decimal point whatever the locale (worked out in integers for most
// values, by std::to_chars for the others). JSON has no infinity or NaN, so a
// value that is not finite is written as null (and an empty field in CSV); the caller notes it.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

/// Room that format_double needs at p.
constexpr int kDoubleRoom = 64;
/// Writes the shortest round-trip form of `v` at p (kDoubleRoom bytes of room) and returns its
/// end; nullptr, writing nothing, when `v` is not finite.
char* format_double(double v, char* p);
/// Appends the shortest round-trip form of `v`; returns false, appending nothing, when `v` is
/// not finite.
bool append_double(std::string& out, double v);
/// Appends `v` as a JSON number, or null when it is not finite.
void append_json_number(std::string& out, double v);
/// Appends a decimal integer.
void append_int(std::string& out, long long v);
/// Appends `text` as a JSON string literal, quotes included, always well-formed UTF-8
/// whatever bytes `text` holds: a well-formed UTF-8 sequence stays as it is; of the other
/// bytes, a Shift-JIS character (a lead and a trail byte, or a half-width katakana) is
/// decoded, and any byte left is written as the four characters \xNN (in JSON "\\xNN").
void append_json_string(std::string& out, std::string_view text);
/// The length of the well-formed UTF-8 sequence at the start of `s` (1 to 4), 0 when `s`
/// does not begin with one (an overlong form, a surrogate, a cut sequence, a stray byte).
std::size_t utf8_sequence(std::string_view s);
/// The text of Shift-JIS (code page 932) bytes in UTF-8; a byte that begins no character
/// becomes U+FFFD.
std::string shift_jis_to_utf8(std::string_view bytes);

}  // namespace corvane
