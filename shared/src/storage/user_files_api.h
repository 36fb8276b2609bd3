#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"

namespace tessarel {

class AssessmentFile;
class HttpClientWrapper;

using AssessmentFileList = std::vector<std::shared_ptr<AssessmentFile>>;

// A stored object to enter in the signed-in user's file library.
struct UserFileRegistration {
  std::string name;
  std::string bucket;
  std::string key;
  std::string contentType;
  std::int64_t size = 0;
  // Sent only when not empty.
  std::optional<std::string> folder;
};

// The one client of the signed-in user's files under "/go-api/user/": the three file lists, renaming, registering
// and deleting library files. Holds only its client; made afresh for each call, which keeps what it needs. Main loop
// only. Every call fails with the client's ApiError; decoding errors (JsonTypeError) are not retried. With a
// cancellation token, calls stop with CancelledError once it fires.
class UserFilesApi {
 public:
  explicit UserFilesApi(std::shared_ptr<HttpClientWrapper> client, platform::CancellationToken cancellation = {})
      : client_(std::move(client)), cancellation_(std::move(cancellation)) {}

  // Lists fail after two attempts (15 s each), or with JsonTypeError for an answer that is not a JSON object; a
  // missing or null list is empty and elements that are not objects are skipped.
  // GET "/go-api/user/files", under "files".
  [[nodiscard]] platform::Future<AssessmentFileList> list() const;
  // GET "/go-api/user/files?path=<path>", under "files": the library files stored under exactly that folder path.
  [[nodiscard]] platform::Future<AssessmentFileList> listFolder(std::string path) const;
  // GET "/go-api/user/records", under "records".
  [[nodiscard]] platform::Future<AssessmentFileList> listRecords() const;
  // The same list under the client's own retry rule and time limit, for the records screen, which waits on it.
  [[nodiscard]] platform::Future<AssessmentFileList> listRecordsWithClientDefaults() const;
  // GET "/go-api/user/assessment-files", under "files".
  [[nodiscard]] platform::Future<AssessmentFileList> listAssessmentFiles() const;
  // DELETE "/go-api/user/files/<id>" in one attempt with the signed-in user's token alone (sendOnceAsSignedInUser),
  // to the deployment's base URL. Any 2xx is a success; another status fails with "Exception: Server returned
  // <status>", and without a signed-in client its error passes and nothing is sent.
  [[nodiscard]] static platform::Future<void> delete_(std::string fileId);
  // PATCH "/go-api/user/files/<id>" {"name"}: the stored name; a reply whose "name" is no text is a JsonTypeError.
  [[nodiscard]] platform::Future<std::string> updateName(std::string fileId, std::string name) const;

  // POST "/go-api/user/files" {"name", "s3_bucket", "s3_key", "content_type", "file_size"[, "folder"]}. Any 2xx
  // answer registered the file: its "assessment_file_uid", none when the reply names none or cannot be read (logged).
  // A failure is logged once ("[registerUserFile] Error registering <key>: ...") and thrown as the client's
  // ApiError, so the caller learns that the file is not in the library. Repeated only when it surely did not reach
  // the backend or the backend refused it before doing work.
  [[nodiscard]] platform::Future<std::optional<std::string>> registerUserFile(UserFileRegistration file) const;

 private:
  std::shared_ptr<HttpClientWrapper> client_;
  platform::CancellationToken cancellation_;
};

}  // namespace tessarel
