/*
 * Shows an assessment's open questions one at a time, and hides itself when there are none to
 * show. The clarifications provider fills open_ and the focus provider fills focusRequest_; both
 * paths end in rebuild, which throws the old card away and draws a new one from open_, index_ and
 * submitting_. Clicks on the arrows go through showAt, replies go through submit, and the list
 * button opens the full sheet. Work that must outlast a redraw runs on scope_, while the index
 * correction belonging to one build runs on buildScope_.
 */
#include "app/screens/assessments/widgets/chat/assessment_questions_strip.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include "app/screens/assessments/widgets/chat/clarifications_sheet_content.h"
#include "app/services/chat/clarification_list_rules.h"
#include "app/services/providers/clarifications_provider.h"
#include "app/services/providers/focused_clarification.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/clarification_answer_widget.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// A null tooltip leaves the button without a name from nameIconControl, as the two arrows do.
Gtk::Button& iconButton(const char* name, const char* icon, const char* tooltip) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  if (tooltip) nameIconControl(*button, tooltip);
  return *button;
}

// Takes Pango markup, so plain text must be escaped before it gets here. The line limit needs both
// wrapping and an ellipsize mode: GTK ignores set_lines on a label that lacks either.
Gtk::Label& wrappedLabel(const char* name, const std::string& markup, int lines) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_markup(markup);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_lines(lines);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  return *label;
}

}  // namespace

AssessmentQuestionsStrip::AssessmentQuestionsStrip(platform::ProviderContainer& container, std::string assessmentId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), assessmentId_(std::move(assessmentId)) {
  set_name("assessment_questions_strip");
  platform::bindProvider(
      *this, container_, clarificationsProvider(assessmentId_),
      [this](const platform::AsyncValue<std::vector<Clarification>>& list) { onClarifications(list); });
  platform::bindProvider(*this, container_, focusedClarificationProvider(assessmentId_),
                         [this](const std::optional<std::string>& id) { onFocusRequest(id); });
}

// Loading and failure both empty open_, which hides the strip, but index_ and focusRequest_ are
// kept. A reload therefore comes back to the same position, and a waiting focus request is tried
// again with the new list.
void AssessmentQuestionsStrip::onClarifications(const platform::AsyncValue<std::vector<Clarification>>& list) {
  if (list.isLoading()) {
    open_.clear();
  } else if (const platform::AsyncError* error = list.error()) {
    logWarning("AssessmentQuestionsStrip: error loading clarifications: " + error->message());
    open_.clear();
  } else {
    // value() is dereferenced here because loading and error have both been ruled out above.
    open_ = openClarifications(*list.value());
  }
  // This merely schedules the move, so the rebuild below still draws the old position and the
  // focused question follows after the frame.
  applyFocusRequest();
  rebuild();
}

void AssessmentQuestionsStrip::onFocusRequest(const std::optional<std::string>& id) {
  focusRequest_ = id;
  applyFocusRequest();
}

void AssessmentQuestionsStrip::applyFocusRequest() {
  // A request waits while no question is open; the strip clears it after this frame, and moves only to an open one.
  if (!focusRequest_ || open_.empty()) return;
  // Empty when the requested question is not among the open ones; the request is then dropped
  // without moving the strip.
  const std::optional<int> position = focusedStripIndex(open_, *focusRequest_);
  // Runs on scope_, not buildScope_: onClarifications calls rebuild straight afterwards, and that
  // would cancel the move. Waiting for the frame also keeps the provider write below out of the
  // provider callback that led here.
  platform::runAfterFrame(scope_, [this, position] {
    focusRequest_.reset();
    container_.notifier(focusedClarificationProvider(assessmentId_)).focus("");
    if (position && *position != index_) showAt(*position);
  });
}

// The index is not checked here, since rebuild clamps it against the current list.
void AssessmentQuestionsStrip::showAt(int index) {
  index_ = index;
  rebuild();
}

void AssessmentQuestionsStrip::rebuild() {
  buildScope_ = std::make_unique<platform::CancellationScope>();
  discardChildren(*this);
  if (open_.empty()) {
    hide();
    return;
  }
  const int count = static_cast<int>(open_.size());
  // open_ may have shrunk since index_ was set, so the card, the arrows and the position text all
  // use the clamped value. index_ itself catches up after the frame, unless another rebuild comes
  // first.
  const int shown = clampedStripIndex(index_, count);
  if (shown != index_) platform::runAfterFrame(*buildScope_, [this, shown] { index_ = shown; });
  const Clarification& question = open_[static_cast<std::size_t>(shown)];

  const ThemeData theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  const Color accent = clarificationAccentColor(scheme, severityAccent(question.severity));
  auto* card = Gtk::manage(new DecoratedBox(
      BoxDecoration{.color = scheme.surfaceContainerHighest.withOpacity(0.5), .radius = AppShape::mdBorder}));
  card->set_name("questions_strip_card");
  card->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  auto* edge = Gtk::manage(new DecoratedBox(BoxDecoration{.color = accent}));
  edge->set_name("questions_strip_accent");
  edge->set_size_request(3, -1);
  card->pack_start(*edge, Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  column->set_margin_start(10);
  column->set_margin_end(6);
  column->set_margin_top(8);
  column->set_margin_bottom(6);
  card->pack_start(*column, true, true);

  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("dialog-information-symbolic", Gtk::ICON_SIZE_MENU);
  icon->override_color(Gdk::RGBA(accent.css()));
  icon->set_valign(Gtk::ALIGN_START);
  top->pack_start(*icon, Gtk::PACK_SHRINK);
  TextStyle titleStyle = theme.textTheme.bodyMedium;
  titleStyle.fontWeight = 600;
  top->pack_start(wrappedLabel("questions_strip_title", styledText(question.title, titleStyle, scheme.onSurface), 2),
                  true, true);
  Gtk::Button& viewAll = iconButton("questions_strip_view_all", "view-list-symbolic", "View all questions");
  viewAll.set_valign(Gtk::ALIGN_START);
  viewAll.signal_clicked().connect([this] { openFullList(); });
  top->pack_start(viewAll, Gtk::PACK_SHRINK);
  column->pack_start(*top, Gtk::PACK_SHRINK);

  const Color muted = scheme.onSurfaceVariant;
  // The strip has room for one secondary text: the context wins, and the interim assumption
  // appears when the context is missing or empty. The full sheet shows both.
  if (question.context && !question.context->empty()) {
    column->pack_start(
        wrappedLabel("questions_strip_context", styledText(*question.context, theme.textTheme.bodySmall, muted), 2),
        Gtk::PACK_SHRINK);
  } else if (question.interimAssumption && !question.interimAssumption->empty()) {
    // The text is escaped before the italic tags go round it; an ampersand or angle bracket in it
    // would otherwise break the markup. styledSpan is used because the string is already markup.
    const std::string text = "<i>" + Glib::Markup::escape_text("Assumed: " + *question.interimAssumption) + "</i>";
    column->pack_start(
        wrappedLabel("questions_strip_assumption", styledSpan(text, theme.textTheme.bodySmall, muted), 2),
        Gtk::PACK_SHRINK);
  }

  if (question.isAnswerable()) {
    // submitting_ covers the whole strip, so moving to another answerable question during a send
    // shows the spinner there too. The callback holds its own copy of the question because open_
    // is replaced by the next list.
    column->pack_start(clarificationAnswerSlot(
                           container_, question, submitting_,
                           submitting_ ? "questions_strip_submitting" : "strip_answer_" + question.id,
                           [this, asked = question](ClarificationReply reply) { submit(asked, std::move(reply)); }),
                       Gtk::PACK_SHRINK);
  }

  auto* navigation = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  navigation->set_halign(Gtk::ALIGN_CENTER);
  Gtk::Button& previous = iconButton("questions_strip_previous", "go-previous-symbolic", nullptr);
  // With three questions, position 0 disables this arrow, and position 2 disables the next one
  // because 2 < 2 is false.
  previous.set_sensitive(shown > 0);
  previous.signal_clicked().connect([this, shown] { showAt(shown - 1); });
  Gtk::Button& next = iconButton("questions_strip_next", "go-next-symbolic", nullptr);
  next.set_sensitive(shown < count - 1);
  next.signal_clicked().connect([this, shown] { showAt(shown + 1); });
  auto* position = Gtk::make_managed<Gtk::Label>();
  position->set_name("questions_strip_position");
  position->set_markup(styledText(stripPositionText(shown, count), theme.textTheme.labelSmall, muted));
  navigation->pack_start(previous, Gtk::PACK_SHRINK);
  navigation->pack_start(*position, Gtk::PACK_SHRINK);
  navigation->pack_start(next, Gtk::PACK_SHRINK);
  column->pack_start(*navigation, Gtk::PACK_SHRINK);

  pack_start(*card, Gtk::PACK_SHRINK);
  // Also undoes the hide() of an earlier build that had no open question.
  show_all();
}

// Sends one answer at a time for the whole strip. The flag is set before the rebuild so that the
// spinner replaces the answer control, and it is dropped on success and failure alike, which
// brings the control back after an error.
void AssessmentQuestionsStrip::submit(const Clarification& question, ClarificationReply reply) {
  if (submitting_) return;
  submitting_ = true;
  // Read before reply is moved into the call below.
  const bool multi = std::holds_alternative<std::vector<std::string>>(reply);
  rebuild();
  submitClarificationAnswer(
      *this, container_, scope_, assessmentId_, question.id, std::move(reply),
      multi ? "AssessmentQuestionsStrip: multi-answer failed: " : "AssessmentQuestionsStrip: answer failed: ", [this] {
        submitting_ = false;
        rebuild();
      });
}

void AssessmentQuestionsStrip::openFullList() {
  std::optional<std::string> focused;
  // Clamped again because index_ may still await its correction; the sheet then highlights the
  // question the strip is showing.
  if (!open_.empty()) focused = open_[static_cast<std::size_t>(clampedStripIndex(index_, open_.size()))].id;
  openClarificationsSheet(*this, container_, assessmentId_, std::move(focused), scope_);
}

}  // namespace tessarel
