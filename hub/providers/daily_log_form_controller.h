#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hub/models/cadix_daily_log.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace cadix {

// Which entry form of a project: a new entry (none) or the correction of `entry`. Two keys are one form when they
// are of one project and of the same entry id.
struct DailyLogFormKey {
  std::string projectId;
  std::optional<CadixDailyLog> entry;

  friend bool operator==(const DailyLogFormKey& a, const DailyLogFormKey& b);
};
// "prj-1/new", "prj-1/e1".
[[nodiscard]] std::string toString(const DailyLogFormKey& key);

// The state and the save of the daily-log entry form: the typed texts, the day, the percentage and the saving flag,
// for a new entry or a correction of the key's entry. Keyed by the form, so a form made again binds the same one. The
// save runs in the application's saves scope and holds the controller, so a form that closes meanwhile neither
// cancels it nor its reload of the list. Holds no view. Main loop only.
class DailyLogFormController final : public tessarel::platform::ControllerNotifier {
 public:
  explicit DailyLogFormController(const DailyLogFormKey& key);

  // How many saves went through: a form closes once it sees one more than when it was made.
  [[nodiscard]] int saves() const { return saves_; }

  // As typed; the save trims them.
  std::string summary;
  std::string labour;

  [[nodiscard]] bool correcting() const { return entry_.has_value(); }
  [[nodiscard]] const std::optional<CadixDailyLog>& entry() const { return entry_; }
  // "Edit log entry" / "New log entry".
  [[nodiscard]] std::string title() const;
  // "CORRECTION" / "DRAFT".
  [[nodiscard]] std::string chip() const;
  // "Saving…" while saving, else "Save changes" / "Add entry".
  [[nodiscard]] std::string saveLabel() const;

  [[nodiscard]] const tessarel::DateTime& loggedAt() const { return loggedAt_; }
  [[nodiscard]] std::string dayLabel() const { return formatDiaryDay(loggedAt_); }
  // Whether "Today" shows: the day is not local midnight of today (a value read in UTC never is).
  [[nodiscard]] bool showsToday() const;
  // By calendar days, keeping the time of day.
  void shiftDay(int days);
  void goToday();

  [[nodiscard]] double percent() const { return percent_; }
  // Whole numbers 0..100, as the slider's steps.
  void setPercent(double percent);
  // "25%".
  [[nodiscard]] std::string percentText() const;

  [[nodiscard]] bool saving() const { return saving_; }
  // Refuses an empty entry with the toast "Nothing to log", or creates or updates the entry, reloads the project's
  // diary, shows "Log entry added" / "Log entry updated" with the day and runs the done action. A failure is logged
  // and shown as the toast "Log entry failed"; the typed state stays. Ignored while saving. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> save();

 private:
  static tessarel::platform::Future<void> saving(std::shared_ptr<DailyLogFormController> self);

  std::string projectId_;
  std::optional<CadixDailyLog> entry_;
  tessarel::DateTime loggedAt_;
  double percent_ = 0;
  bool saving_ = false;
  int saves_ = 0;
};

extern const tessarel::platform::NotifierProviderFamily<DailyLogFormController, DailyLogFormKey>
    dailyLogFormControllerProvider;

}  // namespace cadix

template <>
struct std::hash<cadix::DailyLogFormKey> {
  std::size_t operator()(const cadix::DailyLogFormKey& key) const {
    return std::hash<std::string>()(key.projectId) * 31 + std::hash<std::string>()(key.entry ? key.entry->id : "");
  }
};
