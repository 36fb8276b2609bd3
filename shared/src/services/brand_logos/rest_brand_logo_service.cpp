/*
 * Carries out the brand-logo operations by passing them to the REST calls, the file picker and the
 * upload service. Most methods only forward their arguments. Picking and uploading are coroutines,
 * because they reshape the result or the error before the caller sees it.
 */
#include "shared/src/services/brand_logos/rest_brand_logo_service.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/state/state_error.h"
#include "shared/src/api/records/brand_logo_api.h"
#include "shared/src/files/file_picker_lock.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/storage/company_logo_upload_service.h"

namespace tessarel {

using platform::Future;

Future<std::vector<BrandLogo>> RestBrandLogoService::list() { return BrandLogoApi::list(); }

Future<BrandLogo> RestBrandLogoService::create(std::string imageId, std::string name,
                                               platform::CancellationToken cancellation) {
  return BrandLogoApi::create(std::move(imageId), std::move(name), std::move(cancellation));
}

Future<BrandLogo> RestBrandLogoService::crop(CropRect rect, std::string logoId,
                                             platform::CancellationToken cancellation) {
  // The four edges go on as they are, not as a width and height.
  return BrandLogoApi::crop(rect.left, rect.top, rect.right, rect.bottom, std::move(logoId), std::move(cancellation));
}

Future<void> RestBrandLogoService::remove(std::string logoId) { return BrandLogoApi::delete_(std::move(logoId)); }

Future<std::optional<PickedLogoFile>> RestBrandLogoService::pickImageFile() {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  // Thrown inside the coroutine, so the error arrives through the returned future.
  if (!selector) throw platform::StateError("No file selection dialogs are installed");
  Future<std::optional<PlatformFile>> picking = FilePickerLock::pickFile(*selector, {.type = PickerFileType::image});
  const std::optional<PlatformFile> file = co_await picking;
  if (!file) co_return std::nullopt;
  Future<PlatformFile::Bytes> reading = file->readAsBytes();
  PlatformFile::Bytes bytes = co_await reading;
  // Counted from the bytes really read, and before they are moved into the result.
  const auto size = static_cast<std::int64_t>(bytes.size());
  co_return PickedLogoFile{file->name(), size, std::move(bytes)};
}

Future<S3Object> RestBrandLogoService::uploadCompanyLogo(PickedLogoFile file, std::string companyId,
                                                         platform::CancellationToken cancellation) {
  // Name and content are moved on without a copy; `file.size` is not passed, as the bytes carry
  // their own length.
  Future<std::shared_ptr<S3Object>> uploading =
      CompanyLogoUploadService::uploadCompanyLogo(LocalPlatformFile(std::move(file.name), std::move(file.bytes)),
                                                  std::move(companyId), nullptr, std::move(cancellation));
  std::shared_ptr<S3Object> stored;
  try {
    // Only std::invalid_argument is reworded, so "Too large" becomes "Exception: Too large"; other
    // errors, cancelling included, pass through unchanged.
    stored = co_await uploading;
  } catch (const std::invalid_argument& refused) {
    // The upload's own checks read as the views show them.
    throw std::invalid_argument(std::string("Exception: ") + refused.what());
  }
  // The record is copied out, as the interface answers a value and not a shared pointer.
  co_return *stored;
}

Future<std::vector<std::uint8_t>> RestBrandLogoService::fetchImage(std::string url) {
  return BrandLogoApi::fetchImage(std::move(url));
}

}  // namespace tessarel
