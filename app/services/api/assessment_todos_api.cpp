#include "app/services/api/assessment_todos_api.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

namespace {

std::string todosUrl(const std::string& assessmentId, const std::string& rest = {}) {
  return goApiUrl("/go-api/assessments/" + platform::encodePathSegment(assessmentId) + "/todos" + rest);
}

std::string todoUrl(const std::string& assessmentId, const std::string& todoId, const std::string& rest) {
  return todosUrl(assessmentId, "/" + platform::encodePathSegment(todoId) + rest);
}

}  // namespace

AssessmentTodosApi::AssessmentTodosApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<AssessmentTodosPage> AssessmentTodosApi::list(std::string assessmentId, std::int64_t page,
                                                               bool includeCompleted) {
  const std::string query =
      "?page=" + std::to_string(page) + "&includeCompleted=" + (includeCompleted ? "true" : "false");
  return recordReply<AssessmentTodosPage>(client_->get(todosUrl(assessmentId, query), "listAssessmentTodos"));
}

platform::Future<LineItem> AssessmentTodosApi::updateStatus(std::string assessmentId, std::string todoId,
                                                            ProcessingStatus status) {
  Json body = Json::object();
  body["status"] = status;
  // put takes the call's name before the body, the reverse of post and patch.
  return recordReply<LineItem>(
      client_->put(todoUrl(assessmentId, todoId, "/status"), "updateAssessmentTodoStatus", body));
}

platform::Future<LineItem> AssessmentTodosApi::addMessage(std::string assessmentId, std::string todoId,
                                                          std::string content) {
  Json body = Json::object();
  body["content"] = content;
  return recordReply<LineItem>(
      client_->post(todoUrl(assessmentId, todoId, "/messages"), body, "addAssessmentTodoMessage"));
}

platform::Future<AssessmentFile> AssessmentTodosApi::createAttachment(std::string assessmentId, std::string todoId,
                                                                      Json body) {
  return recordReply<AssessmentFile>(
      client_->post(todoUrl(assessmentId, todoId, "/attachments"), body, "createAssessmentTodoAttachment"));
}

}  // namespace tessarel
