#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/mailbox/providers/mailbox_state.h"
#include "shared/src/mailbox/widgets/mailbox_list_layout.h"

namespace Gtk {
class Popover;
}

namespace tessarel {

class MailboxController;
class RecyclingRowList;
struct MailboxConfig;
struct ThemeData;

// What the pane asks of the screen around it: the drawer, and the two dialogs of the batch toolbar. Its work goes to
// the screen's controller.
struct MailboxListPaneHost {
  std::function<void()> onOpenMenu;
  std::function<void()> onDeleteForever;
  std::function<void()> onLabels;
};

// What one build of the pane shows.
struct MailboxListPaneInput {
  MailboxState state;
  std::optional<std::string> label;
  bool unreadOnly = false;
  bool showMenuButton = false;
};

// The mailbox's middle pane: the search bar ("mailbox_search", with the unread filter and refresh) or, while
// messages are ticked, the batch toolbar ("mailbox_batch_toolbar"); the browsed label; then the list with its
// sections and "Load more" ("mailbox_load_more"), or its empty state. The search field lives as long as the pane, so
// its text and focus survive every show(); a pane made again starts with the text the controller keeps. Loads,
// opens, ticks, stars and batches go to `controller`. Main loop only. Named "mailbox_message_list_pane".
class MailboxMessageListPane : public Gtk::Box {
 public:
  MailboxMessageListPane(MailboxController& controller, const MailboxConfig& config, const ThemeData& theme,
                         MailboxListPaneHost host);
  ~MailboxMessageListPane() override;

  void show(MailboxListPaneInput input);

  [[nodiscard]] std::string searchText() const { return search_.get_text(); }
  [[nodiscard]] const std::vector<MailboxListRow>& rows() const { return rows_; }
  // The ids of the messages it lists, in their order.
  [[nodiscard]] std::vector<std::string> listedIds() const;

 private:
  class Rows;

  [[nodiscard]] Gtk::Widget* makeMoveToMenu();
  void rebuildToolbar();
  void rebuildBody();

  MailboxController& controller_;
  const MailboxConfig& config_;
  const ThemeData& theme_;
  MailboxListPaneHost host_;
  MailboxListPaneInput input_;
  std::vector<MailboxListRow> rows_;
  Gtk::Box searchBar_;
  Gtk::Box menuSlot_;
  Gtk::Entry search_;
  Gtk::Box unreadSlot_;
  Gtk::Box toolbarSlot_;
  Gtk::Box labelSlot_;
  Gtk::Box bodySlot_;
  std::unique_ptr<Rows> source_;
  std::unique_ptr<RecyclingRowList> list_;
  // The "Move to" menu of the toolbar, which no container holds.
  std::unique_ptr<Gtk::Popover> moveTo_;
};

}  // namespace tessarel
