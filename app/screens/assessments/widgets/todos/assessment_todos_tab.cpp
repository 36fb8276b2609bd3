#include "app/screens/assessments/widgets/todos/assessment_todos_tab.h"

#include <glibmm/markup.h>
#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/spinner.h>
#include <gtkmm/switch.h>
#include <gtkmm/togglebutton.h>

#include <exception>
#include <utility>

#include "app/screens/assessments/widgets/todos/assessment_todo_card.h"
#include "app/screens/assessments/widgets/todos/assessment_todo_dialog.h"
#include "app/screens/assessments/widgets/todos/assessment_todo_labels.h"
#include "app/services/providers/assessment_todos_notifier.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// Caps the body by growing its side margins: a 1200 px tab gets (1200 - 880) / 2 = 160 on each
// side, while at 900 px the result, 10, is raised to the minimum of 16.
constexpr int kContentMaxWidth = 880;

// Wraps the bare exception in an AsyncError, with an empty second member, just to reuse its test
// for cancellation.
bool isCancellation(const std::exception_ptr& error) { return platform::AsyncError{error, {}}.isCancellation(); }

// Builds a caption over a bold figure. The figure's widget name is `name` plus "_value", so each
// metric needs its own name. The caller packs the returned widget, which is managed by its
// container.
Gtk::Widget* metric(const ThemeData& theme, const std::string& label, const std::string& value, bool alignEnd,
                    const std::string& name) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  column->set_name(name);
  TextStyle small = theme.textTheme.labelSmall;
  small.fontWeight = 700;
  TextStyle large = theme.textTheme.headlineSmall;
  large.fontWeight = 700;
  Gtk::Label* caption = makeSingleLineLabel(label, small, theme.colorScheme.onSurfaceVariant);
  Gtk::Label* figure = makeSingleLineLabel(value, large, theme.colorScheme.onSurface, name + "_value");
  for (Gtk::Label* text : {caption, figure}) {
    text->set_xalign(alignEnd ? 1.0F : 0.0F);
    column->pack_start(*text, Gtk::PACK_SHRINK);
  }
  column->set_valign(Gtk::ALIGN_CENTER);
  return column;
}

}  // namespace

// Binds the provider and the theme first, then draws once directly, so the tab has content before
// any queued rebuild runs. Later draws go through scheduleRebuild.
AssessmentTodosTab::AssessmentTodosTab(platform::ProviderContainer& container, std::string assessmentId, bool readOnly)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assessmentId_(std::move(assessmentId)),
      readOnly_(readOnly) {
  set_name("assessment_todos_tab");
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_name("assessment_todos_scroller");
  scroller_.add(body_);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  body_.property_margin() = 16;
  // GTK 3 has no pull-to-refresh: scrolling on past the top is the gesture.
  scroller_.signal_edge_overshot().connect([this](Gtk::PositionType edge) {
    // The signal fires at the bottom edge too; only the top one reloads.
    if (edge == Gtk::POS_TOP) refresh();
  });
  // Runs on every layout pass, so it acts only on a difference. Setting a margin queues another
  // layout, and the comparison lets that settle instead of repeating. Children are rebuilt only
  // when the width crosses kOneRowPanelWidth: 619 to 620 rebuilds, 620 to 900 just moves the
  // margins.
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    const bool wide = allocation.get_width() >= kOneRowPanelWidth;
    const int margin = std::max(16, (allocation.get_width() - kContentMaxWidth) / 2);
    if (body_.get_margin_start() != margin) {
      body_.set_margin_start(margin);
      body_.set_margin_end(margin);
    }
    if (wide == wide_) return;
    wide_ = wide;
    scheduleRebuild();
  });
  platform::bindProvider(body_, container_, assessmentTodosProvider(assessmentId_),
                         [this](const platform::AsyncValue<AssessmentTodosState>& todos) {
                           shown_ = todos;
                           scheduleRebuild();
                         });
  // Colours and text styles are read while the widgets are built, so a theme change shows only
  // after a rebuild.
  followScreenTheme(*this, [this](const ThemeData&) { scheduleRebuild(); });
  rebuild();
  show_all();
}

// Cancels the tokens held by running coroutines, which then leave `self` alone when they resume.
AssessmentTodosTab::~AssessmentTodosTab() { scope_.cancel(); }

void AssessmentTodosTab::scheduleRebuild() {
  // Controls are rebuilt from their own handlers: the rebuild waits for the handler to return.
  if (rebuildPending_) return;
  // Folds a burst of requests into one draw: a toggle and a provider update before the next turn
  // give a single rebuild. The flag is cleared before rebuild runs, so a request made during the
  // draw queues another instead of being lost.
  rebuildPending_ = true;
  platform::runLater(scope_, [this] {
    rebuildPending_ = false;
    rebuild();
  });
}

// Destroys every child of the body, including the control whose handler asked for the redraw, so
// handlers must go through scheduleRebuild. What has to survive a draw lives in members, not in
// widgets.
void AssessmentTodosTab::rebuild() {
  // GTK reports a width of 1 before the first allocation; such a value says nothing about the
  // layout, so wide_ then keeps its current value.
  if (get_allocated_width() > 1) wide_ = get_allocated_width() >= kOneRowPanelWidth;
  discardChildren(body_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  if (!shown_ || shown_->isLoading()) {
    updating_.clear();
    owner_.reset();
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("assessment_todos_loading");
    spinner->set_size_request(32, 32);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->set_margin_top(48);
    spinner->start();
    body_.pack_start(*spinner, Gtk::PACK_SHRINK);
  } else if (shown_->hasError() || !shown_->value()) {
    updating_.clear();
    owner_.reset();
    auto* column = makeCentredColumn("assessment_todos_error");
    column->set_margin_top(48);
    column->set_spacing(8);
    column->pack_start(*makeColoredIcon("error_outline", 40, scheme.error), Gtk::PACK_SHRINK);
    Gtk::Label* title = makeStyledLabel("Failed to load todos", theme.textTheme.titleMedium, scheme.onSurface,
                                        "assessment_todos_error_title");
    column->pack_start(*title, Gtk::PACK_SHRINK);
    // This branch also covers a state with neither error nor value, which has no message of its
    // own and needs the fixed text.
    const std::string message = shown_->hasError() ? shown_->error()->message() : std::string("No todos were loaded.");
    Gtk::Label* text =
        makeStyledLabel(message, theme.textTheme.bodySmall, scheme.onSurfaceVariant, "assessment_todos_error_text");
    text->set_line_wrap(true);
    text->set_justify(Gtk::JUSTIFY_CENTER);
    column->pack_start(*text, Gtk::PACK_SHRINK);
    auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
    retry->set_name("assessment_todos_retry");
    retry->set_halign(Gtk::ALIGN_CENTER);
    retry->signal_clicked().connect([this] { refresh(); });
    column->pack_start(*retry, Gtk::PACK_SHRINK);
    body_.pack_start(*column, Gtk::PACK_SHRINK);
  } else {
    showList(*shown_->value());
  }
  // GTK 3 widgets start hidden, so each freshly built tree has to be shown.
  body_.show_all();
}

// Figures come from the state's totals, not from the cards drawn, so choosing an owner or having
// loaded only some pages does not change them.
Gtk::Widget* AssessmentTodosTab::progressPanel(const AssessmentTodosState& state) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  auto* panel =
      Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = scheme.surfaceContainerLow, .radius = AppShape::mdBorder});
  panel->set_name("assessment_todos_progress");
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  content->property_margin() = 14;
  auto* bar = Gtk::make_managed<Gtk::ProgressBar>();
  bar->set_name("assessment_todos_progress_bar");
  bar->set_fraction(todoProgressFraction(state.completedTotal, state.allTotal));
  bar->set_valign(Gtk::ALIGN_CENTER);
  auto* switchGroup = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  switchGroup->pack_start(*makeSingleLineLabel("Completed", theme.textTheme.labelLarge, scheme.onSurfaceVariant),
                          Gtk::PACK_SHRINK);
  auto* completed = Gtk::make_managed<Gtk::Switch>();
  completed->set_name("assessment_todos_completed_switch");
  completed->set_active(state.includeCompleted);
  completed->set_valign(Gtk::ALIGN_CENTER);
  completed->get_accessible()->set_name("Completed");
  // Connected after set_active, since otherwise building the panel with the filter on would itself
  // call setIncludeCompleted and start a switch on each rebuild.
  completed->property_active().signal_changed().connect(
      [this, completed] { setIncludeCompleted(completed->get_active()); });
  switchGroup->pack_start(*completed, Gtk::PACK_SHRINK);
  switchGroup->set_valign(Gtk::ALIGN_CENTER);
  Gtk::Widget* complete = metric(theme, "Complete", todoProgressText(state.completedTotal, state.allTotal), false,
                                 "assessment_todos_complete");
  Gtk::Widget* open = metric(theme, "Open", std::to_string(state.remainingTotal), true, "assessment_todos_open");
  // The wide form fits everything in one row. The narrow one stacks the figures, the bar and the
  // switch, and adds an "N done" count that the wide row leaves out.
  if (wide_) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    row->pack_start(*complete, Gtk::PACK_SHRINK);
    row->pack_start(*bar, Gtk::PACK_EXPAND_WIDGET);
    row->pack_start(*open, Gtk::PACK_SHRINK);
    row->pack_start(*switchGroup, Gtk::PACK_SHRINK);
    content->pack_start(*row, Gtk::PACK_SHRINK);
  } else {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->pack_start(*complete, Gtk::PACK_SHRINK);
    Gtk::Label* done = makeSingleLineLabel(std::to_string(state.completedTotal) + " done", theme.textTheme.bodyMedium,
                                           scheme.onSurfaceVariant, "assessment_todos_done_count");
    row->pack_start(*done, Gtk::PACK_SHRINK);
    row->pack_end(*open, Gtk::PACK_SHRINK);
    content->pack_start(*row, Gtk::PACK_SHRINK);
    content->pack_start(*bar, Gtk::PACK_SHRINK);
    switchGroup->set_halign(Gtk::ALIGN_END);
    content->pack_start(*switchGroup, Gtk::PACK_SHRINK);
  }
  panel->pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  return panel;
}

// Expects an emptied body and appends from top to bottom, so the order of the statements is the
// order on screen. Sorting comes first, then the owner filter, which keeps the priority order
// within one owner.
void AssessmentTodosTab::showList(const AssessmentTodosState& state) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  body_.set_spacing(12);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  TextStyle titleStyle = theme.textTheme.titleLarge;
  titleStyle.fontWeight = 700;
  titles->pack_start(
      *makeSingleLineLabel("Assessment follow-up", titleStyle, scheme.onSurface, "assessment_todos_title"),
      Gtk::PACK_SHRINK);
  titles->pack_start(*makeSingleLineLabel("Open work, ordered by priority.", theme.textTheme.bodyMedium,
                                          scheme.onSurfaceVariant, "assessment_todos_subtitle"),
                     Gtk::PACK_SHRINK);
  header->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button* reload = makeIconButton("assessment_todos_refresh", "refresh", "Refresh");
  reload->set_valign(Gtk::ALIGN_CENTER);
  reload->signal_clicked().connect([this] { refresh(); });
  header->pack_start(*reload, Gtk::PACK_SHRINK);
  body_.pack_start(*header, Gtk::PACK_SHRINK);
  body_.pack_start(*progressPanel(state), Gtk::PACK_SHRINK);

  const std::vector<std::shared_ptr<LineItem>> ordered = orderedTodos(state.items);
  const std::vector<std::string> owners = ownerLabels(ordered);
  const bool ownerInForce = owner_ && std::find(owners.begin(), owners.end(), *owner_) != owners.end();
  // With a single owner a filter would change nothing, so the chips are left out.
  if (owners.size() >= 2) {
    TextStyle captionStyle = theme.textTheme.labelMedium;
    captionStyle.fontWeight = 700;
    body_.pack_start(*makeSingleLineLabel("Owner", captionStyle, scheme.onSurfaceVariant, "assessment_todos_owner"),
                     Gtk::PACK_SHRINK);
    auto* chips = Gtk::make_managed<Gtk::FlowBox>();
    chips->set_name("assessment_todos_owner_chips");
    chips->set_selection_mode(Gtk::SELECTION_NONE);
    chips->set_column_spacing(6);
    chips->set_row_spacing(6);
    // Raises GTK's default limit of 7 chips per line, letting the width decide the wrapping.
    chips->set_max_children_per_line(20);
    const auto addChip = [this, chips](const std::string& label, bool selected, std::optional<std::string> owner,
                                       const std::string& name) {
      auto* chip = Gtk::make_managed<Gtk::ToggleButton>(label);
      chip->set_name(name);
      chip->set_active(selected);
      // Connected after set_active, which emits "clicked" itself when it changes the state.
      // Pressing the chip already selected unticks it for a moment; the rebuild that selectOwner
      // queues draws it selected again.
      chip->signal_clicked().connect([this, owner] { selectOwner(owner); });
      chips->add(*chip);
    };
    addChip("Everyone", !ownerInForce, std::nullopt, "todo_owner_chip_everyone");
    for (std::size_t index = 0; index < owners.size(); ++index) {
      addChip(owners[index], ownerInForce && *owner_ == owners[index], owners[index],
              "todo_owner_chip_" + std::to_string(index));
    }
    body_.pack_start(*chips, Gtk::PACK_SHRINK);
  }

  const std::vector<std::shared_ptr<LineItem>> visible = todosForOwner(ordered, owner_);
  if (visible.empty()) {
    auto* column = makeCentredColumn("assessment_todos_empty");
    column->set_margin_top(32);
    column->set_spacing(8);
    column->pack_start(*makeColoredIcon("task_alt", 40, scheme.outline), Gtk::PACK_SHRINK);
    column->pack_start(
        *makeStyledLabel(emptyTodoListText(ownerInForce ? owner_ : std::nullopt, state.includeCompleted),
                         theme.textTheme.bodyMedium, scheme.onSurfaceVariant, "assessment_todos_empty_text"),
        Gtk::PACK_SHRINK);
    body_.pack_start(*column, Gtk::PACK_SHRINK);
  }
  // Collects this draw's states apart from wasDone_, which the loop still reads as the previous
  // draw's.
  std::map<std::string, bool> nowDone;
  for (const auto& todo : visible) {
    const std::string id = todo->id.value_or("");
    const bool done = isTodoDone(*todo);
    nowDone[id] = done;
    const auto was = wasDone_.find(id);
    const bool mayToggle = !readOnly_ && todo->status != ProcessingStatus::cancelled;
    AssessmentTodoCard::Options options{
        .open = [this, id] { openTodo(id); },
        .toggle = mayToggle ? std::function<void(bool)>([this, todo](bool checked) { toggleStatus(todo, checked); })
                            : std::function<void(bool)>(),
        .updating = updating_.contains(id),
        .fromOpacity = (was != wasDone_.end() ? was->second : done) ? AssessmentTodoCard::kDoneOpacity : 1.0,
    };
    body_.pack_start(*Gtk::make_managed<AssessmentTodoCard>(theme, todo, std::move(options)), Gtk::PACK_SHRINK);
  }
  wasDone_ = std::move(nowDone);

  if (state.hasMore) {
    auto* more = Gtk::make_managed<Gtk::Button>();
    more->set_name("assessment_todos_load_more");
    auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    if (state.isLoadingMore) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->start();
      face->pack_start(*spinner, Gtk::PACK_SHRINK);
    }
    face->pack_start(*Gtk::make_managed<Gtk::Label>(state.isLoadingMore ? "Loading" : "Load more"), Gtk::PACK_SHRINK);
    face->set_halign(Gtk::ALIGN_CENTER);
    more->add(*face);
    // Blocks a second request for as long as the state reports a page on its way.
    more->set_sensitive(!state.isLoadingMore);
    more->set_halign(Gtk::ALIGN_CENTER);
    more->signal_clicked().connect([this] { loadMore(); });
    body_.pack_start(*more, Gtk::PACK_SHRINK);
  }
}

// Filters what is already loaded and asks the notifier for nothing; an empty owner means everyone.
void AssessmentTodosTab::selectOwner(std::optional<std::string> owner) {
  owner_ = std::move(owner);
  scheduleRebuild();
}

void AssessmentTodosTab::openTodo(const std::string& todoId) {
  platform::spawn(scope_, showAssessmentTodoDialog(*this, container_, assessmentId_, todoId, readOnly_));
}

void AssessmentTodosTab::toggleStatus(std::shared_ptr<LineItem> todo, bool checked) {
  if (!todo || !todo->id || updating_.contains(*todo->id)) return;
  updating_.insert(*todo->id);
  scheduleRebuild();
  platform::spawn(scope_, toggling(this, scope_.token(), std::move(todo), checked));
}

platform::Future<void> AssessmentTodosTab::toggling(AssessmentTodosTab* self, platform::CancellationToken token,
                                                    std::shared_ptr<LineItem> todo, bool checked) {
  const std::string id = todo->id.value_or("");
  platform::Future<LineItem> updating =
      self->container_.notifier(assessmentTodosProvider(self->assessmentId_))
          .updateStatus(todo, checked ? ProcessingStatus::succeeded : ProcessingStatus::queued);
  // Yields the failure as a value, null on success, so both outcomes run through the same cleanup
  // below.
  std::exception_ptr failure = co_await platform::failureOf(std::move(updating));
  if (failure && !isCancellation(failure)) {
    logError("Failed to update assessment Todo status: " + describeException(failure).text);
  }
  // Logging above needs no tab; everything below does.
  if (token.isCancelled()) co_return;
  if (failure) showErrorToast(*self, "Could not update the Todo.");
  self->updating_.erase(id);
  self->scheduleRebuild();
}

void AssessmentTodosTab::loadMore() { platform::spawn(scope_, loadingMore(this, scope_.token())); }

// Success needs no work here, since the longer list is drawn when the provider's new state
// arrives. A failure is logged even if the tab is gone, but the toast needs it alive.
platform::Future<void> AssessmentTodosTab::loadingMore(AssessmentTodosTab* self, platform::CancellationToken token) {
  platform::Future<void> loading = self->container_.notifier(assessmentTodosProvider(self->assessmentId_)).loadMore();
  std::exception_ptr failure = co_await platform::failureOf(std::move(loading));
  if (!failure) co_return;
  logError("Failed to load more assessment Todos: " + describeException(failure).text);
  if (!token.isCancelled()) showErrorToast(*self, "Could not load more Todos.");
}

void AssessmentTodosTab::setIncludeCompleted(bool includeCompleted) {
  platform::spawn(scope_, switchingFilter(this, scope_.token(), includeCompleted));
}

platform::Future<void> AssessmentTodosTab::switchingFilter(AssessmentTodosTab* self, platform::CancellationToken token,
                                                           bool includeCompleted) {
  platform::Future<void> switching =
      self->container_.notifier(assessmentTodosProvider(self->assessmentId_)).setIncludeCompleted(includeCompleted);
  std::exception_ptr failure = co_await platform::failureOf(std::move(switching));
  if (!failure) co_return;
  logError("Failed to change assessment Todo filter: " + describeException(failure).text);
  // The tab outlives its list's pass through loading, so the toast still has a place.
  if (!token.isCancelled()) showErrorToast(*self, "Could not update the Todo filter.");
}

// Shared by the overshoot gesture, the header button and "Retry".
void AssessmentTodosTab::refresh() { platform::spawn(scope_, refreshing(this, scope_.token())); }

// Shows no toast, unlike the other actions, and once the tab is gone a failure is not logged
// either.
platform::Future<void> AssessmentTodosTab::refreshing(AssessmentTodosTab* self, platform::CancellationToken token) {
  platform::Future<void> reloading = self->container_.notifier(assessmentTodosProvider(self->assessmentId_)).refresh();
  std::exception_ptr failure = co_await platform::failureOf(std::move(reloading));
  // A failure with data keeps the list; without, the error view shows it.
  if (failure && !token.isCancelled())
    logWarning("Failed to refresh assessment Todos: " + describeException(failure).text);
}

}  // namespace tessarel
