/*
 * Draws a mailbox's message column and turns clicks into controller or host calls. show() takes a
 * whole new input, derives a flat list of rows from it, then refills the toolbar slots and the
 * body. Rows reads rows_ and input_ by index whenever the recycling list asks about a row, so both
 * are replaced together before the list hears of the change. The click handlers leave input_ and
 * rows_ alone; what they cause becomes visible at the next show().
 */
#include "shared/src/mailbox/widgets/mailbox_message_list_pane.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <algorithm>

#include "shared/src/mailbox/state/mailbox_config.h"
#include "shared/src/mailbox/state/mailbox_controller.h"
#include "shared/src/mailbox/widgets/email_list_tile.h"
#include "shared/src/mailbox/widgets/mailbox_glyphs.h"
#include "shared/src/mailbox/widgets/mailbox_view_parts.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/recycling_row_list.h"

namespace tessarel {
namespace {

// The numbers kindOf() hands to the recycling list, one per MailboxListRow::Kind. create() ignores
// them, because the three kinds start from the same empty box and differ in what bind() packs into
// it.
constexpr int kCaptionKind = 0;
constexpr int kMessageKind = 1;
constexpr int kLoadMoreKind = 2;

// An empty list shows its folder's rail icon; all mail, which the rail draws apart, the inbox's.
char32_t emptyGlyph(MailboxFolder folder) {
  return folder == MailboxFolder::all ? kMailboxInboxGlyph : mailboxFolderGlyph(folder);
}

// Builds the centred icon, title and subtitle that stand in for the list. The box is managed and
// has no parent yet, so the caller has to pack it into a container, which then owns it.
Gtk::Widget* makeEmptyState(char32_t glyph, const std::string& title, const std::string& subtitle,
                            const ThemeData& theme) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  box->set_name("mailbox_empty_state");
  box->set_valign(Gtk::ALIGN_CENTER);
  box->set_halign(Gtk::ALIGN_CENTER);
  box->pack_start(*makeLineIcon(glyph, 40, theme.colorScheme.onSurfaceVariant), Gtk::PACK_SHRINK);
  TextStyle titleStyle = theme.textTheme.titleMedium;
  titleStyle.fontWeight = 600;
  auto* heading = makeMailboxLabel(title, titleStyle, theme.colorScheme.onSurface, false);
  heading->set_name("mailbox_empty_title");
  heading->set_xalign(0.5);
  box->pack_start(*heading, Gtk::PACK_SHRINK);
  auto* detail = makeMailboxLabel(subtitle, theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant, false);
  detail->set_name("mailbox_empty_subtitle");
  detail->set_xalign(0.5);
  // Lets a long subtitle break into several lines instead of forcing the pane wider; the centred
  // justification then applies to the lines within the label.
  detail->set_line_wrap(true);
  detail->set_justify(Gtk::JUSTIFY_CENTER);
  box->pack_start(*detail, Gtk::PACK_SHRINK);
  return box;
}

}  // namespace

// The rows of the list, each bound by building its tile afresh from the state of the last show().
class MailboxMessageListPane::Rows : public RecyclingRowSource {
 public:
  // Stores the reference and reads nothing through it, because the pane is still running its
  // member initialisers when it creates this source.
  explicit Rows(MailboxMessageListPane& pane) : pane_(pane) {}

  // The index is used unchecked here and in the other methods of this class, so it must be below
  // the size of rows_. The loadMore case leaves the switch to reach the final return, which gives
  // the function a value on each path.
  [[nodiscard]] int kindOf(std::size_t index) const override {
    switch (pane_.rows_[index].kind) {
      case MailboxListRow::Kind::caption:
        return kCaptionKind;
      case MailboxListRow::Kind::message:
        return kMessageKind;
      case MailboxListRow::Kind::loadMore:
        break;
    }
    return kLoadMoreKind;
  }

  // A message is keyed by its id and not by its position, so it keeps its key when rows are added
  // or removed above it. Other rows use their caption text.
  [[nodiscard]] std::string keyOf(std::size_t index) const override {
    const MailboxListRow& row = pane_.rows_[index];
    if (row.kind != MailboxListRow::Kind::message) return row.caption;
    return pane_.input_.state.messages[row.messageIndex].messageId;
  }

  // A row shows again when its message, its tick, the selection mode or the open message changed.
  [[nodiscard]] std::string contentOf(std::size_t index) const override {
    const MailboxListRow& row = pane_.rows_[index];
    // Captions and "Load more" have no content that varies, so their text stays empty and does not
    // signal a change.
    if (row.kind != MailboxListRow::Kind::message) return {};
    const MailboxState& state = pane_.input_.state;
    const MailboxMessage& message = state.messages[row.messageIndex];
    const bool ticked = std::ranges::find(state.selection, message.messageId) != state.selection.end();
    const bool open = state.selectedMessage && state.selectedMessage->messageId == message.messageId;
    // Joins what the row depends on into one comparable text. A message with status "read",
    // starred and ticked but not open, with two labels and the subject "Hi", gives "read|stm|2Hi".
    // The "m" is on each message row while something is ticked, so entering or leaving selection
    // mode changes the text of rows that are not ticked themselves.
    return message.status + "|" + (message.isStarred ? "s" : "") + (ticked ? "t" : "") + (open ? "o" : "") +
           (state.selection.empty() ? "" : "m") + "|" + std::to_string(message.labels.size()) + message.subject;
  }

  // Makes an empty slot that the caller owns through the unique_ptr; the visible content comes
  // from bind(). The type must stay Gtk::Box, which bind() casts to without a check.
  [[nodiscard]] std::unique_ptr<Gtk::Widget> create(int /*kind*/) override {
    return std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  }

  void bind(Gtk::Widget& widget, std::size_t index) override {
    auto& slot = static_cast<Gtk::Box&>(widget);
    // A recycled slot may still hold the widgets of the row it showed before; without this the new
    // tile would be packed beneath the old one.
    discardChildren(slot);
    const MailboxListRow& row = pane_.rows_[index];
    const ThemeData& theme = pane_.theme_;
    if (row.kind == MailboxListRow::Kind::caption) {
      TextStyle style = theme.textTheme.labelSmall;
      style.fontWeight = 700;
      auto* caption = makeMailboxLabel(row.caption, style, theme.colorScheme.onSurfaceVariant);
      caption->set_name("mailbox_section_" + row.caption);
      caption->set_margin_start(16);
      caption->set_margin_top(10);
      caption->set_margin_bottom(4);
      slot.pack_start(*caption, Gtk::PACK_SHRINK);
    } else if (row.kind == MailboxListRow::Kind::loadMore) {
      auto* more = Gtk::make_managed<Gtk::Button>("Load more");
      more->set_name("mailbox_load_more");
      more->set_halign(Gtk::ALIGN_CENTER);
      more->set_margin_top(8);
      more->set_margin_bottom(8);
      // Captures the source and not the row, so the click uses the pane's controller and config
      // and does not depend on an index that may have moved since.
      more->signal_clicked().connect([this] { pane_.controller_.loadMore(pane_.config_); });
      slot.pack_start(*more, Gtk::PACK_SHRINK);
    } else {
      slot.pack_start(*makeTile(pane_.input_.state.messages[row.messageIndex]), Gtk::PACK_SHRINK);
      auto* divider = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
      divider->set_opacity(0.4);
      slot.pack_start(*divider, Gtk::PACK_SHRINK);
    }
    // GTK 3 widgets start hidden, so the children just packed would stay invisible without this.
    slot.show_all();
  }

  // A guess by kind alone: neither the width nor the text of the row is looked at, so a message
  // with chips or a long subject gets the same 96 as a short one.
  [[nodiscard]] int estimateHeight(std::size_t index, int /*width*/) const override {
    switch (pane_.rows_[index].kind) {
      case MailboxListRow::Kind::caption:
        return 30;
      case MailboxListRow::Kind::loadMore:
        return 52;
      case MailboxListRow::Kind::message:
        break;
    }
    return 96;
  }

 private:
  // Builds one tile whose callbacks hold copies of the message and its id. show() replaces input_,
  // so a reference into its messages would dangle if a tile outlived that call; the controller and
  // config are captured by reference and must outlive the pane.
  Gtk::Widget* makeTile(const MailboxMessage& message) {
    const MailboxState& state = pane_.input_.state;
    MailboxController& controller = pane_.controller_;
    const MailboxConfig& config = pane_.config_;
    // Fixed at the moment the tile is built. The "m" in contentOf() changes together with this
    // flag, which marks the tile as due for a new build when selection mode starts or ends.
    const bool selecting = !state.selection.empty();
    const std::string id = message.messageId;
    const auto toggle = [&controller, id] { controller.toggleSelection(id); };
    std::vector<Gtk::Widget*> chips;
    // The builder is optional; without one the tile gets an empty list of chips.
    if (pane_.config_.messageChipsBuilder) chips = pane_.config_.messageChipsBuilder(pane_, message);
    auto* tile = Gtk::make_managed<EmailListTile>(
        message, pane_.theme_,
        EmailListTileOptions{
            .isOpen = state.selectedMessage && state.selectedMessage->messageId == id,
            .chips = std::move(chips),
            .onTap =
                [&controller, &config, selecting, toggle, message] {
                  // With one or more messages ticked, a tap ticks or unticks this one; with none
                  // ticked it opens the message. A long press toggles in both cases, which is how
                  // the first message gets ticked from the list.
                  if (selecting) {
                    toggle();
                  } else {
                    controller.open(message, config);
                  }
                },
            .selectionMode = selecting,
            .isSelected = std::ranges::find(state.selection, id) != state.selection.end(),
            .onSelectedChanged = [toggle](bool) { toggle(); },
            .onLongPress = toggle,
            .onToggleStar = [&controller, message] { controller.toggleStar(message); },
        });
    tile->set_name("mailbox_row_" + id);
    return tile;
  }

  MailboxMessageListPane& pane_;
};

// Builds the parts that last as long as the pane: the search bar, and the empty slots that show()
// fills. The controller, config and theme are kept as references and must outlive it, since
// handlers and later rebuilds use them.
MailboxMessageListPane::MailboxMessageListPane(MailboxController& controller, const MailboxConfig& config,
                                               const ThemeData& theme, MailboxListPaneHost host)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      config_(config),
      theme_(theme),
      host_(std::move(host)),
      searchBar_(Gtk::ORIENTATION_HORIZONTAL, 6),
      bodySlot_(Gtk::ORIENTATION_VERTICAL, 0),
      source_(std::make_unique<Rows>(*this)) {
  set_name("mailbox_message_list_pane");
  const ColorScheme& colors = theme.colorScheme;
  searchBar_.set_name("mailbox_search_bar");
  searchBar_.set_margin_start(8);
  searchBar_.set_margin_end(8);
  searchBar_.set_margin_top(8);
  searchBar_.set_margin_bottom(8);
  searchBar_.pack_start(menuSlot_, Gtk::PACK_SHRINK);
  search_.set_name("mailbox_search");
  search_.set_placeholder_text("Search mail");
  search_.set_icon_from_icon_name("edit-find-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  // Set before signal_changed is connected, so restoring the kept query does not count as typing
  // and starts no search.
  search_.set_text(controller_.query());
  search_.signal_changed().connect([this] { controller_.typeSearch(search_.get_text(), config_); });
  searchBar_.pack_start(search_, Gtk::PACK_EXPAND_WIDGET);
  searchBar_.pack_start(unreadSlot_, Gtk::PACK_SHRINK);
  auto* refresh = makeIconButton(*makeLineIcon(U'\uE145', 18, colors.onSurfaceVariant), "Refresh");
  refresh->set_name("mailbox_refresh");
  refresh->signal_clicked().connect([this] { controller_.reload(config_); });
  searchBar_.pack_start(*refresh, Gtk::PACK_SHRINK);
  pack_start(searchBar_, Gtk::PACK_SHRINK);
  pack_start(toolbarSlot_, Gtk::PACK_SHRINK);
  pack_start(labelSlot_, Gtk::PACK_SHRINK);
  pack_start(bodySlot_, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();
  // Runs one build with a default input, so the slots and the body have content before the first
  // real state arrives.
  show(MailboxListPaneInput{});
}

// The scroller goes first, because it holds list_ without owning it; then the list goes, while
// source_, rows_ and input_ that it reads from still exist.
MailboxMessageListPane::~MailboxMessageListPane() {
  discardChildren(bodySlot_);
  list_.reset();
}

// The order matters: rows_ holds indexes into input_.state.messages, so it has to be derived from
// the new input before anything draws. A non-empty nextCursor means there is a further page. This
// overload hides Gtk::Widget::show(), so plain visibility has to be set by another call, such as
// set_visible().
void MailboxMessageListPane::show(MailboxListPaneInput input) {
  input_ = std::move(input);
  rows_ = mailboxListRows(input_.state, input_.label, !input_.state.nextCursor.empty());
  rebuildToolbar();
  rebuildBody();
}

// Walks rows_ and not the state's messages, so the ids follow the order on screen, which sections
// can make differ from the order in the state. Captions and "Load more" are skipped.
std::vector<std::string> MailboxMessageListPane::listedIds() const {
  std::vector<std::string> ids;
  for (const MailboxListRow& row : rows_) {
    if (row.kind == MailboxListRow::Kind::message) ids.push_back(input_.state.messages[row.messageIndex].messageId);
  }
  return ids;
}

Gtk::Widget* MailboxMessageListPane::makeMoveToMenu() {
  // Replaces the popover of the previous toolbar. rebuildToolbar() has already discarded the old
  // menu button by then, so no button is left pointing at the popover destroyed here.
  moveTo_ = std::make_unique<Gtk::Popover>();
  auto* entries = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (const auto& [value, caption] : {std::pair{"archive", "Archive"}, std::pair{"inbox", "Move to inbox"}}) {
    auto* entry = Gtk::make_managed<Gtk::Button>(caption);
    entry->set_relief(Gtk::RELIEF_NONE);
    entry->set_name(std::string("batch_move_") + value);
    // The value is copied into a string of its own for the handler. The menu closes before the
    // batch starts, because a show() that follows the batch may build a new toolbar and replace
    // moveTo_.
    entry->signal_clicked().connect([this, value = std::string(value)] {
      moveTo_->popdown();
      controller_.batch(mailboxMoveToOp(value), std::nullopt, config_);
    });
    entries->pack_start(*entry, Gtk::PACK_SHRINK);
  }
  // The popover is not a child of the toolbar, so the show_all() on the toolbar slot does not
  // reach these entries.
  entries->show_all();
  moveTo_->add(*entries);
  auto* button = Gtk::make_managed<Gtk::MenuButton>();
  button->set_name("batch_move_to");
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_tooltip_text("Move to");
  nameControl(*button, "Move to");
  button->add(*makeLineIcon(kMailboxMoveToGlyph, 18, theme_.colorScheme.onSurfaceVariant));
  button->set_popover(*moveTo_);
  return button;
}

// Empties and refills the slots around the search field on each show(). The field itself is not
// rebuilt, which would lose the text and cursor of someone typing.
void MailboxMessageListPane::rebuildToolbar() {
  const ColorScheme& colors = theme_.colorScheme;
  discardChildren(menuSlot_);
  if (input_.showMenuButton) {
    auto* menu = makeIconButton(*makeLineIcon(U'\uE115', 18, colors.onSurfaceVariant), "Mailbox menu");
    menu->set_name("mailbox_menu_button");
    menu->signal_clicked().connect([this] {
      if (host_.onOpenMenu) host_.onOpenMenu();
    });
    menuSlot_.pack_start(*menu, Gtk::PACK_SHRINK);
  }
  discardChildren(unreadSlot_);
  auto* unread = makeIconToggle(
      *makeLineIcon(kMailboxUnreadGlyph, 18, input_.unreadOnly ? colors.primary : colors.onSurfaceVariant),
      input_.unreadOnly ? "Show all" : "Show unread only", input_.unreadOnly);
  unread->set_name("mailbox_unread_only");
  // Connected after the toggle got its initial state, so building it pressed triggers nothing. The
  // new value is the opposite of the input being shown, not the state of the widget.
  unread->signal_toggled().connect([this] { controller_.setUnreadOnly(!input_.unreadOnly, config_); });
  unreadSlot_.pack_start(*unread, Gtk::PACK_SHRINK);

  discardChildren(toolbarSlot_);
  const MailboxState& state = input_.state;
  const bool selecting = !state.selection.empty();
  // Hidden and not removed, so the search field keeps its text while the batch toolbar takes its
  // place.
  searchBar_.set_visible(!selecting);
  if (selecting) {
    // The selection and "All" on the first line, the actions as icons on the second: all of them fit the 380 px pane.
    auto* toolbar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    toolbar->set_name("mailbox_batch_toolbar");
    auto* selectionRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* actionsRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
    toolbar->pack_start(*selectionRow, Gtk::PACK_SHRINK);
    toolbar->pack_start(*actionsRow, Gtk::PACK_SHRINK);
    toolbar->set_margin_start(8);
    toolbar->set_margin_end(8);
    toolbar->set_margin_top(6);
    toolbar->set_margin_bottom(6);
    auto* clearButton = makeIconButton(*makeLineIcon(U'\uE1B2', 18, colors.onSurfaceVariant), "Clear selection");
    clearButton->set_name("batch_clear");
    clearButton->signal_clicked().connect([this] { controller_.clearSelection(); });
    selectionRow->pack_start(*clearButton, Gtk::PACK_SHRINK);
    TextStyle countStyle = theme_.textTheme.bodyMedium;
    countStyle.fontWeight = 600;
    selectionRow->pack_start(
        *makeMailboxLabel(std::to_string(state.selection.size()) + " selected", countStyle, colors.onSurface),
        Gtk::PACK_SHRINK);
    for (const MailboxBatchAction& action :
         mailboxBatchActions(state.folder, state.selection.size(), state.messages.size())) {
      // This action opens a menu, so it needs a MenuButton instead of the plain button below. That
      // is also why the moveTo case in the click handler has nothing to do.
      if (action.run == MailboxBatchAction::Run::moveTo) {
        actionsRow->pack_start(*makeMoveToMenu(), Gtk::PACK_SHRINK);
        continue;
      }
      Gtk::Button* button = nullptr;
      if (action.glyph != 0) {
        button = makeIconButton(*makeLineIcon(action.glyph, 18, action.danger ? colors.error : colors.onSurfaceVariant),
                                action.caption);
      } else {
        button = Gtk::make_managed<Gtk::Button>(action.caption);
        button->set_relief(Gtk::RELIEF_NONE);
      }
      button->set_name(action.key);
      button->set_tooltip_text(action.caption);
      // The action is copied, because the vector it comes from is a temporary that ends with the
      // loop, long before a click.
      button->signal_clicked().connect([this, action] {
        switch (action.run) {
          case MailboxBatchAction::Run::selectAll:
            controller_.selectAll();
            break;
          case MailboxBatchAction::Run::deleteForever:
            if (host_.onDeleteForever) host_.onDeleteForever();
            break;
          case MailboxBatchAction::Run::labels:
            if (host_.onLabels) host_.onLabels();
            break;
          case MailboxBatchAction::Run::moveTo:
            break;
          case MailboxBatchAction::Run::batch:
            // An action of this kind without an operation does nothing when clicked.
            if (action.op) controller_.batch(*action.op, std::nullopt, config_);
            break;
        }
      });
      if (action.glyph != 0) {
        actionsRow->pack_start(*button, Gtk::PACK_SHRINK);
      } else {
        // Text buttons go to the right end of the count line. pack_end() fills from the right, so
        // a second one would stand to the left of the first.
        selectionRow->pack_end(*button, Gtk::PACK_SHRINK);
      }
    }
    toolbarSlot_.pack_start(*toolbar, Gtk::PACK_EXPAND_WIDGET);
  }

  discardChildren(labelSlot_);
  if (input_.label) {
    auto* strip = makeMailboxLabel("Label: " + *input_.label, theme_.textTheme.labelMedium, colors.onSurfaceVariant);
    strip->set_name("mailbox_label_strip");
    strip->set_margin_start(16);
    strip->set_margin_bottom(4);
    labelSlot_.pack_start(*strip, Gtk::PACK_SHRINK);
  }
  // Shown for a first load only. While messages are already listed, a reload leaves them in place
  // without the bar.
  if (state.isLoadingMessages && state.messages.empty()) {
    auto* progress = Gtk::make_managed<Gtk::ProgressBar>();
    progress->set_name("mailbox_list_progress");
    progress->pulse();
    labelSlot_.pack_start(*progress, Gtk::PACK_SHRINK);
  }
  // The slots are shown one by one, because show_all() on the whole pane would also bring back the
  // search bar hidden above during a selection.
  toolbarSlot_.show_all();
  labelSlot_.show_all();
  unreadSlot_.show_all();
  menuSlot_.show_all();
}

void MailboxMessageListPane::rebuildBody() {
  const MailboxState& state = input_.state;
  // Chooses between a placeholder and the list. A missing address is tested first, so it wins over
  // loading and over messages left in the state; then come the spinner for a load with nothing to
  // show yet, and "No messages" once loading is over.
  if (state.localPart.empty() || state.messages.empty()) {
    discardChildren(bodySlot_);
    // Dropped after the scroller that held it, and set to null so that the next state with
    // messages builds a new list.
    list_.reset();
    if (state.localPart.empty()) {
      bodySlot_.pack_start(*makeEmptyState(kMailboxPersonalAddressGlyph, "Select an email address",
                                           "Pick an address in the mailbox menu to see its messages.", theme_),
                           Gtk::PACK_EXPAND_WIDGET);
    } else if (state.isLoadingMessages) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->set_name("mailbox_list_spinner");
      spinner->start();
      bodySlot_.pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
    } else {
      bodySlot_.pack_start(*makeEmptyState(emptyGlyph(state.folder), "No messages",
                                           mailboxEmptySubtitle(state.folder, input_.unreadOnly), theme_),
                           Gtk::PACK_EXPAND_WIDGET);
    }
    bodySlot_.show_all();
    return;
  }
  // An existing list and its scroller are kept from one show() to the next, so a changed star or
  // tick does not rebuild the view or send the reader back to the top.
  if (!list_) {
    discardChildren(bodySlot_);
    list_ = std::make_unique<RecyclingRowList>(*source_);
    list_->set_name("mailbox_message_list");
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
    scroller->add(*list_);
    bodySlot_.pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
    bodySlot_.show_all();
  }
  // The count goes first, since the source indexes rows_ unchecked: if 50 rows shrink to 20, rows
  // 20 to 49 no longer exist and must not be asked for by the rebinding that follows.
  list_->setRowCount(rows_.size());
  list_->rebindChangedKeys();
}

}  // namespace tessarel
