#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {
class User;
}

namespace cadix {

// The assignee change of an issue as the halves of its update body, each {"assignedUser": [{"id": ...}, ...]} or
// none. Callers skip the write when it is empty, else send `set` (an empty object for none) and `remove`.
struct AssigneeDiff {
  std::optional<tessarel::Json> set;
  std::optional<tessarel::Json> remove;
  // {"assignedUser": the new list in the record's own form}: what the issue shows while the change is sent.
  tessarel::Json shown = tessarel::Json::object();

  [[nodiscard]] bool isEmpty() const { return !set && !remove; }
};

// By user id: the added users in the new list's order, the removed ones in the old list's order.
[[nodiscard]] AssigneeDiff computeAssigneeDiff(const std::vector<std::shared_ptr<tessarel::User>>& before,
                                               const std::vector<std::shared_ptr<tessarel::User>>& after);

}  // namespace cadix
