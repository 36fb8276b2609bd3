#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {
class AssessmentFile;
class HttpClientWrapper;
}  // namespace tessarel

namespace cadix {

// The attachments of an issue ("/go-api/pm/issues/{id}/attachments") and of a daily log
// ("/go-api/pm/daily-logs/{id}/attachments"), ids as one encoded segment each. Holds only the HTTP client; failures
// are the client's errors unchanged, a reply that is not the expected JSON the reader's. Main loop only.
class CadixAttachmentApi {
 public:
  using File = std::shared_ptr<tessarel::AssessmentFile>;

  explicit CadixAttachmentApi(std::shared_ptr<tessarel::HttpClientWrapper> client);

  // GET, "listPMIssueAttachments": an array of file objects, any other element failing the list.
  [[nodiscard]] tessarel::platform::Future<std::vector<File>> listForIssue(std::string issueId) const;
  // POST of the file's registration body (UploadedFileData::registrationBody), "createPMIssueAttachment" unless the
  // caller names its own: the created file.
  [[nodiscard]] tessarel::platform::Future<File> createForIssue(
      std::string issueId, tessarel::Json body, std::string operationName = "createPMIssueAttachment") const;
  // POST "/attach" {"assessmentFileIds": ids in order}, "attachExistingPMIssueFiles"; the reply is not read.
  [[nodiscard]] tessarel::platform::Future<void> attachExisting(std::string issueId,
                                                                std::vector<std::string> fileIds) const;
  // DELETE "/{file id}", "deletePMIssueAttachment"; the reply is not read.
  [[nodiscard]] tessarel::platform::Future<void> removeFromIssue(std::string issueId, std::string fileId) const;

  // The same three for a daily log: "listPMDailyLogAttachments", "createPMDailyLogAttachment",
  // "deletePMDailyLogAttachment".
  [[nodiscard]] tessarel::platform::Future<std::vector<File>> listForDailyLog(std::string dailyLogId) const;
  [[nodiscard]] tessarel::platform::Future<File> createForDailyLog(std::string dailyLogId, tessarel::Json body) const;
  [[nodiscard]] tessarel::platform::Future<void> removeFromDailyLog(std::string dailyLogId, std::string fileId) const;

 private:
  std::shared_ptr<tessarel::HttpClientWrapper> client_;
};

}  // namespace cadix
