/*
 * Checks how a country's default tax and price settings are fetched and what the user is told
 * about the outcome. The fake backend answers a GET for the country, and the resulting load
 * carries optional defaults, a failed flag and an optional message. Found defaults are then copied
 * into a profile update, and the last test cancels a load while its reply is held back.
 */
#include "shared/src/providers/profile/profile_country_defaults.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::profile_country_defaults_test {
namespace {

class ProfileCountryDefaultsTest : public test::ProvidersTest {
 protected:
  CountryDefaultsLoad load(Country country) { return test::runUntilComplete(loadCountryDefaults(country, {})); }
};

TEST_F(ProfileCountryDefaultsTest, FoundDefaultsComeWithTheToastThatAsksForASave) {
  backend_.respond("GET", "/go-api/default-configs/NZ", 200,
                   R"({"id":"d1","country":"NZ","labourRate":80,"taxRate":0.15,"taxName":"GST","currency":"NZD",)"
                   R"("currencySymbol":"$"})");
  const CountryDefaultsLoad loaded = load(Country::nz);
  ASSERT_TRUE(loaded.defaults);
  EXPECT_FALSE(loaded.failed);
  EXPECT_EQ(loaded.message, "Loaded default settings for " + std::string(Country(Country::nz).displayName()) +
                                ". Click Save to apply.");
  ProfileUpdate update;
  // Set beforehand so that the later GST check proves applying defaults overwrites a value already
  // in the update. marginRate is missing from the reply and must stay unset rather than become 0.
  update.taxName = "VAT";
  applyCountryDefaults(update, *loaded.defaults);
  EXPECT_EQ(update.labourRate, 80);
  EXPECT_EQ(update.marginRate, std::nullopt);
  EXPECT_EQ(update.taxRate, 0.15);
  EXPECT_EQ(update.taxName, "GST");
  EXPECT_EQ(update.currency, "NZD");
  EXPECT_EQ(update.currencySymbol, "$");
}

TEST_F(ProfileCountryDefaultsTest, NoDefaultsIsSilentAndAFailureIsAnErrorToast) {
  struct Case {
    unsigned status;
    bool failed;
    bool message;
  };
  // A 404 means the country has no defaults, which is neither a failure nor worth a message; a 500
  // sets both.
  const std::vector<Case> cases = {{404, false, false}, {500, true, true}};
  for (const Case& c : cases) {
    backend_.respond("GET", "/go-api/default-configs/AU", c.status, "");
    const CountryDefaultsLoad loaded = load(Country::au);
    EXPECT_FALSE(loaded.defaults) << c.status;
    EXPECT_EQ(loaded.failed, c.failed) << c.status;
    ASSERT_EQ(loaded.message.has_value(), c.message) << c.status;
    if (c.message) {
      EXPECT_TRUE(loaded.message->starts_with("Failed to load country defaults: ")) << *loaded.message;
    }
  }
}

TEST_F(ProfileCountryDefaultsTest, ACancelledLoadGivesNoToast) {
  test::FakeHold answer;
  backend_.on("GET", "/go-api/default-configs/AU", [answer](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"id":"d","country":"AU"})", .hold = answer};
  });
  platform::CancellationScope owner;
  platform::Future<CountryDefaultsLoad> loading = loadCountryDefaults(Country::au, owner.token());
  // The request must be out before the cancel, or the test would not cover a reply released after
  // cancellation.
  ASSERT_TRUE(test::runLoopUntil([this] { return !backend_.requests().empty(); }));
  owner.cancel();
  answer.release();
  test::runLoopUntil([&loading] { return loading.isReady(); });
  ASSERT_TRUE(loading.isReady());
  // A cancelled load ends in an error instead of a result, so there is no message to show.
  EXPECT_NE(loading.error(), nullptr);
}

}  // namespace
}  // namespace tessarel::profile_country_defaults_test
