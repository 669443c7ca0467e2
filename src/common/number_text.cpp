#include "common/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace veltrin {

namespace {

// The general conversion's text of v at out; returns its end.
char* WritePlain(char* out, double v) {
  if (v == 0.0) {  // also turns -0 into "0"
    *out = '0';
    return out + 1;
  }
  auto res = std::to_chars(out, out + kNumberTextMax, v, std::chars_format::general, 15);
  for (char* p = out; p != res.ptr; ++p) {
    if (*p == 'e') *p = 'E';
  }
  return res.ptr;
}

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of u, written backwards from end; returns where they start.
char* DigitsBefore(char* end, uint64_t u) {
  while (u >= 100) {
    const auto pair = static_cast<size_t>(u % 100) * 2;
    u /= 100;
    *--end = kPairs[pair + 1];
    *--end = kPairs[pair];
  }
  if (u >= 10) {
    const auto pair = static_cast<size_t>(u) * 2;
    *--end = kPairs[pair + 1];
    *--end = kPairs[pair];
  } else {
    *--end = static_cast<char>('0' + u);
  }
  return end;
}

// Writes v from its shortest exact digits rounded to 15 significant ones, laid out as the
// general conversion lays them out (fixed for exponents -4..14, else d.dddE+XX); returns its
// end. Returns nullptr, writing nothing, when that rounding may differ from rounding v itself:
// the digits past the fifteenth are exactly a half, so the true value may lie on either side.
char* WriteFromShortestDigits(char* out, double v) {
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[24];
  int n = 0;
  digits[n++] = *p++;
  if (*p == '.') {
    ++p;
    while (*p != 'e') digits[n++] = *p++;
  }
  ++p;  // 'e'
  const bool negativeExponent = *p == '-';
  ++p;
  int exponent = 0;
  while (p != res.ptr) exponent = exponent * 10 + (*p++ - '0');
  if (negativeExponent) exponent = -exponent;

  if (n > 15) {
    bool exactHalf = digits[15] == '5';
    for (int i = 16; i < n && exactHalf; ++i) exactHalf = digits[i] == '0';
    if (exactHalf) return nullptr;
    const bool up = digits[15] >= '5';  // a '5' here has more digits after it
    n = 15;
    if (up) {
      int i = 14;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits[0] = '1';
        ++exponent;
      }
    }
  }
  while (n > 1 && digits[n - 1] == '0') --n;

  char* t = out;
  if (negative) *t++ = '-';
  if (exponent < -4 || exponent >= 15) {
    *t++ = digits[0];
    if (n > 1) {
      *t++ = '.';
      for (int i = 1; i < n; ++i) *t++ = digits[i];
    }
    *t++ = 'E';
    *t++ = exponent < 0 ? '-' : '+';
    const int e = exponent < 0 ? -exponent : exponent;
    if (e >= 100) *t++ = static_cast<char>('0' + e / 100);
    *t++ = static_cast<char>('0' + e / 10 % 10);
    *t++ = static_cast<char>('0' + e % 10);
  } else if (exponent >= 0) {
    for (int i = 0; i <= exponent; ++i) *t++ = i < n ? digits[i] : '0';
    if (n > exponent + 1) {
      *t++ = '.';
      for (int i = exponent + 1; i < n; ++i) *t++ = digits[i];
    }
  } else {
    *t++ = '0';
    *t++ = '.';
    for (int i = -1; i > exponent; --i) *t++ = '0';
    for (int i = 0; i < n; ++i) *t++ = digits[i];
  }
  return t;
}

}  // namespace

void AppendNumberTextPlain(std::string& out, double v) {
  char buf[kNumberTextMax];
  out.append(buf, WritePlain(buf, v));
}

char* WriteNumberText(char* out, double v) {
  if (v == 0.0) {  // also turns -0 into "0"
    *out = '0';
    return out + 1;
  }
  const double magnitude = std::fabs(v);
  if (magnitude < 1e15 && magnitude == std::floor(magnitude)) {
    // Whole numbers of up to 15 digits are written as they are, straight into out.
    const auto u = static_cast<uint64_t>(magnitude);
    int digits = 1;
    for (uint64_t next = 10; digits < 15 && u >= next; next *= 10) ++digits;
    if (v < 0) *out++ = '-';
    DigitsBefore(out + digits, u);
    return out + digits;
  }
  // Shortest digits hold 53 bits only for normal numbers; the rest go the plain way.
  if (std::isfinite(v) && magnitude >= std::numeric_limits<double>::min()) {
    if (char* end = WriteFromShortestDigits(out, v)) return end;
  }
  return WritePlain(out, v);
}

void AppendNumberText(std::string& out, double v) {
  char buf[kNumberTextMax];
  out.append(buf, WriteNumberText(buf, v));
}

std::string NumberText(double v) {
  std::string s;
  AppendNumberText(s, v);
  return s;
}

std::string PrintedNumber(double v) {
  std::string s;
  if (!(v < 0)) s.push_back(' ');
  AppendNumberText(s, v);
  s.push_back(' ');
  return s;
}

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

struct Scan {
  size_t used = 0;   // characters taken, 0 when the text does not start with a number
  double value = 0;  // 0 when there is no number or it is beyond the double range
  bool inRange = true;
};

Scan ScanNumber(std::string_view text) {
  Scan scan;
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  size_t mantissa = i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return scan;
  size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < text.size() && IsDigit(text[j])) ++j, ++expDigits;
    if (expDigits > 0) end = j;
  }
  scan.used = end;
  double parsed = 0;
  auto res = std::from_chars(text.data() + mantissa, text.data() + end, parsed);
  if (res.ec == std::errc() && std::isfinite(parsed)) {
    scan.value = negative ? -parsed : parsed;
  } else {
    scan.inRange = false;
  }
  return scan;
}

}  // namespace

double LeadingNumber(std::string_view text) {
  return ScanNumber(text).value;
}

std::optional<double> ExactNumber(std::string_view text) {
  Scan scan = ScanNumber(text);
  if (scan.used == 0 || !scan.inRange) return std::nullopt;
  size_t i = scan.used;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i != text.size()) return std::nullopt;
  return scan.value;
}

double RoundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  double f = std::floor(v);
  double diff = v - f;
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

std::optional<int16_t> RoundToInt16(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  double r = RoundHalfEven(v);
  if (r < -32768.0 || r > 32767.0) return std::nullopt;
  return static_cast<int16_t>(r);
}

}  // namespace veltrin
