/*
 * Builds the sheet that lists an assessment's information requests by section, and holds the
 * colour, answer-control and sending helpers that the questions strip shares. The provider's list
 * enters through onClarifications, which refills the body and has itemView draw each question. A
 * reply travels from the answer control through submit to submitClarificationAnswer, whose settle
 * callback redraws from the stored list_. openClarificationsSheet puts the sheet in an overlay
 * dialog and decides what Continue and Close do. Anything that finishes later checks a
 * cancellation token before it touches a widget.
 */
#include "app/screens/assessments/widgets/chat/clarifications_sheet_content.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <memory>

#include "app/services/chat/clarification_list_rules.h"
#include "app/services/providers/clarifications_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/clarification_answer_widget.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// Expects markup, so callers pass text through styledText or escape it themselves. Unlike the
// strip's labels, these wrap without a line limit.
Gtk::Label& textLabel(const std::string& markup, const char* name = nullptr) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  if (name) label->set_name(name);
  label->set_markup(markup);
  label->set_xalign(0);
  label->set_line_wrap(true);
  return *label;
}

// Works byte by byte, which suits ASCII labels; multi-byte UTF-8 letters are not turned into
// capitals. The lambda takes unsigned char because toupper is undefined for negative char values.
std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// Vertical expansion gives the widget the free height of the body, and the centre alignment then
// keeps it at its own size in the middle. Returns the same widget so that the call can sit inside
// pack_start.
Gtk::Widget& centred(Gtk::Widget& content) {
  content.set_halign(Gtk::ALIGN_CENTER);
  content.set_valign(Gtk::ALIGN_CENTER);
  content.set_vexpand(true);
  return content;
}

}  // namespace

// Turns an accent role into a colour of the current scheme, so that the strip, the section
// headings and the kind badges agree.
Color clarificationAccentColor(const ColorScheme& scheme, ClarificationAccent accent) {
  switch (accent) {
    case ClarificationAccent::error:
      return scheme.error;
    case ClarificationAccent::tertiary:
      // A tertiary colour with zero alpha would be invisible, so the secondary colour stands in
      // for it.
      return scheme.tertiary.alpha() ? scheme.tertiary : scheme.secondary;
    case ClarificationAccent::secondary:
      return scheme.secondary;
    case ClarificationAccent::primary:
      // Leaves the switch for the return below, which gives the function a result on every path.
      break;
  }
  return scheme.primary;
}

// Returns a managed widget that the caller must pack. While an answer is being sent it is a
// spinner, otherwise the answer control; the caller picks a name to match the state. The caller
// also owns the submitting flag and has to redraw when it changes.
Gtk::Widget& clarificationAnswerSlot(platform::ProviderContainer& container, const Clarification& question,
                                     bool submitting, const std::string& name,
                                     std::function<void(ClarificationReply)> onReply) {
  if (submitting) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name(name);
    spinner->set_size_request(16, 16);
    spinner->set_halign(Gtk::ALIGN_START);
    spinner->start();
    return *spinner;
  }
  // Stays empty for a single-choice question. For a multi-select one it passes on a vector, even
  // for one chosen option, and that alternative of the reply is how both submit methods tell a
  // multi-answer from a text.
  ClarificationAnswerController::AnswerMulti multi;
  if (question.multiSelect) {
    multi = [onReply](std::vector<std::string> options) {
      onReply(std::move(options));
      // Reports completion at once, so the control does not wait for the send. Progress is shown
      // by the caller, which swaps the control for the spinner, and errors are handled in
      // submitClarificationAnswer.
      return platform::Future<void>::ready();
    };
  }
  auto* answer = Gtk::make_managed<ClarificationAnswerWidget>(
      container, "clarification:" + question.id, question.options, question.multiSelect,
      [onReply](std::string text) {
        onReply(std::move(text));
        return platform::Future<void>::ready();
      },
      std::move(multi));
  answer->set_name(name);
  return *answer;
}

// Sends one answer and calls settle once when it has finished, whether it succeeded or failed. If
// alive is cancelled first, neither view nor settle is touched, so both need to stay valid only as
// long as that scope. Callers set their submitting mark before the call and clear it in settle.
void submitClarificationAnswer(Gtk::Widget& view, platform::ProviderContainer& container,
                               const platform::CancellationScope& alive, std::string assessmentId,
                               std::string clarificationId, ClarificationReply reply, std::string logPrefix,
                               std::function<void()> settle) {
  // The coroutine lambda captures nothing and receives everything as parameters, which are kept in
  // the coroutine's frame. Captures would live in the temporary lambda object, which is gone by
  // the time the coroutine resumes after a suspension.
  platform::spawn(
      alive,
      [](Gtk::Widget* view, platform::CancellationToken alive, platform::Future<void> answering, std::string logPrefix,
         std::function<void()> settle) -> platform::Future<void> {
        // Turns a failure into a value instead of letting it throw, so the code below runs in both
        // cases.
        const std::exception_ptr failure = co_await platform::failureOf(std::move(answering));
        if (failure) {
          const std::string text = describeException(failure).text;
          // The view may have been destroyed during the wait, so the token is checked after the
          // resume and before the pointer is dereferenced.
          if (!alive.isCancelled()) {
            logError(logPrefix + text);
            showErrorToast(*view, kAnswerFailedToastPrefix + text);
          }
        }
        // Stands outside the failure branch so that a failed send also releases the caller's
        // submitting mark; otherwise the spinner would stay and the question could not be answered
        // again.
        if (!alive.isCancelled()) settle();
      }(&view, alive.token(),
                                       answerClarification(container, std::move(assessmentId),
                                                           std::move(clarificationId), std::move(reply)),
                                       std::move(logPrefix), std::move(settle)));
}

// Builds the fixed frame of header, scrolling body and Continue button, and binds to the provider
// last. The list content is left to onClarifications.
ClarificationsSheetContent::ClarificationsSheetContent(platform::ProviderContainer& container, Inputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), inputs_(std::move(inputs)) {
  set_name("clarifications_sheet");
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_margin_start(16);
  header->set_margin_end(8);
  header->set_margin_top(8);
  header->set_margin_bottom(8);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("dialog-information-symbolic", Gtk::ICON_SIZE_BUTTON);
  icon->override_color(Gdk::RGBA(scheme.primary.css()));
  header->pack_start(*icon, Gtk::PACK_SHRINK);
  TextStyle titleStyle = theme.textTheme.titleMedium;
  titleStyle.fontWeight = 700;
  header->pack_start(
      textLabel(styledText("Information Requests", titleStyle, scheme.onSurface), "clarifications_sheet_title"), true,
      true);
  auto* close = Gtk::make_managed<Gtk::Button>();
  close->set_name("clarifications_sheet_close");
  close->set_relief(Gtk::RELIEF_NONE);
  close->set_image_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_BUTTON);
  nameIconControl(*close, "Close");
  close->signal_clicked().connect([this] {
    // Both callbacks in inputs_ may be empty, and calling an empty std::function throws, hence the
    // test here and in the Continue handler.
    if (inputs_.onClose) inputs_.onClose();
  });
  header->pack_start(*close, Gtk::PACK_SHRINK);
  pack_start(*header, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // With no horizontal scrolling the content has to fit the width, so long texts wrap and the list
  // grows downwards.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_vexpand(true);
  // The scroller's child owns this box; body_ is a plain pointer kept so that onClarifications can
  // empty and refill it.
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  body_->set_name("clarifications_sheet_body");
  body_->set_margin_start(16);
  body_->set_margin_end(16);
  body_->set_margin_top(12);
  body_->set_margin_bottom(12);
  scroller->add(*body_);
  pack_start(*scroller, true, true);

  auto* proceed = Gtk::make_managed<Gtk::Button>();
  proceed->set_name("clarifications_sheet_continue");
  proceed->get_style_context()->add_class("suggested-action");
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  face->set_halign(Gtk::ALIGN_CENTER);
  auto* arrow = Gtk::make_managed<Gtk::Image>();
  arrow->set_from_icon_name("mail-send-symbolic", Gtk::ICON_SIZE_BUTTON);
  face->pack_start(*arrow, Gtk::PACK_SHRINK);
  face->pack_start(*Gtk::make_managed<Gtk::Label>("Continue — incorporate answers"), Gtk::PACK_SHRINK);
  proceed->add(*face);
  proceed->set_margin_start(16);
  proceed->set_margin_end(16);
  proceed->set_margin_top(8);
  proceed->set_margin_bottom(12);
  // Stays disabled until a loaded list passes canContinueAfterAnswers.
  proceed->set_sensitive(false);
  proceed->signal_clicked().connect([this] {
    if (inputs_.onContinue) inputs_.onContinue();
  });
  continue_ = proceed;
  pack_start(*proceed, Gtk::PACK_SHRINK);

  // Comes after body_ and continue_ are set, because the callback dereferences both. Binding
  // earlier could run it on pointers that are not there yet.
  platform::bindProvider(
      *this, container_, clarificationsProvider(inputs_.assessmentId),
      [this](const platform::AsyncValue<std::vector<Clarification>>& list) { onClarifications(list); });
  show_all();
}

// Redraws the whole body for the given state. Besides the provider, submit and its settle callback
// call it with list_ to show a changed submitting_ without a new list.
void ClarificationsSheetContent::onClarifications(const platform::AsyncValue<std::vector<Clarification>>& list) {
  // Kept so that a later redraw has the latest state, including a list that arrived while an
  // answer was being sent.
  list_ = list;
  discardChildren(*body_);
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  // Null while loading and after an error, which also disables Continue in both states. The last
  // two branches below dereference it, and they are reached when neither state holds.
  const std::vector<Clarification>* data = list.isLoading() || list.hasError() ? nullptr : list.value();
  continue_->set_sensitive(data && canContinueAfterAnswers(*data));
  if (list.isLoading()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("clarifications_sheet_loading");
    spinner->start();
    body_->pack_start(centred(*spinner), true, true);
  } else if (const platform::AsyncError* error = list.error()) {
    logError("ClarificationsSheetContent: error: " + error->message());
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("dialog-error-symbolic", Gtk::ICON_SIZE_DIALOG);
    icon->override_color(Gdk::RGBA(scheme.error.css()));
    column->pack_start(*icon, Gtk::PACK_SHRINK);
    Gtk::Label& text =
        textLabel(styledText("Failed to load information requests.", theme.textTheme.bodyMedium, scheme.onSurface),
                  "clarifications_sheet_error");
    // Overrides the left alignment set by textLabel, since this message sits in a centred column.
    text.set_xalign(0.5);
    column->pack_start(text, Gtk::PACK_SHRINK);
    auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
    retry->set_name("clarifications_sheet_retry");
    retry->get_style_context()->add_class("suggested-action");
    retry->set_halign(Gtk::ALIGN_CENTER);
    // Discards the provider's failed result so that it loads again; the new state comes back
    // through the binding made in the constructor.
    retry->signal_clicked().connect([this] { container_.invalidate(clarificationsProvider(inputs_.assessmentId)); });
    column->pack_start(*retry, Gtk::PACK_SHRINK);
    body_->pack_start(centred(*column), true, true);
  } else if (clarificationSections(*data).empty()) {
    // Emptiness is judged by the sections, not by the raw list, so this message appears exactly
    // when the loop below would draw nothing.
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("object-select-symbolic", Gtk::ICON_SIZE_DIALOG);
    icon->override_color(Gdk::RGBA(scheme.primary.css()));
    column->pack_start(*icon, Gtk::PACK_SHRINK);
    column->pack_start(
        textLabel(styledText("No open information requests.", theme.textTheme.bodyMedium, scheme.onSurfaceVariant),
                  "clarifications_sheet_empty"),
        Gtk::PACK_SHRINK);
    body_->pack_start(centred(*column), true, true);
  } else {
    for (const ClarificationSection& section : clarificationSections(*data)) {
      TextStyle style = theme.textTheme.labelSmall;
      style.fontWeight = 700;
      style.letterSpacing = 0.8;
      // The heading is shown in capitals, but the widget name set below keeps the label as it is:
      // a label "Open" reads "OPEN" and is named with "Open".
      Gtk::Label& heading =
          textLabel(styledText(upper(section.label), style, clarificationAccentColor(scheme, section.accent)));
      heading.set_name("clarifications_section_" + section.label);
      heading.set_margin_top(4);
      body_->pack_start(heading, Gtk::PACK_SHRINK);
      for (const Clarification& question : section.members) body_->pack_start(itemView(question), Gtk::PACK_SHRINK);
    }
  }
  // GTK 3 widgets start hidden, and the constructor's show_all cannot cover children added by a
  // later redraw.
  body_->show_all();
}

// Builds the card for one question and returns it as a managed widget for the body to own. The
// card is not updated in place: any change of state is shown by building it again.
Gtk::Widget& ClarificationsSheetContent::itemView(const Clarification& question) {
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  // An empty optional compares unequal to every id, so without a focused question no card is
  // highlighted.
  const bool focused = inputs_.focusedClarificationId == question.id;
  const bool answered = question.isAnswered();
  BoxDecoration look{.color = scheme.surfaceContainerHighest.withOpacity(0.04),
                     .border = BoxBorder{scheme.surfaceContainerHighest.withOpacity(0.15)},
                     .radius = AppShape::smBorder};
  // Focus wins over answered. The primary fill is 0.12 for a focused card and 0.06 for an answered
  // one, so a card that is both gets 0.12 and the stronger 0.40 border, while its title is still
  // struck through.
  if (focused) {
    look.color = scheme.primary.withOpacity(0.12);
    look.border = BoxBorder{scheme.primary.withOpacity(0.40)};
  } else if (answered) {
    look.color = scheme.primary.withOpacity(0.06);
    look.border = BoxBorder{scheme.primary.withOpacity(0.15)};
  }
  auto* box = Gtk::manage(new DecoratedBox(look));
  box->set_name("drawer_item_" + question.id);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  column->set_margin_start(12);
  column->set_margin_end(12);
  column->set_margin_top(10);
  column->set_margin_bottom(10);
  box->pack_start(*column, true, true);

  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  const ClarificationKindBadge badge = kindBadge(question.kind);
  const Color badgeColor = clarificationAccentColor(scheme, badge.accent);
  // Fill, border and text share the badge's accent, at 0.12, 0.30 and full strength, so the label
  // stays readable on its own tint.
  auto* chip = Gtk::manage(new DecoratedBox(BoxDecoration{.color = badgeColor.withOpacity(0.12),
                                                          .border = BoxBorder{badgeColor.withOpacity(0.30)},
                                                          .radius = AppShape::xsBorder}));
  chip->set_name("drawer_kind_" + question.id);
  TextStyle badgeStyle = theme.textTheme.labelSmall;
  badgeStyle.fontSize = 10;
  badgeStyle.fontWeight = 600;
  Gtk::Label& badgeLabel = textLabel(styledText(badge.label, badgeStyle, badgeColor));
  badgeLabel.set_margin_start(6);
  badgeLabel.set_margin_end(6);
  badgeLabel.set_margin_top(2);
  badgeLabel.set_margin_bottom(2);
  chip->pack_start(badgeLabel, Gtk::PACK_SHRINK);
  chip->set_valign(Gtk::ALIGN_START);
  top->pack_start(*chip, Gtk::PACK_SHRINK);
  TextStyle titleStyle = theme.textTheme.bodyMedium;
  titleStyle.fontWeight = 600;
  // Escaped first and struck through afterwards; the other way round, the tags would appear as
  // text. The result is markup, hence styledSpan below rather than styledText.
  std::string title = Glib::Markup::escape_text(question.title);
  if (answered) title = "<s>" + title + "</s>";
  top->pack_start(
      textLabel(styledSpan(title, titleStyle, answered ? scheme.onSurface.withOpacity(0.5) : scheme.onSurface),
                "drawer_title"),
      true, true);
  if (answered) {
    auto* check = Gtk::make_managed<Gtk::Image>();
    check->set_from_icon_name("object-select-symbolic", Gtk::ICON_SIZE_MENU);
    check->override_color(Gdk::RGBA(scheme.primary.css()));
    top->pack_start(*check, Gtk::PACK_SHRINK);
  }
  column->pack_start(*top, Gtk::PACK_SHRINK);

  const Color muted = scheme.onSurfaceVariant;
  if (question.context && !question.context->empty()) {
    column->pack_start(textLabel(styledText(*question.context, theme.textTheme.bodySmall, muted), "drawer_context"),
                       Gtk::PACK_SHRINK);
  }
  // Independent of the context above, so a question that has both shows both, unlike in the strip.
  if (question.interimAssumption && !question.interimAssumption->empty()) {
    auto* tint = Gtk::manage(new DecoratedBox(BoxDecoration{.color = scheme.secondary.withOpacity(0.08),
                                                            .border = BoxBorder{scheme.secondary.withOpacity(0.20)},
                                                            .radius = AppShape::xsBorder}));
    // Escaping covers the question's text but not the italic tags, which have to remain markup.
    const std::string text = "<i>" + Glib::Markup::escape_text("Assumed: " + *question.interimAssumption) + "</i>";
    Gtk::Label& label = textLabel(styledSpan(text, theme.textTheme.bodySmall, muted), "drawer_assumption");
    label.set_margin_start(8);
    label.set_margin_end(8);
    label.set_margin_top(4);
    label.set_margin_bottom(4);
    tint->pack_start(label, true, true);
    column->pack_start(*tint, Gtk::PACK_SHRINK);
  }
  // A question can count as answered without any answer text; it then shows just the tick and the
  // struck title.
  if (answered && question.answer && !question.answer->empty()) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("user-available-symbolic", Gtk::ICON_SIZE_MENU);
    icon->override_color(Gdk::RGBA(scheme.primary.css()));
    row->pack_start(*icon, Gtk::PACK_SHRINK);
    row->pack_start(textLabel(styledText(*question.answer, theme.textTheme.bodySmall, scheme.primary), "drawer_answer"),
                    true, true);
    column->pack_start(*row, Gtk::PACK_SHRINK);
  }
  // An answered question that is still of an answerable kind gets no control, since it must also
  // be open.
  if (question.isAnswerable() && question.isOpen()) {
    // Looked up per question, so one card can show its spinner while the others still accept
    // answers. The widget name changes with the state as well.
    const bool sending = std::find(submitting_.begin(), submitting_.end(), question.id) != submitting_.end();
    column->pack_start(
        clarificationAnswerSlot(
            container_, question, sending, (sending ? "drawer_submitting_" : "drawer_answer_") + question.id,
            [this, asked = question](ClarificationReply reply) { submit(asked, std::move(reply)); }),
        Gtk::PACK_SHRINK);
  }
  return *box;
}

// Several questions can be in flight at once, but each one just once: a second reply for an id
// already in submitting_ is ignored.
void ClarificationsSheetContent::submit(const Clarification& question, ClarificationReply reply) {
  if (std::find(submitting_.begin(), submitting_.end(), question.id) != submitting_.end()) return;
  // Added before the redraw below, which reads submitting_ to replace this card's control with the
  // spinner.
  submitting_.push_back(question.id);
  // Has to be read before reply is moved into the call.
  const bool multi = std::holds_alternative<std::vector<std::string>>(reply);
  onClarifications(list_);
  submitClarificationAnswer(
      *this, container_, scope_, inputs_.assessmentId, question.id, std::move(reply),
      multi ? "DrawerClarificationItem: multi-answer failed: " : "DrawerClarificationItem: answer failed: ",
      [this, id = question.id] {
        // The id goes first, because the redraw would otherwise find it and keep the spinner.
        // After a failure the question is still open in list_, so its answer control comes back.
        std::erase(submitting_, id);
        onClarifications(list_);
      });
}

// Opens the sheet over the window that holds context. The dialog runs as work of owner, and
// container and owner are held by reference, so the caller must keep container alive for as long
// as the sheet is open.
void openClarificationsSheet(Gtk::Widget& context, platform::ProviderContainer& container, std::string assessmentId,
                             std::optional<std::string> focusedClarificationId,
                             const platform::CancellationScope& owner) {
  // Measured once, at opening; the dialog does not follow a later resize of the window. Without a
  // toplevel both values are 0.
  int width = context.get_toplevel() ? context.get_toplevel()->get_allocated_width() : 0;
  int height = context.get_toplevel() ? context.get_toplevel()->get_allocated_height() : 0;
  // Empty means that the sheet should fill the window. For an 800 by 600 window that gets no
  // dialog size, the frame asks for 800 by 600, has square corners and takes the "_full" name.
  const std::optional<ClarificationsDialogSize> size = clarificationsDialogSize(width, height);
  // A token taken up front can still be asked after owner has gone, which a reference to owner
  // cannot.
  const platform::CancellationToken alive = owner.token();
  platform::spawn(owner,
                  showOverlayDialog<bool>(
                      context,
                      [&container, &owner, assessmentId, focusedClarificationId, size, width, height,
                       alive](OverlayDialogComplete<bool> complete) -> std::unique_ptr<Gtk::Widget> {
                        const ThemeData theme = ThemeStyleProvider::currentTheme();
                        auto frame = std::make_unique<DecoratedBox>(BoxDecoration{
                            .color = theme.colorScheme.surface, .radius = size ? AppShape::mdBorder : BorderRadius{}});
                        frame->set_name(size ? "clarifications_dialog" : "clarifications_dialog_full");
                        frame->set_size_request(size ? size->width : width, size ? size->height : height);
                        // The frame owns the sheet, and the sheet holds the Continue callback, so
                        // the raw frame pointer captured there is valid whenever the button can be
                        // clicked.
                        auto* sheet = Gtk::make_managed<ClarificationsSheetContent>(
                            container,
                            ClarificationsSheetContent::Inputs{
                                .assessmentId = assessmentId,
                                .focusedClarificationId = focusedClarificationId,
                                .onContinue =
                                    [&container, &owner, assessmentId, complete, alive, frame = frame.get()] {
                                      // An exception must not escape into GTK's signal handling,
                                      // and catching it here also lets the dialog close after a
                                      // failed post.
                                      try {
                                        // Tested before owner is used. If the owner has gone,
                                        // nothing is posted and the dialog still closes.
                                        if (!alive.isCancelled())
                                          postClarificationsContinueMessage(container, assessmentId, owner);
                                      } catch (...) {
                                        const std::string text = describeException(std::current_exception()).text;
                                        logError("ClarificationsDrawer: failed to post continue message: " + text);
                                        // Shown before complete is called, while the frame it is
                                        // attached to still exists.
                                        showErrorToast(*frame, kContinueFailedToastPrefix + text);
                                      }
                                      // Continue completes with true, whether or not the post
                                      // succeeded; Close completes with no value.
                                      complete(true);
                                    },
                                .onClose = [complete] { complete(std::nullopt); }});
                        frame->pack_start(*sheet, true, true);
                        frame->show_all();
                        // Ownership of the frame, and with it the sheet, passes to the overlay
                        // dialog.
                        return frame;
                      }));
}

}  // namespace tessarel
