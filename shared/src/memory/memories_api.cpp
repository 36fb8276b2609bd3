/*
 * Turns calls on memories into HTTP requests and their JSON answers into Memory values. The public
 * methods only forward to coroutines that hold their own shared pointer to the client, so a
 * request does not depend on the MemoriesApi object staying alive. Create and update first check
 * the answer to the write, then read the memory back through the same path as get. If only that
 * read fails, the values just sent are returned, so a completed write is not reported as failed.
 */
#include "shared/src/memory/memories_api.h"

#include <exception>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/required_argument.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

using MemoriesClient = std::shared_ptr<HttpClientWrapper>;

// The resource's URL, or that of one memory.
std::string memoriesUrl(const std::optional<std::string>& uid = std::nullopt) {
  std::string path = "/go-api/memories";
  // The uid is encoded as a single path segment, so its characters cannot change the structure of
  // the route.
  if (uid) path += "/" + platform::encodePathSegment(*uid);
  return goApiUrl(path);
}

// An empty uid counts as none, so neither the listing nor the creation sends a blank assessment.
bool memoryQueryHasAssessment(const MemoryQuery& query) { return query.assessmentUid && !query.assessmentUid->empty(); }

// The answer as a JSON object; an empty body or another JSON value fails with `what`.
Json memoriesReplyObject(const HttpResponse& response, const std::string& what) {
  // An absent body and a body of another JSON type, such as an array, end in the same error, so
  // callers can look up keys without checking again.
  const std::optional<Json> reply = response.json();
  if (!reply || !reply->is_object()) throw FormatError(what + " response must be a JSON object");
  return *reply;
}

// Only the boolean true under "ok" confirms a write: {"ok": 1}, {"ok": "true"} and an empty body
// all throw. acceptedOrRefused sees the answer first, so an error it raises comes ahead of the
// general one here.
void requireMemoryConfirmation(const HttpResponse& response, const std::string& operation) {
  const std::optional<Json> reply = response.json();
  if (reply) acceptedOrRefused(*reply, "The memory was not saved.");
  const Json* ok = reply ? findValue(*reply, "ok") : nullptr;
  if (ok == nullptr || !ok->is_boolean() || !ok->get<bool>()) {
    throw FormatError(operation + " response missing success confirmation");
  }
}

platform::Future<Memory> memoryReading(MemoriesClient client, std::string uid) {
  // The check runs inside the coroutine, so a rejected uid fails the returned future, and no
  // request is sent.
  const std::string routeUid = requiredArgument(uid, "uid");
  platform::Future<HttpResponse> getting = client->get(memoriesUrl(routeUid), "getMemory");
  const HttpResponse response = co_await getting;
  co_return Memory::fromJson(memoriesReplyObject(response, "getMemory"));
}

platform::Future<std::vector<Memory>> memoriesListing(MemoriesClient client, MemoryQuery query) {
  // The scope is always sent; the assessment is appended only when it has text.
  std::string url = memoriesUrl() + "?scope=" + platform::encodeQueryValue(memoryScopeValue(query.scope));
  if (memoryQueryHasAssessment(query)) url += "&assessment_uid=" + platform::encodeQueryValue(*query.assessmentUid);
  platform::Future<HttpResponse> getting = client->get(url, "listMemories");
  const HttpResponse response = co_await getting;
  const Json reply = memoriesReplyObject(response, "listMemories");
  const Json* memories = findValue(reply, "memories");
  // A missing "memories" key is an error, while an empty array is a valid answer and gives an
  // empty list.
  if (memories == nullptr || !memories->is_array()) throw FormatError("listMemories response missing memories");
  std::vector<Memory> list;
  list.reserve(memories->size());
  for (const Json& memory : *memories) list.push_back(Memory::fromJson(memory));
  co_return list;
}

// The memory a write stored, read back; when that read fails the write stays done (a warning), and what it sent
// stands for the memory.
platform::Future<Memory> readBackOrSent(MemoriesClient client, std::string operation, Memory sent) {
  platform::Future<Memory> reading = memoryReading(client, sent.uid);
  const std::exception_ptr failure = co_await platform::failureOf(reading);
  // failureOf has already waited for the read, so get() has its value ready.
  if (!failure) co_return reading.get();
  // A cancelled read is passed on. Treated as a failed read, it would hand a result to a caller
  // that has given up.
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  logWarning(operation + ": the stored memory could not be read back: " + describeException(failure).text);
  co_return sent;
}

platform::Future<Memory> memoryCreating(MemoriesClient client, std::string content, std::string name, MemoryQuery query,
                                        std::optional<std::string> description) {
  // The body is also the source of the fallback below, so the returned memory holds the checked
  // values that were sent and not the raw arguments.
  Json body = Json::object();
  body["scope"] = memoryScopeValue(query.scope);
  body["name"] = requiredArgument(name, "name");
  body["content"] = requiredArgument(content, "content");
  // A blank description is left out altogether; otherwise it goes without its surrounding blanks,
  // so " note " is sent as "note".
  if (description && !trimText(*description).empty()) body["description"] = std::string(trimText(*description));
  if (memoryQueryHasAssessment(query)) body["assessment_uid"] = *query.assessmentUid;
  platform::Future<HttpResponse> posting =
      confirmedOrNot(client->post(memoriesUrl(), body, "createMemory"), "Adding the memory was not confirmed");
  const HttpResponse response = co_await posting;
  const Json reply = acceptedOrRefused(memoriesReplyObject(response, "createMemory"), "The memory was not added.");
  const std::optional<std::string> id = readString(reply, "id");
  // "id" is preferred and "uid" is the substitute: {"id": "a", "uid": "b"} gives "a", and {"uid":
  // "b"} gives "b". With neither, the empty string goes to requiredArgument before any read is
  // tried.
  const std::string uid = id ? *id : readString(reply, "uid").value_or("");
  Memory sent{.uid = requiredArgument(uid, "uid"),
              .name = body["name"].get<std::string>(),
              .description = body.contains("description") ? body["description"].get<std::string>() : "",
              .content = body["content"].get<std::string>(),
              .assessmentUid = query.assessmentUid.value_or("")};
  platform::Future<Memory> reading = readBackOrSent(client, "createMemory", std::move(sent));
  co_return co_await reading;
}

// Replaces name and content only; both must pass requiredArgument before the request goes out.
platform::Future<Memory> memoryUpdating(MemoriesClient client, std::string uid, std::string content, std::string name) {
  const std::string routeUid = requiredArgument(uid, "uid");
  const Json body{{"name", requiredArgument(name, "name")}, {"content", requiredArgument(content, "content")}};
  // put() takes the operation name before the body, while post() takes it after.
  platform::Future<HttpResponse> putting = client->put(memoriesUrl(routeUid), "updateMemory", body);
  const HttpResponse response = co_await putting;
  // Must come before the read-back: a read that works would only show that the memory exists, not
  // that this change was stored.
  requireMemoryConfirmation(response, "updateMemory");
  // Description and assessment were not part of the request, so they keep their defaults if this
  // value is returned.
  Memory sent{.uid = routeUid, .name = body["name"].get<std::string>(), .content = body["content"].get<std::string>()};
  platform::Future<Memory> reading = readBackOrSent(client, "updateMemory", std::move(sent));
  co_return co_await reading;
}

platform::Future<void> memoryDeleting(MemoriesClient client, std::string uid) {
  const std::string routeUid = requiredArgument(uid, "uid");
  platform::Future<HttpResponse> deleting = client->delete_(memoriesUrl(routeUid), std::nullopt, "deleteMemory");
  const HttpResponse response = co_await deleting;
  // Nothing is left to read back, so the confirmation alone decides whether the deletion
  // succeeded.
  requireMemoryConfirmation(response, "deleteMemory");
}

}  // namespace

// client_ is copied into the coroutine and the query moved, so the running request refers to
// nothing of this object or its caller.
platform::Future<std::vector<Memory>> MemoriesApi::list(MemoryQuery query) const {
  return memoriesListing(client_, std::move(query));
}

platform::Future<Memory> MemoriesApi::create(std::string content, std::string name, MemoryQuery query,
                                             std::optional<std::string> description) const {
  return memoryCreating(client_, std::move(content), std::move(name), std::move(query), std::move(description));
}

platform::Future<Memory> MemoriesApi::get(std::string uid) const { return memoryReading(client_, std::move(uid)); }

platform::Future<Memory> MemoriesApi::update(std::string uid, std::string content, std::string name) const {
  return memoryUpdating(client_, std::move(uid), std::move(content), std::move(name));
}

// The trailing underscore is needed because `delete` is a C++ keyword.
platform::Future<void> MemoriesApi::delete_(std::string uid) const { return memoryDeleting(client_, std::move(uid)); }

}  // namespace tessarel
