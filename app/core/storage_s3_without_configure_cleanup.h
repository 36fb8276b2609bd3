#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/core/cloud_client.h"
#include "platform/storage/s3_client.h"

namespace tessarel {

// The storage client the application adds to the cloud-client library: configured from the "storage" section with
// the identity client's providers, it builds the S3 client that signs with the identity pool's credentials.
// Configuration starts no clean-up of transfers left from earlier runs. Main loop only.
class StorageS3WithoutConfigureCleanup final : public CloudClient {
 public:
  static constexpr const char* kAddIdentityClient =
      "Add the Cognito identity client to the cloud-client library before configuring it.";

  // Throws CloudConfigurationError: "No Storage S3 plugin config detected." without a "storage" section, "No
  // Cognito User Pool provider found for Storage." or "No credential provider found for Storage." when the identity
  // client's providers are missing, and on a second configuration (the section can be set only once).
  void configure(const Json& config, CloudAuthProviders& providers) override;
  // Stops the S3 client: its operations in flight fail with CancelledError.
  void reset() override;

  // CloudNotConfiguredError before configuration and after reset.
  [[nodiscard]] platform::S3Client& s3() const;
  // The bucket and region used when a call names none.
  [[nodiscard]] const std::string& bucket() const;
  [[nodiscard]] const std::string& region() const;

 private:
  std::optional<Json> section_;
  std::string bucket_;
  std::string region_;
  // Declared before the S3 client, which uses it until it is gone.
  std::shared_ptr<platform::CredentialsProvider> credentials_;
  std::unique_ptr<platform::S3Client> s3_;
};

}  // namespace tessarel
