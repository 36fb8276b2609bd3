/*
 * Shows one ticket as a scrolling page: a header with badges and the editable name, a main column
 * with description, bug fields and comments, and a sidebar. The ticket and the texts being typed
 * live in the controller; user actions call it, and its notifications lead back to a deferred
 * rebuild(). A rebuild throws away the cards and makes them anew from the controller's state, but
 * reuses the name row and the comment composer, which are members. The constructor has to bind the
 * controller first, since what follows reads controller_.
 */
#include "app/screens/tickets/ticket_detail_body.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/separator.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/core/route_paths.h"
#include "app/screens/tickets/ticket_badges.h"
#include "app/screens/tickets/ticket_description_dialog.h"
#include "app/screens/tickets/ticket_detail_rules.h"
#include "app/screens/tickets/ticket_text_field.h"
#include "app/services/providers/bug_metadata.h"
#include "app/services/providers/ticket_detail_controller.h"
#include "platform/http/url_encoding.h"
#include "platform/router/navigator.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/message.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/wrap_box.h"

namespace tessarel {
namespace {

// Read afresh at each use. The helpers below write its colours and fonts into their markup, so a
// label keeps the theme it was built with until the next rebuild.
const ThemeData& theme() { return ThemeStyleProvider::currentTheme(); }
Color faded() { return theme().colorScheme.onSurface.withOpacity(0.6); }

// The markup argument is Pango markup, so plain words go through styledText() first. Wrapping may
// also break inside a word, so a long unbroken string can't force the page wider; without wrapping
// the end is cut with an ellipsis.
Gtk::Label* text(const std::string& name, const std::string& markup, bool wrap = true) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_markup(markup);
  label->set_xalign(0);
  label->set_selectable(false);
  if (wrap) {
    label->set_line_wrap(true);
    label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  } else {
    label->set_ellipsize(Pango::ELLIPSIZE_END);
  }
  return label;
}

// A label that gives up its width to its box: the sidebar stays 320 wide whatever it holds.
Gtk::Label* yielding(Gtk::Label* label) {
  // This caps the width the label asks for, not what it gets: packed to expand, it still fills the
  // space its box has left.
  label->set_max_width_chars(1);
  return label;
}

Gtk::Label* placeholder(const std::string& name, const std::string& words) {
  return text(name, "<i>" + styledText(words, theme().textTheme.bodyMedium, faded()) + "</i>");
}

Gtk::Label* body(const std::string& name, const std::string& words) {
  return text(name, styledText(words, theme().textTheme.bodyMedium, theme().colorScheme.onSurface));
}

// The heading row of a section: the title in upper case, small, semi-bold, faded and spaced, and its trailing
// control at the far end.
Gtk::Box* sectionFrame(const std::string& name, const std::string& title, Gtk::Widget& content, Gtk::Widget* trailing) {
  // The content and the trailing control are packed, not copied, so neither may have a parent yet.
  // A null trailing control leaves the title alone in its row.
  auto* section = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  section->set_name(name);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  TextStyle style = theme().textTheme.labelSmall;
  style.fontWeight = 600;
  style.letterSpacing = 0.8;
  row->pack_start(*yielding(text(name + "_title", styledText(upperCaseUnicode(title), style, faded()), false)), true,
                  true);
  if (trailing) row->pack_end(*trailing, false, false);
  section->pack_start(*row, false, false);
  section->pack_start(content, false, false);
  return section;
}

// A section on a card of its own.
Gtk::Widget* cardSection(const std::string& name, const std::string& title, Gtk::Widget& content,
                         Gtk::Widget* trailing = nullptr) {
  return Gtk::make_managed<AppCard>(*sectionFrame(name, title, content, trailing), theme(),
                                    AppCardOptions{.padding = EdgeInsets::all(16)});
}

Gtk::Spinner* spinner(const std::string& name) {
  auto* spin = Gtk::make_managed<Gtk::Spinner>();
  spin->set_name(name);
  spin->set_size_request(16, 16);
  spin->start();
  return spin;
}

// A small filled circle with the number in bold.
Gtk::Widget* numberDot(std::size_t number) {
  // The radius of 11 is half of the 22 by 22 size, which makes the box a circle. Aligned to the
  // start, the dot stays at the top of a step whose text wraps.
  const ColorScheme& scheme = theme().colorScheme;
  auto* dot =
      Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = scheme.primary, .radius = BorderRadius::circular(11)});
  dot->set_size_request(22, 22);
  dot->set_valign(Gtk::ALIGN_START);
  TextStyle style = theme().textTheme.labelSmall;
  style.fontWeight = 700;
  auto* label = text("ticket_step_number", styledText(std::to_string(number), style, scheme.onPrimary), false);
  label->set_xalign(0.5);
  dot->pack_start(*label, true, true);
  return dot;
}

Gtk::Widget* commentTile(const Message& message, std::size_t index) {
  auto* tile = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  tile->set_name("ticket_comment_" + std::to_string(index));
  tile->set_margin_bottom(10);
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  TextStyle senderStyle = theme().textTheme.labelLarge;
  senderStyle.fontWeight = 600;
  line->pack_start(
      *text("ticket_comment_sender", styledText(message.sender, senderStyle, theme().colorScheme.onSurface), false),
      false, false);
  if (message.createdAt) {
    line->pack_start(
        *text("ticket_comment_date",
              styledText(ticketDateText(*message.createdAt), theme().textTheme.labelSmall, faded()), false),
        false, false);
  }
  tile->pack_start(*line, false, false);
  tile->pack_start(*body("ticket_comment_content", message.content), false, false);
  return tile;
}

Gtk::Widget* attachmentTile(const AssessmentFile& file, std::size_t index) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name("ticket_attachment_" + std::to_string(index));
  // The icon is chosen from the name, with an empty one standing in when there is none. Only an
  // absent name reads "Unnamed file"; one that is present but empty is shown as it is.
  const std::string name = file.name.value_or("");
  const TicketFileIcon kind = ticketFileIcon(name);
  auto* icon = Gtk::make_managed<Gtk::Label>();
  icon->set_name(std::string("ticket_attachment_icon_") + ticketFileIconName(kind));
  icon->set_markup(materialIconMarkup(ticketFileIconName(kind), 18, theme().colorScheme.primary));
  row->pack_start(*icon, false, false);
  row->pack_start(
      *text("ticket_attachment_name",
            styledText(file.name ? name : "Unnamed file", theme().textTheme.bodySmall, theme().colorScheme.onSurface),
            false),
      true, true);
  return row;
}

// A label and its value on one line, cut with an ellipsis.
Gtk::Widget* dateRow(const std::string& name, const std::string& label, const std::string& value) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*text(name + "_label", styledText(label, theme().textTheme.labelSmall, faded()), false), false,
                  false);
  row->pack_start(*text(name, styledText(value, theme().textTheme.bodySmall, theme().colorScheme.onSurface), false),
                  true, true);
  return row;
}

}  // namespace

TicketDetailBody::TicketDetailBody(platform::ProviderContainer& container, std::shared_ptr<LineItem> ticket)
    : container_(container) {
  set_name("ticket_detail_body");
  // The ticket's edits are its controller's: a body built again for the ticket finds them under way.
  const std::string id = ticket->id.value_or("");
  // The callback has to run before bindController returns, as controller_ is used right below.
  // That first call stores the pointer and shows waiting notices; the constructor ends with its
  // own rebuild(), so a rebuild is requested from the second call on.
  platform::bindController(*this, container_, ticketDetailControllerProvider(id),
                           [this](TicketDetailController& controller) {
                             const bool first = controller_ == nullptr;
                             controller_ = &controller;
                             for (const ScreenNotice& notice : controller.takeNotices()) showNoticeToast(*this, notice);
                             // Deferred, because a notification can be caused by a click on one of
                             // the widgets that rebuild() discards.
                             if (!first) rebuildLater_.request();
                           });
  // Adopted before the name field is filled, which reads the controller's state.
  controller_->adopt(std::move(ticket));
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  add(column_);

  nameField_.set_accepts_tab(false);
  // Large and semi-bold, as the header's title.
  Pango::FontDescription titleFont;
  // An absolute size is given in Pango units, 1024 to the device unit: a font size of 22 becomes
  // 22528.
  titleFont.set_absolute_size(theme().textTheme.titleLarge.fontSize * PANGO_SCALE);
  titleFont.set_weight(Pango::WEIGHT_SEMIBOLD);
  nameField_.override_font(titleFont);
  // Filled before the changed handler is connected, so the initial text isn't reported to the
  // controller as an edit.
  nameField_.get_buffer()->set_text(controller_->state().nameText);
  nameField_.get_buffer()->signal_changed().connect([this] {
    if (!syncing_) controller_->setNameText(textOf(nameField_));
  });
  // The name wraps as a text view does, but Enter submits it and never breaks the line.
  nameField_.signal_key_press_event().connect(
      [this](GdkEventKey* event) {
        // The false passed to connect() runs this before the text view's own key handling;
        // returning true for Enter, on the keypad too, stops the line break. Other keys return
        // false and are typed as usual.
        if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter) return false;
        controller_->saveName();
        return true;
      },
      false);
  nameRow_.pack_start(*hintedTextField(nameField_, "ticket_name_field", "Ticket name", 0, 0, true), true, true);
  nameSpinner_.set_name("ticket_name_progress");
  nameSpinner_.set_valign(Gtk::ALIGN_CENTER);
  // Left out of show_all(), which each rebuild calls on the whole column; otherwise the spinner
  // would appear with no save running. syncFields() decides whether it is visible.
  nameSpinner_.set_no_show_all(true);
  nameRow_.pack_end(nameSpinner_, false, false);

  // As with the name, each change the user makes goes to the controller at once, so the text typed
  // so far is in its state when a rebuild reads it.
  commentField_.get_buffer()->signal_changed().connect([this] {
    if (!syncing_) controller_->setCommentText(textOf(commentField_));
  });
  composer_.pack_start(*hintedTextField(commentField_, "ticket_comment_field", "Add a comment\u2026", 1, 0), true,
                       true);
  sendButton_.set_name("ticket_comment_send");
  nameIconControl(sendButton_, "Send");
  sendButton_.set_relief(Gtk::RELIEF_NONE);
  sendButton_.set_valign(Gtk::ALIGN_END);
  sendButton_.add(*makeMaterialIcon("send", 20));
  sendButton_.signal_clicked().connect([this] { controller_->addComment(); });
  sendSpinner_.set_name("ticket_comment_progress");
  sendSpinner_.set_valign(Gtk::ALIGN_END);
  sendSpinner_.set_no_show_all(true);
  composer_.pack_end(sendButton_, false, false);
  composer_.pack_end(sendSpinner_, false, false);

  followScreenTheme(column_, [this](const ThemeData&) { rebuildLater_.request(); });
  show_all();
  rebuild();
}

TicketDetailBody::~TicketDetailBody() {
  // The fields are members: out of the managed cards before those go.
  for (Gtk::Widget* field : {static_cast<Gtk::Widget*>(&nameRow_), static_cast<Gtk::Widget*>(&composer_)}) {
    if (Gtk::Container* parent = field->get_parent()) parent->remove(*field);
  }
}

const std::shared_ptr<LineItem>& TicketDetailBody::ticket() const { return controller_->ticket(); }

// The new ticket goes through the controller, not into the widgets; the cards catch up in the
// requested rebuild.
void TicketDetailBody::update(std::shared_ptr<LineItem> ticket) {
  controller_->adopt(std::move(ticket));
  rebuildLater_.request();
}

void TicketDetailBody::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::ScrolledWindow::on_size_allocate(allocation);
  // Compares the layout this width calls for with the one last built, so resizing costs a rebuild
  // only when a threshold is crossed. A width of zero or less decides nothing.
  const double width = screenWidth(*this);
  if (width <= 0) return;
  const bool beside = ticketSidebarBeside(width);
  const bool mobile = isMobileWidth(width);
  // Never rebuild inside a layout pass.
  if (beside != beside_ || mobile != mobile_) rebuildLater_.request();
}

void TicketDetailBody::syncFields() {
  const TicketDetailState& state = controller_->state();
  // set_text() emits the buffer's changed signal, for the deletion and again for the insertion.
  // With the flag up the handlers ignore both; without it the empty text in between would be
  // written into the very state being copied from.
  syncing_ = true;
  // Equal texts are left alone: setting the buffer again would move the caret while the user
  // types.
  if (textOf(nameField_) != state.nameText) nameField_.get_buffer()->set_text(state.nameText);
  if (textOf(commentField_) != state.commentText) commentField_.get_buffer()->set_text(state.commentText);
  syncing_ = false;
  nameSpinner_.set_visible(state.savingName);
  if (state.savingName) nameSpinner_.start();
  sendButton_.set_visible(!state.postingComment);
  sendSpinner_.set_visible(state.postingComment);
  if (state.postingComment) sendSpinner_.start();
}

void TicketDetailBody::rebuild() {
  // The name row and the composer are members, not managed widgets, and go back into new cards
  // below. They have to be detached before the old cards are discarded, and GTK refuses to pack a
  // widget that still has a parent. On the first run they have none.
  for (Gtk::Widget* field : {static_cast<Gtk::Widget*>(&nameRow_), static_cast<Gtk::Widget*>(&composer_)}) {
    if (Gtk::Container* parent = field->get_parent()) parent->remove(*field);
  }
  discardChildren(column_);
  const double width = screenWidth(*this);
  // Set before any part is built: header() reads mobile_, and on_size_allocate() compares both
  // with the next width.
  beside_ = ticketSidebarBeside(width);
  mobile_ = isMobileWidth(width);
  const double spacing = responsiveSpacingForWidth(width);
  column_.property_margin() = static_cast<int>(spacing);
  syncFields();

  column_.pack_start(*header(), false, false);
  auto* columns = Gtk::make_managed<Gtk::Box>(*beside_ ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL, 16);
  columns->set_name(*beside_ ? "ticket_detail_columns_beside" : "ticket_detail_columns_stacked");
  columns->pack_start(*mainColumn(), true, true);
  Gtk::Widget* side = sidebar();
  // Beside the main column the sidebar has a fixed width and only the height it needs; stacked, it
  // keeps the default size and alignment and fills the width below.
  if (*beside_) {
    side->set_size_request(kTicketSidebarWidth, -1);
    side->set_valign(Gtk::ALIGN_START);
  }
  columns->pack_start(*side, false, false);
  column_.pack_start(*columns, false, false);
  column_.show_all();
}

Gtk::Widget* TicketDetailBody::header() {
  const LineItem& ticket = *controller_->ticket();
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  auto* chips = Gtk::make_managed<WrapBox>(8, 6);
  chips->set_name("ticket_detail_chips");
  // A ticket without a type gets the "TASK" badge. The severity is not read from a field of the
  // ticket: it is parsed out of the description, and the pill is left out when there is none.
  chips->add(*Gtk::make_managed<TicketTypeBadge>(ticket.lineItemType.value_or("TASK")));
  const BugMetadata bug = BugMetadata::parse(ticket.description);
  if (bug.severity) chips->add(*Gtk::make_managed<TicketSeverityPill>(*bug.severity));
  chips->add(*statusDropdown());
  inner->pack_start(*chips, false, false);
  inner->pack_start(nameRow_, false, false);
  auto* card =
      Gtk::make_managed<AppCard>(*inner, theme(), AppCardOptions{.padding = EdgeInsets::all(*mobile_ ? 12 : 16)});
  card->set_name("ticket_detail_header");
  return card;
}

Gtk::Widget* TicketDetailBody::statusDropdown() {
  const LineItem& ticket = *controller_->ticket();
  // An absent status is treated as notStarted. A status that the menu doesn't offer gets no badge,
  // and the button then shows just the arrow.
  const ProcessingStatus current = ticket.status.value_or(ProcessingStatus::notStarted);
  auto* button = Gtk::make_managed<Gtk::MenuButton>();
  button->set_name("ticket_status_dropdown");
  button->set_relief(Gtk::RELIEF_NONE);
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  const std::vector<ProcessingStatus>& entries = ticketStatusEntries();
  if (std::find(entries.begin(), entries.end(), current) != entries.end()) {
    face->pack_start(*Gtk::make_managed<TicketStatusBadge>(current), false, false);
  }
  face->pack_start(*makeMaterialIcon("arrow_drop_down", 18), false, false);
  button->add(*face);
  auto* popover = Gtk::make_managed<Gtk::Popover>(*button);
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  list->property_margin() = 6;
  for (const ProcessingStatus status : entries) {
    auto* entry = Gtk::make_managed<Gtk::Button>();
    entry->set_name("ticket_status_entry_" + std::string(status.toJson()));
    entry->set_relief(Gtk::RELIEF_NONE);
    entry->add(*Gtk::make_managed<TicketStatusBadge>(status));
    // The popover is captured by pointer and the status by value, one per entry. The menu closes
    // first, then the controller gets the new status; the badge on the button is redrawn only by a
    // rebuild.
    entry->signal_clicked().connect([this, popover, status] {
      popover->popdown();
      controller_->updateStatus(status);
    });
    list->pack_start(*entry, false, false);
  }
  list->show_all();
  popover->add(*list);
  button->set_popover(*popover);
  return Gtk::make_managed<AppCard>(*button, theme(), AppCardOptions{.padding = EdgeInsets::all(2)});
}

Gtk::Widget* TicketDetailBody::mainColumn() {
  const LineItem& ticket = *controller_->ticket();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->set_name("ticket_detail_main");
  // The stored description carries two things: the text to read, which stripMeta() leaves, and the
  // bug fields, which parse() extracts below. Showing it whole would put the metadata in the text.
  const std::string visible = BugMetadata::stripMeta(ticket.description);
  // Labels have no window of their own for button events, so the event box receives the double
  // click.
  auto* described = Gtk::make_managed<Gtk::EventBox>();
  described->set_name("ticket_description");
  described->add(visible.empty() ? *placeholder("ticket_description_text", "No description")
                                 : *body("ticket_description_text", visible));
  described->signal_button_press_event().connect([this](GdkEventButton* event) {
    // GTK sends the single presses before the double one; they return false and go on to other
    // handlers.
    if (event->type != GDK_2BUTTON_PRESS) return false;
    editDescription();
    return true;
  });
  Gtk::Button* edit = makeIconButton("ticket_description_edit", "edit", "Edit description");
  edit->signal_clicked().connect([this] { editDescription(); });
  column->pack_start(*cardSection("ticket_section_description", "Description", *described, edit), false, false);

  // Sections for steps, expected and actual behaviour appear only when the description holds them;
  // the description and comments sections are always there.
  const BugMetadata bug = BugMetadata::parse(ticket.description);
  if (!bug.reproSteps.empty()) {
    auto* steps = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    // Steps are numbered from 1 while the list starts at 0: the first row is ticket_step_1, with a
    // 1 in its dot.
    for (std::size_t i = 0; i < bug.reproSteps.size(); ++i) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
      row->set_name("ticket_step_" + std::to_string(i + 1));
      row->pack_start(*numberDot(i + 1), false, false);
      row->pack_start(*body("ticket_step_text", bug.reproSteps[i]), true, true);
      steps->pack_start(*row, false, false);
    }
    column->pack_start(*cardSection("ticket_section_steps", "Steps to reproduce", *steps), false, false);
  }
  if (bug.expectedBehavior) {
    column->pack_start(*cardSection("ticket_section_expected", "Expected behavior",
                                    *body("ticket_expected_text", *bug.expectedBehavior)),
                       false, false);
  }
  if (bug.actualBehavior) {
    column->pack_start(
        *cardSection("ticket_section_actual", "Actual behavior", *body("ticket_actual_text", *bug.actualBehavior)),
        false, false);
  }
  column->pack_start(*comments(), false, false);
  return column;
}

Gtk::Widget* TicketDetailBody::comments() {
  const LineItem& ticket = *controller_->ticket();
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  if (ticket.messages.empty()) {
    auto* none = placeholder("ticket_comments_empty", "No comments yet");
    none->set_margin_bottom(10);
    content->pack_start(*none, false, false);
  }
  // Null entries are skipped without closing the gap: a message, a null and a message give
  // ticket_comment_0 and ticket_comment_2.
  for (std::size_t i = 0; i < ticket.messages.size(); ++i) {
    if (ticket.messages[i]) content->pack_start(*commentTile(*ticket.messages[i], i), false, false);
  }
  // The member composer comes last, also under the placeholder, so a first comment can be written.
  // It was detached at the start of the rebuild.
  content->pack_start(composer_, false, false);
  return cardSection("ticket_section_comments", "Comments", *content);
}

Gtk::Widget* TicketDetailBody::sidebar() {
  const LineItem& ticket = *controller_->ticket();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  // Draws a separator only under something: without a related assessment the column is empty at
  // the first call and starts straight with the attachments; with one, a line goes between them.
  const auto divide = [column] {
    if (!column->get_children().empty()) column->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  };
  // A shared copy, which the click handler also holds, so the assessment stays alive even if the
  // ticket is replaced before the click.
  if (const std::shared_ptr<Assessment> related = ticket.relatedAssessment) {
    auto* chip = Gtk::make_managed<Gtk::Button>();
    chip->set_name("ticket_related_assessment");
    auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    face->pack_start(*makeMaterialIcon("assignment", 16), false, false);
    const std::string shown = related->name.value_or(related->id.value_or(""));
    face->pack_start(
        *yielding(text("ticket_related_assessment_text",
                       styledText(shown, theme().textTheme.labelMedium, theme().colorScheme.onSurface), false)),
        true, true);
    nameControl(*chip, "Related assessment " + shown);
    chip->add(*face);
    chip->signal_clicked().connect([this, related] {
      platform::Navigator::of(*this).push(assessmentLocation(related->id.value_or("")), related);
    });
    column->pack_start(*sectionFrame("ticket_section_assessment", "Related assessment", *chip, nullptr), false, false);
  }
  divide();
  column->pack_start(*attachments(), false, false);
  divide();
  column->pack_start(
      *sectionFrame("ticket_section_creator", "Created by",
                    *yielding(body("ticket_created_by", ticketPersonName(ticket.createdBy.get()))), nullptr),
      false, false);
  divide();
  auto* dates = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  dates->pack_start(*dateRow("ticket_created_date", "Created", ticketDateText(ticket.createdAt)), false, false);
  dates->pack_start(*dateRow("ticket_updated_date", "Updated", ticketDateText(ticket.updatedAt)), false, false);
  column->pack_start(*sectionFrame("ticket_section_dates", "Dates", *dates, nullptr), false, false);
  auto* card = Gtk::make_managed<AppCard>(*column, theme(), AppCardOptions{.padding = EdgeInsets::all(16)});
  card->set_name("ticket_detail_sidebar");
  return card;
}

Gtk::Widget* TicketDetailBody::attachments() {
  const LineItem& ticket = *controller_->ticket();
  Gtk::Widget* trailing = nullptr;
  // The spinner takes the place of the Add button during an upload, so a second one can't be
  // started from here.
  if (controller_->state().uploadingAttachment) {
    trailing = spinner("ticket_attachment_progress");
  } else {
    auto* add = Gtk::make_managed<Gtk::Button>();
    add->set_name("ticket_attachment_add");
    add->set_relief(Gtk::RELIEF_NONE);
    auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    face->pack_start(*makeMaterialIcon("attach_file", 16), false, false);
    face->pack_start(*Gtk::make_managed<Gtk::Label>("Add"), false, false);
    add->add(*face);
    nameControl(*add, "Add attachment");
    add->signal_clicked().connect([this] { controller_->addAttachment(); });
    trailing = add;
  }
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  if (ticket.attachments.empty())
    content->pack_start(*placeholder("ticket_attachments_empty", "No attachments"), false, false);
  // Indexes count null entries too, as with the comments.
  for (std::size_t i = 0; i < ticket.attachments.size(); ++i) {
    if (ticket.attachments[i]) content->pack_start(*attachmentTile(*ticket.attachments[i], i), false, false);
  }
  return sectionFrame("ticket_section_attachments", "Attachments", *content, trailing);
}

void TicketDetailBody::editDescription() {
  const LineItem& ticket = *controller_->ticket();
  // Only the visible text is opened for editing; the metadata block is held back. An absent id
  // becomes empty, the same key the constructor binds with.
  platform::spawn(scope_, editingDescription(*this, container_, ticket.id.value_or(""),
                                             BugMetadata::stripMeta(ticket.description)));
}

// Takes the id and the text by value, so that they live in the coroutine's frame across the wait.
// The two references aren't kept alive by it: body is used only before the wait, container also
// after it, so the container has to outlive the dialog.
platform::Future<void> TicketDetailBody::editingDescription(Gtk::Widget& body, platform::ProviderContainer& container,
                                                            std::string ticketId, std::string description) {
  platform::Future<std::optional<std::string>> editing = showTicketDescriptionDialog(body, std::move(description));
  const std::optional<std::string> edited = co_await editing;
  // The edit, once made, is the ticket's controller's, whatever became of this body.
  if (!edited || container.isDisposed() || !container.exists(ticketDetailControllerProvider(ticketId))) co_return;
  // Reached only with a text from the dialog and a controller that still exists; a cancelled
  // dialog ends above and changes nothing. The text passed on is the visible part alone.
  container.notifier(ticketDetailControllerProvider(ticketId)).saveDescription(*edited);
}

}  // namespace tessarel
