#pragma once

#include <optional>
#include <set>
#include <string>

#include "shared/src/mailbox/providers/mailbox_state.h"

namespace tessarel {

// Which messages of the open thread are shown in full: the latest, the opened one, and those expanded by hand,
// which are forgotten when a message of another thread opens. Without the toolkit; one per thread pane.
class MailboxThreadExpansion {
 public:
  // The thread of the opened message: its threadId, else its own id; none while nothing is open.
  [[nodiscard]] static std::optional<std::string> threadKeyOf(const std::optional<MailboxMessage>& opened);

  // Forgets the hand-expanded messages when the state's thread is another one.
  void resetFor(const MailboxState& state);
  [[nodiscard]] bool isExpanded(const MailboxState& state, const std::string& messageId) const;
  void expand(const std::string& messageId) { expanded_.insert(messageId); }
  void collapse(const std::string& messageId) { expanded_.erase(messageId); }

 private:
  std::optional<std::string> threadKey_;
  std::set<std::string> expanded_;
};

}  // namespace tessarel
