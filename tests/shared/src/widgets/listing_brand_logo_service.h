/*
 * Answers logo requests in tests from public fields that a test fills in beforehand, through
 * futures that are already settled when returned. Listing and image fetching read those fields,
 * and the URLs asked for are kept for later checks. The remaining operations hand back a failed
 * future.
 */
#pragma once

#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/src/services/brand_logos/brand_logo_service.h"

namespace tessarel::test {

// Lists the logos it is given, or fails, and serves the images it holds by URL (any other URL fails); nothing else
// is asked of it.
class ListingBrandLogoService final : public BrandLogoService {
 public:
  platform::Future<std::vector<BrandLogo>> list() override {
    // A set failure wins over the logos, so a test can fill both and clear this one to let a later
    // listing succeed.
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
  platform::Future<std::optional<PickedLogoFile>> pickImageFile() override {
    return unused<std::optional<PickedLogoFile>>();
  }
  platform::Future<S3Object> uploadCompanyLogo(PickedLogoFile, std::string, platform::CancellationToken) override {
    return unused<S3Object>();
  }
  platform::Future<std::vector<std::uint8_t>> fetchImage(std::string url) override {
    // Recorded before the lookup, so a URL that then fails is kept too, in call order and with
    // repeats.
    fetched.push_back(url);
    const auto found = images.find(url);
    if (found == images.end()) {
      return platform::Future<std::vector<std::uint8_t>>::failed(
          std::make_exception_ptr(std::runtime_error("no image at " + url)));
    }
    return platform::Future<std::vector<std::uint8_t>>::ready(found->second);
  }

  std::vector<BrandLogo> logos;
  std::exception_ptr failure;
  std::map<std::string, std::vector<std::uint8_t>> images;
  std::vector<std::string> fetched;

 private:
  template <class T>
  static platform::Future<T> unused() {
    // The error travels in the future instead of being thrown at the call, so it shows where the
    // result is consumed.
    return platform::Future<T>::failed(std::make_exception_ptr(std::logic_error("not used")));
  }
};

}  // namespace tessarel::test
