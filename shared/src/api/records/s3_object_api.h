#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {

// The backend's record of stored files, through the signed-in user's client of the global provider container
// (StateError "Global provider container not initialized. ..." without one). HTTP failures arrive as ApiError; an
// answer that is not a JSON object as JsonTypeError; a record that fails to decode as S3Object::fromJson throws.
class S3ObjectApi {
 public:
  S3ObjectApi() = delete;

  // POST "/go-api/s3-objects" with `body`: the new record.
  [[nodiscard]] static platform::Future<std::shared_ptr<S3Object>> create(Json body);
  // GET "/go-api/s3-objects/by-hash/<sha256>", one attempt: the record, or null for a 404 answer.
  [[nodiscard]] static platform::Future<std::shared_ptr<S3Object>> getByHash(std::string sha256);
  // PATCH "/go-api/s3-objects/<id>" with `body`, then merges the decoded answer's set fields into `record` and
  // answers it. A failure leaves the record unchanged.
  [[nodiscard]] static platform::Future<std::shared_ptr<S3Object>> updateMetadata(std::shared_ptr<S3Object> record,
                                                                                  Json body);
};

}  // namespace tessarel
