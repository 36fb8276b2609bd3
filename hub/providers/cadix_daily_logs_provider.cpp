/*
 * Reads a project's daily logs through a provider family and deletes single entries. The two meet
 * in the change hub: a delete that succeeded publishes a daily-log change, and the provider, which
 * follows that kind, loads again.
 */
#include "hub/providers/cadix_daily_logs_provider.h"

#include <memory>
#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "hub/src/cadix_daily_log_api.h"
#include "platform/async/save_scope.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/logging/string_logging_extension.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using Client = std::shared_ptr<tessarel::HttpClientWrapper>;
using Logs = std::vector<CadixDailyLog>;

// The project id is taken by value, since it is used only after the wait for the client, when the
// caller's key reference may be gone.
platform::Future<Logs> loadDailyLogs(platform::Ref ref, std::string projectId) {
  platform::Future<Client> clientLoad = ref.watchFuture(tessarel::httpClientProvider);
  Client client = co_await clientLoad;
  platform::Future<Logs> fetching = CadixDailyLogApi(std::move(client)).list(std::move(projectId));
  co_return co_await fetching;
}

// The container is held by reference and used after both waits, so it must outlive the request;
// the ids are copies of the coroutine's own.
platform::Future<void> deleting(platform::Future<Client> reading, platform::ProviderContainer& container,
                                std::string projectId, std::string entryId) {
  const Client client = co_await reading;
  // Passed without a move, as the log line and the published change still need the id.
  platform::Future<void> removing = CadixDailyLogApi(client).remove(entryId);
  co_await removing;
  tessarel::logInfo("Deleted daily log " + entryId + " on project " + projectId);
  // Reached only when the removal succeeded: an error at either wait leaves the coroutine earlier,
  // and no list is reloaded.
  platform::publishChange(container, {record_kind::dailyLog, entryId, true});
}

}  // namespace

const platform::FutureProviderFamily<Logs, std::string> cadixDailyLogsProvider =
    platform::FutureProviderFamily<Logs, std::string>("cadixDailyLogsProvider",
                                                      [](platform::Ref& ref, const std::string& projectId) {
                                                        // Names no record id, so a change to one project's
                                                        // diary rebuilds the loaded diaries of other
                                                        // projects too.
                                                        platform::rebuildOnChange(ref, record_kind::dailyLog);
                                                        return loadDailyLogs(ref, projectId);
                                                      })
        .autoDispose(false)
        .noRetry();

platform::Future<void> deleteDailyLogEntry(platform::ProviderContainer& container, std::string projectId,
                                           std::string entryId) {
  // Built before the flow starts, because entryId is moved away in that call.
  const std::string what = "Delete daily log " + entryId;
  platform::Future<void> flow =
      deleting(container.future(tessarel::httpClientProvider), container, std::move(projectId), std::move(entryId));
  platform::SaveScope::application().run(what, flow);
  return flow;
}

}  // namespace cadix
