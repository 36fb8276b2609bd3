#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "shared/src/mailbox/models/email_alias_view.h"

namespace tessarel {

// The mailbox view's own choices, without the toolkit.

// From this width on the rail, list and thread stand side by side; below it the rail is a drawer.
inline constexpr double kMailboxWideLayoutWidth = 980;
inline constexpr int kMailboxRailWidth = 260;
inline constexpr int kMailboxListWidth = 380;
inline constexpr int kMailboxDrawerWidth = 284;
[[nodiscard]] bool mailboxUsesWideLayout(double availableWidth);

// The address to show: the one whose local part is `current` exactly, else the first active, else the first; none
// for no address.
[[nodiscard]] std::optional<std::string> mailboxDefaultAlias(const std::vector<EmailAliasView>& aliases,
                                                             const std::optional<std::string>& current);
// The address the view starts on: the route's trimmed, none when absent.
[[nodiscard]] std::optional<std::string> mailboxInitialAlias(const std::optional<std::string>& initialAlias);

// "1 message will be permanently deleted. This cannot be undone." and its plural.
[[nodiscard]] std::string mailboxDeleteForeverText(std::size_t count);

// Typing reloads once, 350 ms after the last change: each change restarts the wait. Through the Clock, so tests run
// it in virtual time; nothing fires once this is gone. Main loop only.
class MailboxSearchDebounce {
 public:
  static constexpr platform::Clock::Duration kDelay = std::chrono::milliseconds(350);

  explicit MailboxSearchDebounce(std::function<void()> reload) : reload_(std::move(reload)) {}

  void changed();

 private:
  std::function<void()> reload_;
  platform::Timer pending_;
};

}  // namespace tessarel
