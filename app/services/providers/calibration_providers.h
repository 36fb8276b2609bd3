#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/memory/memory.h"

namespace tessarel {

// The memories the agent keeps on the calibration board: GET "/go-api/memories" with scope "board" and category
// "rate-extraction", the object elements of "memories" in reply order (one that is no memory skipped with a warning). A
// reply other than 200 fails ("Failed to fetch calibration board memories: <status> <body>"); every failure is logged
// ("calibrationBoardMemories: error fetching board memories: ...") and fails the list. The calibration chat context
// invalidates it after the agent's memory tools.
[[nodiscard]] platform::Future<std::vector<Memory>> loadCalibrationBoardMemories(platform::Ref ref);
extern const platform::FutureProvider<std::vector<Memory>> calibrationBoardMemoriesProvider;

// The first board memory named "CALIBRATION_REPORT" whose content is not blank, or none; fails with the board list.
[[nodiscard]] platform::Future<std::optional<Memory>> loadCalibrationReport(platform::Ref ref);
extern const platform::FutureProvider<std::optional<Memory>> calibrationReportProvider;

// The documents chosen for the next calibration run: file uids in the order they were added. Each change replaces
// the list, and only a change of membership notifies. Lives while a calibration view watches it.
class CalibrationStagedFiles : public platform::Notifier<std::vector<std::string>> {
 public:
  [[nodiscard]] std::vector<std::string> build() override { return {}; }

  void addAll(const std::vector<std::string>& uids);
  void remove(const std::string& uid);
  void removeAll(const std::vector<std::string>& uids);
  void clear();
};
extern const platform::NotifierProvider<CalibrationStagedFiles> calibrationStagedFilesProvider;

}  // namespace tessarel
