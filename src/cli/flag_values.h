#pragma once
// Checked readers for flag values. Each returns nothing when the text is not acceptable.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veltrin {

std::optional<long long> IntegerValue(std::string_view text, long long min, long long max);
std::optional<double> RealValue(std::string_view text);
// "K=TEXT" with K an integer in [min, max].
std::optional<std::pair<int, std::string>> IndexedText(std::string_view text, int min, int max, char separator = '=');
// Splits on every separator; with count > 0, exactly that many fields are required.
std::optional<std::vector<std::string>> Fields(std::string_view text, char separator, size_t count);

}  // namespace veltrin
