#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/utils/civil_date.h"

namespace tessarel {
class LineItem;
class User;
}  // namespace tessarel

namespace cadix {

// The local calendar days a task claims: from its start (its end without one) to its end (its start without one),
// in order whichever way round they are stored. None for a task without either date.
struct ResequenceSpan {
  tessarel::CivilDate start;
  tessarel::CivilDate end;

  [[nodiscard]] static std::optional<ResequenceSpan> of(const tessarel::LineItem& task);
};

// One person on two open tasks whose days overlap: `first` keeps its dates and `second` is proposed to start the
// day after `first` ends.
struct ResequenceConflict {
  std::shared_ptr<tessarel::User> assignee;
  std::shared_ptr<tessarel::LineItem> first;
  std::shared_ptr<tessarel::LineItem> second;
  tessarel::CivilDate clashDay;       // the first day both claim
  tessarel::CivilDate proposedStart;  // the day after `first` ends

  // "<assignee id>:<first id>:<second id>": the same proposal across recomputations.
  [[nodiscard]] std::string key() const;
  // The trimmed first name, else the e-mail address before its "@", else "this person".
  [[nodiscard]] std::string firstName() const;
  // The last day `first` claims.
  [[nodiscard]] tessarel::CivilDate firstEndDay() const;
  // The local date of `second`'s start, or of its end without one.
  [[nodiscard]] tessarel::CivilDate moveStart() const;
  // Calendar days from moveStart() to `proposedStart`; zero or less when `second` already starts after it.
  [[nodiscard]] int shiftDays() const;
};

// The proposals of one project's task list, by clash day and then key (character codes), each task proposed for a
// move at most once, by the first of its clashes in that order. Finished tasks (done, approved, cancelled, errored,
// rejected, archived) and undated ones take no part; moves are not chained. Within one person's tasks those that
// start on the same day keep their list order. Pure apart from the local time zone; any thread.
[[nodiscard]] std::vector<ResequenceConflict> computeResequenceConflicts(
    const std::vector<std::shared_ptr<tessarel::LineItem>>& tasks);

}  // namespace cadix
