#include "common/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace veltrin {
namespace {

TEST(NumberText, ShortestFormWithFifteenDigits) {
  const std::pair<double, const char*> cases[] = {{0.0, "0"},
                                                  {-0.0, "0"},
                                                  {50, "50"},
                                                  {-2.5, "-2.5"},
                                                  {5.0 / 3, "1.66666666666667"},
                                                  {0.1 + 0.2, "0.3"},
                                                  {43.30127018922193, "43.3012701892219"},
                                                  {123456789012345.0, "123456789012345"},
                                                  {1e15, "1E+15"},
                                                  {1e-5, "1E-05"},
                                                  {0.5, "0.5"},
                                                  {-37.5, "-37.5"},
                                                  {3.0616169978683831e-15, "3.06161699786838E-15"}};
  for (auto [value, text] : cases) EXPECT_EQ(NumberText(value), text) << value;
}

// NumberText takes its own roads for whole numbers and for most other values; the plain
// general conversion must agree on every one. VELTRIN_NUMBER_TEXT_VALUES sets how many values
// each family draws (100000 by default, about two million values in all; a long run takes
// VELTRIN_NUMBER_TEXT_VALUES=20000000).
class FastAgainstPlain {
 public:
  void Check(double v) {
    fast_.clear();
    plain_.clear();
    AppendNumberText(fast_, v);
    AppendNumberTextPlain(plain_, v);
    ++checked_;
    if (fast_ != plain_ && ++mismatches_ <= 10) {
      ADD_FAILURE() << std::hexfloat << v << std::defaultfloat << ": fast \"" << fast_ << "\", plain \"" << plain_
                    << "\"";
    }
  }
  // v, its neighbours and its negation.
  void CheckAround(double v) {
    for (double w : {v, std::nextafter(v, 0.0), std::nextafter(v, std::numeric_limits<double>::infinity())}) {
      Check(w);
      Check(-w);
    }
  }
  size_t mismatches() const { return mismatches_; }
  size_t checked() const { return checked_; }

 private:
  std::string fast_, plain_;
  size_t mismatches_ = 0, checked_ = 0;
};

double FromDecimal(const std::string& text) {
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

TEST(NumberText, FastRoadsAgreeWithThePlainConversion) {
  size_t count = 100000;
  if (const char* env = std::getenv("VELTRIN_NUMBER_TEXT_VALUES")) count = std::strtoull(env, nullptr, 10);
  std::mt19937_64 rng(20261213);
  std::uniform_real_distribution<double> unit(0, 1);
  FastAgainstPlain check;

  // Edges: the limits of the double range, subnormal numbers, infinities, NaN.
  for (double v : {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                   std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min() / 3,
                   std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e15, 1e15 - 1,
                   1e15 - 0.5, 1e15 + 2, 9007199254740992.0, 0.1, 0.5, 1e-4, 1e-5, 0.00009999999999999999}) {
    check.CheckAround(v);
  }
  // Every power of ten, and each of its first digits.
  for (int e = -324; e <= 308; ++e) {
    for (int d = 1; d <= 9; ++d) check.CheckAround(FromDecimal(std::to_string(d) + "e" + std::to_string(e)));
  }
  for (size_t i = 0; i < count; ++i) {
    // Any bit pattern: mostly huge and tiny numbers in the E form.
    check.Check(std::bit_cast<double>(rng()));
    // Decimals whose sixteenth digit is a 5 (an exact half of the shown digits, or next to one),
    // and binary values that are exact halves: 15-digit whole numbers plus 0.5, 16-digit ones
    // ending in 5.
    const uint64_t digits15 = 100000000000000 + rng() % 900000000000000;
    const int exponent = static_cast<int>(rng() % 40) - 20;
    check.CheckAround(FromDecimal(std::to_string(digits15) + "5e" + std::to_string(exponent - 15)));
    check.Check(static_cast<double>(digits15) + 0.5);
    check.Check(static_cast<double>(digits15 % 900000000000000 * 10 + 5));
    // Whole numbers of every length, and their halves.
    const double whole = std::floor(std::ldexp(unit(rng), static_cast<int>(rng() % 64)));
    check.Check(whole);
    check.Check(-whole / 2);
  }
  // What the writers really produce: positions of a walk in turns of whole degrees and steps of
  // tenths, their halves, the blob factors and the leaf turns.
  double x = 0, y = 0, z = 0;
  for (size_t i = 0; i < count; ++i) {
    const double size = static_cast<double>(rng() % 1000 + 1) / 10;
    const double turn = static_cast<double>(rng() % 360) * 3.1415926535 / 180;
    const double tilt = static_cast<double>(rng() % 360) * 3.1415926535 / 180;
    x += size * std::cos(turn) * std::sin(tilt);
    y += size * std::sin(turn) * std::sin(tilt);
    z += size * std::cos(tilt);
    for (double v : {x, y, z, x / 2, size / 2, size / 10 * 10, size / 5 * 8, -(turn / (3.14 / 180)), x * 0.999}) check.Check(v);
  }
  EXPECT_EQ(check.mismatches(), 0u) << "of " << check.checked() << " values";
}

TEST(NumberText, PrintedNumbersCarryBlanks) {
  EXPECT_EQ(PrintedNumber(12), " 12 ");
  EXPECT_EQ(PrintedNumber(0), " 0 ");
  EXPECT_EQ(PrintedNumber(-0.0), " 0 ");
  EXPECT_EQ(PrintedNumber(-3.25), "-3.25 ");
}

TEST(NumberText, LeadingNumberOfAnyText) {
  const std::pair<const char*, double> cases[] = {
      {"", 0},     {"abc", 0},   {"12abc", 12},   {"  4.5", 4.5}, {"\t-3", -3},   {"+2", 2},
      {".5", 0.5}, {"5.", 5},    {"1e3x", 1000},  {"1e", 1},      {"2E-1", 0.2},  {"1e999", 0},
      {"-", 0},    {" 50 ", 50}, {"\xff\xfe", 0}, {"- 5", 0},     {"37.9", 37.9}, {"--5", 0}};
  for (auto [text, value] : cases) EXPECT_DOUBLE_EQ(LeadingNumber(text), value) << '"' << text << '"';
}

TEST(NumberText, ExactNumberRefusesTrailingText) {
  EXPECT_EQ(ExactNumber(" 4.5 "), 4.5);
  EXPECT_FALSE(ExactNumber("4.5x"));
  EXPECT_FALSE(ExactNumber(""));
  EXPECT_FALSE(ExactNumber("1e999"));
}

TEST(NumberText, RoundsHalfToEvenWithinSixteenBits) {
  const std::pair<double, std::optional<int16_t>> cases[] = {{4.5, 4},
                                                             {5.5, 6},
                                                             {-4.5, -4},
                                                             {-5.5, -6},
                                                             {2.4999, 2},
                                                             {32767.4, 32767},
                                                             {32767.5, std::nullopt},
                                                             {-32768.5, -32768},
                                                             {-32769, std::nullopt},
                                                             {1e300, std::nullopt},
                                                             {std::nan(""), std::nullopt},
                                                             {std::numeric_limits<double>::infinity(), std::nullopt}};
  for (auto [value, expected] : cases) EXPECT_EQ(RoundToInt16(value), expected) << value;
}

}  // namespace
}  // namespace veltrin
