#include "app/core/cloud_object_storage.h"

#include "app/core/cloud_clients.h"

namespace tessarel {

platform::S3Client& CloudObjectStorage::client() const { return CloudClients::instance().storage()->s3(); }

std::string CloudObjectStorage::defaultBucket() const { return CloudClients::instance().storage()->bucket(); }

}  // namespace tessarel
