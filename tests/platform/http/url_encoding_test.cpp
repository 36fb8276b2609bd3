#include "shared/src/api/url_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/api/sticky_cookies.h"
#include "tests/support/compiled_locale.h"

namespace tessarel {
namespace {

TEST(UrlEncodingTest, PathSegmentsAndQueryValuesCannotChangeTheUrlsShape) {
  struct Case {
    std::string value;
    std::string segment;
    std::string query;
  };
  const std::vector<Case> cases = {
      {"a1B2-._~", "a1B2-._~", "a1B2-._~"},
      {"../x/y?z#w", "..%2Fx%2Fy%3Fz%23w", "..%2Fx%2Fy%3Fz%23w"},
      {"a b&c=d+e", "a%20b%26c%3Dd%2Be", "a+b%26c%3Dd%2Be"},
      {"caf\xC3\xA9", "caf%C3%A9", "caf%C3%A9"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(encodePathSegment(row.value), row.segment) << row.value;
    EXPECT_EQ(encodeQueryValue(row.value), row.query) << row.value;
  }
}

TEST(UrlEncodingTest, ANonUtf8LocaleChangesNeitherSegmentsNorQueryValues) {
  test::CompiledLocale latin1("de_DE", "ISO-8859-1");
  if (latin1.skipReason()) GTEST_SKIP() << *latin1.skipReason();
  EXPECT_EQ(encodePathSegment("caf\xC3\xA9 \xE2\x9C\x93"), "caf%C3%A9%20%E2%9C%93");
  EXPECT_EQ(encodeQueryValue("caf\xC3\xA9 \xE2\x9C\x93"), "caf%C3%A9+%E2%9C%93");
}

TEST(StickyCookiesTest, OnlyTheTwoStickinessCookiesAreKeptInTheOrderFirstStored) {
  StickyCookies cookies;
  EXPECT_EQ(cookies.cookieHeader(), std::nullopt);
  cookies.storeFrom("AWSALBCORS=b; Path=/,AWSALBTG=t");
  cookies.storeFrom("awsalb=a; Path=/");
  EXPECT_EQ(cookies.cookieHeader(), "AWSALBCORS=b; AWSALB=a");
  cookies.storeFrom("AWSALBCORS=c");
  EXPECT_EQ(cookies.cookieHeader(), "AWSALBCORS=c; AWSALB=a");
  cookies.storeFrom("other=1");
  EXPECT_EQ(cookies.cookieHeader(), "AWSALBCORS=c; AWSALB=a");
  cookies.storeFrom("AWSALBCORS=; Path=/");
  EXPECT_EQ(cookies.cookieHeader(), "AWSALB=a");
}

}  // namespace
}  // namespace tessarel
