#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {

class S3Object;
class User;

// Checks and stores a company logo and makes it the company's avatar. Stateless; main loop only.
class CompanyLogoUploadService {
 public:
  static constexpr std::int64_t kMaxLogoBytes = 2097152;

  // Refuses another type ("Invalid file type. Allowed types: jpg, jpeg, png, gif, webp, svg"), then a file over
  // kMaxLogoBytes ("File size exceeds 2MB limit"), as std::invalid_argument; then stores it by hash. With
  // `existingLogo` the bytes are always uploaded and that record is updated in place, keeping its id. Once
  // `cancellation` fires it stops with CancelledError and sends nothing more.
  [[nodiscard]] static platform::Future<std::shared_ptr<S3Object>> uploadCompanyLogo(
      PlatformFile file, std::string companyId, std::shared_ptr<S3Object> existingLogo = nullptr,
      platform::CancellationToken cancellation = {});
  // Stores the logo over the company's avatar, PATCHes {"avatar": {"id"}} to "/go-api/companies/<id>" and answers
  // the company as the backend returns it. Failures reach the caller unchanged.
  [[nodiscard]] static platform::Future<User> updateUserLogo(PlatformFile file, std::shared_ptr<User> company);
};

}  // namespace tessarel
