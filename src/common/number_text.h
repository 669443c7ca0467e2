#pragma once
// The one home for numbers shown as text: files, boxes and the message strip all use these.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrin {

// Shortest decimal form with at most 15 significant digits, "." as decimal point, no blanks,
// no trailing zeros, no point for whole values ("50", "-2.5", "1.66666666666667").
std::string NumberText(double v);

// Appends NumberText(v) to out without a temporary string (hot path of the writers).
void AppendNumberText(std::string& out, double v);

// The most bytes NumberText can take ("-1.23456789012345E-308" is 22).
inline constexpr size_t kNumberTextMax = 32;
// Writes NumberText(v) at out, which has room for kNumberTextMax bytes; returns its end.
char* WriteNumberText(char* out, double v);

// The same text by the standard library's general 15-digit conversion alone. AppendNumberText
// takes faster roads for whole numbers and for values whose shortest digits decide the
// rounding, and this one for the rest; tests hold the two against each other.
void AppendNumberTextPlain(std::string& out, double v);

// A number as the message strip and the grammar files print it: a blank when not negative
// (the minus sign otherwise), the number, a trailing blank (" 50 ", "-2.5 ").
std::string PrintedNumber(double v);

// The leading number of a text: blanks skipped, optional sign, digits with "." as point and
// an optional exponent. Empty or non-numeric text, and numbers beyond the double range,
// read as 0 ("12abc" is 12, "abc" is 0).
double LeadingNumber(std::string_view text);

// The whole text as a number (surrounding blanks allowed), or nothing. Used where a bad value
// must be refused rather than read as 0 (command-line flags).
std::optional<double> ExactNumber(std::string_view text);

// Rounds half to even into the signed 16-bit range; nothing when out of range or not finite.
std::optional<int16_t> RoundToInt16(double v);

// Round half to even without a range check (for callers that clamp themselves).
double RoundHalfEven(double v);

}  // namespace veltrin
