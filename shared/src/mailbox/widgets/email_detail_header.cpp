/*
 * Builds the top of an opened message from a MailboxMessage, packing the sections in the order
 * they appear: subject, sender block, host chips, actions and attachments. The header is filled
 * once in its constructor and keeps its own copy of the message. The recipients row inside it is
 * the part that changes afterwards, by discarding and remaking its children on each change of
 * fold. Callbacks in the config add host widgets and may take over the opening of attachments.
 * Parts with nothing to show are left out, so they take no spacing.
 */
#include "shared/src/mailbox/widgets/email_detail_header.h"

#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>

#include "shared/src/mailbox/state/mailbox_config.h"
#include "shared/src/mailbox/widgets/email_attachments_section.h"
#include "shared/src/mailbox/widgets/mailbox_attachment_format.h"
#include "shared/src/mailbox/widgets/mailbox_dates.h"
#include "shared/src/mailbox/widgets/mailbox_icon.h"
#include "shared/src/mailbox/widgets/mailbox_view_parts.h"
#include "shared/src/mailbox/widgets/sender_avatar.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/icon_button.h"

namespace tessarel {
// Trimming only decides which field is used; the name itself is returned untouched. A name of two
// spaces gives the address, while " Shop " comes back with its spaces.
std::string mailboxSenderDisplay(const MailboxMessage& message) {
  return !trimText(message.fromName).empty() ? message.fromName : message.fromAddress;
}

std::string mailboxRecipientsLine(const std::vector<std::string>& recipients) {
  // Must come first, since front() on an empty vector is undefined.
  if (recipients.empty()) return {};
  std::string line = "To " + recipients.front();
  if (recipients.size() > 1) {
    const std::size_t others = recipients.size() - 1;
    line += ", " + std::to_string(others) + " other" + (others == 1 ? "" : "s");
  }
  return line;
}

// theme_ is a reference that rebuild() reads again on later toggles, so the theme has to outlive
// the row. rebuild() runs last because it needs the members set above.
MailboxRecipientsRow::MailboxRecipientsRow(std::vector<std::string> recipients, const ThemeData& theme,
                                           MailboxRecipientsFold fold)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4),
      recipients_(std::move(recipients)),
      theme_(theme),
      expanded_(fold.unfolded),
      onToggled_(std::move(fold.onToggled)) {
  set_name("mailbox_recipients_row");
  rebuild();
}

// Does not call onToggled_: a change made from code stays silent, and only the button reports. The
// button's handler calls this first, so onToggled_ receives the new state, true when a folded row
// has just been opened.
void MailboxRecipientsRow::setExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  expanded_ = expanded;
  rebuild();
}

void MailboxRecipientsRow::rebuild() {
  // Both forms start from an empty row, otherwise the new labels and button would be added beside
  // the old ones.
  discardChildren(*this);
  const TextStyle& style = theme_.textTheme.bodySmall;
  const Color muted = theme_.colorScheme.onSurfaceVariant;
  if (!expanded_) {
    auto* line = makeMailboxLabel(mailboxRecipientsLine(recipients_), style, muted);
    line->set_name("mailbox_recipients_line");
    pack_start(*line, Gtk::PACK_EXPAND_WIDGET);
  } else {
    // The word "To" is a widget of its own here, so three recipients make four items that wrap
    // together.
    std::vector<Gtk::Widget*> all{makeMailboxLabel("To", style, muted, false)};
    for (const std::string& recipient : recipients_) all.push_back(makeMailboxLabel(recipient, style, muted, false));
    pack_start(*makeMailboxWrap(all), Gtk::PACK_EXPAND_WIDGET);
  }
  // A single recipient is already named in full by the folded line, so there is nothing to unfold
  // and no button.
  if (recipients_.size() > 1) {
    auto* glyph = Gtk::make_managed<Gtk::Label>(expanded_ ? "\u25B4" : "\u25BE");
    auto* toggle = makeIconButton(*glyph, expanded_ ? "Show fewer recipients" : "Show all recipients");
    toggle->set_name("mailbox_recipients_toggle");
    toggle->signal_clicked().connect([this] {
      setExpanded(!expanded_);
      if (onToggled_) onToggled_(expanded_);
    });
    pack_start(*toggle, Gtk::PACK_SHRINK);
  }
  // GTK 3 widgets start hidden. A row that is already on screen would look empty after a rebuild
  // without this call.
  show_all_children();
}

// The message parameter is moved into message_, so everything below reads the member. The config
// must outlive the header, because the attachment callback further down refers to it.
EmailDetailHeader::EmailDetailHeader(MailboxMessage message, const MailboxConfig& config, const ThemeData& theme,
                                     std::vector<Gtk::Widget*> extraActions,
                                     std::function<void(const std::string& url)> onOpenUrl,
                                     MailboxRecipientsFold recipientsFold)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), message_(std::move(message)) {
  set_name("mailbox_detail_header");
  const ColorScheme& colors = theme.colorScheme;
  const Color muted = colors.onSurfaceVariant;
  const TextTheme& text = theme.textTheme;

  // A copy, so the bold weight does not leak into the theme's own style.
  TextStyle subjectStyle = text.titleLarge;
  subjectStyle.fontWeight = 700;
  auto* subject = makeMailboxLabel(!trimText(message_.subject).empty() ? message_.subject : "(No subject)",
                                   subjectStyle, colors.onSurface, false);
  subject->set_name("mailbox_detail_subject");
  subject->set_selectable(true);
  subject->set_line_wrap(true);
  pack_start(*subject, Gtk::PACK_SHRINK);

  auto* sender = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  sender->pack_start(*Gtk::make_managed<SenderAvatar>(message_.fromName, message_.fromAddress, 44), Gtk::PACK_SHRINK);
  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  TextStyle senderStyle = text.bodyLarge;
  senderStyle.fontWeight = 600;
  first->pack_start(*makeMailboxLabel(mailboxSenderDisplay(message_), senderStyle, colors.onSurface), Gtk::PACK_SHRINK);
  auto* date = makeMailboxLabel(formatMailboxDetailDate(message_.receivedAt), text.bodySmall, muted, false);
  date->set_name("mailbox_detail_date");
  first->pack_start(*date, Gtk::PACK_SHRINK);
  lines->pack_start(*first, Gtk::PACK_SHRINK);
  // With a blank name, mailboxSenderDisplay already shows the address on the first line, and this
  // line would repeat it.
  if (!trimText(message_.fromName).empty())
    lines->pack_start(*makeMailboxLabel(message_.fromAddress, text.bodySmall, muted));
  if (!message_.toAddresses.empty()) {
    lines->pack_start(*Gtk::make_managed<MailboxRecipientsRow>(message_.toAddresses, theme, std::move(recipientsFold)),
                      Gtk::PACK_SHRINK);
  }
  sender->pack_start(*lines, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*sender, Gtk::PACK_SHRINK);

  // The builders are handed the header while it is still being built: the subject and sender are
  // in place, the actions and attachments are not. An empty result adds no wrap, because even an
  // empty visible child would cost the box its 12 pixels of spacing.
  if (config.messageChipsBuilder) {
    if (std::vector<Gtk::Widget*> chips = config.messageChipsBuilder(*this, message_); !chips.empty()) {
      auto* wrap = makeMailboxWrap(chips);
      wrap->set_name("mailbox_detail_chips");
      pack_start(*wrap, Gtk::PACK_SHRINK);
    }
  }
  // Host actions come first and extraActions after them in the same wrap. Either source alone is
  // enough to make the wrap appear.
  std::vector<Gtk::Widget*> actions;
  if (config.messageActionsBuilder) actions = config.messageActionsBuilder(*this, message_);
  actions.insert(actions.end(), extraActions.begin(), extraActions.end());
  if (!actions.empty()) {
    auto* wrap = makeMailboxWrap(actions);
    wrap->set_name("mailbox_detail_actions");
    pack_start(*wrap, Gtk::PACK_SHRINK);
  }

  if (!message_.attachments.empty()) {
    // Stays empty when the host sets no onOpenAttachment, and the section then falls back to
    // onOpenUrl. The lambda copies the message but refers to the config, whose callback is looked
    // up at the time of the click.
    EmailAttachmentsSection::Open open;
    if (config.onOpenAttachment) {
      open = [&config, message = message_](Gtk::Widget& context, const MailboxAttachment& attachment) {
        return config.onOpenAttachment(context, message, attachment);
      };
    }
    pack_start(
        *Gtk::make_managed<EmailAttachmentsSection>(message_.attachments, theme, std::move(onOpenUrl), std::move(open)),
        Gtk::PACK_SHRINK);
  } else if (message_.hasAttachments()) {
    // The server counted attachments without listing them; a listed id stands for at least one.
    const std::int64_t count =
        std::max(message_.attachmentCount, static_cast<std::int64_t>(message_.attachmentIds.size()));
    auto* chip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    chip->pack_start(*makeMailboxIcon(kMailboxAttachmentIconAsset, 14, muted), Gtk::PACK_SHRINK);
    // The larger of the two figures is shown: a count of 0 with two listed ids reads "2
    // attachment(s)", and a count of 5 with two ids reads "5 attachment(s)".
    auto* label = makeMailboxLabel(std::to_string(count) + " attachment(s)", text.bodySmall, muted, false);
    label->set_name("mailbox_detail_attachment_count");
    chip->pack_start(*label, Gtk::PACK_SHRINK);
    auto* frame = Gtk::make_managed<Gtk::Frame>();
    frame->add(*chip);
    // Keeps the frame as wide as its content; by default it would stretch across the vertical box.
    frame->set_halign(Gtk::ALIGN_START);
    pack_start(*frame, Gtk::PACK_SHRINK);
  }
  // Reaches the host's chips and actions too, so one that its builder hid becomes visible here
  // unless it is marked no-show-all.
  show_all_children();
}

}  // namespace tessarel
