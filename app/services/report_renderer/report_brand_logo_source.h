#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/models/brand_logo.h"

namespace tessarel {

class BrandLogoService;
class ReportsApi;

// What a report's "brand-logo:" images show in the renderer: the logo's image loaded as the brand-logo views load
// it (loadBrandLogoImage), re-encoded as PNG on a worker and handed over as "data:image/png;base64,...", so the
// page loads nothing from outside and only ever gets a decoded image. "" without a logo or when the logo has no
// image; a failure to fetch or decode passes to the caller, and a logo with an image needs `service` (StateError).
[[nodiscard]] platform::Future<std::string> loadReportBrandLogoSource(std::shared_ptr<BrandLogoService> service,
                                                                      std::optional<BrandLogo> logo);

// The shown logo of the report `reportId`: its record's logo (GET the report) through loadReportBrandLogoSource.
// Any failure but a cancellation is logged as a warning and gives "": a logo that cannot be shown never keeps the
// report from showing.
[[nodiscard]] platform::Future<std::string> reportBrandLogoSourceOrNone(ReportsApi reports,
                                                                        std::shared_ptr<BrandLogoService> service,
                                                                        std::string reportId);

}  // namespace tessarel
