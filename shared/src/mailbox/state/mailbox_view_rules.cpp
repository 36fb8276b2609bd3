/*
 * Holds small decisions of the mailbox view as plain functions of their arguments, plus a timer
 * that delays the search reload.
 */
#include "shared/src/mailbox/state/mailbox_view_rules.h"

#include <algorithm>

#include "shared/src/utils/trim_text.h"

namespace tessarel {

bool mailboxUsesWideLayout(double availableWidth) { return availableWidth >= kMailboxWideLayoutWidth; }

std::optional<std::string> mailboxDefaultAlias(const std::vector<EmailAliasView>& aliases,
                                               const std::optional<std::string>& current) {
  if (aliases.empty()) return std::nullopt;
  if (current && !current->empty()) {
    const auto found = std::ranges::find(aliases, *current, &EmailAliasView::localPart);
    if (found != aliases.end()) return found->localPart;
  }
  // Reached also when `current` names no listed address, so a stale choice falls back instead of
  // showing nothing.
  const auto active = std::ranges::find(aliases, EmailAliasStatus(EmailAliasStatus::active), &EmailAliasView::status);
  return active != aliases.end() ? active->localPart : aliases.front().localPart;
}

std::optional<std::string> mailboxInitialAlias(const std::optional<std::string>& initialAlias) {
  if (!initialAlias) return std::nullopt;
  // A blank text becomes an empty string rather than none; mailboxDefaultAlias treats both as no
  // choice.
  return std::string(trimText(*initialAlias));
}

std::string mailboxDeleteForeverText(std::size_t count) {
  return std::to_string(count) + " message" + (count == 1 ? "" : "s") +
         " will be permanently deleted. This cannot be undone.";
}

void MailboxSearchDebounce::changed() {
  // Dropping the waiting timer restarts the delay: changes at 0 and 200 ms give one reload at 550
  // ms.
  pending_.cancel();
  pending_ = platform::Clock::current().timer(kDelay, [this] { reload_(); });
}

}  // namespace tessarel
