/*
 * Resolves the default logo through a container whose logo service is a fake, and checks the first
 * entry, the empty list and the failing list. The service is shared with the provider, so each
 * test changes it in place before calling resolve().
 */
#include "app/services/report_agent/default_brand_logo_id.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/state/provider_container.h"
#include "shared/src/widgets/brand_logos_notifier.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/widgets/listing_brand_logo_service.h"

namespace tessarel {
namespace {

class DefaultBrandLogoIdTest : public test::ProvidersTest {
 protected:
  DefaultBrandLogoIdTest() { container_.notifier(brandLogoServiceProvider).setState(service_); }

  std::optional<std::string> resolve() { return test::runUntilComplete(resolveDefaultBrandLogoId(container_)); }

  std::shared_ptr<test::ListingBrandLogoService> service_ = std::make_shared<test::ListingBrandLogoService>();
};

TEST_F(DefaultBrandLogoIdTest, TheFirstSavedLogoIsTheDefault) {
  BrandLogo first;
  first.id = "logo-1";
  BrandLogo second;
  second.id = "logo-2";
  service_->logos = {first, second};
  EXPECT_EQ(resolve(), "logo-1");
}

// An empty list and a thrown error both give no id; the failure also leaves a warning that holds
// the exception's text.
TEST_F(DefaultBrandLogoIdTest, NoLogoOrAFailingListGivesNone) {
  EXPECT_EQ(resolve(), std::nullopt);
  service_->failure = std::make_exception_ptr(std::runtime_error("offline"));
  EXPECT_EQ(resolve(), std::nullopt);
  EXPECT_NE(lastRecordMatching({.level = "warn", .startsWith = kDefaultBrandLogoFailedLog, .holds = {"offline"}}),
            nullptr);
}

}  // namespace
}  // namespace tessarel
