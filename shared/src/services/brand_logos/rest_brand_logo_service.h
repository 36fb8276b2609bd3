#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/src/services/brand_logos/brand_logo_service.h"

namespace tessarel {

// The application's brand-logo service: the logo calls on the signed-in user's REST client (BrandLogo), the
// installed file selection dialog behind the one picker lock, the company-logo upload service, and the unsigned GET
// of a stored logo's image (BrandLogoApi::fetchImage). Stateless;
// main loop only.
class RestBrandLogoService final : public BrandLogoService {
 public:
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
  [[nodiscard]] platform::Future<std::vector<std::uint8_t>> fetchImage(std::string url) override;
};

}  // namespace tessarel
