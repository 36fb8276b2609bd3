/*
 * Checks a logo file by extension and size, stores it through BaseUploadService and can then point
 * the company at the stored record. updateUserLogo waits for uploadCompanyLogo before it builds
 * the PATCH, because the request body needs the stored record's id. A refused or failed upload
 * therefore sends no PATCH, while a failed PATCH leaves the stored logo in place.
 */
#include "shared/src/storage/company_logo_upload_service.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "platform/http/url_encoding.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/files/supported_upload_types.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/user.h"
#include "shared/src/storage/base_upload_service.h"

namespace tessarel {
namespace {

using platform::Future;

constexpr std::array<const char*, 6> kLogoExtensions{"jpg", "jpeg", "png", "gif", "webp", "svg"};

std::string allowedList() {
  std::string list;
  for (const char* extension : kLogoExtensions) list += (list.empty() ? "" : ", ") + std::string(extension);
  return list;
}

}  // namespace

Future<std::shared_ptr<S3Object>> CompanyLogoUploadService::uploadCompanyLogo(
    PlatformFile file, std::string companyId, std::shared_ptr<S3Object> existingLogo,
    platform::CancellationToken cancellation) {
  (void)companyId;  // the content address alone names the object
  const std::optional<std::string> extension = PlatformFileNameParts::extension(file.name());
  // The extension is a std::string, so std::find compares text and not pointers; a name without an
  // extension is refused with the same message.
  if (!extension || std::find(kLogoExtensions.begin(), kLogoExtensions.end(), *extension) == kLogoExtensions.end()) {
    throw std::invalid_argument("Invalid file type. Allowed types: " + allowedList());
  }
  // Asking for the length first refuses a large file before uploadToS3 is called: 2097152 bytes
  // still pass, 2097153 do not.
  Future<std::int64_t> measuring = file.length();
  const std::int64_t size = co_await measuring;
  cancellation.throwIfCancelled();
  if (size > kMaxLogoBytes) throw std::invalid_argument("File size exceeds 2MB limit");
  Future<std::shared_ptr<S3Object>> uploading = BaseUploadService::uploadToS3(
      file, BaseUploadService::getContentType(*extension), std::move(existingLogo), std::move(cancellation));
  co_return co_await uploading;
}

// `company` is dereferenced at once and must not be null. No token is handed on, so a caller
// cannot cancel the upload step.
Future<User> CompanyLogoUploadService::updateUserLogo(PlatformFile file, std::shared_ptr<User> company) {
  const std::string companyId = company->id.value_or("");
  Future<std::shared_ptr<S3Object>> uploading = uploadCompanyLogo(file, companyId, company->avatar);
  std::shared_ptr<S3Object> logo = co_await uploading;
  Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Json body = Json::object();
  body["avatar"] = Json{{"id", logo->id.value_or("")}};
  Future<HttpResponse> patching = client->patch(goApiUrl("/go-api/companies/" + platform::encodePathSegment(companyId)),
                                                std::move(body), "updateCompanyLogo");
  HttpResponse response = co_await patching;
  co_return User::fromJson(replyObject(response, "User"));
}

}  // namespace tessarel
