#include "app/widgets/email/mailbox_compose_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <algorithm>

#include "app/widgets/navigation/material_icon.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr int kFullScreenBelow = 980;
constexpr int kMaxWidth = 640;
constexpr int kMaxHeight = 720;

using Result = MailboxComposeResult;

std::string joined(const std::vector<std::string>& addresses) {
  std::string text;
  for (const std::string& address : addresses) text += (text.empty() ? "" : ", ") + address;
  return text;
}

Gtk::Label* fieldLabel(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  return label;
}

Gtk::Entry* fieldEntry(const std::string& name, const std::string& text) {
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  entry->set_name(name);
  entry->set_text(text);
  entry->set_hexpand(true);
  return entry;
}

std::unique_ptr<Gtk::Widget> buildCompose(const MailboxComposePrefill& prefill, MailboxComposeSize size,
                                          const OverlayDialogComplete<Result>& complete) {
  auto card = std::make_unique<DecoratedBox>(BoxDecoration{});
  card->set_name("mailbox_compose_dialog");
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  card->set_size_request(size.width, size.height);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_border_width(20);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Label* icon = makeMaterialIcon("mail", 22);
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name("mailbox_compose_title");
  title->set_xalign(0);
  header->pack_start(*icon, Gtk::PACK_SHRINK);
  header->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(*header, Gtk::PACK_SHRINK);

  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_row_spacing(8);
  grid->set_column_spacing(12);
  const std::pair<const char*, std::pair<const char*, std::string>> rows[] = {
      {"To", {"mailbox_compose_to", joined(prefill.to)}},
      {"Cc", {"mailbox_compose_cc", joined(prefill.cc)}},
      {"Bcc", {"mailbox_compose_bcc", joined(prefill.bcc)}},
      {"Subject", {"mailbox_compose_subject", prefill.subject}},
  };
  int row = 0;
  for (const auto& [label, field] : rows) {
    grid->attach(*fieldLabel(label), 0, row);
    grid->attach(*fieldEntry(field.first, field.second), 1, row);
    ++row;
  }
  column->pack_start(*grid, Gtk::PACK_SHRINK);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_shadow_type(Gtk::SHADOW_IN);
  auto* body = Gtk::make_managed<Gtk::TextView>();
  body->set_name("mailbox_compose_body");
  body->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  body->set_left_margin(8);
  body->set_top_margin(8);
  body->get_buffer()->set_text(prefill.body);
  scroller->add(*body);
  column->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);

  auto* note = Gtk::make_managed<Gtk::Label>();
  note->set_name("mailbox_compose_note");
  note->set_xalign(0);
  note->set_line_wrap(true);
  column->pack_start(*note, Gtk::PACK_SHRINK);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  auto* close = Gtk::make_managed<Gtk::Button>("Close");
  close->set_name("mailbox_compose_close");
  close->signal_clicked().connect([complete] { complete(std::nullopt); });
  auto* draft = Gtk::make_managed<Gtk::Button>("Save draft");
  draft->set_name("mailbox_compose_save_draft");
  draft->get_style_context()->add_class("suggested-action");
  draft->signal_clicked().connect([complete] { complete(Result::draftSaved); });
  actions->pack_start(*close, Gtk::PACK_SHRINK);
  actions->pack_start(*draft, Gtk::PACK_SHRINK);
  column->pack_start(*actions, Gtk::PACK_SHRINK);
  card->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);

  DecoratedBox* painted = card.get();
  followScreenTheme(*card, [painted, title, note, icon, fullScreen = size.fullScreen](const ThemeData& theme) {
    const ColorScheme& scheme = theme.colorScheme;
    painted->setDecoration(
        BoxDecoration{.color = scheme.surface, .radius = BorderRadius::circular(fullScreen ? 0 : 16)});
    title->set_markup(styledText("New email", theme.textTheme.titleLarge, scheme.onSurface));
    note->set_markup(styledText("No mailbox is connected here: save the e-mail as a draft or copy it to send it.",
                                theme.textTheme.bodySmall, scheme.onSurfaceVariant));
    icon->override_color(Gdk::RGBA(scheme.primary.css()));
  });
  card->show_all();
  return card;
}

}  // namespace

MailboxComposeSize mailboxComposeSize(int windowWidth, int windowHeight) {
  if (windowWidth < kFullScreenBelow) return {windowWidth, windowHeight, true};
  return {std::min(windowWidth, kMaxWidth), std::min(windowHeight, kMaxHeight), false};
}

platform::Future<std::optional<MailboxComposeResult>> showTessarelMailboxCompose(Gtk::Widget& context,
                                                                                 MailboxComposePrefill prefill) {
  const Gtk::Widget* window = context.get_toplevel();
  const MailboxComposeSize size =
      mailboxComposeSize(window ? window->get_allocated_width() : 0, window ? window->get_allocated_height() : 0);
  OverlayDialogBuilder<Result> builder = [prefill = std::move(prefill), size](OverlayDialogComplete<Result> complete) {
    return buildCompose(prefill, size, complete);
  };
  return showOverlayDialog<Result>(context, std::move(builder));
}

}  // namespace tessarel
