/*
 * Checks the login screen's taglines by their number and by the first, fifth and last entry, so a
 * change to one of the others passes here as long as the count stays fifteen.
 */
#include "hub/screens/cadix_login_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadix::cadix_login_screen_test {
namespace {

TEST(CadixLoginScreenTest, TheFifteenTaglinesComeInTheirOrder) {
  const std::vector<std::string>& taglines = LoginScreen::taglines();
  ASSERT_EQ(taglines.size(), 15U);
  EXPECT_EQ(taglines.front(), "Sign in to tame the chaos of twelve open tabs and one deadline.");
  EXPECT_EQ(taglines[4], "Sign in — because standups deserve better than 'uhh, working on it'.");
  EXPECT_EQ(taglines.back(), "Login to spend less time reporting status and more time making it.");
}

}  // namespace
}  // namespace cadix::cadix_login_screen_test
