#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/assessment_todos_page.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {

class AssessmentFile;
class HttpClientWrapper;
class LineItem;

// An assessment's todos, page by page, with status changes, messages and attachments. Holds only the HTTP client;
// calls under way do not need the object. Main loop only.
class AssessmentTodosApi {
 public:
  explicit AssessmentTodosApi(std::shared_ptr<HttpClientWrapper> client);

  [[nodiscard]] platform::Future<AssessmentTodosPage> list(std::string assessmentId, std::int64_t page = 1,
                                                           bool includeCompleted = false);
  // SUCCEEDED marks a todo done, QUEUED reopens it; gives the todo as stored afterwards.
  [[nodiscard]] platform::Future<LineItem> updateStatus(std::string assessmentId, std::string todoId,
                                                        ProcessingStatus status);
  [[nodiscard]] platform::Future<LineItem> addMessage(std::string assessmentId, std::string todoId,
                                                      std::string content);
  // `body` describes a file already in storage: "name", "bucket", "key", "contentType", "size", "fileHash".
  [[nodiscard]] platform::Future<AssessmentFile> createAttachment(std::string assessmentId, std::string todoId,
                                                                  Json body);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
