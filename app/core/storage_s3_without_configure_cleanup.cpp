/*
 * Builds the S3 client from the "storage" configuration section and hands it out. configure checks
 * the section and the sign-in providers before it reads the bucket, the region and the endpoint,
 * and s3 refuses to answer while no client exists. The client and the credentials it signs with
 * are released by reset, while the section, bucket and region stay.
 */
#include "app/core/storage_s3_without_configure_cleanup.h"

#include "app/core/cloud_configuration_error.h"

namespace tessarel {

void StorageS3WithoutConfigureCleanup::configure(const Json& config, CloudAuthProviders& providers) {
  const Json* storage = readObject(config, "storage");
  if (storage == nullptr) throw CloudConfigurationError("No Storage S3 plugin config detected.");
  if (section_) throw CloudConfigurationError("The storage configuration can be set only once.");
  // Kept through reset, so a second configure is refused even after the client has been released.
  section_ = *storage;
  if (!providers.userPools) {
    throw CloudConfigurationError("No Cognito User Pool provider found for Storage.", kAddIdentityClient);
  }
  if (!providers.awsIam) throw CloudConfigurationError("No credential provider found for Storage.", kAddIdentityClient);

  bucket_ = requireString(*section_, "bucket");
  region_ = requireString(*section_, "region");
  platform::S3ClientConfig s3Config;
  s3Config.region = region_;
  s3Config.endpoint = requireString(*section_, "endpoint");
  s3Config.pathStyle = readBool(*section_, "pathStyle").value_or(false);
  credentials_ = providers.awsIam;
  s3_ = std::make_unique<platform::S3Client>(s3Config, *credentials_);
}

void StorageS3WithoutConfigureCleanup::reset() {
  // The client goes first because it was built on a reference to the credentials.
  s3_.reset();
  credentials_.reset();
}

platform::S3Client& StorageS3WithoutConfigureCleanup::s3() const {
  if (!s3_) throw CloudNotConfiguredError();
  return *s3_;
}

const std::string& StorageS3WithoutConfigureCleanup::bucket() const { return bucket_; }

const std::string& StorageS3WithoutConfigureCleanup::region() const { return region_; }

}  // namespace tessarel
