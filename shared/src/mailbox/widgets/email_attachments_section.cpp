/*
 * Builds the attachment area of a message once, in the constructor: a summary line, then a FlowBox
 * holding a card for each attachment. makeCard wires the click handlers, which run later through
 * the callbacks kept in the section. A click on a Download button goes straight to onOpenUrl_,
 * while a click on the card itself goes through open(), which chooses between the two callbacks.
 * An empty download address turns both ways off for that card.
 */
#include "shared/src/mailbox/widgets/email_attachments_section.h"

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>

#include <numeric>

#include "platform/async/owned_work.h"
#include "shared/src/mailbox/widgets/mailbox_attachment_format.h"
#include "shared/src/mailbox/widgets/mailbox_icon.h"
#include "shared/src/mailbox/widgets/middle_ellipsis_text.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/safe_file_name.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// What a card of at most 260 pixels leaves its name beside the icon, the size and the Download button.
constexpr int kCardNameWidth = 150;

}  // namespace
// The std::int64_t start value keeps the running sum 64 bits wide, where a plain 0 would make it
// an int. Sizes of 10 and 20 give a total of 30 and the text "2 attachments", followed in brackets
// by what formatMailboxBytes makes of 30.
std::string mailboxAttachmentSummary(const std::vector<MailboxAttachment>& attachments) {
  const std::int64_t total = std::accumulate(attachments.begin(), attachments.end(), std::int64_t{0},
                                             [](std::int64_t sum, const MailboxAttachment& a) { return sum + a.size; });
  std::string text = std::to_string(attachments.size()) + " attachment" + (attachments.size() == 1 ? "" : "s");
  if (const std::string size = formatMailboxBytes(total); !size.empty()) text += " (" + size + ")";
  return text;
}

// The body reads attachments_ and not the parameter, which has been moved from by then. The theme
// is used only while building, so a theme change needs a new section. onOpenUrl must be callable
// once an attachment has a download address, because its callers do not test it.
EmailAttachmentsSection::EmailAttachmentsSection(std::vector<MailboxAttachment> attachments, const ThemeData& theme,
                                                 OpenUrl onOpenUrl, Open onOpen)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      attachments_(std::move(attachments)),
      onOpenUrl_(std::move(onOpenUrl)),
      onOpen_(std::move(onOpen)) {
  set_name("mailbox_attachments_section");
  const Color muted = theme.colorScheme.onSurfaceVariant;
  auto* summary = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  summary->pack_start(*makeMailboxIcon(kMailboxAttachmentIconAsset, 14, muted), Gtk::PACK_SHRINK);
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_name("mailbox_attachments_summary");
  text->set_markup(styledText(mailboxAttachmentSummary(attachments_), theme.textTheme.bodySmall, muted));
  text->set_ellipsize(Pango::ELLIPSIZE_END);
  text->set_xalign(0);
  summary->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*summary, Gtk::PACK_SHRINK);

  auto* cards = Gtk::make_managed<Gtk::FlowBox>();
  // A FlowBox selects the clicked child by default; the cards handle clicks themselves, so
  // selection is turned off.
  cards->set_selection_mode(Gtk::SELECTION_NONE);
  cards->set_column_spacing(8);
  cards->set_row_spacing(8);
  cards->set_homogeneous(false);
  for (const MailboxAttachment& attachment : attachments_) cards->add(*makeCard(attachment, theme));
  pack_start(*cards, Gtk::PACK_SHRINK);
}

// Returns a managed widget, which the container it is added to then owns.
Gtk::Widget* EmailAttachmentsSection::makeCard(const MailboxAttachment& attachment, const ThemeData& theme) {
  // This one flag decides the icon colour, the sensitivity of button and card, and whether
  // handlers are connected, so the look and the behaviour cannot disagree.
  const bool available = !attachment.downloadUrl.empty();
  const Color muted = theme.colorScheme.onSurfaceVariant;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_margin_start(8);
  row->set_margin_end(8);
  row->set_size_request(-1, 36);
  row->pack_start(*makeMailboxIcon(mailboxFileTypeIconAsset(attachment.contentType, attachment.name), 20),
                  Gtk::PACK_SHRINK);
  // Shown as the name it is saved under: a sender's line breaks and folders never reach the card.
  const std::string shownName = safeFileName(attachment.name, "Attachment");
  auto* name = Gtk::make_managed<MiddleEllipsisText>(shownName, theme.textTheme.labelLarge, theme.colorScheme.onSurface,
                                                     0.5, kCardNameWidth);
  // Reserves at least 40 pixels for the name, so a very short one still takes that much of the
  // row.
  name->set_size_request(40, -1);
  row->pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
  // An empty result means there is no size worth showing, and the label is left out instead of
  // leaving a gap in the row.
  if (const std::string size = formatMailboxBytes(attachment.size); !size.empty()) {
    auto* sizeLabel = Gtk::make_managed<Gtk::Label>();
    sizeLabel->set_markup(styledText(size, theme.textTheme.bodySmall, muted));
    row->pack_start(*sizeLabel, Gtk::PACK_SHRINK);
  }
  auto* download = makeIconButton(
      *makeMailboxIcon(kMailboxDownloadIconAsset, 20, available ? theme.colorScheme.primary : muted), "Download");
  download->set_name("mailbox_attachment_download");
  download->set_size_request(28, 28);
  download->set_valign(Gtk::ALIGN_CENTER);
  download->set_sensitive(available);
  if (available) {
    download->signal_clicked().connect([this, url = attachment.downloadUrl] { onOpenUrl_(url); });
  }
  row->pack_start(*download, Gtk::PACK_SHRINK);

  auto* frame = Gtk::make_managed<Gtk::Frame>();
  frame->add(*row);
  frame->set_size_request(-1, 36);
  // A Gtk::Frame has no window of its own to receive button events, so the EventBox around it
  // provides one for the whole card.
  auto* card = Gtk::make_managed<Gtk::EventBox>();
  card->set_name("mailbox_attachment_card");
  card->set_size_request(-1, 36);
  card->add(*frame);
  card->set_tooltip_text(shownName);
  card->set_sensitive(available);
  if (available) {
    // The final false connects the handler ahead of the default one. Only button 1 opens the
    // attachment; for other buttons it returns false, so the event travels on to the parents. The
    // lambda holds its own copy of the attachment.
    card->signal_button_release_event().connect(
        [this, attachment](GdkEventButton* event) {
          if (event->button != 1) return false;
          open(attachment);
          return true;
        },
        false);
  }
  card->set_hexpand(false);
  card->set_halign(Gtk::ALIGN_START);
  return card;
}

// Without onOpen_ a card click does the same as the Download button. With it, the section passes
// itself as the context widget, and the returned future is spawned on scope_, tying the work to
// this section rather than to the click.
void EmailAttachmentsSection::open(const MailboxAttachment& attachment) {
  if (!onOpen_) {
    onOpenUrl_(attachment.downloadUrl);
    return;
  }
  platform::spawn(scope_, onOpen_(*this, attachment));
}

}  // namespace tessarel
