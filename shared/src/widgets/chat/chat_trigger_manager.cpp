/*
 * Runs the dialog in which the user chooses when a chat message is sent and manages what is
 * already waiting. The create view collects choice, delay and unit, and useTrigger() turns them
 * into a selection for onClose_. The active view is redrawn whole by rebuildActive() from two
 * providers, busyId_ and error_. Row actions pass through startRowOperation(), which marks the row
 * busy, and runRowOperation(), which clears the mark when the work ends. That work is spawned in
 * scope_, and a coroutine that returns to the manager after a wait checks its token first.
 */
#include "shared/src/widgets/chat/chat_trigger_manager.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/providers/chat/effective_chat_delivery_provider.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/providers/chat/go_agent_triggers_controller.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/trigger_row.h"
#include "shared/src/widgets/trigger_text.h"

namespace tessarel {
namespace {

// A screen narrower than 600 is filled completely, with square corners; from 600 up the dialog is
// 560 wide and at most 620 high.
constexpr int kFullScreenBelow = 600;
constexpr int kDialogWidth = 560;
constexpr int kDialogMaxHeight = 620;
// Compared with the width left inside the body's border of 16 on each side: a screen of 420 leaves
// 388, so the delay field stands above its units, while one of 432 leaves 400 and puts them side
// by side.
constexpr int kSideBySideFrom = 400;

// Without a name the label keeps GTK's default one.
Gtk::Label* textLabel(const std::string& text, const char* name = nullptr) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  if (name) label->set_name(name);
  label->set_xalign(0);
  label->set_line_wrap(true);
  return label;
}

// An alert in the error colour or an information in the primary colour, in the small body style.
Gtk::Box* notice(const std::string& text, bool error, const char* name) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  box->set_name(name);
  box->get_style_context()->add_class(error ? "chat_trigger_error_notice" : "chat_trigger_info_notice");
  box->pack_start(*Gtk::make_managed<Gtk::Image>(error ? "dialog-error-symbolic" : "dialog-information-symbolic",
                                                 Gtk::ICON_SIZE_MENU),
                  false, false);
  box->pack_start(*textLabel(text, "chat_trigger_notice_text"), true, true);
  box->show_all();
  return box;
}

// `group` is taken by reference because each button joins the one its siblings share. An empty
// subtitle adds no label at all, so no blank line stays under the title.
Gtk::RadioButton* choiceButton(Gtk::RadioButton::Group& group, const char* name, const std::string& title,
                               const std::string& subtitle, const char* subtitleName) {
  auto* button = Gtk::make_managed<Gtk::RadioButton>(group);
  button->set_name(name);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  column->pack_start(*textLabel(title), false, false);
  if (!subtitle.empty()) {
    Gtk::Label* below = textLabel(subtitle, subtitleName);
    below->get_style_context()->add_class("chat_trigger_subtitle");
    column->pack_start(*below, false, false);
  }
  button->add(*column);
  return button;
}

// `position` counts from 1. The second of three messages gets the ordinal of 2 and "in line" after
// the first words; a single message has no line to stand in and gets only the first words.
std::string deferredSubtitle(bool agentRunning, std::size_t position, std::size_t count) {
  std::string subtitle = agentRunning ? "After current turn" : "Waiting to start";
  if (count > 1) subtitle += " · " + triggerOrdinal(static_cast<std::int64_t>(position)) + " in line";
  return subtitle;
}

// Drops the updated trigger, as callers only want to know whether the update failed. The future is
// taken by value so that it lives in the coroutine's own frame during the wait.
platform::Future<void> asVoid(platform::Future<AgentSessionTrigger> work) { (void)co_await work; }

// The clock counts in milliseconds and DateTime in microseconds, so 1500 becomes 1500000.
DateTime wallNow() {
  return DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true);
}

}  // namespace

// The close and cancel buttons pass nullopt to onClose_; a selection comes from useTrigger(). The
// providers are bound last, because their callbacks touch widgets of both views.
ChatTriggerManager::ChatTriggerManager(platform::ProviderContainer& container, ChatTriggerManagerOptions options,
                                       Size2D screen, OverlayDialogComplete<ChatDeliverySelection> onClose)
    : DecoratedBox(BoxDecoration{}), container_(container), options_(std::move(options)), onClose_(std::move(onClose)) {
  set_name("chat_trigger_manager");
  set_orientation(Gtk::ORIENTATION_VERTICAL);
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  const bool fullScreen = screen.width < kFullScreenBelow;
  // An alpha of 0 stands for a theme that sets no dialog colour; the general surface colour takes
  // its place.
  const Color surface =
      theme.dialogTheme.backgroundColor.alpha() > 0 ? theme.dialogTheme.backgroundColor : theme.colorScheme.surface;
  setDecoration(BoxDecoration{.color = surface, .radius = fullScreen ? BorderRadius{} : AppShape::mdBorder});
  const int width = fullScreen ? static_cast<int>(screen.width) : kDialogWidth;
  // On a screen of 800 by 500 the dialog is 560 by 500, and on one of 800 by 900 it is 560 by 620.
  // The lower bound of 1 keeps a screen height of 0 from requesting no height.
  const int height = fullScreen ? static_cast<int>(screen.height)
                                : std::min(kDialogMaxHeight, static_cast<int>(std::max(screen.height, 1.0)));
  set_size_request(width, height);

  // Set before buildCreateView(), which reads choice_ and unit_ to decide which buttons start out
  // pressed.
  choice_ = chatTriggerChoiceFor(options_.initialSelection);
  const AgentTriggerDelay delay = chatTriggerInitialDelay(options_.initialSelection);
  unit_ = delay.unit;

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_border_width(12);
  header->pack_start(*Gtk::make_managed<Gtk::Image>("alarm-symbolic", Gtk::ICON_SIZE_BUTTON), false, false);
  auto* title = textLabel("Message triggers", "chat_trigger_manager_title");
  header->pack_start(*title, true, true);
  auto* close = Gtk::make_managed<Gtk::Button>();
  close->set_name("chat_trigger_manager_close");
  close->set_image_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_MENU);
  close->set_relief(Gtk::RELIEF_NONE);
  nameIconControl(*close, "Close");
  close->signal_clicked().connect([this] { onClose_(std::nullopt); });
  header->pack_end(*close, false, false);
  pack_start(*header, false, false);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  body->set_border_width(16);
  pack_start(*body, true, true);
  auto* segments = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  segments->get_style_context()->add_class("linked");
  segments->set_halign(Gtk::ALIGN_START);
  Gtk::RadioButton::Group views;
  auto* newSegment = Gtk::make_managed<Gtk::RadioButton>(views, "New");
  newSegment->set_name("chat_trigger_view_new");
  activeSegment_ = Gtk::make_managed<Gtk::RadioButton>(views, "Active");
  activeSegment_->set_name("chat_trigger_view_active");
  for (Gtk::RadioButton* segment : {newSegment, activeSegment_}) {
    // Without the indicator a radio button is drawn as a toggle button, so the linked pair looks
    // like one switch.
    segment->set_mode(false);
    segments->pack_start(*segment, false, false);
  }
  // One handler serves both segments: they share a group, so pressing either one toggles this
  // button.
  activeSegment_->signal_toggled().connect([this] { showView(activeSegment_->get_active()); });
  body->pack_start(*segments, false, false);

  stack_ = Gtk::make_managed<Gtk::Stack>();
  body->pack_start(*stack_, true, true);
  auto* create = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  create->set_name("chat_trigger_create_view");
  buildCreateView(*create, width - 32 < kSideBySideFrom);
  // The field's digit filter is already connected and sees this text too.
  delayField_->set_text(std::to_string(delay.value));
  stack_->add(*create, "create");

  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_name("chat_trigger_active_view");
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  activeList_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  scroll->add(*activeList_);
  // Pulling the list down past its top reloads the triggers.
  scroll->signal_edge_overshot().connect([this](Gtk::PositionType edge) {
    if (edge == Gtk::POS_TOP) {
      platform::spawn(scope_, container_.notifier(goAgentTriggersControllerProvider(options_.sessionKey)).reload());
    }
  });
  stack_->add(*scroll, "active");
  // GtkStack switches only to a child that is itself visible, so the widgets are shown before the
  // first view is chosen. Widgets marked no-show-all stay hidden through this call.
  show_all();
  stack_->set_visible_child("create");

  const std::string& key = options_.sessionKey;
  // Both sources feed the one list, so a change in either redraws all of it and recounts the label
  // of the Active segment.
  const auto redrawActive = [this](const auto&) { rebuildActive(); };
  platform::bindProvider(*activeList_, container_, goAgentTriggersControllerProvider(key), redrawActive);
  platform::bindProvider(*activeList_, container_, goAgentQueuedMessagesProvider(key), redrawActive);
  platform::bindProvider(*fileIndexChoice_, container_, chatFileIndexPendingProvider(key), [this](const bool& pending) {
    filesPending_ = pending;
    refreshCreate();
  });
  // After the first frame, unless a load already runs.
  platform::runAfterFrame(scope_, [this] {
    auto& controller = container_.notifier(goAgentTriggersControllerProvider(options_.sessionKey));
    if (!container_.read(goAgentTriggersControllerProvider(options_.sessionKey)).isLoading()) {
      platform::spawn(scope_, controller.reload());
    }
  });
}

// Reads choice_, unit_ and options_, which must be set by then, and leaves the delay text to the
// constructor. `narrow` stacks the delay field above its units.
void ChatTriggerManager::buildCreateView(Gtk::Box& body, bool narrow) {
  Gtk::RadioButton::Group group;
  auto* afterTurn = choiceButton(
      group, "chat_trigger_choice_after_turn", "After current turn",
      options_.agentRunning ? "Send when the running agent turn ends" : "Available while the agent is running",
      "chat_trigger_after_turn_subtitle");
  // This stops only clicks; code can still activate the button. For that reason useTrigger() hands
  // agentRunning on to be judged together with the choice.
  afterTurn->set_sensitive(options_.agentRunning);
  auto* delayed = choiceButton(group, "chat_trigger_choice_delay", "After a delay", "", nullptr);
  fileIndexChoice_ = choiceButton(group, "chat_trigger_choice_file_index", "When file indexing finishes",
                                  "Send once every file on this assessment is indexed", nullptr);
  // Keeps the dialog's show_all() away from this button, so that it appears only when
  // refreshCreate() finds files pending. The same flag shuts its label out, hence the separate
  // call for the child.
  fileIndexChoice_->set_no_show_all(true);
  fileIndexChoice_->get_child()->show_all();

  delayRow_ = Gtk::make_managed<Gtk::Box>(narrow ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, 8);
  delayRow_->set_name("chat_trigger_delay_row");
  delayRow_->set_margin_start(28);
  delayRow_->set_no_show_all(true);
  auto* field = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  field->pack_start(*textLabel("Delay"), false, false);
  delayField_ = Gtk::make_managed<Gtk::Entry>();
  delayField_->set_name("chat_trigger_delay_field");
  delayField_->set_input_purpose(Gtk::INPUT_PURPOSE_DIGITS);
  delayField_->set_width_chars(6);
  delayField_->set_size_request(96, -1);
  delayField_->set_halign(Gtk::ALIGN_START);
  // Digits only: anything else typed or pasted is refused whole.
  delayField_->signal_insert_text().connect(
      [this](const Glib::ustring& text, int*) {
        if (!std::all_of(text.begin(), text.end(), [](gunichar c) { return c >= '0' && c <= '9'; })) {
          // The handler is connected to run before the entry's own, which does the inserting, so
          // stopping the emission leaves the field unchanged: pasting "1 5" adds nothing, while
          // "15" goes in. An empty insertion passes.
          g_signal_stop_emission_by_name(delayField_->gobj(), "insert-text");
        }
      },
      false);
  field->pack_start(*delayField_, false, false);
  delayRow_->pack_start(*field, false, false);
  auto* units = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  units->get_style_context()->add_class("linked");
  units->set_valign(Gtk::ALIGN_END);
  units->set_halign(Gtk::ALIGN_START);
  Gtk::RadioButton::Group unitGroup;
  for (const AgentTriggerDelayUnit unit : kTriggerDelayUnits) {
    auto* button = Gtk::make_managed<Gtk::RadioButton>(unitGroup, std::string(unit.label()));
    button->set_name("chat_trigger_unit_" + std::string(unit.unit()));
    button->set_mode(false);
    // Set before this button's handler is connected, so that the starting state does not write
    // unit_. The first button of a group starts active, and a later match switches it off; the
    // handler therefore acts only for the button that became active.
    button->set_active(unit == unit_);
    button->signal_toggled().connect([this, button, unit] {
      if (button->get_active()) unit_ = unit;
    });
    units->pack_start(*button, false, false);
  }
  delayRow_->pack_start(*units, false, false);
  // show_all() on the row itself would return at once because of its no-show-all flag, so the
  // children are shown one by one and the row's own visibility is left to refreshCreate().
  delayRow_->foreach ([](Gtk::Widget& child) { child.show_all(); });

  body.pack_start(*afterTurn, false, false);
  body.pack_start(*delayed, false, false);
  body.pack_start(*delayRow_, false, false);
  body.pack_start(*fileIndexChoice_, false, false);
  const std::vector<std::pair<Gtk::RadioButton*, ChatTriggerChoice>> choices = {
      {afterTurn, ChatTriggerChoice::afterCurrentTurn},
      {delayed, ChatTriggerChoice::delay},
      {fileIndexChoice_, ChatTriggerChoice::fileIndex}};
  for (const auto& [button, choice] : choices) {
    button->set_active(choice == choice_);
    button->signal_toggled().connect([this, button, choice] {
      // Each change toggles two buttons, the one left and the one chosen; only the chosen one
      // counts. The check also matters while this loop runs: activating a later button switches
      // off an earlier one whose handler is already connected, and createError_, which
      // refreshCreate() needs, is not built yet.
      if (!button->get_active()) return;
      choice_ = choice;
      // An error from the last attempt belongs to the former choice.
      setError(std::nullopt);
      refreshCreate();
    });
  }
  // Read once from the options, so the notice and the insensitive "Use trigger" button stay for as
  // long as the dialog is open.
  if (options_.questionPending) {
    body.pack_start(
        *notice("Answer the agent question before creating a trigger.", false, "chat_trigger_question_notice"), false,
        false);
  }
  createError_ = textLabel("", "chat_trigger_error");
  createError_->get_style_context()->add_class("chat_trigger_error_notice");
  // An empty error line must not take up room; refreshCreate() shows it when there is a text.
  createError_->set_no_show_all(true);
  body.pack_start(*createError_, false, false);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_valign(Gtk::ALIGN_END);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name("chat_trigger_cancel");
  cancel->set_relief(Gtk::RELIEF_NONE);
  cancel->signal_clicked().connect([this] { onClose_(std::nullopt); });
  auto* use = Gtk::make_managed<Gtk::Button>("Use trigger");
  use->set_name("chat_trigger_use");
  use->get_style_context()->add_class("suggested-action");
  use->set_sensitive(!options_.questionPending);
  use->signal_clicked().connect([this] { useTrigger(); });
  actions->pack_start(*cancel, false, false);
  actions->pack_start(*use, false, false);
  body.pack_end(*actions, false, false);
}

// Brings the create view in line with the members; call it after a change to choice_,
// filesPending_ or error_. The three widgets it shows and hides are closed to show_all(), so their
// visibility is settled here.
void ChatTriggerManager::refreshCreate() {
  fileIndexChoice_->set_visible(filesPending_);
  delayRow_->set_visible(choice_ == ChatTriggerChoice::delay);
  createError_->set_visible(error_.has_value());
  createError_->set_text(error_.value_or(""));
}

void ChatTriggerManager::showView(bool active) {
  // Choosing the view already shown changes nothing and leaves its error standing.
  if (active == activeView_) return;
  activeView_ = active;
  stack_->set_visible_child(active ? "active" : "create");
  // Both views display error_, so a message from the view being left must not follow the user into
  // the other.
  setError(std::nullopt);
}

// Stores the error, or removes it with nullopt, and redraws both views, as each shows it in its
// own place. Row operations also rely on the redraw: a change to busyId_ made just before the call
// becomes visible through it.
void ChatTriggerManager::setError(std::optional<std::string> error) {
  error_ = std::move(error);
  refreshCreate();
  rebuildActive();
}

// The delay goes on as the raw text of the field, and applyChatTriggerChoice() answers with either
// a selection or an error text. An error keeps the dialog open and is shown in it.
void ChatTriggerManager::useTrigger() {
  const std::variant<ChatDeliverySelection, std::string> result =
      applyChatTriggerChoice({.choice = choice_,
                              .delayText = delayField_->get_text(),
                              .unit = unit_,
                              .agentRunning = options_.agentRunning,
                              .filesPending = filesPending_});
  if (const auto* error = std::get_if<std::string>(&result)) {
    setError(*error);
    return;
  }
  // Kept as the last step, since closing the dialog may end the manager.
  onClose_(std::get<ChatDeliverySelection>(result));
}

// Draws the list from scratch: deferred messages first, then the loading or failure state, the
// triggers, the empty text and last the error of an operation. Nothing is carried over from the
// former rows, so whatever a row must show has to come from the providers or the members.
void ChatTriggerManager::rebuildActive() {
  if (!activeList_) return;
  const std::string& key = options_.sessionKey;
  const auto& triggers = container_.read(goAgentTriggersControllerProvider(key));
  const SharedList<QueuedMessageData> deferred = container_.read(goAgentQueuedMessagesProvider(key));
  // Both kinds count: two deferred messages and three triggers give 5. Triggers without a value
  // yet add 0.
  std::size_t waiting = deferred.size() + (triggers.value() ? triggers.value()->size() : 0);
  activeSegment_->set_label(chatTriggerActiveSegmentLabel(waiting));

  discardChildren(*activeList_);
  for (std::size_t index = 0; index < deferred.size(); ++index) {
    const QueuedMessageData& message = deferred[index];
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    row->set_name("chat_deferred_row");
    auto* icon = Gtk::make_managed<Gtk::Image>("mail-send-symbolic", Gtk::ICON_SIZE_MENU);
    icon->set_valign(Gtk::ALIGN_START);
    row->pack_start(*icon, false, false);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    Gtk::Label* content = textLabel(message.content, "chat_deferred_content");
    content->set_lines(2);
    content->set_ellipsize(Pango::ELLIPSIZE_END);
    Gtk::Label* subtitle =
        textLabel(deferredSubtitle(options_.agentRunning, index + 1, deferred.size()), "chat_deferred_subtitle");
    subtitle->get_style_context()->add_class("chat_trigger_subtitle");
    column->pack_start(*content, false, false);
    column->pack_start(*subtitle, false, false);
    row->pack_start(*column, true, true);
    // The spinner takes the place of the cancel button, so a running cancellation cannot be
    // started again from its row.
    if (busyId_ == message.id) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->set_name("chat_deferred_busy");
      spinner->start();
      row->pack_start(*spinner, false, false);
    } else {
      auto* cancel = Gtk::make_managed<Gtk::Button>();
      cancel->set_name("chat_deferred_cancel");
      cancel->set_image_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_MENU);
      cancel->set_relief(Gtk::RELIEF_NONE);
      nameIconControl(*cancel, "Cancel deferred message");
      cancel->set_valign(Gtk::ALIGN_START);
      // The id is copied because `message` refers into a list that is local to this call, while
      // the click comes later.
      cancel->signal_clicked().connect([this, id = message.id] {
        startRowOperation(id, [this, id] { return platform::failureOf(options_.onCancelDeferred(id)); });
      });
      row->pack_start(*cancel, false, false);
    }
    activeList_->pack_start(*row, false, false);
  }
  // Only a load with nothing to show yet gets the spinner; a reload that still has a value keeps
  // its rows on screen instead.
  if (triggers.isLoading() && !triggers.hasValue()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("chat_trigger_list_loading");
    spinner->start();
    activeList_->pack_start(*spinner, false, false);
  }
  // A former failure is not shown while a new load runs, as that load may settle it.
  if (const platform::AsyncError* failure = triggers.error(); failure && !triggers.isLoading()) {
    activeList_->pack_start(*notice(chatTriggerErrorText(failure->exception), true, "chat_trigger_list_error"), false,
                            false);
  }
  // Empty when there is no value, so that the loop and the check for an empty list need no case of
  // their own for it.
  const std::vector<AgentSessionTrigger> listed =
      triggers.value() ? *triggers.value() : std::vector<AgentSessionTrigger>{};
  for (const AgentSessionTrigger& trigger : listed) {
    const ChatTriggerRowOffers offers = chatTriggerRowOffers(trigger);
    TriggerRowActions actions;
    const std::string id = trigger.id;
    // Shared by pause and resume. The id is captured by value, and the controller is looked up
    // when the operation starts rather than while the list is drawn.
    const auto update = [this, id](AgentTriggerUpdateAction action) {
      startRowOperation(id, [this, id, action] {
        auto& controller = container_.notifier(goAgentTriggersControllerProvider(options_.sessionKey));
        return platform::failureOf(asVoid(controller.updateTrigger(id, AgentTriggerUpdateRequest{.action = action})));
      });
    };
    if (offers.edit) {
      // Takes the whole trigger, since the edit needs its message, type and run time, and the list
      // may be redrawn before it ends.
      actions.onEdit = [this, trigger] { platform::spawn(scope_, editTrigger(this, scope_.token(), trigger)); };
    }
    if (offers.pause) actions.onPause = [update] { update(AgentTriggerUpdateAction::pause); };
    if (offers.resume) actions.onResume = [update] { update(AgentTriggerUpdateAction::resume); };
    if (offers.cancel) {
      // Cancelling a trigger uses the row's delete action under another label.
      actions.deleteLabel = "Cancel";
      actions.onDelete = [this, id] {
        startRowOperation(id, [this, id] {
          return platform::failureOf(
              container_.notifier(goAgentTriggersControllerProvider(options_.sessionKey)).delete_(id));
        });
      };
    }
    const std::string subtitle =
        chatTriggerRowSubtitle(trigger, [](const DateTime& when) { return formatTriggerDateTime(when); });
    activeList_->pack_start(
        *Gtk::make_managed<TriggerRow>(trigger.message.displayTitle(), subtitle, std::move(actions),
                                       trigger.type == AgentTriggerType::delay ? kTriggerTimerGlyph : kTriggerFileGlyph,
                                       busyId_ == trigger.id),
        false, false);
  }
  // Waits for the load to end, so that a list not yet fetched is not called empty. Deferred
  // messages count as content too.
  if (!triggers.isLoading() && listed.empty() && deferred.size() == 0) {
    auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    empty->set_name("chat_trigger_list_empty");
    empty->set_valign(Gtk::ALIGN_CENTER);
    empty->pack_start(*Gtk::make_managed<Gtk::Image>("alarm-symbolic", Gtk::ICON_SIZE_DIALOG), false, false);
    auto* words = Gtk::make_managed<Gtk::Label>("No active triggers");
    words->set_name("chat_trigger_list_empty_text");
    empty->pack_start(*words, false, false);
    activeList_->pack_start(*empty, true, true);
  }
  if (error_) activeList_->pack_start(*notice(*error_, true, "chat_trigger_operation_error"), false, false);
  // New widgets stay hidden until shown, so each redraw ends with this.
  activeList_->show_all();
}

// Marks the row busy and clears the last error, and setError() redraws the list with the spinner
// before start() is called. The future from start() delivers a failure as a value, null on
// success, so that runRowOperation() can clear the mark in either case.
void ChatTriggerManager::startRowOperation(const std::string& id,
                                           const std::function<platform::Future<std::exception_ptr>()>& start) {
  busyId_ = id;
  setError(std::nullopt);
  platform::spawn(scope_, runRowOperation(this, scope_.token(), id, start()));
}

platform::Future<void> ChatTriggerManager::runRowOperation(ChatTriggerManager* self, platform::CancellationToken alive,
                                                           std::string id,
                                                           platform::Future<std::exception_ptr> operation) {
  const std::exception_ptr failure = co_await operation;
  // The manager may have gone during the wait, so the token is checked before `self` is touched.
  if (alive.isCancelled()) co_return;
  // On success error_ is left alone, so a message set during the wait stays visible.
  if (failure) self->error_ = chatTriggerErrorText(failure);
  // Cleared before setError(), whose redraw would otherwise draw the spinner once more.
  self->busyId_.reset();
  // The argument is a copy of the member, so this stores the same text again and serves to redraw
  // both views.
  self->setError(self->error_);
}

// Waits for the edit dialog, then sends its result as a row operation. The trigger is held by
// value, so it outlasts the row that offered the edit.
platform::Future<void> ChatTriggerManager::editTrigger(ChatTriggerManager* self, platform::CancellationToken alive,
                                                       AgentSessionTrigger trigger) {
  // Any other type opens in cadence mode with its timing hidden, and its request carries no delay,
  // so that only the message is sent as changed.
  const bool delayed = trigger.type == AgentTriggerType::delay;
  platform::Future<std::optional<TriggerEditResult>> editing = showTriggerEditDialog(
      *self, trigger.message.content, delayed ? TriggerTimingMode::delay : TriggerTimingMode::cadence,
      TriggerEditDialogOptions{.initialDelay = seedTriggerEditDelay(trigger.runAt, wallNow()), .showTiming = delayed});
  const std::optional<TriggerEditResult> edit = co_await editing;
  // Ends without a change when the manager went away during the edit or the dialog gave no result.
  if (alive.isCancelled() || !edit) co_return;
  // The request carries the message with the new prompt and without its former label; its other
  // fields are kept.
  AgentTriggerMessage message = trigger.message;
  message.content = edit->prompt;
  message.label.reset();
  AgentTriggerUpdateRequest request{.action = AgentTriggerUpdateAction::update,
                                    .message = std::move(message),
                                    .delay = delayed ? edit->delay : std::nullopt};
  // startRowOperation() calls this function before it returns, so `self`, checked just above, is
  // still there.
  self->startRowOperation(trigger.id, [self, id = trigger.id, request] {
    auto& controller = self->container_.notifier(goAgentTriggersControllerProvider(self->options_.sessionKey));
    return platform::failureOf(asVoid(controller.updateTrigger(id, request)));
  });
}

// Measures the nearest overlay once, as the dialog opens; the manager picks its full-screen or
// framed form from that size and keeps it.
platform::Future<std::optional<ChatDeliverySelection>> showChatTriggerManager(Gtk::Widget& context,
                                                                              platform::ProviderContainer& container,
                                                                              ChatTriggerManagerOptions options) {
  Gtk::Overlay* overlay = detail::nearestOverlay(context);
  const Size2D screen = overlay ? Size2D{static_cast<double>(overlay->get_allocated_width()),
                                         static_cast<double>(overlay->get_allocated_height())}
                                : Size2D{};
  // The options and the size are copied, since the builder may run after this function has
  // returned. The container is held by reference and must still exist then.
  OverlayDialogBuilder<ChatDeliverySelection> builder =
      [&container, options, screen](OverlayDialogComplete<ChatDeliverySelection> complete) {
        return std::make_unique<ChatTriggerManager>(container, options, screen, std::move(complete));
      };
  return showOverlayDialog<ChatDeliverySelection>(
      context, std::move(builder),
      OverlayDialogOptions{.barrierColor = Color{0x66000000},
                           .barrierDismissible = true,
                           .barrierLabel = std::string("Message triggers")});
}

}  // namespace tessarel
