/*
 * Gives tests a brand logo service whose list call is answered at once from two public fields,
 * while its other calls return failed futures. A test sets the fields before the code under test
 * asks for the list.
 */
#pragma once

#include <exception>
#include <stdexcept>
#include <vector>

#include "shared/src/widgets/brand_logo_service.h"

namespace tessarel::test {

// Lists the logos it is given, or fails; nothing else is asked of it here.
class ListingBrandLogoService final : public BrandLogoService {
 public:
  platform::Future<std::vector<BrandLogo>> list() override {
    // The failure is checked first, so it hides any logos; a null pointer, the default, means
    // success.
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

  // Copied into each reply, so a later change shows only in lists asked for afterwards.
  std::vector<BrandLogo> logos;
  std::exception_ptr failure;

 private:
  template <class T>
  static platform::Future<T> unused() {
    // The error travels in the future instead of being thrown at the call, so a stray call shows
    // up where its result is read.
    return platform::Future<T>::failed(std::make_exception_ptr(std::logic_error("not used")));
  }
};

}  // namespace tessarel::test
