/*
 * Checks that the default logo id is the id of the first listed logo, and that it is absent when
 * the list is empty or fails. The fixture hands a fake service to the container before each test
 * body runs and keeps a pointer to the same object, so a test steers the outcome by writing the
 * fake's fields before it resolves.
 */
#include "app/screens/reports/default_brand_logo_id.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/state/provider_container.h"
#include "shared/src/widgets/brand_logos_notifier.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel {
namespace {

// Lists the logos it is given, or fails; nothing else is asked of it here.
class ListingBrandLogoService final : public BrandLogoService {
 public:
  platform::Future<std::vector<BrandLogo>> list() override {
    // A set failure wins over any logos that are also set.
    if (failure) return platform::Future<std::vector<BrandLogo>>::failed(failure);
    return platform::Future<std::vector<BrandLogo>>::ready(logos);
  }
  platform::Future<BrandLogo> create(std::string, std::string, platform::CancellationToken) override {
    return unused<BrandLogo>();
  }
  platform::Future<BrandLogo> crop(CropRect, std::string, platform::CancellationToken) override {
    return unused<BrandLogo>();
  }
  platform::Future<void> remove(std::string) override { return unused<void>(); }
  platform::Future<std::optional<PickedFile>> pickImageFile() override { return unused<std::optional<PickedFile>>(); }
  platform::Future<S3Object> uploadCompanyLogo(PickedFile, std::string, platform::CancellationToken) override {
    return unused<S3Object>();
  }
  platform::Future<std::vector<std::uint8_t>> fetchImage(std::string) override {
    return unused<std::vector<std::uint8_t>>();
  }

  std::vector<BrandLogo> logos;
  std::exception_ptr failure;

 private:
  template <class T>
  static platform::Future<T> unused() {
    return platform::Future<T>::failed(std::make_exception_ptr(std::logic_error("not used")));
  }
};

class DefaultBrandLogoIdTest : public test::ProvidersTest {
 protected:
  // Members are built before this body runs, so service_ already points at the fake here.
  DefaultBrandLogoIdTest() { container_.notifier(brandLogoServiceProvider).setState(service_); }

  std::optional<std::string> resolve() { return test::runUntilComplete(resolveDefaultBrandLogoId(providerRef())); }

  std::shared_ptr<ListingBrandLogoService> service_ = std::make_shared<ListingBrandLogoService>();
};

TEST_F(DefaultBrandLogoIdTest, TheFirstSavedLogoIsTheDefault) {
  BrandLogo first;
  first.id = "logo-1";
  BrandLogo second;
  second.id = "logo-2";
  // Two logos are needed to tell the first from the last.
  service_->logos = {first, second};
  EXPECT_EQ(resolve(), "logo-1");
}

TEST_F(DefaultBrandLogoIdTest, NoLogoOrAFailingListGivesNone) {
  // The fake starts with no logos, so this first resolve covers the empty list.
  EXPECT_EQ(resolve(), std::nullopt);
  service_->failure = std::make_exception_ptr(std::runtime_error("offline"));
  // The resolve above has already read the list; invalidating makes the next one ask the service
  // again and meet the failure.
  container_.invalidate(brandLogosProvider);
  EXPECT_EQ(resolve(), std::nullopt);
  // An empty result looks the same for no logos and for a failure, so the warning with the
  // exception's text is what tells them apart.
  EXPECT_NE(lastRecordMatching({.level = "warn", .startsWith = kDefaultBrandLogoFailedLog, .holds = {"offline"}}),
            nullptr);
}

}  // namespace
}  // namespace tessarel
