/*
 * Supplies two counters: the awaiting counts from a single request, and the number of active
 * overrides summed over all projects. The second first lists the projects, then reads each
 * project's overrides in turn and adds up the active ones. Both run in free coroutines that do not
 * touch the API object. Only the per-project reads may fail without failing the call.
 */
#include "hub/src/cadix_counts_api.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace cadix {
namespace {

using tessarel::HttpClientWrapper;
using tessarel::HttpResponse;
using tessarel::Json;
namespace platform = tessarel::platform;

using Client = std::shared_ptr<HttpClientWrapper>;

platform::Future<AwaitingCounts> awaitingOf(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  // The optional is passed on unchecked, so an empty body is left for fromReply to interpret.
  co_return AwaitingCounts::fromReply(response.json());
}

// The ids of the list's objects whose "id" is a text that is not empty, in order.
std::vector<std::string> overrideProjectIds(const std::optional<Json>& list) {
  std::vector<std::string> ids;
  if (!list || !list->is_array()) return ids;
  for (const Json* project : tessarel::objectElements(*list)) {
    const Json* id = tessarel::findValue(*project, "id");
    // Ids are copied out of the JSON, so the result stays valid after the parsed list is gone.
    // Repeated ids are kept, and such a project would be read and counted once per occurrence.
    if (id && id->is_string() && !id->get<std::string>().empty()) ids.push_back(id->get<std::string>());
  }
  return ids;
}

std::int64_t activeOverridesIn(const std::optional<Json>& overrides) {
  std::int64_t active = 0;
  if (!overrides || !overrides->is_array()) return 0;
  for (const Json* item : tessarel::objectElements(*overrides)) {
    const Json* flag = tessarel::findValue(*item, "active");
    // The type is checked before the value, so "true" as text or the number 1 does not count, nor
    // does a missing flag.
    if (flag && flag->is_boolean() && flag->get<bool>()) ++active;
  }
  return active;
}

// The client is taken by value, so the coroutine's share keeps it alive across every suspension.
platform::Future<std::int64_t> countOverrides(Client client) {
  const HttpResponse projects =
      co_await client->get(tessarel::goApiUrl("/go-api/pm/projects"), "listPMProjectsForOverrides");
  std::int64_t total = 0;
  // In turn, never side by side: one project's reply at a time.
  for (const std::string& id : overrideProjectIds(projects.json())) {
    // The lambda captures nothing and gets client and id as parameters, because parameters are
    // copied into the coroutine frame. Captures would live in the temporary closure, which is
    // destroyed at the end of this statement while the request is still running.
    platform::Future<std::optional<Json>> reading = [](Client client,
                                                       std::string id) -> platform::Future<std::optional<Json>> {
      const HttpResponse reply = co_await client->get(
          tessarel::goApiUrl("/go-api/pm/projects/" + platform::encodePathSegment(id) + "/overrides"),
          "listPMProjectOverrides");
      co_return reply.json();
    }(client, id);
    // A project whose overrides cannot be read counts none.
    if (co_await platform::failureOf(reading)) continue;
    // Reached only once the reading has finished without failure, so get() has a value to give.
    // With projects holding 2 active, unreadable and 1 active, the total is 3.
    total += activeOverridesIn(reading.get());
  }
  co_return total;
}

}  // namespace

CadixCountsApi::CadixCountsApi(Client client) : client_(std::move(client)) {}

platform::Future<AwaitingCounts> CadixCountsApi::getAwaiting() {
  return awaitingOf(client_->get(tessarel::goApiUrl("/go-api/pm/awaiting"), "getCadixAwaiting"));
}

platform::Future<std::int64_t> CadixCountsApi::countActiveOverrides() { return countOverrides(client_); }

}  // namespace cadix
