#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/widgets/brand_logo_service.h"

namespace tessarel {

// The application's brand-logo service: the logo calls on the signed-in user's REST client (BrandLogo), the
// installed file selection dialog behind the one picker lock, the company-logo upload service, and a plain GET
// for a stored logo's image, which carries no credential: its URL is signed by the store or public. Stateless;
// main loop only.
class RestBrandLogoService final : public BrandLogoService {
 public:
  // The largest logo image it reads; a longer answer fails without being read further.
  static constexpr std::size_t kMaxImageBytes = std::size_t{8} * 1024 * 1024;

  [[nodiscard]] platform::Future<std::vector<BrandLogo>> list() override;
  [[nodiscard]] platform::Future<BrandLogo> create(std::string imageId, std::string name,
                                                   platform::CancellationToken cancellation) override;
  [[nodiscard]] platform::Future<BrandLogo> crop(CropRect rect, std::string logoId,
                                                 platform::CancellationToken cancellation) override;
  [[nodiscard]] platform::Future<void> remove(std::string logoId) override;
  // StateError when no file selection dialogs are installed.
  [[nodiscard]] platform::Future<std::optional<PickedLogoFile>> pickImageFile() override;
  [[nodiscard]] platform::Future<S3Object> uploadCompanyLogo(PickedLogoFile file, std::string companyId,
                                                             platform::CancellationToken cancellation) override;
  // ArgumentError for a URL that is not http or https; ApiError "HTTP_<status>" for an answer that is no 2xx.
  [[nodiscard]] platform::Future<std::vector<std::uint8_t>> fetchImage(std::string url) override;
};

}  // namespace tessarel
