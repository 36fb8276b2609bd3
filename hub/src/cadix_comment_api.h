#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hub/models/cadix_diary_comment.h"
#include "platform/async/future.h"

namespace tessarel {
class HttpClientWrapper;
class Message;
}  // namespace tessarel

namespace cadix {

// The message of the failure of a diary comment whose reply is no object.
inline constexpr const char* kDiaryCommentWithoutBody = "Comment create returned no body";

// The comments of an issue ("/go-api/pm/issues/{id}/comments") and the thread of a daily log
// ("/go-api/pm/daily-logs/{id}/comments"), ids as one encoded segment each. Holds only the HTTP client; failures
// are the client's errors unchanged, a reply that is not the expected JSON the reader's. Main loop only.
class CadixCommentApi {
 public:
  using Comment = std::shared_ptr<tessarel::Message>;

  explicit CadixCommentApi(std::shared_ptr<tessarel::HttpClientWrapper> client);

  // GET, "listPMIssueComments": an array of comment objects, any other element failing the list.
  [[nodiscard]] tessarel::platform::Future<std::vector<Comment>> list(std::string issueId) const;
  // POST {"content", "sender"}, "createPMIssueComment" unless the caller names its own: the created comment.
  [[nodiscard]] tessarel::platform::Future<Comment> create(std::string issueId, std::string content, std::string sender,
                                                           std::string operationName = "createPMIssueComment") const;
  // DELETE "/{comment id}", "deletePMIssueComment"; the reply is not read.
  [[nodiscard]] tessarel::platform::Future<void> remove(std::string issueId, std::string commentId) const;

  // GET, "listCadixDiaryThread": the object elements in order; a reply that is no array is an empty thread.
  [[nodiscard]] tessarel::platform::Future<std::vector<CadixDiaryComment>> diaryThread(std::string dailyLogId) const;
  // POST {"body", "audience"}, "createCadixDiaryComment"; a reply that is no object fails with StateError
  // kDiaryCommentWithoutBody.
  [[nodiscard]] tessarel::platform::Future<CadixDiaryComment> postDiaryComment(std::string dailyLogId, std::string body,
                                                                               CadixDiaryAudience audience) const;

 private:
  std::shared_ptr<tessarel::HttpClientWrapper> client_;
};

}  // namespace cadix
