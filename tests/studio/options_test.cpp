/*
 * Tests the Options window. openOptions fills the form's fields, the test edits them as a user
 * would, and submitOptions copies them into the design state or refuses the whole form. Each test
 * gets a fresh StudioFixture through the Options fixture, so no state carries over between tests.
 */
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace veltrin {
namespace {

struct Options : ::testing::Test {
  test::StudioFixture f;
  // The reference binds into f, so f must be declared first; members are initialised in
  // declaration order.
  Studio& s = f.studio;
};

TEST_F(Options, SubmittingTheFormDefaults) {
  // Non-empty values set before opening show that a default submit clears both texts back to
  // empty.
  s.state.EmptyContextText = "x";
  s.state.ParamRuleA = "y";
  s.openOptions();
  EXPECT_EQ(s.options.AFixV, "90");
  EXPECT_EQ(s.options.ArndV, "5");
  EXPECT_FALSE(s.options.ZCheckEnabled);
  ASSERT_TRUE(s.submitOptions().ok());
  EXPECT_FALSE(s.options.Visible);
  EXPECT_EQ(s.state.ObjectKindG, 4);
  EXPECT_EQ(s.state.ObjectKindP, 4);
  EXPECT_EQ(s.state.SpaceValue, 0);
  EXPECT_EQ(s.state.FixedAngle, 90);
  EXPECT_EQ(s.state.RandomAngle, 5);
  EXPECT_EQ(s.state.EmptyContextText, "");
  EXPECT_EQ(s.state.ParamRuleA, "");
  EXPECT_FALSE(s.state.BitmapZBuffer);
  EXPECT_FALSE(s.state.AffectZBuffer);
}

TEST_F(Options, ObjectNumbersRoundHalfToEvenAndStayWithinSixteenBits) {
  s.openOptions();
  // The expectations show half-way values going to the even neighbour (4.5 to 4, 5.5 to 6),
  // trailing letters dropped, an empty field read as 0 and a sign kept.
  const std::pair<const char*, int> cases[] = {{"4.5", 4}, {"5.5", 6}, {"12abc", 12}, {"", 0}, {"-7", -7}};
  for (auto [text, kind] : cases) {
    s.options.Text3 = text;
    ASSERT_TRUE(s.submitOptions().ok()) << text;
    EXPECT_EQ(s.state.ObjectKindP, kind) << text;
  }
  // 70000 is above 32767, so submitting fails; the size text changed alongside shows that no other
  // field is taken either.
  s.options.Text1 = "70000";
  s.options.SmallSizeText = "99";
  Status st = s.submitOptions();
  EXPECT_FALSE(st.ok());
  EXPECT_EQ(s.messages.LastLine(),
            " The object for symbol \"g\" (70000) is not a number from -32768 to 32767; nothing was submitted.");
  EXPECT_EQ(s.state.SpaceValue, 0);  // nothing else taken either
}

TEST_F(Options, WindowKeepsItsFieldsAndOverwritesLaterAngles) {
  s.openOptions();
  s.state.FixedAngle = 45;  // as a grammar load would set it
  ASSERT_TRUE(s.submitOptions().ok());
  EXPECT_EQ(s.state.FixedAngle, 90);  // the field was filled when the window was made
}

TEST_F(Options, ImageOptionsOnlyEverSwitchOn) {
  s.openOptions();
  // The z-buffer tick must be enabled before it is clicked, and the click then enables the affect
  // boxes.
  s.options.ZCheckEnabled = true;  // as an image load does
  s.options.ZCheck = true;
  s.clickOptionsZCheck();
  EXPECT_TRUE(s.options.AffectBoxesEnabled);
  s.options.CheckASize = true;
  s.options.CheckARGB = true;
  ASSERT_TRUE(s.submitOptions().ok());
  EXPECT_TRUE(s.state.BitmapZBuffer && s.state.AffectSize && s.state.AffectZBuffer && s.state.AffectRGB);
  // Unticking an affect box leaves its flag set in the state, while unticking ZCheck does clear
  // BitmapZBuffer.
  s.options.CheckASize = false;
  ASSERT_TRUE(s.submitOptions().ok());
  EXPECT_TRUE(s.state.AffectSize);
  s.options.ZCheck = false;
  ASSERT_TRUE(s.submitOptions().ok());
  EXPECT_FALSE(s.state.BitmapZBuffer);
  EXPECT_TRUE(s.state.AffectSize);
}

}  // namespace
}  // namespace veltrin
