#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/mailbox/api/email_aliases_api.h"
#include "shared/src/mailbox/state/mailbox_config.h"

namespace tessarel {

namespace platform {
template <class Key, class Value>
class SaveQueue;
}  // namespace platform
struct EmailAliasesState;

// The e-mail settings' work below their views, each in the container for as long as a view of it is shown and its
// writes run: they change the inbound-address state through EmailAliasesNotifier and report through the notice the
// asking view gave; a rebuilt view finds what was typed, ticked and is being saved. Main loop only.

// Calls `toast` when the host gave one.
void say(const MailboxConfig::Notice& toast, MailboxToastLevel level, const std::string& message);

// The blocked-senders tab: one entry text that every address's field shows and edits, a message for each address,
// the ticks, and one save at a time across them.
class BlockedSendersController final : public platform::ControllerNotifier {
 public:
  BlockedSendersController();
  ~BlockedSendersController() override;

  // The addresses that get a list: the active ones, in list order.
  [[nodiscard]] static std::vector<EmailAliasView> activeAliases(const EmailAliasesState& state);

  // What was typed into the fields: one text, which each address's field shows.
  [[nodiscard]] std::string entry(const EmailAliasView& alias) const;
  // The typed text; clears a shown validation message of that address.
  void setEntry(const EmailAliasView& alias, std::string text);
  [[nodiscard]] std::optional<std::string> entryError(const EmailAliasView& alias) const;
  // A save of this address's list runs.
  [[nodiscard]] bool busy(const EmailAliasView& alias) const;

  [[nodiscard]] bool isSelected(const EmailAliasView& alias, const std::string& entry) const;
  // The address's ticked entries, in list order.
  [[nodiscard]] std::vector<std::string> selectedEntries(const EmailAliasView& alias) const;
  void toggle(const EmailAliasView& alias, const std::string& entry, bool ticked);
  // Every entry of this address; the ticks of the others stay.
  void toggleAll(const EmailAliasView& alias, bool ticked);

  // Adds the typed entry, checked and normalised. While another save runs nothing happens and the text stays; a
  // failed save puts the text back when nothing was typed since.
  void block(const EmailAliasView& alias, MailboxConfig::Notice toast);
  void unblock(const EmailAliasView& alias, const std::vector<std::string>& entries, MailboxConfig::Notice toast);

 private:
  struct Save {
    EmailAliasView alias;
    std::vector<std::string> list;
  };
  using Queue = platform::SaveQueue<std::string, Save>;

  [[nodiscard]] std::shared_ptr<Queue> queue();
  [[nodiscard]] static platform::Future<void> saving(std::shared_ptr<BlockedSendersController> self,
                                                     EmailAliasView alias, std::vector<std::string> list,
                                                     std::string message, std::string restore,
                                                     MailboxConfig::Notice toast);

  std::shared_ptr<Queue> saves_;
  std::string entry_;
  // By local part.
  std::map<std::string, std::string> entryErrors_;
  std::set<std::string> selectedKeys_;
  std::optional<std::string> savingLocalPart_;
};

extern const platform::NotifierProvider<BlockedSendersController> blockedSendersControllerProvider;

// The Mailboxes card: the purpose and name of a new address, its availability (asked 400 ms after the last edit,
// only the latest answer shown), claiming it and changing an active address's name. A claimed address is handed to
// `copy` even when the card has gone.
class EmailAliasesCardController final : public platform::ControllerNotifier {
 public:
  using Copy = std::function<void(const std::string& text)>;

  // "@" and the state's domain; empty while there is none.
  [[nodiscard]] static std::string suffix(const EmailAliasesState* state);

  // The edited name; answers the text the field is to show (lower case).
  [[nodiscard]] std::string type(std::string text);
  [[nodiscard]] const std::string& localPart() const { return localPart_; }
  // The chosen purpose among those still free (all of them without a state).
  [[nodiscard]] EmailAliasTarget selectedTarget(const EmailAliasesState* state) const;
  void selectTarget(EmailAliasTarget target);
  [[nodiscard]] bool checking() const { return checking_; }
  [[nodiscard]] const std::optional<EmailAliasAvailability>& availability() const { return availability_; }
  [[nodiscard]] bool claiming() const { return claiming_; }
  [[nodiscard]] bool canClaim() const;

  void claim(const EmailAliasesState* state, MailboxConfig::Notice toast, Copy copy);
  void rename(EmailAliasView alias, std::string newLocalPart, MailboxConfig::Notice toast);

 private:
  [[nodiscard]] static platform::Future<void> checkingAvailability(std::shared_ptr<EmailAliasesCardController> self,
                                                                   std::string localPart, std::uint64_t request);
  [[nodiscard]] static platform::Future<void> claimingAlias(std::shared_ptr<EmailAliasesCardController> self,
                                                            std::string label, std::string localPart,
                                                            EmailAliasTarget target, MailboxConfig::Notice toast,
                                                            Copy copy);
  [[nodiscard]] static platform::Future<void> renaming(std::shared_ptr<EmailAliasesCardController> self,
                                                       EmailAliasView alias, std::string newLocalPart,
                                                       MailboxConfig::Notice toast);

  std::string localPart_;
  EmailAliasTarget selected_ = EmailAliasTarget::enquiry;
  bool claiming_ = false;
  bool checking_ = false;
  std::optional<EmailAliasAvailability> availability_;
  std::uint64_t availabilityRequest_ = 0;
  platform::Timer debounce_;
};

extern const platform::NotifierProvider<EmailAliasesCardController> emailAliasesCardControllerProvider;

}  // namespace tessarel
