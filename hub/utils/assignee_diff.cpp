/*
 * Compares two assignee lists by user id and builds the JSON for what to add, what to remove and
 * what to show meanwhile.
 */
#include "hub/utils/assignee_diff.h"

#include <set>
#include <string>

#include "shared/src/models/user.h"

namespace cadix {
namespace {

using Users = std::vector<std::shared_ptr<tessarel::User>>;

std::set<std::string> idsOf(const Users& users) {
  std::set<std::string> ids;
  for (const auto& user : users) {
    if (user && user->id) ids.insert(*user->id);
  }
  return ids;
}

// {"assignedUser": [...]} of the users whose id `other` lacks, or none.
std::optional<tessarel::Json> missingFrom(const Users& users, const std::set<std::string>& other) {
  tessarel::Json list = tessarel::Json::array();
  for (const auto& user : users) {
    if (user && user->id && !other.contains(*user->id)) list.push_back({{"id", *user->id}});
  }
  // None, not an empty array, because isEmpty() tests only whether the halves exist.
  if (list.empty()) return std::nullopt;
  return tessarel::Json{{"assignedUser", std::move(list)}};
}

}  // namespace

// From [a, b] to [b, c], `set` holds c, `remove` holds a and `shown` holds b and c. A mere reorder
// fills neither half; a user without an id appears in `shown` alone.
AssigneeDiff computeAssigneeDiff(const Users& before, const Users& after) {
  tessarel::Json people = tessarel::Json::array();
  for (const auto& user : after) {
    if (user) people.push_back(user->toJson());
  }
  return AssigneeDiff{.set = missingFrom(after, idsOf(before)),
                      .remove = missingFrom(before, idsOf(after)),
                      .shown = tessarel::Json{{"assignedUser", std::move(people)}}};
}

}  // namespace cadix
