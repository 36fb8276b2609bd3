/*
 * Checks that a WebImageConsent tells its listeners once when consent is given and again only
 * after a reset. Changes reach listeners through the run loop, so each test lets it go idle before
 * counting.
 */
#include "app/services/assessment_files/web_image_consent.h"

#include <gtest/gtest.h>

#include "tests/support/run_loop.h"

namespace tessarel::web_image_consent_test {
namespace {

TEST(WebImageConsent, WaitingImagesHearTheConsentOncePerFile) {
  WebImageConsent consent;
  int heard = 0;
  const platform::Subscription waiting = consent.givenChanges().listen([&heard](bool) { ++heard; });
  EXPECT_FALSE(consent.given());
  consent.give();
  consent.give();
  test::runUntilIdle();
  EXPECT_TRUE(consent.given());
  EXPECT_EQ(heard, 1);

  consent.reset();
  EXPECT_FALSE(consent.given());
  consent.give();
  test::runUntilIdle();
  EXPECT_EQ(heard, 2);
}

TEST(WebImageConsent, AnImageThatWentHearsNothing) {
  WebImageConsent consent;
  int heard = 0;
  {
    // The subscription ends after give() but before the loop runs, so the queued change finds no
    // listener.
    const platform::Subscription gone = consent.givenChanges().listen([&heard](bool) { ++heard; });
    consent.give();
  }
  test::runUntilIdle();
  EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace tessarel::web_image_consent_test
