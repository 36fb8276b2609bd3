#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hub/models/cadix_daily_log.h"
#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The state and the save of the daily-log entry form: the typed texts, the day, the percentage and the saving flag,
// for a new entry or a correction of `entry`. The save runs in the application's saves scope, so a form that closes
// meanwhile neither cancels it nor its reload of the list; the form calls detach() and is told nothing more. Holds no
// view. Main loop only; the container outlives it.
class DailyLogFormController : public std::enable_shared_from_this<DailyLogFormController> {
 public:
  static std::shared_ptr<DailyLogFormController> create(tessarel::platform::ProviderContainer& container,
                                                        std::string projectId, std::optional<CadixDailyLog> entry);

  // Runs after every change of the day, the percentage or the saving flag, and after a save cleared nothing.
  void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }
  // Runs once a save succeeded, after its toast: the section closes the form.
  void onDone(std::function<void()> done) { done_ = std::move(done); }
  // The form went: a save under way finishes without calling back.
  void detach();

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
  DailyLogFormController(tessarel::platform::ProviderContainer& container, std::string projectId,
                         std::optional<CadixDailyLog> entry);
  static tessarel::platform::Future<void> saving(std::shared_ptr<DailyLogFormController> self);
  void changed() const;

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::optional<CadixDailyLog> entry_;
  tessarel::DateTime loggedAt_;
  double percent_ = 0;
  bool saving_ = false;
  bool shown_ = true;
  std::function<void()> changed_;
  std::function<void()> done_;
};

}  // namespace cadix
