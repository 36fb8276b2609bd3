#pragma once

#include <optional>
#include <string>

#include "hub/models/cadix_daily_log.h"

namespace cadix {

// What the daily-log section shows besides its list: the one unfolded site thread, and the form for a new entry or
// for the correction of one. The new-entry flag and the corrected entry are never both set. Lives as long as the
// section is shown.
struct DailyLogViewState {
  std::optional<std::string> unfoldedId;
  bool newEntry = false;
  std::optional<CadixDailyLog> corrected;

  [[nodiscard]] bool formShown() const { return newEntry || corrected.has_value(); }
  // "daily_log_form_" + the corrected entry's id, or + "new"; a different key is a fresh form.
  [[nodiscard]] std::string formKey() const;
  // "Close form" while the new-entry form is open, else "+ Log entry".
  [[nodiscard]] const char* headerLabel() const { return newEntry ? "Close form" : "+ Log entry"; }

  // The header action: flips the new-entry flag; opening it drops a correction.
  void toggleNewEntry();
  void edit(CadixDailyLog entry);
  // After a save or "Cancel".
  void formDone();
  // Folds `id` when it is the unfolded one, else unfolds it alone.
  void toggleEntry(const std::string& id);
};

}  // namespace cadix
