/*
 * Reads flag value text into checked numbers and parts. Each reader returns nullopt when any part
 * of the text is unacceptable, so a caller never sees a partial parse.
 */
#include "cli/flag_values.h"

#include <cctype>
#include <charconv>

#include "common/number_text.h"

namespace veltrin {

std::optional<long long> IntegerValue(std::string_view text, long long min, long long max) {
  long long v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  // Rejects empty text, overflow, and any leading or trailing characters, such as " 5" or "5x";
  // std::from_chars also rejects a leading "+".
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  if (v < min || v > max) return std::nullopt;
  return v;
}

std::optional<double> RealValue(std::string_view text) {
  return ExactNumber(text);
}

std::optional<std::pair<int, std::string>> IndexedText(std::string_view text, int min, int max, char separator) {
  // Splits at the first separator only, so with '=' the text "3=a=b" gives (3, "a=b").
  size_t at = text.find(separator);
  if (at == std::string_view::npos) return std::nullopt;
  auto k = IntegerValue(text.substr(0, at), min, max);
  if (!k) return std::nullopt;
  return std::make_pair(static_cast<int>(*k), std::string(text.substr(at + 1)));
}

std::optional<std::vector<std::string>> Fields(std::string_view text, char separator, size_t count) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    // Once count - 1 fields are taken, the rest goes whole into the last one: "a,b,c" with count 2
    // gives "a" and "b,c". Empty text gives one empty field.
    if (at == std::string_view::npos || (count > 0 && out.size() + 1 == count)) {
      out.emplace_back(text.substr(start));
      break;
    }
    out.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  if (count > 0 && out.size() != count) return std::nullopt;
  return out;
}

}  // namespace veltrin
