/*
 * Moves the daily-log section between no form, the new-entry form and a correction; opening one
 * form clears the other, while the unfolded entry is kept apart and survives all of these form
 * changes.
 */
#include "hub/models/daily_log_view_state.h"

#include <utility>

namespace cadix {

std::string DailyLogViewState::formKey() const {
  return std::string("daily_log_form_") + (corrected ? corrected->id : std::string("new"));
}

void DailyLogViewState::toggleNewEntry() {
  newEntry = !newEntry;
  if (newEntry) corrected.reset();
}

void DailyLogViewState::edit(CadixDailyLog entry) {
  newEntry = false;
  corrected = std::move(entry);
}

void DailyLogViewState::formDone() {
  newEntry = false;
  corrected.reset();
}

void DailyLogViewState::toggleEntry(const std::string& id) {
  if (unfoldedId == id) {
    unfoldedId.reset();
  } else {
    unfoldedId = id;
  }
}

}  // namespace cadix
