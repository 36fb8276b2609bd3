/*
 * Checks which addresses are accepted as a customer's email, by listing examples on both sides of
 * the rule. The whole text must match, and nothing is trimmed first.
 */
#include "shared/src/utils/customer_email_pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarel::customer_email_pattern_test {
namespace {

TEST(CustomerEmailPatternTest, AddressesThatPass) {
  const char* const valid[] = {
      "jo@firm.com", "jo@firm.com.au", "jo.smith+quotes@my-firm.co.nz", "a_b-c@x.io",
      "JO@FIRM.COM", "1@2.ab",         "jo@mail.firm.example.org",      "jo@firm_1.com",
  };
  for (const char* address : valid) EXPECT_TRUE(isValidCustomerEmail(address)) << address;
}

// Among the near misses are a last label of one letter or with a digit, an empty label between
// dots, and a letter outside ASCII.
TEST(CustomerEmailPatternTest, AddressesThatFail) {
  const char* const invalid[] = {
      "",           "jo",           "jo@",          "@firm.com",     "jo@firm",      "jo@firm.c",
      "jo@firm.c0", "jo@.com",      "jo@firm..com", "jo firm@x.com", " jo@firm.com", "jo@firm.com ",
      "jo@@x.com",  "jo@firm.com.", "jö@firm.com",  "jo@firm.123",   "jo@fi rm.com",
  };
  for (const char* address : invalid) EXPECT_FALSE(isValidCustomerEmail(address)) << '"' << address << '"';
}

// Matching that recurses for each character could exhaust the stack on 100,000 of them. The second
// address has 249 characters and must still pass, so a length limit may not be set below that.
TEST(CustomerEmailPatternTest, AnOverlongTextFailsWithoutDeepRecursion) {
  const std::string local(100000, 'a');
  EXPECT_FALSE(isValidCustomerEmail(local + "@firm.com"));
  EXPECT_TRUE(isValidCustomerEmail(std::string(240, 'a') + "@firm.com"));
}

}  // namespace
}  // namespace tessarel::customer_email_pattern_test
