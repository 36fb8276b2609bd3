#include "tools/dev_backend/todos_replies.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shared/src/utils/trim_text.h"

namespace tessarel::devbackend {

namespace {

constexpr const char* kTodos = "todos";
constexpr std::int64_t kTodoPageSize = 20;
constexpr const char* kSignedInUser = "user-demo";

test::FakeResponse todosReply(unsigned status, const Json& body) {
  return test::FakeResponse{.status = status, .body = body.dump()};
}

test::FakeResponse todosRefusal(unsigned status, const std::string& message) {
  return todosReply(status, Json{{"error", message}});
}

bool isDone(const Json& todo) {
  const std::string status = todo.value("status", "");
  return status == "SUCCEEDED" || status == "APPROVED" || status == "CANCELLED";
}

std::int64_t pageNumberOf(const test::FakeRequest& request) {
  const auto page = request.queryParams.find("page");
  if (page == request.queryParams.end()) return 1;
  try {
    return std::max<std::int64_t>(1, std::stoll(page->second));
  } catch (...) {
    return 1;
  }
}

struct TodosReplies {
  SeedStore& store;

  [[nodiscard]] std::vector<const Json*> todosOf(const std::string& assessmentId) const {
    std::vector<const Json*> todos = store.select(kTodos, {{"assessment.id", assessmentId}});
    std::stable_sort(todos.begin(), todos.end(), [](const Json* left, const Json* right) {
      return left->value("orderKey", 0.0) < right->value("orderKey", 0.0);
    });
    return todos;
  }

  [[nodiscard]] Json onWire(const Json& todo) const { return store.expanded(kTodos, todo); }

  [[nodiscard]] test::FakeResponse list(const std::string& assessmentId, const test::FakeRequest& request) const {
    const auto flag = request.queryParams.find("includeCompleted");
    const bool includeCompleted = flag != request.queryParams.end() && flag->second == "true";
    const std::int64_t page = pageNumberOf(request);
    const std::vector<const Json*> all = todosOf(assessmentId);
    std::vector<const Json*> shown;
    std::int64_t completed = 0;
    for (const Json* todo : all) {
      if (isDone(*todo)) ++completed;
      if (includeCompleted || !isDone(*todo)) shown.push_back(todo);
    }
    const auto total = static_cast<std::int64_t>(shown.size());
    const std::int64_t first = std::min(total, (page - 1) * kTodoPageSize);
    const std::int64_t end = std::min(total, first + kTodoPageSize);
    Json todos = Json::array();
    for (std::int64_t index = first; index < end; ++index) todos.push_back(onWire(*shown[index]));
    const auto allTotal = static_cast<std::int64_t>(all.size());
    return todosReply(200, Json{{"todos", todos},
                                {"page", page},
                                {"pageSize", kTodoPageSize},
                                {"total", total},
                                {"allTotal", allTotal},
                                {"completedTotal", completed},
                                {"remainingTotal", allTotal - completed},
                                {"hasMore", end < total},
                                {"includeCompleted", includeCompleted}});
  }

  [[nodiscard]] test::FakeResponse setStatus(const std::string& todoId, const test::FakeRequest& request) const {
    const std::optional<Json> body = parseJsonOrNone(request.body);
    const Json* status = body && body->is_object() ? findValue(*body, "status") : nullptr;
    if (status == nullptr || !status->is_string() || status->get_ref<const std::string&>().empty()) {
      return todosRefusal(400, "status is required");
    }
    const Json* updated = store.update(kTodos, todoId, Json{{"status", *status}});
    return todosReply(200, onWire(*updated));
  }

  [[nodiscard]] test::FakeResponse addMessage(const std::string& todoId, const test::FakeRequest& request) const {
    const std::optional<Json> body = parseJsonOrNone(request.body);
    const Json* content = body && body->is_object() ? findValue(*body, "content") : nullptr;
    if (content == nullptr || !content->is_string() || trimText(content->get_ref<const std::string&>()).empty()) {
      return todosRefusal(400, "content is required");
    }
    const Json* user = store.find("users", kSignedInUser);
    const std::string full = user ? user->value("firstName", "") + " " + user->value("lastName", "") : "You";
    const std::string sender(trimText(full));
    Json messages = store.find(kTodos, todoId)->value("messages", Json::array());
    messages.push_back(Json{{"id", todoId + "-message-" + std::to_string(messages.size() + 1)},
                            {"sender", sender},
                            {"content", *content},
                            {"messageType", "USER"}});
    const Json* updated = store.update(kTodos, todoId, Json{{"messages", messages}});
    return todosReply(200, onWire(*updated));
  }

  [[nodiscard]] test::FakeResponse attach(const std::string& assessmentId, const std::string& todoId,
                                          const test::FakeRequest& request) const {
    const std::optional<Json> body = parseJsonOrNone(request.body);
    if (!body || !body->is_object()) return todosRefusal(400, "Expected a JSON object");
    for (const char* key : {"name", "bucket", "key"}) {
      const Json* value = findValue(*body, key);
      if (value == nullptr || !value->is_string() || value->get_ref<const std::string&>().empty()) {
        return todosRefusal(400, std::string(key) + " is required");
      }
    }
    Json record = *body;
    record["assessmentId"] = assessmentId;
    record["status"] = "QUEUED";
    record["isChecked"] = true;
    const Json& file = store.create("files", std::move(record));
    Json attachments = store.find(kTodos, todoId)->value("attachments", Json::array());
    attachments.push_back(Json{{"$ref", "files"}, {"id", file.at("id")}});
    (void)store.update(kTodos, todoId, Json{{"attachments", attachments}});
    return todosReply(201, file);
  }
};

}  // namespace

void serveTodos(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  const auto replies = std::make_shared<TodosReplies>(TodosReplies{store});
  std::set<std::string> assessments;
  for (const Json* assessment : store.select("assessments", {})) assessments.insert(assessment->value("id", ""));
  for (const Json* todo : store.select(kTodos, {})) {
    if (const Json* assessment = SeedStore::at(*todo, "assessment.id"); assessment && assessment->is_string()) {
      assessments.insert(assessment->get<std::string>());
    }
  }
  for (const std::string& id : assessments) {
    if (id.empty()) continue;
    const std::string base = "/go-api/assessments/" + id + "/todos";
    rest.on("GET", base, [replies, signedIn, id](const test::FakeRequest& request) {
      if (!signedIn(request)) return todosRefusal(401, "Unauthorized");
      return replies->list(id, request);
    });
  }
  for (const Json* todo : store.select(kTodos, {})) {
    const Json* assessment = SeedStore::at(*todo, "assessment.id");
    if (assessment == nullptr || !assessment->is_string()) continue;
    const std::string assessmentId = assessment->get<std::string>();
    const std::string todoId = todo->value("id", "");
    const std::string base = "/go-api/assessments/" + assessmentId + "/todos/" + todoId;
    rest.on("PUT", base + "/status", [replies, signedIn, todoId](const test::FakeRequest& request) {
      if (!signedIn(request)) return todosRefusal(401, "Unauthorized");
      return replies->setStatus(todoId, request);
    });
    rest.on("POST", base + "/messages", [replies, signedIn, todoId](const test::FakeRequest& request) {
      if (!signedIn(request)) return todosRefusal(401, "Unauthorized");
      return replies->addMessage(todoId, request);
    });
    rest.on("POST", base + "/attachments", [replies, signedIn, assessmentId, todoId](const test::FakeRequest& request) {
      if (!signedIn(request)) return todosRefusal(401, "Unauthorized");
      return replies->attach(assessmentId, todoId, request);
    });
  }
}

}  // namespace tessarel::devbackend
