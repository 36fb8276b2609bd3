#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/mailbox/models/email_alias_view.h"
#include "shared/src/mailbox/models/mailbox_folder.h"
#include "shared/src/mailbox/models/mailbox_message.h"

namespace Gtk {
class Popover;
}

namespace tessarel {

struct ThemeData;

// What the rail shows and where its picks go; the mailbox view makes one per build.
struct MailboxNavRailInput {
  std::vector<EmailAliasView> aliases;
  std::optional<std::string> selectedAlias;
  MailboxFolder folder = MailboxFolder::inbox;
  std::optional<std::string> label;
  std::optional<MailboxCounts> counts;
  std::vector<MailboxLabel> labels;
  std::function<void()> onCompose;
  std::function<void(MailboxFolder folder)> onFolderSelected;
  std::function<void(const std::string& label)> onLabelSelected;
  std::function<void(const std::string& localPart)> onAliasChanged;
  bool isLoadingAliases = false;
  std::function<void()> onOpenSettings;  // none: no settings button
};

// The mailbox's left pane: the title with the settings button ("mailbox_settings_button"), "Compose"
// ("mailbox_compose_button"), the address switcher ("mailbox_alias_switcher", for two addresses or more), the seven
// folders ("mailbox_folder_inbox", ...) with their counts ("mailbox_folder_count_inbox", only above 0) and the
// address's labels ("mailbox_label_<name>"). It keeps no state. Main loop only. Named "mailbox_nav_rail".
class MailboxNavRail : public Gtk::Box {
 public:
  MailboxNavRail(MailboxNavRailInput input, const ThemeData& theme);
  ~MailboxNavRail() override;

 private:
  [[nodiscard]] Gtk::Widget* makeSwitcher(const ThemeData& theme);

  MailboxNavRailInput input_;
  // The switcher's menu, which no container holds.
  std::unique_ptr<Gtk::Popover> popover_;
};

}  // namespace tessarel
