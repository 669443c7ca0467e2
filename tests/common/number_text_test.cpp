#include "common/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
