#include "app/screens/assessments/widgets/todos/assessment_todo_dialog.h"

#include <glibmm/markup.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "app/screens/assessments/widgets/todos/assessment_todo_card.h"
#include "app/screens/assessments/widgets/todos/assessment_todo_labels.h"
#include "app/services/providers/assessment_todos_notifier.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/files/supported_file_picker.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/message.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/initials.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/overlay_pass_through.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// The dialog's largest size; on a smaller window the margins worked out in
// showAssessmentTodoDialog decide.
constexpr int kMaxWidth = 760;
constexpr int kMaxHeight = 780;
// From this overlay width on, the dialog keeps the larger margins to the window's edges.
constexpr int kWideScreen = 700;

Gtk::Label* captionLabel(const ThemeData& theme, const std::string& text, const std::string& name) {
  TextStyle style = theme.textTheme.titleSmall;
  style.fontWeight = 700;
  return makeSingleLineLabel(text, style, theme.colorScheme.onSurface, name);
}

// Wraps at words and, where a single word is too long, inside it, so a long address or file name
// cannot force the dialog wider.
Gtk::Label* bodyLabel(const ThemeData& theme, const std::string& text, Color color, const std::string& name = {}) {
  Gtk::Label* label = makeStyledLabel(text, theme.textTheme.bodyMedium, color, name);
  label->set_line_wrap(true);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label->set_xalign(0);
  return label;
}

// A tinted box with its icon and title in `color` above `body`.
Gtk::Widget* guidanceSection(const ThemeData& theme, const std::string& icon, const std::string& title,
                             const std::string& body, Color color, const std::string& name) {
  // One colour carries the section: 8 percent of it fills the box, 30 percent draws the border,
  // and the icon and title use it in full, while the body keeps the normal text colour to stay
  // readable.
  auto* box = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = color.withOpacity(0.08),
                                                            .border = BoxBorder{.color = color.withOpacity(0.3)},
                                                            .radius = AppShape::mdBorder});
  box->set_name(name);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  column->property_margin() = 12;
  auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  heading->pack_start(*makeColoredIcon(icon, 18, color), Gtk::PACK_SHRINK);
  TextStyle style = theme.textTheme.titleSmall;
  style.fontWeight = 700;
  heading->pack_start(*makeSingleLineLabel(title, style, color), Gtk::PACK_SHRINK);
  column->pack_start(*heading, Gtk::PACK_SHRINK);
  column->pack_start(*bodyLabel(theme, body, theme.colorScheme.onSurface, name + "_text"), Gtk::PACK_SHRINK);
  box->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  return box;
}

// A name over a smaller second line.
Gtk::Widget* twoLineRow(const ThemeData& theme, Gtk::Widget* lead, const std::string& title, const std::string& detail,
                        const std::string& name) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_name(name);
  // The row takes a null lead and then starts with the text.
  if (lead) row->pack_start(*lead, Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
  TextStyle strong = theme.textTheme.bodyMedium;
  strong.fontWeight = 600;
  column->pack_start(*makeSingleLineLabel(title, strong, theme.colorScheme.onSurface, name + "_title"),
                     Gtk::PACK_SHRINK);
  Gtk::Label* second =
      makeStyledLabel(detail, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant, name + "_detail");
  // The title stays on one line and the detail wraps, because the detail can be a whole message.
  second->set_line_wrap(true);
  second->set_xalign(0);
  column->pack_start(*second, Gtk::PACK_SHRINK);
  row->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

Gtk::Widget* avatar(const ThemeData& theme, const std::string& sender) {
  // A sender that yields no initial gets "?" in the circle.
  const std::string initial = initialOf(sender, "?");
  const ColorScheme& scheme = theme.colorScheme;
  auto* circle = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = scheme.primaryContainer, .circle = true});
  circle->set_size_request(32, 32);
  circle->set_valign(Gtk::ALIGN_START);
  Gtk::Label* letter = makeStyledLabel(initial, theme.textTheme.labelLarge, scheme.onPrimaryContainer);
  letter->set_halign(Gtk::ALIGN_CENTER);
  circle->pack_start(*letter, Gtk::PACK_EXPAND_WIDGET);
  return circle;
}

}  // namespace

// The message buffer is created here and not with its text view, so a half-written message
// survives the rebuilds, each of which replaces the view.
AssessmentTodoDialog::AssessmentTodoDialog(platform::ProviderContainer& container, std::string assessmentId,
                                           std::string todoId, bool readOnly, std::function<void()> close)
    : DecoratedBox(
          BoxDecoration{.color = ThemeStyleProvider::currentTheme().colorScheme.surface, .radius = AppShape::lgBorder}),
      container_(container),
      assessmentId_(std::move(assessmentId)),
      todoId_(std::move(todoId)),
      readOnly_(readOnly),
      close_(std::move(close)),
      message_(Gtk::TextBuffer::create()) {
  set_name("assessment_todo_dialog");
  set_orientation(Gtk::ORIENTATION_VERTICAL);
  // The value passed in is ignored, because rebuild reads the provider again when it runs and so
  // uses the newest state.
  platform::bindProvider(*this, container_, assessmentTodosProvider(assessmentId_),
                         [this](const platform::AsyncValue<AssessmentTodosState>&) { scheduleRebuild(); });
  followScreenTheme(*this, [this](const ThemeData& theme) {
    setDecoration(BoxDecoration{.color = theme.colorScheme.surface, .radius = AppShape::lgBorder});
    scheduleRebuild();
  });
  // Called directly, so the dialog has its content, or its loading spinner, before it is first
  // shown.
  rebuild();
}

// Cancels the token that the running coroutines check, so they stop before using the members of a
// dialog that is gone.
AssessmentTodoDialog::~AssessmentTodoDialog() { scope_.cancel(); }

bool AssessmentTodoDialog::editable() const { return !readOnly_ && lastSeen_ && !isTodoDone(*lastSeen_); }

// Folds several requests into one rebuild: a provider change and the end of an action arriving
// together cost a single pass. Deferring it also keeps a click handler from destroying the button
// it was called from.
void AssessmentTodoDialog::scheduleRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  platform::runLater(scope_, [this] {
    // Cleared before rebuilding, so a request made during the rebuild queues another one instead
    // of being lost.
    rebuildPending_ = false;
    rebuild();
  });
}

void AssessmentTodoDialog::rebuild() {
  if (const AssessmentTodosState* data = container_.read(assessmentTodosProvider(assessmentId_)).value()) {
    const auto found = std::find_if(data->items.begin(), data->items.end(),
                                    [this](const auto& todo) { return todo && todo->id == todoId_; });
    if (found != data->items.end()) lastSeen_ = *found;
  }
  discardChildren(*this);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  // Made before the branch below because both the loading view and the full view need it; each
  // packs it in its own place.
  auto* close = makeIconButton("assessment_todo_dialog_close", "close", "Close");
  close->signal_clicked().connect([this] {
    if (close_) close_();
  });
  if (!lastSeen_) {
    close->set_halign(Gtk::ALIGN_END);
    pack_start(*close, Gtk::PACK_SHRINK);
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("assessment_todo_dialog_loading");
    spinner->set_size_request(32, 32);
    spinner->start();
    pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
    show_all();
    return;
  }
  const std::shared_ptr<LineItem> todo = lastSeen_;
  const bool canEdit = editable();

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->property_margin() = 20;
  // Follows the line that sets the four margins, which would otherwise overwrite it.
  header->set_margin_bottom(12);
  auto* headings = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  TextStyle titleStyle = theme.textTheme.titleLarge;
  titleStyle.fontWeight = 700;
  Gtk::Label* title = makeStyledLabel(todo->name.value_or("Assessment todo"), titleStyle, scheme.onSurface,
                                      "assessment_todo_dialog_title");
  title->set_line_wrap(true);
  title->set_xalign(0);
  headings->pack_start(*title, Gtk::PACK_SHRINK);
  auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  chips->pack_start(*makeTodoMetaChip(theme, "radio_button_checked", statusLabel(*todo), scheme.secondary,
                                      "assessment_todo_dialog_status"),
                    Gtk::PACK_SHRINK);
  chips->pack_start(*makeTodoMetaChip(theme, "flag", priorityLabel(todo->priority),
                                      priorityColor(theme, todo->priority), "assessment_todo_dialog_priority"),
                    Gtk::PACK_SHRINK);
  if (const std::string assignee = assigneeLabel(*todo); !assignee.empty()) {
    chips->pack_start(*makeTodoMetaChip(theme, "person", assignee, scheme.tertiary, "assessment_todo_dialog_assignee"),
                      Gtk::PACK_SHRINK);
  }
  headings->pack_start(*chips, Gtk::PACK_SHRINK);
  header->pack_start(*headings, Gtk::PACK_EXPAND_WIDGET);
  close->set_valign(Gtk::ALIGN_START);
  header->pack_start(*close, Gtk::PACK_SHRINK);
  pack_start(*header, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // No horizontal scrolling, so the wrapping labels have to fit the dialog's width.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  body->property_margin() = 20;
  const AssessmentTodoGuidance guidance = AssessmentTodoGuidance::fromTask(*todo);
  if (!guidance.why.empty()) {
    body->pack_start(*guidanceSection(theme, "info_outline", "Why this matters", guidance.why, scheme.tertiary,
                                      "assessment_todo_why"),
                     Gtk::PACK_SHRINK);
  }
  if (!guidance.recommendedAction.empty()) {
    body->pack_start(*guidanceSection(theme, "lightbulb_outline", "Recommended action", guidance.recommendedAction,
                                      scheme.primary, "assessment_todo_action"),
                     Gtk::PACK_SHRINK);
  }
  if (!todo->dependencyLineItems.empty()) {
    body->pack_start(*captionLabel(theme, "Dependencies", "assessment_todo_dependencies"), Gtk::PACK_SHRINK);
    int index = 0;
    for (const auto& prerequisite : todo->dependencyLineItems) {
      if (!prerequisite) continue;
      const bool succeeded = prerequisite->status == ProcessingStatus::succeeded;
      body->pack_start(*twoLineRow(theme,
                                   makeColoredIcon(succeeded ? "check_circle" : "radio_button_unchecked", 18,
                                                   succeeded ? scheme.primary : scheme.outline),
                                   prerequisite->name.value_or("Assessment todo"), statusLabel(*prerequisite),
                                   "assessment_todo_dependency_" + std::to_string(index++)),
                       Gtk::PACK_SHRINK);
    }
  }
  auto* filesCaption = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  filesCaption->pack_start(*captionLabel(theme, "Files", "assessment_todo_files"), Gtk::PACK_EXPAND_WIDGET);
  if (canEdit) {
    Gtk::Button* attach = makeIconButton("assessment_todo_attach", "attach_file", "Attach file");
    // Disabled during an action instead of removed, so the layout does not jump.
    attach->set_sensitive(!busy_);
    attach->signal_clicked().connect([this] { upload(); });
    filesCaption->pack_start(*attach, Gtk::PACK_SHRINK);
  }
  body->pack_start(*filesCaption, Gtk::PACK_SHRINK);
  if (todo->attachments.empty()) {
    body->pack_start(*bodyLabel(theme, "No files attached", scheme.onSurfaceVariant, "assessment_todo_no_files"),
                     Gtk::PACK_SHRINK);
  }
  int fileIndex = 0;
  for (const auto& file : todo->attachments) {
    if (!file) continue;
    body->pack_start(
        *twoLineRow(theme, makeColoredIcon("description", 18, scheme.secondary), file->name.value_or("Unnamed file"),
                    file->status ? statusDisplayLabel(*file->status) : std::string("Attached"),
                    "assessment_todo_file_" + std::to_string(fileIndex++)),
        Gtk::PACK_SHRINK);
  }
  body->pack_start(*captionLabel(theme, "Messages", "assessment_todo_messages"), Gtk::PACK_SHRINK);
  if (todo->messages.empty()) {
    body->pack_start(*bodyLabel(theme, "No messages yet", scheme.onSurfaceVariant, "assessment_todo_no_messages"),
                     Gtk::PACK_SHRINK);
  }
  int messageIndex = 0;
  for (const auto& message : todo->messages) {
    if (!message) continue;
    body->pack_start(*twoLineRow(theme, avatar(theme, message->sender), message->sender, message->content,
                                 "assessment_todo_message_" + std::to_string(messageIndex++)),
                     Gtk::PACK_SHRINK);
  }
  if (canEdit) {
    auto* compose = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* field = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = scheme.surfaceContainerLow,
                                                                .border = BoxBorder{.color = scheme.outlineVariant},
                                                                .radius = AppShape::smBorder});
    auto* layered = Gtk::make_managed<Gtk::Overlay>();
    // A new view over the dialog's own buffer, which brings back what was typed before the
    // rebuild.
    auto* text = Gtk::make_managed<Gtk::TextView>(message_);
    text->set_name("assessment_todo_message_field");
    text->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    // Tab moves on to the next control instead of being typed into the message, so the send button
    // can be reached by keyboard.
    text->set_accepts_tab(false);
    text->property_margin() = 8;
    text->get_accessible()->set_name("Leave a message");
    // One to four lines: the field grows with its text up to four lines, then scrolls.
    auto* lines = Gtk::make_managed<Gtk::ScrolledWindow>();
    lines->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    lines->set_propagate_natural_height(true);
    // The most is 4 * 22 + 16 = 104 px and the least 22 + 16 = 38 px; the 16 matches the text's
    // margin of 8 above and below. A change to that margin has to be made here too.
    lines->set_max_content_height(4 * 22 + 16);
    lines->set_min_content_height(22 + 16);
    lines->add(*text);
    layered->add(*lines);
    Gtk::Label* hint = makeSingleLineLabel("Leave a message", theme.textTheme.bodyMedium, scheme.onSurfaceVariant,
                                           "assessment_todo_message_hint");
    hint->set_halign(Gtk::ALIGN_START);
    hint->set_valign(Gtk::ALIGN_START);
    hint->set_margin_start(10);
    hint->set_margin_top(8);
    // Without this the show_all at the end would lay the hint over a message that is already
    // there.
    hint->set_no_show_all(true);
    hint->set_visible(message_->get_char_count() == 0);
    // The hint lies on top of the text view, so clicks have to pass through it to reach the field.
    addPassThroughOverlay(*layered, *hint);
    message_->signal_changed().connect(
        sigc::track_obj([this, hint] { hint->set_visible(message_->get_char_count() == 0); }, *hint));
    field->pack_start(*layered, Gtk::PACK_EXPAND_WIDGET);
    compose->pack_start(*field, Gtk::PACK_EXPAND_WIDGET);
    Gtk::Button* send = makeIconButton("assessment_todo_send", "send", "Send message");
    send->get_style_context()->add_class("suggested-action");
    send->set_valign(Gtk::ALIGN_END);
    send->set_sensitive(!busy_);
    send->signal_clicked().connect([this] { sendMessage(); });
    compose->pack_start(*send, Gtk::PACK_SHRINK);
    body->pack_start(*compose, Gtk::PACK_SHRINK);
  }
  scroller->add(*body);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);

  if (canEdit) {
    pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    actions->property_margin() = 16;
    // A non-empty text names prerequisites that are still open. It doubles as the flag that
    // disables "Start" and "Mark done", so the reason is shown whenever they are blocked; files
    // and messages stay possible.
    const std::string prerequisites = openPrerequisitesText(*todo);
    const bool blocked = !prerequisites.empty();
    if (blocked) {
      Gtk::Label* notice =
          makeStyledLabel(prerequisites, theme.textTheme.bodyMedium, scheme.error, "assessment_todo_prerequisites");
      notice->set_valign(Gtk::ALIGN_CENTER);
      actions->pack_start(*notice, Gtk::PACK_EXPAND_WIDGET);
      notice->set_xalign(1.0F);
    } else {
      // An empty expanding box takes the notice's place, so the buttons keep to the end of the
      // row.
      actions->pack_start(*Gtk::make_managed<Gtk::Box>(), Gtk::PACK_EXPAND_WIDGET);
    }
    if (todo->status != ProcessingStatus::inProgress) {
      auto* start = Gtk::make_managed<Gtk::Button>("Start");
      start->set_name("assessment_todo_start");
      start->set_sensitive(!busy_ && !blocked);
      start->signal_clicked().connect([this] { setStatus(ProcessingStatus::inProgress); });
      actions->pack_start(*start, Gtk::PACK_SHRINK);
    }
    auto* done = Gtk::make_managed<Gtk::Button>();
    done->set_name("assessment_todo_done");
    done->get_style_context()->add_class("suggested-action");
    auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    // busy_ covers every kind of action, so the spinner also turns here while a message or a file
    // is being sent.
    if (busy_) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->set_name("assessment_todo_done_spinner");
      spinner->start();
      face->pack_start(*spinner, Gtk::PACK_SHRINK);
    } else {
      face->pack_start(*makeColoredIcon("check", 16, scheme.onPrimary), Gtk::PACK_SHRINK);
    }
    face->pack_start(*Gtk::make_managed<Gtk::Label>("Mark done"), Gtk::PACK_SHRINK);
    done->add(*face);
    done->set_sensitive(!busy_ && !blocked);
    done->signal_clicked().connect([this] { setStatus(ProcessingStatus::succeeded); });
    actions->pack_start(*done, Gtk::PACK_SHRINK);
    pack_start(*actions, Gtk::PACK_SHRINK);
  }
  show_all();
}

// The way in for each write. busy_ is set before the action starts, so a second press before the
// deferred rebuild greys the buttons is refused here. It must be called on the main loop, as
// nothing else guards the flag.
void AssessmentTodoDialog::run(Action action, std::string successMessage) {
  if (busy_) return;
  busy_ = true;
  scheduleRebuild();
  platform::spawn(scope_, running(this, scope_.token(), std::move(action), std::move(successMessage)));
}

// Static, with what it needs passed by value, because a coroutine keeps its parameters in its own
// frame but would reach members through a dialog that may be gone. The action comes in as a
// function so that it is started, and its failure caught, in here.
platform::Future<void> AssessmentTodoDialog::running(AssessmentTodoDialog* self, platform::CancellationToken token,
                                                     Action action, std::string successMessage) {
  std::exception_ptr failure = co_await platform::failureOf(action());
  // Logged ahead of the token check, so that check cannot keep a failure out of the log when the
  // dialog has closed; the toast needs the dialog and comes after it.
  if (failure) logError("Assessment todo action failed: " + describeException(failure).text);
  if (token.isCancelled()) co_return;
  if (failure) {
    showErrorToast(*self, "Action failed: " + describeException(failure).text);
  } else {
    showSuccessToast(*self, successMessage);
  }
  // Reached after success and failure alike; leaving it out on either path would keep the controls
  // disabled for as long as the dialog is open.
  self->busy_ = false;
  self->scheduleRebuild();
}

void AssessmentTodoDialog::setStatus(ProcessingStatus status) {
  if (busy_ || !lastSeen_) return;
  // Keeps the record the user acted on, even if a reload replaces lastSeen_ while the call runs.
  const std::shared_ptr<LineItem> todo = lastSeen_;
  run([this, todo, status] { return statusCall(this, scope_.token(), todo, status); },
      status == ProcessingStatus::succeeded ? "Todo completed" : "Todo updated");
}

platform::Future<void> AssessmentTodoDialog::statusCall(AssessmentTodoDialog* self, platform::CancellationToken token,
                                                        std::shared_ptr<LineItem> todo, ProcessingStatus status) {
  platform::Future<LineItem> updating =
      self->container_.notifier(assessmentTodosProvider(self->assessmentId_)).updateStatus(std::move(todo), status);
  LineItem updated = co_await updating;
  if (token.isCancelled()) co_return;
  self->lastSeen_ = std::make_shared<LineItem>(std::move(updated));
}

void AssessmentTodoDialog::sendMessage() {
  // Trimmed before the check, so a message of blanks is not sent and "  done " goes out as "done".
  const std::string typed = message_->get_text();
  const std::string text(trimText(typed));
  if (text.empty() || busy_ || !lastSeen_) return;
  const std::shared_ptr<LineItem> todo = lastSeen_;
  run([this, todo, text] { return messageCall(this, scope_.token(), todo, text); }, "Message added");
}

platform::Future<void> AssessmentTodoDialog::messageCall(AssessmentTodoDialog* self, platform::CancellationToken token,
                                                         std::shared_ptr<LineItem> todo, std::string text) {
  platform::Future<LineItem> posting =
      self->container_.notifier(assessmentTodosProvider(self->assessmentId_)).addMessage(std::move(todo), text);
  LineItem updated = co_await posting;
  if (token.isCancelled()) co_return;
  // A todo no longer listed (done while completed ones are hidden) still shows its new message.
  self->lastSeen_ = std::make_shared<LineItem>(std::move(updated));
  // Reached only after the post has succeeded, so a failed message stays in the field to be sent
  // again. Emptying the buffer also fires its changed signal, which brings the hint back.
  self->message_->set_text("");
}

// Starts the file choice outside run, so busy_ is not set while the chooser is open and giving up
// leaves the controls as they were.
void AssessmentTodoDialog::upload() {
  if (busy_ || !lastSeen_) return;
  platform::spawn(scope_, picking(this, scope_.token(), lastSeen_));
}

platform::Future<void> AssessmentTodoDialog::picking(AssessmentTodoDialog* self, platform::CancellationToken token,
                                                     std::shared_ptr<LineItem> todo) {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  // Without an installed selector there is nothing to open, and the press ends without a toast.
  if (!selector) co_return;
  platform::Future<UploadFileFilterResult<PlatformFile>> choosing =
      SupportedFilePicker::pickFiles(*selector, SupportedPickOptions{.allowMultiple = false});
  const UploadFileFilterResult<PlatformFile> picked = co_await choosing;
  // Goes on with exactly one accepted file. A cancelled choice or a file that the filter turned
  // down leaves none, and nothing is uploaded.
  if (token.isCancelled() || picked.accepted.size() != 1) co_return;
  const PlatformFile file = picked.accepted.front();
  const std::string assessmentId = self->assessmentId_;
  platform::ProviderContainer* container = &self->container_;
  self->run([container, assessmentId, todo,
             file] { return container->notifier(assessmentTodosProvider(assessmentId)).uploadAttachment(todo, file); },
            "File attached to the todo and assessment");
}

// The returned future completes when the dialog has closed, and the answer is dropped, since
// changes reach the list through the provider. The container must outlive the dialog, which holds
// a reference to it.
platform::Future<void> showAssessmentTodoDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                                std::string assessmentId, std::string todoId, bool readOnly) {
  // Over the whole window, past the small overlays of the controls around the list.
  Gtk::Overlay* overlay = detail::outermostOverlay(context);
  // Without an overlay the largest size stands in for the window's, and the margins are still
  // taken off: 760 - 80 = 680 by 780 - 64 = 716.
  const int overlayWidth = overlay ? overlay->get_allocated_width() : kMaxWidth;
  const int overlayHeight = overlay ? overlay->get_allocated_height() : kMaxHeight;
  const bool wide = overlayWidth >= kWideScreen;
  // A window of 1000 by 800 is wide: min(760, 920) = 760 by min(780, 736) = 736. One of 400 by 700
  // is not: 376 by 668. The lower bound of 0 covers an overlay smaller than its margins, where the
  // difference would be negative. The size is worked out once, on opening.
  const int width = std::max(0, std::min(kMaxWidth, overlayWidth - 2 * (wide ? 40 : 12)));
  const int height = std::max(0, std::min(kMaxHeight, overlayHeight - 2 * (wide ? 32 : 16)));
  OverlayDialogBuilder<bool> builder = [&container, assessmentId, todoId, readOnly, width,
                                        height](OverlayDialogComplete<bool> complete) -> std::unique_ptr<Gtk::Widget> {
    auto dialog = std::make_unique<AssessmentTodoDialog>(container, assessmentId, todoId, readOnly,
                                                         [complete] { complete(true); });
    dialog->set_size_request(width, height);
    return dialog;
  };
  platform::Future<std::optional<bool>> shown =
      showOverlayDialog<bool>(overlay ? static_cast<Gtk::Widget&>(*overlay) : context, std::move(builder));
  co_await shown;
}

}  // namespace tessarel
