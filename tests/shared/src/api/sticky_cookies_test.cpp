/*
 * Feeds Set-Cookie text into one StickyCookies object and checks the Cookie header after each
 * step, so each step builds on the previous ones.
 */
#include "shared/src/api/sticky_cookies.h"

#include <gtest/gtest.h>

namespace tessarel {
namespace {

TEST(StickyCookiesTest, OnlyTheTwoStickinessCookiesAreKeptInTheOrderFirstStored) {
  StickyCookies cookies;
  EXPECT_EQ(cookies.cookieHeader(), std::nullopt);
  cookies.storeFrom("AWSALBCORS=b; Path=/,AWSALBTG=t");
  // The lower-case name still matches and goes out in capitals, without its attributes.
  cookies.storeFrom("awsalb=a; Path=/");
  EXPECT_EQ(cookies.cookieHeader(), "AWSALBCORS=b; AWSALB=a");
  // A new value keeps the cookie's place.
  cookies.storeFrom("AWSALBCORS=c");
  EXPECT_EQ(cookies.cookieHeader(), "AWSALBCORS=c; AWSALB=a");
  cookies.storeFrom("other=1");
  EXPECT_EQ(cookies.cookieHeader(), "AWSALBCORS=c; AWSALB=a");
  // An empty value removes the cookie.
  cookies.storeFrom("AWSALBCORS=; Path=/");
  EXPECT_EQ(cookies.cookieHeader(), "AWSALB=a");
}

}  // namespace
}  // namespace tessarel
