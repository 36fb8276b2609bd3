#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {

class AssessmentFile;
class HttpClientWrapper;

using AssessmentFileList = std::vector<std::shared_ptr<AssessmentFile>>;

// The signed-in user's three file lists and the deletion of a library file. Holds only its client; made afresh
// for each call, which keeps what it needs. Lists fail with the client's ApiError after two attempts (15 s each),
// or with JsonTypeError for an answer that is not a JSON object; a missing or null list is empty and elements that
// are not objects are skipped.
class UserFilesApi {
 public:
  explicit UserFilesApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

  // GET "/go-api/user/files", under "files".
  [[nodiscard]] platform::Future<AssessmentFileList> list() const;
  // GET "/go-api/user/records", under "records".
  [[nodiscard]] platform::Future<AssessmentFileList> listRecords() const;
  // GET "/go-api/user/assessment-files", under "files".
  [[nodiscard]] platform::Future<AssessmentFileList> listAssessmentFiles() const;
  // DELETE "/go-api/user/files/<id>" with the client's defaults.
  [[nodiscard]] platform::Future<void> delete_(std::string fileId) const;

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
