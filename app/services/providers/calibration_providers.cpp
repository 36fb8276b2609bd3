/*
 * Loads the calibration board's memories, finds the report among them and keeps the list of staged
 * file uids. The report provider watches the board provider, so one fetch serves both and a board
 * failure reaches the report too. The staged list is separate state: its methods build a new
 * vector from the current one and set it only when the size differs.
 */
#include "app/services/providers/calibration_providers.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {
namespace {

constexpr const char* kReportName = "CALIBRATION_REPORT";

bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

std::vector<Memory> boardMemoriesOf(const HttpResponse& response) {
  const std::optional<Json> body = response.json();
  std::vector<Memory> memories;
  if (!body) return memories;
  const Json& reply = expectObject(*body, "reply");
  const auto listed = reply.find("memories");
  // A missing or non-array "memories" reads as an empty board, not as a failure.
  if (listed == reply.end() || !listed->is_array()) return memories;
  // The memory decoder refuses blank texts; one such memory must not hide the report that follows it.
  for (const Json* element : objectElements(*listed)) {
    try {
      memories.push_back(Memory::fromJson(*element));
    } catch (const std::exception& error) {
      logWarning(std::string("calibrationBoardMemories: skipping a memory: ") + error.what());
    }
  }
  return memories;
}

}  // namespace

platform::Future<std::vector<Memory>> loadCalibrationBoardMemories(platform::Ref ref) {
  platform::rebuildOnChange(ref, record_kinds::memory);
  // The lambda captures nothing and takes ref as a parameter: a coroutine keeps its parameters in
  // its own frame, while captures would die with the temporary lambda at the first suspension.
  platform::Future<std::vector<Memory>> attempt = [](platform::Ref ref) -> platform::Future<std::vector<Memory>> {
    platform::Future<std::shared_ptr<HttpClientWrapper>> clientLoad = ref.future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<HttpResponse> fetching =
        client->get(goApiUrl("/go-api/memories?scope=board&category=rate-extraction"), "listCalibrationBoardMemories");
    const HttpResponse response = co_await fetching;
    co_return boardMemoriesOf(response);
  }(std::move(ref));
  // Failures of the client load, the request and the decoding all come out here as one value, so
  // they are logged in one place and then rethrown to put the provider in error.
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  logError("calibrationBoardMemories: error fetching board memories: " + describeException(failure).text);
  std::rethrow_exception(failure);
}

platform::Future<std::optional<Memory>> loadCalibrationReport(platform::Ref ref) {
  auto loading = ref.watchFuture(calibrationBoardMemoriesProvider);
  const std::vector<Memory> memories = co_await loading;
  for (const Memory& memory : memories) {
    // A blank report does not end the search: if the first one named so is blank and a later one
    // has text, the later one is returned.
    if (memory.name == kReportName && !blank(memory.content)) co_return memory;
  }
  co_return std::nullopt;
}

void CalibrationStagedFiles::addAll(const std::vector<std::string>& uids) {
  std::vector<std::string> next = state();
  for (const std::string& uid : uids) {
    // The search runs over the growing copy, so repeats within uids are caught as well: [a] with
    // [b, a, b] added becomes [a, b].
    if (std::find(next.begin(), next.end(), uid) == next.end()) next.push_back(uid);
  }
  if (next.size() != state().size()) setState(std::move(next));
}

void CalibrationStagedFiles::remove(const std::string& uid) { removeAll({uid}); }

void CalibrationStagedFiles::removeAll(const std::vector<std::string>& uids) {
  std::vector<std::string> next = state();
  std::erase_if(next, [&](const std::string& uid) { return std::find(uids.begin(), uids.end(), uid) != uids.end(); });
  // Erasing can only shrink the copy, so an equal size means none of the uids was staged and
  // listeners are left alone.
  if (next.size() != state().size()) setState(std::move(next));
}

void CalibrationStagedFiles::clear() {
  if (!state().empty()) setState({});
}

const platform::FutureProvider<std::vector<Memory>> calibrationBoardMemoriesProvider =
    platform::FutureProvider<std::vector<Memory>>("calibrationBoardMemoriesProvider",
                                                  [](platform::Ref& ref) { return loadCalibrationBoardMemories(ref); })
        .autoDispose()
        .noRetry();

const platform::FutureProvider<std::optional<Memory>> calibrationReportProvider =
    platform::FutureProvider<std::optional<Memory>>("calibrationReportProvider",
                                                    [](platform::Ref& ref) { return loadCalibrationReport(ref); })
        .autoDispose()
        .noRetry();

const platform::NotifierProvider<CalibrationStagedFiles> calibrationStagedFilesProvider =
    platform::NotifierProvider<CalibrationStagedFiles>("calibrationStagedFilesProvider").autoDispose();

}  // namespace tessarel
