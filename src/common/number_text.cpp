#include "common/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace veltrin {

void AppendNumberText(std::string& out, double v) {
  if (v == 0.0) {  // also turns -0 into "0"
    out.push_back('0');
    return;
  }
  char buf[48];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  for (char* p = buf; p != res.ptr; ++p) {
    if (*p == 'e') *p = 'E';
  }
  out.append(buf, res.ptr);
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
