#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/mailbox/providers/mailbox_state.h"

namespace tessarel {

// How the user left the open thread: which messages are shown in full (the latest, the opened one, and those
// unfolded by hand), whose recipients they unfolded and where they scrolled. Keyed by the thread, so that a pane
// rebuilt for a new width or theme shows the thread as it was, and another thread starts afresh; disposed with the
// last pane that shows it. It makes no request. Main loop only.
class MailboxThreadLayout final : public platform::ControllerNotifier {
 public:
  explicit MailboxThreadLayout(const std::string& /*threadKey*/) {}

  // The thread of the opened message: its threadId, else its own id; none while nothing is open.
  [[nodiscard]] static std::optional<std::string> threadKeyOf(const std::optional<MailboxMessage>& opened);

  [[nodiscard]] bool isExpanded(const MailboxState& state, const std::string& messageId) const;
  void expand(const std::string& messageId);
  void collapse(const std::string& messageId);

  // The recipients row draws its own fold; the layout only remembers it.
  [[nodiscard]] bool recipientsUnfolded(const std::string& messageId) const {
    return unfoldedRecipients_.contains(messageId);
  }
  void setRecipientsUnfolded(const std::string& messageId, bool unfolded);

  // The scroll offset of the messages, remembered as the user scrolls; nothing redraws for it.
  [[nodiscard]] double scroll() const { return scroll_; }
  void rememberScroll(double offset) { scroll_ = offset; }

 private:
  std::set<std::string> expanded_;
  std::set<std::string> unfoldedRecipients_;
  double scroll_ = 0;
};

extern const platform::NotifierProviderFamily<MailboxThreadLayout, std::string> mailboxThreadLayoutProvider;

}  // namespace tessarel
