#include "app/services/providers/security_password_rules.h"

#include <gtest/gtest.h>

namespace tessarel::security_password_rules_test {
namespace {

TEST(SecurityPasswordRulesTest, TheFirstFailingRuleOfTheChangeFormWins) {
  struct Case {
    const char* current;
    const char* next;
    const char* confirmation;
    const char* message;  // empty: none
  };
  const Case cases[] = {
      {"", "", "", "Please enter your current password"},
      {"old", "", "x", "Please enter a new password"},
      {"old", "Ab1!xyz", "Ab1!xyz", "Password must be at least 8 characters"},
      // Six letters of the basic plane and one outside it are eight UTF-16 code units.
      {"old", "abcdef\xF0\x9F\x98\x80", "abcdef", "Passwords do not match"},
      {"old", "Abcdefg1!", "Abcdefg1! ", "Passwords do not match"},
      {"Abcdefg1!", "Abcdefg1!", "Abcdefg1!", "New password must be different from current password"},
      {" old ", "Abcdefg1!", "Abcdefg1!", ""},
  };
  for (const Case& c : cases) {
    const auto problem = passwordChangeProblem(c.current, c.next, c.confirmation);
    EXPECT_EQ(problem.value_or(""), c.message) << c.current << " / " << c.next << " / " << c.confirmation;
  }
}

TEST(SecurityPasswordRulesTest, TheStrengthAddsItsPartsInOrderAndReadsAsItsBand) {
  struct Case {
    const char* label;
    const char* password;
    double strength;
    const char* percent;
    const char* word;
    PasswordStrengthTone tone;
  };
  const Case cases[] = {
      {"empty", "", 0.0, "0%", "Weak", PasswordStrengthTone::red},
      {"eight lower-case letters", "abcdefgh", 0.35, "35%", "Fair", PasswordStrengthTone::amber},
      {"seven letters of both cases", "abcDEFg", 0.3, "30%", "Fair", PasswordStrengthTone::amber},
      {"eight letters of both cases", "abcDEFgh", 0.5, "50%", "Good", PasswordStrengthTone::amber},
      {"eleven letters of both cases", "abcDEFghijk", 0.5, "50%", "Good", PasswordStrengthTone::amber},
      {"seven of all four kinds", "aB3!xyz", 0.7, "70%", "Strong", PasswordStrengthTone::green},
      {"eight of all four kinds", "aB3!xyzw", 0.8999999999999999, "89%", "Strong", PasswordStrengthTone::green},
      {"twelve of all four kinds", "aB3!xyzwvuts", 1.0, "100%", "Strong", PasswordStrengthTone::green},
      {"twelve of none", "-_+=/'[]-_+=", 0.30000000000000004, "30%", "Fair", PasswordStrengthTone::amber},
      {"digits only", "12345", 0.2, "20%", "Weak", PasswordStrengthTone::red},
  };
  for (const Case& c : cases) {
    const double strength = passwordStrength(c.password);
    EXPECT_EQ(strength, c.strength) << c.label;
    EXPECT_EQ(passwordStrengthPercent(strength), c.percent) << c.label;
    EXPECT_EQ(passwordStrengthBand(strength).word, c.word) << c.label;
    EXPECT_EQ(passwordStrengthBand(strength).tone, c.tone) << c.label;
  }
}

TEST(SecurityPasswordRulesTest, AFailedChangeReadsAsTheFirstMatchingMessage) {
  const std::pair<const char*, const char*> cases[] = {
      {"Failed to change password: Incorrect username or password.", "Current password is incorrect"},
      {"NotAuthorizedException: nope", "Current password is incorrect"},
      {"Failed to change password: Password does not conform to Policy", "Failed to change password"},
      {"Failed to change password: password does not conform to policy: too short",
       "Password does not meet requirements: must include uppercase, lowercase, number, and special character"},
      {"LimitExceededException: Attempt limit exceeded", "Too many attempts. Please try again later."},
      {"anything else", "Failed to change password"},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(passwordChangeFailureMessage(text), message) << text;
}

}  // namespace
}  // namespace tessarel::security_password_rules_test
