#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "shared/src/mailbox/models/sending_identity_view.h"
#include "shared/src/mailbox/state/mailbox_config.h"

namespace Gtk {
class Button;
class Entry;
class Label;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class BlockedSendersController;
class EmailAliasesCardController;
class SendingIdentitiesController;

// What the address cards ask of their host; absent callbacks hide their control or drop the notice.
struct EmailAliasesConfig {
  MailboxConfig::Notice onToast;
  // Opens the inbox at an address's local part.
  std::function<void(const std::string& localPart)> onOpenMailbox;
  // Puts a text on the system clipboard; runs also after the card went.
  std::function<void(const std::string& text)> onCopy;
};

// The views of the e-mail settings. Each shows the inbound-address state of `container` (and the Send from card
// the sending identities), rebuilt on every change and with the theme, and binds its controller in the container
// (email_settings_controllers.h, sending_identities_controllers.h), which a card made again finds as it was: what
// was typed and ticked, and the save or test that runs. Main loop only.

// "Mailboxes": the claim form with its purpose choice ("mailbox_purpose_selector"), name field
// ("mailbox_local_part") and availability hint ("mailbox_availability"), and a row per address
// ("email_alias_row_<local part>"). Framed in a ContentCard unless `embedded`.
class EmailAliasesCard : public Gtk::Box {
 public:
  EmailAliasesCard(platform::ProviderContainer& container, EmailAliasesConfig config, bool embedded);
  ~EmailAliasesCard() override;

 private:
  void rebuild();
  void refreshForm();
  void onTyped();
  void claim();
  void editAddress(const std::string& localPart);

  platform::ProviderContainer& container_;
  EmailAliasesConfig config_;
  EmailAliasesCardController* controller_ = nullptr;
  std::unique_ptr<Gtk::Entry> field_;
  Gtk::Box* content_ = nullptr;
  Gtk::Button* claim_ = nullptr;
  Gtk::Box* hint_ = nullptr;
  bool typing_ = false;
  platform::CancellationScope scope_;
  platform::CoalescedLater later_{scope_, [this] { rebuild(); }};
};

// "Blocked senders": a block per active address with the one shared entry ("blocked_sender_input"), "Block"
// ("blocked_sender_block"), its entries and the ticks.
class BlockedSendersTab : public Gtk::Box {
 public:
  BlockedSendersTab(platform::ProviderContainer& container, EmailAliasesConfig config);
  ~BlockedSendersTab() override;

 private:
  void rebuild();
  void addBlock(Gtk::Box& column, const struct EmailAliasView& alias, bool showAddress, bool canManage);

  platform::ProviderContainer& container_;
  MailboxConfig::Notice toast_;
  BlockedSendersController* controller_ = nullptr;
  // Each address's field, by local part.
  std::map<std::string, Gtk::Entry*> entries_;
  // A change from a control of the tab rebuilds after its signal, not inside it.
  platform::CancellationScope scope_;
  platform::CoalescedLater later_{scope_, [this] { rebuild(); }};
};

// "Send from": the connect buttons, the alias row and a row per sending identity with its menu; "Add SMTP mailbox"
// opens the SMTP dialog over the window.
class SendingIdentitiesCard : public Gtk::Box {
 public:
  using Opener = std::function<platform::Future<void>(std::string url)>;

  SendingIdentitiesCard(platform::ProviderContainer& container, EmailAliasesConfig config, Opener opener);
  ~SendingIdentitiesCard() override;

 private:
  void rebuild();

  platform::ProviderContainer& container_;
  EmailAliasesConfig config_;
  Opener opener_;
  SendingIdentitiesController* controller_ = nullptr;
  platform::CancellationScope scope_;
  platform::CoalescedLater later_{scope_, [this] { rebuild(); }};
};

// The SMTP dialog over the window of `context`, adding a mailbox or editing `editing`; completes when it closes.
[[nodiscard]] platform::Future<void> showSmtpMailboxDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                                           MailboxConfig::Notice toast,
                                                           std::optional<SendingIdentityView> editing);

}  // namespace tessarel
