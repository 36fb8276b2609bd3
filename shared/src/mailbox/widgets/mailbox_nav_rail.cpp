/*
 * Builds the mailbox's side column once, in the constructor, from an input it then keeps: header,
 * compose button, address switcher, folders and labels. Folders and labels share one row builder
 * and differ in their name, icon and callback. Clicks change nothing in the rail itself; they call
 * the functions stored in input_, so the selection and counts drawn stay those of that input.
 */
#include "shared/src/mailbox/widgets/mailbox_nav_rail.h"

#include <gtkmm/button.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/scrolledwindow.h>

#include "shared/src/mailbox/widgets/mailbox_glyphs.h"
#include "shared/src/mailbox/widgets/mailbox_list_layout.h"
#include "shared/src/mailbox/widgets/mailbox_view_parts.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// What one row needs, whether it stands for a folder or a label. The name is not shown: it forms
// the widget names, and a "label_" prefix marks a label row.
struct FolderItem {
  std::string name;
  char32_t glyph;
  std::string title;
  bool selected;
  std::int64_t count;
  bool emphasizeCount;
  std::function<void()> onTap;
};

// Builds a row as a flat button around icon, title and count. The item is read during the call and
// its callback copied into the signal, so callers can pass a temporary.
Gtk::Button* makeFolderItem(const FolderItem& item, const ThemeData& theme) {
  const ColorScheme& colors = theme.colorScheme;
  const Color ink = item.selected ? colors.onPrimaryContainer : colors.onSurface;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->pack_start(*makeLineIcon(item.glyph, 18, item.selected ? ink : colors.onSurfaceVariant), Gtk::PACK_SHRINK);
  TextStyle titleStyle = theme.textTheme.bodyMedium;
  if (item.selected) titleStyle.fontWeight = 600;
  row->pack_start(*makeMailboxLabel(item.title, titleStyle, ink), Gtk::PACK_EXPAND_WIDGET);
  // A count of zero or below adds no widget, leaving the title the full width.
  if (item.count > 0) {
    TextStyle countStyle = theme.textTheme.labelMedium;
    countStyle.fontWeight = item.emphasizeCount ? 700 : 400;
    auto* count = makeMailboxLabel(std::to_string(item.count), countStyle,
                                   item.emphasizeCount ? colors.primary : colors.onSurfaceVariant, false);
    count->set_name("mailbox_folder_count_" + item.name);
    count->set_xalign(1);
    // A minimum width of 24 with the text aligned right lines up the last digits of short counts
    // such as 3 and 12 from row to row; -1 leaves the height natural.
    count->set_size_request(24, -1);
    row->pack_end(*count, Gtk::PACK_SHRINK);
  }
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_relief(Gtk::RELIEF_NONE);
  // An item named "inbox" becomes "mailbox_folder_inbox", while "label_Work" becomes
  // "mailbox_label_Work", so a label called "inbox" does not share its name with the folder.
  button->set_name(item.name.starts_with("label_") ? "mailbox_" + item.name : "mailbox_folder_" + item.name);
  button->add(*row);
  if (item.selected) button->get_style_context()->add_class("mailbox_selected_folder");
  button->signal_clicked().connect(item.onTap);
  return button;
}

}  // namespace

// The argument is moved into input_ first, so the body and the handlers must read input_ and not
// the emptied parameter. The handlers capture the rail itself and look up their callback at click
// time.
MailboxNavRail::MailboxNavRail(MailboxNavRailInput input, const ThemeData& theme)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), input_(std::move(input)) {
  set_name("mailbox_nav_rail");
  set_margin_start(12);
  set_margin_end(12);
  set_margin_top(12);
  const ColorScheme& colors = theme.colorScheme;

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->pack_start(*makeLineIcon(kMailboxUnreadGlyph, 20, colors.primary), Gtk::PACK_SHRINK);
  TextStyle titleStyle = theme.textTheme.titleMedium;
  titleStyle.fontWeight = 700;
  header->pack_start(*makeMailboxLabel("Mailbox", titleStyle, colors.onSurface), Gtk::PACK_EXPAND_WIDGET);
  // The button exists only if there is a callback, which is why its handler calls it without a
  // test. Compose below is shown regardless and tests its callback on click instead.
  if (input_.onOpenSettings) {
    auto* settings =
        makeIconButton(*makeLineIcon(kMailboxSettingsGlyph, 18, colors.onSurfaceVariant), "Email settings");
    settings->set_name("mailbox_settings_button");
    settings->signal_clicked().connect([this] { input_.onOpenSettings(); });
    header->pack_end(*settings, Gtk::PACK_SHRINK);
  }
  pack_start(*header, Gtk::PACK_SHRINK);

  auto* composeRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  composeRow->set_halign(Gtk::ALIGN_CENTER);
  composeRow->pack_start(*makeLineIcon(kMailboxComposeGlyph, 18, colors.onPrimary), Gtk::PACK_SHRINK);
  composeRow->pack_start(*Gtk::make_managed<Gtk::Label>("Compose"), Gtk::PACK_SHRINK);
  auto* compose = Gtk::make_managed<Gtk::Button>();
  compose->set_name("mailbox_compose_button");
  compose->get_style_context()->add_class("suggested-action");
  compose->add(*composeRow);
  compose->signal_clicked().connect([this] {
    if (input_.onCompose) input_.onCompose();
  });
  pack_start(*compose, Gtk::PACK_SHRINK);

  // Without a switcher popover_ stays null.
  if (mailboxShowsAliasSwitcher(input_.aliases)) pack_start(*makeSwitcher(theme), Gtk::PACK_SHRINK);
  if (input_.isLoadingAliases) {
    auto* progress = Gtk::make_managed<Gtk::ProgressBar>();
    progress->set_name("mailbox_aliases_progress");
    progress->pulse();
    pack_start(*progress, Gtk::PACK_SHRINK);
  }

  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  // The row is gone when the loop moves on, so its handler takes a copy of the folder. Which row
  // counts as selected is decided by mailboxFolderRows(), not here.
  for (const MailboxFolderRow& row : mailboxFolderRows(input_.folder, input_.label, input_.counts)) {
    list->pack_start(*makeFolderItem({.name = std::string(row.folder.name()),
                                      .glyph = mailboxFolderGlyph(row.folder),
                                      .title = row.title,
                                      .selected = row.selected,
                                      .count = row.count,
                                      .emphasizeCount = row.emphasizeCount,
                                      .onTap =
                                          [this, folder = row.folder] {
                                            if (input_.onFolderSelected) input_.onFolderSelected(folder);
                                          }},
                                     theme),
                     Gtk::PACK_SHRINK);
  }
  // Without labels the "Labels" caption is left out too, so no heading stands over an empty
  // section.
  if (!input_.labels.empty()) {
    TextStyle captionStyle = theme.textTheme.labelSmall;
    captionStyle.fontWeight = 600;
    auto* caption = makeMailboxLabel("Labels", captionStyle, colors.onSurfaceVariant);
    caption->set_margin_top(12);
    caption->set_margin_start(12);
    list->pack_start(*caption, Gtk::PACK_SHRINK);
    for (const MailboxLabel& label : input_.labels) {
      // A label is highlighted only while the folder is all mail and the browsed label has its
      // name. With the inbox open, or no label set, the comparison fails and the row stays plain.
      list->pack_start(*makeFolderItem({.name = "label_" + label.name,
                                        .glyph = kMailboxLabelGlyph,
                                        .title = label.name,
                                        .selected = input_.folder == MailboxFolder::all && input_.label == label.name,
                                        .count = label.count,
                                        .emphasizeCount = false,
                                        .onTap =
                                            [this, name = label.name] {
                                              if (input_.onLabelSelected) input_.onLabelSelected(name);
                                            }},
                                       theme),
                       Gtk::PACK_SHRINK);
    }
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Just the folders and labels scroll, so the header, compose button and switcher stay in view
  // however many labels there are. Horizontal scrolling is off, which makes the rail at least as
  // wide as its rows need.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*list);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();
}

// Destroying popover_ needs the full Gtk::Popover type, which the popover header included above
// provides.
MailboxNavRail::~MailboxNavRail() = default;

// Builds the button showing the current address and the popover listing the others with it. The
// rail keeps the popover in popover_ while the returned button is managed and must be packed by
// the caller. A second call would destroy the popover the first button uses, so the constructor
// calls it once.
Gtk::Widget* MailboxNavRail::makeSwitcher(const ThemeData& theme) {
  const ColorScheme& colors = theme.colorScheme;
  TextStyle mono = theme.textTheme.bodySmall;
  mono.fontFamily = "monospace";
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* current =
      makeMailboxLabel(mailboxAliasSwitcherText(input_.aliases, input_.selectedAlias), mono, colors.onSurface);
  current->set_name("mailbox_alias_switcher_text");
  face->pack_start(*current, Gtk::PACK_EXPAND_WIDGET);
  face->pack_end(*makeLineIcon(kMailboxChevronDownGlyph, 14, colors.onSurfaceVariant), Gtk::PACK_SHRINK);

  auto* entries = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  popover_ = std::make_unique<Gtk::Popover>();
  Gtk::Popover* popover = popover_.get();
  for (const EmailAliasView& alias : input_.aliases) {
    auto* entry = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    entry->set_size_request(-1, 48);
    entry->pack_start(
        *makeLineIcon(alias.ownerType == "COMPANY" ? kMailboxCompanyAddressGlyph : kMailboxPersonalAddressGlyph, 18,
                      colors.onSurfaceVariant),
        Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    texts->set_valign(Gtk::ALIGN_CENTER);
    texts->pack_start(*makeMailboxLabel(alias.address, mono, colors.onSurface), Gtk::PACK_SHRINK);
    texts->pack_start(
        *makeMailboxLabel(std::string(alias.target.label()), theme.textTheme.labelSmall, colors.onSurfaceVariant),
        Gtk::PACK_SHRINK);
    entry->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_relief(Gtk::RELIEF_NONE);
    button->set_name("mailbox_alias_" + alias.localPart);
    button->add(*entry);
    // Closes the popover before reporting the choice, because the callback may lead to this rail
    // being replaced, and nothing here is touched after it. The local part is copied for the
    // handler, and it is what the callback receives, not the full address shown in the entry.
    button->signal_clicked().connect([this, popover, localPart = alias.localPart] {
      popover->popdown();
      if (input_.onAliasChanged) input_.onAliasChanged(localPart);
    });
    entries->pack_start(*button, Gtk::PACK_SHRINK);
  }
  // The popover's content is outside the rail's own child tree, so show_all_children() in the
  // constructor would leave these entries hidden.
  entries->show_all();
  popover->add(*entries);

  auto* switcher = Gtk::make_managed<Gtk::MenuButton>();
  switcher->set_name("mailbox_alias_switcher");
  switcher->set_popover(*popover);
  switcher->add(*face);
  nameIconControl(*switcher, "Switch mailbox");
  nameControl(*switcher, "Switch mailbox");
  return switcher;
}

}  // namespace tessarel
