/*
 * Draws one message as a row of a mailbox list and turns pointer input into the callbacks in its
 * options. The constructor reads the message once and builds all the widgets; the message itself
 * is not kept, so a changed message needs a new tile. Clicks and long presses share the
 * longPressed_ flag, which stops one press from counting as both. The tint for a selected or open
 * row is chosen in the constructor and painted by on_draw beneath the children.
 */
#include "shared/src/mailbox/widgets/email_list_tile.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>

#include "shared/src/mailbox/widgets/email_detail_header.h"
#include "shared/src/mailbox/widgets/mailbox_attachment_format.h"
#include "shared/src/mailbox/widgets/mailbox_dates.h"
#include "shared/src/mailbox/widgets/mailbox_icon.h"
#include "shared/src/mailbox/widgets/mailbox_view_parts.h"
#include "shared/src/mailbox/widgets/sender_avatar.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// Labels past this number are dropped from the row without any mark that there are more.
constexpr std::size_t kShownLabels = 3;

// Takes the style by value, so the theme's original keeps its weight.
TextStyle weighted(TextStyle style, int weight) {
  style.fontWeight = weight;
  return style;
}

}  // namespace

// Both branches refer into the message, so the result is valid only as long as the message is; do
// not pass a temporary and keep the reference. A scheduled message without a scheduled time falls
// back to receivedAt.
const DateTime& mailboxListTileDate(const MailboxMessage& message) {
  return message.isScheduled() && message.scheduledAt ? *message.scheduledAt : message.receivedAt;
}

// The handlers below run long after construction and therefore read the callbacks from options_,
// testing each before the call because any of them may be unset.
EmailListTile::EmailListTile(const MailboxMessage& message, const ThemeData& theme, EmailListTileOptions options)
    : options_(std::move(options)) {
  set_name("mailbox_list_tile");
  // Tells GTK not to paint the themed background of the EventBox, leaving that to on_draw.
  set_app_paintable(true);
  const ColorScheme& colors = theme.colorScheme;
  const TextTheme& text = theme.textTheme;
  const bool unread = message.isUnread();
  const int weight = unread ? 600 : 400;
  const Color strong = unread ? colors.onSurface : colors.onSurfaceVariant;
  const Color muted = colors.onSurfaceVariant;
  // Selection wins over being open: a row that is both gets the 0.14 tint, not the 0.08 one.
  background_ = options_.isSelected ? colors.primary.withOpacity(0.14)
                : options_.isOpen   ? colors.primary.withOpacity(0.08)
                                    : Color{0};

  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_margin_start(12);
  row->set_margin_end(12);
  row->set_margin_top(10);
  row->set_margin_bottom(10);
  // In selection mode the tick box takes the place of the avatar, so a row has one or the other.
  if (options_.selectionMode) {
    auto* tick = Gtk::make_managed<Gtk::CheckButton>();
    tick->set_name("mailbox_row_select");
    // Set before the toggled handler is connected, so the starting state is not reported as a
    // user's change.
    tick->set_active(options_.isSelected);
    tick->set_valign(Gtk::ALIGN_START);
    nameControl(*tick, "Select message");
    tick->signal_toggled().connect([this, tick] {
      if (options_.onSelectedChanged) options_.onSelectedChanged(tick->get_active() && !tick->get_inconsistent());
    });
    row->pack_start(*tick, Gtk::PACK_SHRINK);
  } else {
    auto* avatar = Gtk::make_managed<SenderAvatar>(message.fromName, message.fromAddress, 40);
    avatar->set_valign(Gtk::ALIGN_START);
    row->pack_start(*avatar, Gtk::PACK_SHRINK);
  }

  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  if (unread) {
    auto* dot = Gtk::make_managed<Gtk::Label>();
    dot->set_name("mailbox_row_unread_dot");
    dot->set_markup(styledText("\u25CF", TextStyle{.fontSize = 9}, colors.primary));
    first->pack_start(*dot, Gtk::PACK_SHRINK);
  }
  auto* sender = makeMailboxLabel(mailboxSenderDisplay(message), weighted(text.bodyLarge, weight), strong);
  sender->set_name("mailbox_row_sender");
  // The sender takes the spare width, which pushes the clip, star and date to the end of the line.
  first->pack_start(*sender, Gtk::PACK_EXPAND_WIDGET);
  if (message.hasAttachments()) {
    auto* clip = makeMailboxIcon(kMailboxAttachmentIconAsset, 16, muted);
    clip->set_name("mailbox_row_attachment");
    first->pack_start(*clip, Gtk::PACK_SHRINK);
  }
  auto* starGlyph = Gtk::make_managed<Gtk::Label>();
  starGlyph->set_markup(styledText(message.isStarred ? "\u2605" : "\u2606", TextStyle{.fontSize = 16},
                                   message.isStarred ? colors.tertiary : muted));
  auto* star = makeIconButton(*starGlyph, message.isStarred ? "Unstar" : "Star");
  star->set_name("mailbox_row_star");
  // Only reports the click. The star drawn here follows message.isStarred as it was at
  // construction and does not flip by itself.
  star->signal_clicked().connect([this] {
    if (options_.onToggleStar) options_.onToggleStar();
  });
  first->pack_start(*star, Gtk::PACK_SHRINK);
  dateText_ = formatMailboxListDate(mailboxListTileDate(message));
  auto* date = makeMailboxLabel(dateText_, weighted(text.bodySmall, weight), unread ? colors.primary : muted);
  date->set_name("mailbox_row_date");
  // An ellipsized label may shrink below its text; switching that off makes the row keep room for
  // the whole date.
  date->set_ellipsize(Pango::ELLIPSIZE_NONE);
  first->pack_start(*date, Gtk::PACK_SHRINK);
  lines->pack_start(*first, Gtk::PACK_SHRINK);

  auto* subject = makeMailboxLabel(!trimText(message.subject).empty() ? message.subject : "(No subject)",
                                   weighted(text.bodyMedium, weight), strong);
  subject->set_name("mailbox_row_subject");
  lines->pack_start(*subject, Gtk::PACK_SHRINK);
  if (!trimText(message.snippet).empty()) {
    auto* snippet = makeMailboxLabel(message.snippet, text.bodySmall, muted);
    snippet->set_name("mailbox_row_snippet");
    lines->pack_start(*snippet, Gtk::PACK_SHRINK);
  }
  if (!message.labels.empty()) {
    auto* labels = makeMailboxWrap({}, 6);
    labels->set_name("mailbox_row_labels");
    // Both limits are needed: two labels give two chips, five labels stop at three. labelChips_
    // goes up by the number really added.
    for (std::size_t i = 0; i < message.labels.size() && i < kShownLabels; ++i) {
      auto* chip = Gtk::make_managed<Gtk::Frame>();
      chip->set_name("mailbox_label_chip");
      auto* name = makeMailboxLabel(message.labels[i], text.labelSmall, muted);
      name->set_margin_start(6);
      name->set_margin_end(6);
      chip->add(*name);
      labels->add(*chip);
      ++labelChips_;
    }
    lines->pack_start(*labels, Gtk::PACK_SHRINK);
  }
  if (!options_.chips.empty()) {
    auto* chips = makeMailboxWrap({}, 6);
    chips->set_name("mailbox_row_chips");
    // A GTK widget can have only one parent, so the chips handed over in the options can serve a
    // single tile.
    for (Gtk::Widget* chip : options_.chips) chips->add(*chip);
    lines->pack_start(*chips, Gtk::PACK_SHRINK);
  }
  row->pack_start(*lines, Gtk::PACK_EXPAND_WIDGET);
  add(*row);

  // A long press fires while the button is still down, and its release arrives here afterwards.
  // The flag swallows that one release and is cleared, so onTap is not called as well and the next
  // click works as usual.
  signal_button_release_event().connect(
      [this](GdkEventButton* event) {
        if (event->button != 1) return false;
        if (longPressed_) {
          longPressed_ = false;
          return true;
        }
        if (options_.onTap) options_.onTap();
        return true;
      },
      false);
  // The widget does not own its gesture in GTK 3; the longPress_ member keeps it alive, and
  // without it long presses would stop being recognised.
  longPress_ = Gtk::GestureLongPress::create(*this);
  longPress_->signal_pressed().connect([this](double, double) {
    longPressed_ = true;
    if (options_.onLongPress) options_.onLongPress();
  });
  show_all_children();
}

// The tint goes down before the base class draws the children, or it would cover them. Cairo wants
// channels from 0 to 1, hence the division: 255 becomes 1.0 and 51 becomes 0.2. With zero alpha
// nothing is painted and whatever lies behind the row shows through.
bool EmailListTile::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (background_.alpha() > 0) {
    cr->set_source_rgba(background_.red() / 255.0, background_.green() / 255.0, background_.blue() / 255.0,
                        background_.opacity());
    cr->paint();
  }
  return Gtk::EventBox::on_draw(cr);
}

}  // namespace tessarel
