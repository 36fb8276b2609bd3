#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/src/triggers/models/board_trigger_enums.h"

namespace tessarel {

enum class TriggerScopeKind : std::uint8_t { owner, board };

// "owner", "board".
[[nodiscard]] std::string_view triggerScopeKindWire(TriggerScopeKind kind);

// Selects one list of board triggers and keys that list's state: the signed-in user's own triggers (owner) or those
// of one assessment or hub project (board).
struct TriggerScope {
  TriggerScopeKind kind = TriggerScopeKind::owner;
  // Kept as given: an uid with blanks around it is another scope than the trimmed one.
  std::string assessmentUid;
  // Empty, or the category the backend needs to find the board ("PROJECTMANAGEMENT" for hub projects).
  std::string category;
  std::vector<TriggerOrigin> origins;

  // The owner scope, which every view of "your triggers" shares.
  [[nodiscard]] static TriggerScope owner() { return {}; }
  [[nodiscard]] static TriggerScope board(std::string assessmentUid, std::string category = {}) {
    return {
        .kind = TriggerScopeKind::board, .assessmentUid = std::move(assessmentUid), .category = std::move(category)};
  }

  // The owner scope, or a board scope whose uid is not blank.
  [[nodiscard]] bool isResolvable() const;
  // "<uid>:<category>" for a board scope, "" for the owner scope.
  [[nodiscard]] std::string subject() const;
  // The origins' wire values joined with ",".
  [[nodiscard]] std::string originsKey() const;

  // Kind, subject and origins decide: the text form of a scope key.
  friend bool operator==(const TriggerScope& left, const TriggerScope& right);
};

// "owner" or "board:<subject>", with "|<origins>" when some are set: how a member of the list family prints.
[[nodiscard]] std::string toString(const TriggerScope& scope);

}  // namespace tessarel

template <>
struct std::hash<tessarel::TriggerScope> {
  std::size_t operator()(const tessarel::TriggerScope& scope) const noexcept;
};
