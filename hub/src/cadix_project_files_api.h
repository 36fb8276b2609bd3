#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/project_file_entry.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {
class HttpClientWrapper;
struct UploadedFileData;
}  // namespace tessarel

namespace cadix {

// The file's registration body (UploadedFileData::registrationBody) and "isImage": whether the content type begins with
// "image/".
[[nodiscard]] tessarel::Json projectFileRegisterBody(const tessarel::UploadedFileData& data);

// The rows of a project's file list reply {"files", "images", "lineItems", "dailyLogs"}, each optional (null counts
// as absent), in that order and each in reply order, unsorted. A reply that is no object, a key that holds no array
// or an element of the wrong kind throws (JsonTypeError, or the record's own format error): no part of a broken
// reply is shown.
[[nodiscard]] std::vector<ProjectFileEntry> projectFileRowsOf(const tessarel::Json& reply,
                                                              const std::string& projectId);

// The files of one project under "/go-api/pm/projects/{pid}/files", the id as one encoded segment. Holds only the
// HTTP client and the project id; failures are the client's errors unchanged. Main loop only.
class CadixProjectFilesApi {
 public:
  CadixProjectFilesApi(std::shared_ptr<tessarel::HttpClientWrapper> client, std::string projectId);

  // GET, "listPMProjectFiles": projectFileRowsOf the reply.
  [[nodiscard]] tessarel::platform::Future<std::vector<ProjectFileEntry>> list() const;
  // POST of the register body, "createPMProjectFile": the reply's "id", else its "uid", else none (an empty reply
  // included).
  [[nodiscard]] tessarel::platform::Future<std::optional<std::string>> registerFile(tessarel::Json body) const;
  // POST "/attach" {"assessmentFileIds": ids in order}, "attachExistingPMProjectFiles"; the reply is not read.
  [[nodiscard]] tessarel::platform::Future<void> attachExisting(std::vector<std::string> fileIds) const;

 private:
  [[nodiscard]] std::string filesUrl() const;

  std::shared_ptr<tessarel::HttpClientWrapper> client_;
  std::string projectId_;
};

}  // namespace cadix
