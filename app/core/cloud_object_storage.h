#pragma once

#include <string>

#include "shared/src/storage/object_storage.h"

namespace tessarel {

// The object storage of uploads and downloads: the current cloud instance's storage client, which signs with the
// identity pool's credentials of the signed-in user, read at each call so it follows every backend switch. Start-up
// installs it once. Throws CloudNotConfiguredError while storage is not configured.
class CloudObjectStorage final : public ObjectStorage {
 public:
  [[nodiscard]] platform::S3Client& client() const override;
  [[nodiscard]] std::string defaultBucket() const override;
};

}  // namespace tessarel
