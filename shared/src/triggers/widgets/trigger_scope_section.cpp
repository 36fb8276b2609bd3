/*
 * Shows one scope's trigger list as GTK widgets and turns clicks into calls on its notifier.
 * Provider values arrive in show(), which stores them and has rebuild() discard the children and
 * draw again from value_, error_ and busyId_; a change to those fields shows only after a
 * rebuild(). Row actions go through run() and running(), while editing() and creating() ask a
 * dialog first. These coroutines hold a plain pointer to the section, so each checks its
 * cancellation token after a wait before touching it.
 */
#include "shared/src/triggers/widgets/trigger_scope_section.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <utility>

#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/chat/state/chat_trigger_manager_rules.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/trigger_row.h"
#include "shared/src/widgets/trigger_text.h"

namespace tessarel {

namespace {

// A code point of the Private Use Area: it shows a picture only in a font that defines one there.
constexpr char32_t kNewTriggerGlyph = U'\uE13D';

// Brings the results of pause, resume, edit and create to the same future type as a delete, so one
// path can handle them all. The returned trigger is not needed, since the changed list comes back
// through the provider; a failure still passes through.
template <class T>
platform::Future<void> dropResult(platform::Future<T> work) {
  (void)co_await work;
}

// The colour is fixed in the markup when the label is made, so a theme change needs a new label.
Gtk::Label* errorLabel(const std::string& name, const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_markup(styledText(text, TextStyle{}, ThemeStyleProvider::currentTheme().colorScheme.error));
  label->set_line_wrap(true);
  label->set_xalign(0);
  return label;
}

Gtk::Widget* managedBadge() {
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  auto* chip = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.secondaryContainer, .radius = AppShape::smBorder});
  chip->set_name("trigger_managed_badge");
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_markup(styledText("Managed", theme.textTheme.labelSmall, theme.colorScheme.onSecondaryContainer));
  text->set_margin_start(8);
  text->set_margin_end(8);
  text->set_margin_top(2);
  text->set_margin_bottom(2);
  chip->pack_start(*text, false, false);
  chip->set_tooltip_text("Managed automatically — you can turn it off, but not edit it.");
  return chip;
}

// Milliseconds times 1,000 give microseconds: 1,500 ms become 1,500,000.
DateTime wallClockNow() {
  return DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true);
}

}  // namespace

TriggerScopeSection::TriggerScopeSection(platform::ProviderContainer& container, TriggerScope scope,
                                         TriggerSettingsConfig config, std::string emptyText)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      scope_(std::move(scope)),
      config_(std::move(config)),
      emptyText_(std::move(emptyText)) {
  set_name("trigger_section");
  platform::bindProvider(*this, container_, boardTriggersProvider(scope_),
                         [this](const platform::AsyncValue<BoardTriggersState>& value) { show(value); });
  // The rows draw theme colours of their own (icons, badges, error texts): a new theme draws them again.
  followScreenTheme(*this, [this](const ThemeData&) { rebuild(); });
}

// A board scope with a blank uid offers no button either, since it names no board to create on.
bool TriggerScopeSection::canCreate() const {
  return config_.allowCreate && scope_.kind == TriggerScopeKind::board && scope_.isResolvable();
}

// Looked up for each use instead of being kept, so a call goes to the notifier the container holds
// at that moment.
BoardTriggers& TriggerScopeSection::controller() { return container_.notifier(boardTriggersProvider(scope_)); }

void TriggerScopeSection::show(const platform::AsyncValue<BoardTriggersState>& value) {
  value_ = value;
  rebuild();
}

// value_ is empty until the provider has delivered once, and the section stays blank until then.
// The show_all() at the end is needed because GTK 3 widgets start hidden.
void TriggerScopeSection::rebuild() {
  discardChildren(*this);
  if (!value_) return;
  Gtk::Widget* body = value_->when(
      [this](const BoardTriggersState& state) -> Gtk::Widget* {
        if (!state.triggers.empty()) return buildList(state);
        auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
        empty->set_valign(Gtk::ALIGN_CENTER);
        empty->set_vexpand(true);
        Gtk::Widget* text = makeCentredText("trigger_section_empty", emptyText_);
        text->set_vexpand(false);
        empty->pack_start(*text, false, false);
        if (canCreate()) {
          Gtk::Widget* create = makeCreateButton();
          create->set_halign(Gtk::ALIGN_CENTER);
          empty->pack_start(*create, false, false);
        }
        return empty;
      },
      [this](const platform::AsyncError& error) -> Gtk::Widget* {
        auto* failed = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
        failed->set_valign(Gtk::ALIGN_CENTER);
        failed->set_vexpand(true);
        Gtk::Label* text = errorLabel("trigger_section_error", chatTriggerErrorText(error.exception));
        text->set_justify(Gtk::JUSTIFY_CENTER);
        // Overrides the left alignment that errorLabel() sets.
        text->set_xalign(0.5);
        failed->pack_start(*text, false, false);
        auto* retry = Gtk::make_managed<Gtk::Button>("Try again");
        retry->set_name("trigger_section_retry");
        retry->set_relief(Gtk::RELIEF_NONE);
        retry->set_halign(Gtk::ALIGN_CENTER);
        // refresh() reports its outcome as provider state, so another failure comes back as a new
        // error view and nothing has to be read from the future.
        retry->signal_clicked().connect([this] { platform::spawn(lifetime_, controller().refresh()); });
        failed->pack_start(*retry, false, false);
        return failed;
      },
      [] { return makeCentredProgress("trigger_section_loading"); });
  pack_start(*body, true, true);
  show_all();
}

Gtk::Widget* TriggerScopeSection::makeCreateButton() {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name("trigger-create");
  button->get_style_context()->add_class("suggested-action");
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  line->pack_start(*makeLineIcon(kNewTriggerGlyph, 16, ThemeStyleProvider::currentTheme().colorScheme.onPrimary), false,
                   false);
  line->pack_start(*Gtk::make_managed<Gtk::Label>("New trigger"), false, false);
  button->add(*line);
  button->signal_clicked().connect([this] { platform::spawn(lifetime_, creating(this, lifetime_.token())); });
  return button;
}

Gtk::Widget* TriggerScopeSection::buildList(const BoardTriggersState& state) {
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("trigger_section_list");
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_vexpand(true);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_margin_start(16);
  column->set_margin_end(16);
  column->set_margin_top(12);
  column->set_margin_bottom(16);
  // The last action's failure stays above the list until another action or a confirmed create
  // clears it.
  if (error_) column->pack_start(*errorLabel("trigger_section_action_error", *error_), false, false);
  if (canCreate()) {
    Gtk::Widget* create = makeCreateButton();
    create->set_halign(Gtk::ALIGN_END);
    column->pack_start(*create, false, false);
  }
  for (const auto& [origin, triggers] : state.byOrigin()) {
    auto* header = Gtk::make_managed<Gtk::Label>();
    header->set_name("trigger_group_" + std::string(origin.toJson()));
    header->set_markup(
        styledText(std::string(origin.label()), theme.textTheme.titleSmall, theme.colorScheme.onSurface));
    header->set_xalign(0);
    header->set_margin_top(8);
    column->pack_start(*header, false, false);
    for (const BoardTrigger& trigger : triggers) column->pack_start(*buildRow(trigger), false, false);
  }
  if (state.truncated) {
    auto* more = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    more->set_halign(Gtk::ALIGN_CENTER);
    auto* note = Gtk::make_managed<Gtk::Label>("More triggers exist than are shown.");
    note->set_line_wrap(true);
    more->pack_start(*note, false, true);
    auto* load = Gtk::make_managed<Gtk::Button>("Load more");
    load->set_name("trigger_load_more");
    load->set_relief(Gtk::RELIEF_NONE);
    load->signal_clicked().connect([this] { platform::spawn(lifetime_, controller().loadMore()); });
    more->pack_start(*load, false, false);
    column->pack_start(*more, false, false);
  }
  scroller->add(*column);
  return scroller;
}

// Callbacks for actions that are not offered stay unset. The others copy the trigger, because the
// groups it is passed from are a temporary of buildList() and are gone by the time of a click.
Gtk::Widget* TriggerScopeSection::buildRow(const BoardTrigger& trigger) {
  const TriggerRowOffer offer = triggerRowOffer(trigger);
  TriggerRowActions actions{.pauseLabel = offer.pauseLabel, .resumeLabel = offer.resumeLabel};
  const std::string id = trigger.id;
  if (offer.edit) {
    actions.onEdit = [this, trigger] { platform::spawn(lifetime_, editing(this, lifetime_.token(), trigger)); };
  }
  if (offer.pause) {
    actions.onPause = [this, trigger] {
      run(trigger.id, platform::failureOf(dropResult(controller().pause(trigger))));
    };
  }
  if (offer.resume) {
    actions.onResume = [this, trigger] {
      run(trigger.id, platform::failureOf(dropResult(controller().resume(trigger))));
    };
  }
  if (offer.remove) {
    actions.onDelete = [this, trigger] { run(trigger.id, platform::failureOf(controller().delete_(trigger))); };
  }
  const std::string summary = triggerSummary(trigger, [](const DateTime& when) { return formatTriggerDateTime(when); });
  // An empty busyId_ equals no id, so no row is drawn busy while nothing runs.
  return Gtk::make_managed<TriggerRow>(trigger.displayTitle(), summary, std::move(actions),
                                       trigger.kind == TriggerKind::event ? kTriggerEventGlyph : kTriggerTimerGlyph,
                                       busyId_ == trigger.id, trigger.managed ? managedBadge() : nullptr, trigger.id);
}

// `id` can refer to the trigger copied into the very callback that is running, and rebuild()
// discards the row holding it; it is therefore stored first and not read afterwards. Clearing
// error_ takes the previous failure off the screen as soon as a new action starts.
void TriggerScopeSection::run(const std::string& id, platform::Future<std::exception_ptr> action) {
  busyId_ = id;
  error_.reset();
  rebuild();
  platform::spawn(lifetime_, running(this, lifetime_.token(), std::move(action)));
}

// The host is called after the rebuild, so the section has already been redrawn with the failure.
// An unset onMessage is skipped, as calling an empty std::function would throw.
void TriggerScopeSection::fail(const std::exception_ptr& failure) {
  error_ = chatTriggerErrorText(failure);
  rebuild();
  if (config_.onMessage) config_.onMessage(*this, *error_);
}

// Takes the token beside the pointer because the section may be destroyed while the action is
// pending: the token can still be read then, `self` cannot.
platform::Future<void> TriggerScopeSection::running(TriggerScopeSection* self, platform::CancellationToken alive,
                                                    platform::Future<std::exception_ptr> action) {
  const std::exception_ptr failure = co_await action;
  if (alive.isCancelled()) co_return;
  // Cleared before either branch, since both redraw the rows and would otherwise draw this one
  // busy again.
  self->busyId_.reset();
  if (failure) {
    self->fail(failure);
  } else {
    self->rebuild();
  }
}

platform::Future<void> TriggerScopeSection::editing(TriggerScopeSection* self, platform::CancellationToken alive,
                                                    BoardTrigger trigger) {
  const TriggerTimingMode mode = trigger.isOneShot() ? TriggerTimingMode::delay : TriggerTimingMode::cadence;
  // A dated one-shot opens with the time it has left, and keeps its date unless that delay is changed.
  const std::optional<TriggerDelayLeft> left = triggerDelayLeft(wallClockNow(), trigger.nextRunAt);
  TriggerEditDialogOptions options{.initialCadence = trigger.cadence, .promptLabel = "Prompt"};
  if (left) options.initialDelay = AgentTriggerDelay{.value = left->value, .unit = left->unit};
  platform::Future<std::optional<TriggerEditResult>> asking =
      showTriggerEditDialog(*self, trigger.prompt, mode, std::move(options));
  const std::optional<TriggerEditResult> edit = co_await asking;
  // Without a result from the dialog the edit ends here and nothing is sent.
  if (!edit || alive.isCancelled()) co_return;
  std::optional<DateTime> runAt;
  // Compares with the delay offered at opening, not with the time left now. A run 90 seconds away
  // opens as 2 minutes; confirmed unchanged, it keeps its exact date, where computing it anew
  // would move it to 120 seconds from now.
  if (edit->delay && left && TriggerDelayLeft{.value = edit->delay->value, .unit = edit->delay->unit} == *left) {
    runAt = trigger.nextRunAt;
  } else if (edit->delay) {
    // The clock is read again because the dialog may have been open for a while: a changed delay
    // counts from its confirmation.
    runAt = triggerRunAt(wallClockNow(), edit->delay->value, edit->delay->unit);
  }
  self->run(trigger.id,
            platform::failureOf(dropResult(self->controller().edit(trigger, edit->cadence, edit->prompt, runAt))));
}

platform::Future<void> TriggerScopeSection::creating(TriggerScopeSection* self, platform::CancellationToken alive) {
  platform::Future<std::optional<TriggerEditResult>> asking = showTriggerEditDialog(
      *self, "", TriggerTimingMode::cadence, TriggerEditDialogOptions{.promptLabel = "Prompt", .title = "New trigger"});
  const std::optional<TriggerEditResult> result = co_await asking;
  if (!result || alive.isCancelled()) co_return;
  // An older failure is cleared only once the dialog has given a result, so cancelling leaves it
  // on screen.
  self->error_.reset();
  self->rebuild();
  // Daily stands in when the result names no cadence.
  platform::Future<std::exception_ptr> sending = platform::failureOf(
      dropResult(self->controller().create(result->cadence.value_or(TriggerCadence::daily), result->prompt)));
  const std::exception_ptr failure = co_await sending;
  // A success needs no redraw here: create() puts the new trigger into the held list, and the
  // provider passes that list to show().
  if (failure && !alive.isCancelled()) self->fail(failure);
}

}  // namespace tessarel
