#include "tools/dev_backend/todos_replies.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/utils/trim_text.h"

namespace tessarel::devbackend {

namespace {

constexpr const char* kTodos = "todos";
// Signed 64-bit like the page number and the totals, so that the arithmetic and the std::min calls
// in list stay in one type.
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

// Pages count from 1. A missing, non-numeric or too large number gives 1 (std::stoll throws for
// the latter two), and zero or a negative number is raised to 1. Trailing text is ignored, so "3x"
// is page 3.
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
    // Null stands for a body that isn't JSON, one that isn't an object and a missing key alike, so
    // the single check below covers them all.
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
    // Trimming serves the blank check alone; the content is stored as sent, with its outer
    // whitespace.
    if (content == nullptr || !content->is_string() || trimText(content->get_ref<const std::string&>()).empty()) {
      return todosRefusal(400, "content is required");
    }
    const Json* user = store.find("users", kSignedInUser);
    // "You" stands in when the user record is missing. With one name missing, the joining space
    // would be left at an end, which the trim below removes.
    const std::string full = user ? user->value("firstName", "") + " " + user->value("lastName", "") : "You";
    const std::string sender(trimText(full));
    Json messages = store.find(kTodos, todoId)->value("messages", Json::array());
    // The number comes from the list's size before the push: with two messages there, the new id
    // ends in "-message-3". Ids stay distinct as long as messages are appended and not removed.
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
    // The whole body is kept, including optional fields that weren't checked. The fields set below
    // come after the copy, so they win over values the client sent under the same keys.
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

test::FakeHandler todoRoutes(SeedStore& store, SeedRoutes::Authorizer signedIn, test::FakeHandler passOn) {
  // Shared, so that copies of the returned handler use the same object; it holds the store by
  // reference and doesn't keep it alive.
  const auto replies = std::make_shared<TodosReplies>(TodosReplies{store});
  return [replies, signedIn = std::move(signedIn), passOn = std::move(passOn)](const test::FakeRequest& request) {
    const std::vector<std::string> segments = segmentsOf(request.path);
    // The size test comes first and guards the indexing after it.
    const bool ours = segments.size() >= 4 && segments[0] == "go-api" && segments[1] == "assessments" &&
                      !segments[2].empty() && segments[3] == "todos";
    if (!ours) return passOn(request);
    const std::string& assessmentId = segments[2];
    const SeedStore& records = replies->store;
    if (segments.size() == 4 && request.method == "GET") {
      if (!signedIn(request)) return todosRefusal(401, "Unauthorized");
      // Any assessment of the store has its list, also one made or snapshotted while the backend runs.
      if (records.find("assessments", assessmentId) == nullptr && replies->todosOf(assessmentId).empty()) {
        return todosRefusal(404, "Assessment not found");
      }
      return replies->list(assessmentId, request);
    }
    if (segments.size() != 6) return passOn(request);
    const std::string& todoId = segments[4];
    const std::string& action = segments[5];
    const bool put = request.method == "PUT" && action == "status";
    const bool post = request.method == "POST" && (action == "messages" || action == "attachments");
    // An unknown method or action is handed on before the sign-in check, so `passOn` decides the
    // answer to it, even for a signed-out request.
    if (!put && !post) return passOn(request);
    if (!signedIn(request)) return todosRefusal(401, "Unauthorized");
    const Json* todo = records.find(kTodos, todoId);
    const Json* owner = todo ? SeedStore::at(*todo, "assessment.id") : nullptr;
    if (owner == nullptr || !owner->is_string() || owner->get<std::string>() != assessmentId) {
      return todosRefusal(404, "Todo not found");
    }
    if (put) return replies->setStatus(todoId, request);
    if (action == "messages") return replies->addMessage(todoId, request);
    return replies->attach(assessmentId, todoId, request);
  };
}

}  // namespace tessarel::devbackend
