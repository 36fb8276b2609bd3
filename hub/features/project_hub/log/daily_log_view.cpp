/*
 * Builds a project's diary section from three slots in one frame: a site location banner, a form
 * slot and the list of entry cards. Provider bindings refill the banner and the list when project
 * or diary data changes, while presses change state_ through later() and then rebuild the form
 * slot or the list. A rebuild empties its slot and makes the widgets anew, so callbacks keep ids
 * or copies instead of references into the diary list, and the pointer to the form is reset with
 * its slot.
 */
#include "hub/features/project_hub/log/daily_log_view.h"

#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <memory>
#include <utility>
#include <vector>

#include "hub/features/project_hub/log/diary_markup.h"
#include "hub/features/project_hub/log/diary_thread.h"
#include "hub/features/project_hub/log/log_entry_form.h"
#include "hub/features/project_hub/log/site_location_sheet.h"
#include "hub/models/cadix_daily_log.h"
#include "hub/models/panel_request.h"
#include "hub/providers/cadix_daily_logs_provider.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/project_notifier.h"
#include "hub/shared/cadix/cadix_confirm_action.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/property.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/wrap_box.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::ThemeData;
using Logs = std::vector<CadixDailyLog>;
using Projects = std::vector<std::shared_ptr<tessarel::Assessment>>;

constexpr const char* kLede =
    "Entries carry the weather, the labour and the linked tasks. Open one to read its site thread \u2014 audience "
    "tags decide who sees each message.";

// The progress track, filled in emerald to the percentage. Drawn with the theme's current colours.
class PercentBar : public Gtk::DrawingArea {
 public:
  // The fraction is worked out once, while the colours are read at each draw, so a theme change
  // needs no more than a redraw. The width request of -1 leaves the width to the parent.
  explicit PercentBar(double percent) : fill_(diaryPercentFill(percent)) {
    set_name("daily_log_percent_bar");
    set_size_request(-1, 6);
    tessarel::followScreenTheme(*this, [this](const ThemeData&) { queue_draw(); });
  }
  [[nodiscard]] double fill() const { return fill_; }

 protected:
  // Paints the whole track first and the filled part over it. With a fill_ of 0.25 and a width of
  // 200, the second shape is 50 wide.
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
    const double width = get_allocated_width();
    const double height = get_allocated_height();
    track(cr, width, height);
    tessarel::setColorSource(cr, theme.colorScheme.outlineVariant);
    cr->fill();
    if (fill_ > 0) {
      track(cr, width * fill_, height);
      tessarel::setColorSource(cr, tessarel::semanticColors(theme).emerald);
      cr->fill();
    }
    return true;
  }

 private:
  // Leaves a path on the context for the caller to colour and fill. cr->fill() clears that path,
  // so the second call in on_draw starts from an empty one.
  static void track(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) {
    tessarel::roundedRectanglePath(cr, tessarel::PaintRect{0, 0, width, height}, tessarel::BorderRadius::circular(1));
  }

  double fill_;
};

// A "Site diary" card around `child`.
Gtk::Widget* diaryCard(Gtk::Widget& child, const std::string& name) {
  auto* card = Gtk::make_managed<CadixCard>(child, CadixCardOptions{.title = "Site diary"});
  card->set_name(name);
  card->set_margin_bottom(16);
  return card;
}

// Null on an error, before a value has arrived, or when no project has this id; empty pointers in
// the list are skipped. The result is borrowed from the list inside `projects`, so use it only
// while that value lives.
const tessarel::Assessment* listedProject(const platform::AsyncValue<Projects>& projects, const std::string& id) {
  if (projects.hasError() || !projects.hasValue()) return nullptr;
  for (const auto& project : *projects.value()) {
    if (project && project->id == id) return project.get();
  }
  return nullptr;
}

}  // namespace

DailyLogView::DailyLogView(platform::ProviderContainer& container, std::string projectId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), projectId_(std::move(projectId)) {
  set_name("DailyLogView");
  action_ = Gtk::make_managed<CadixButton>(
      state_.headerLabel(),
      [this] {
        // Deferred through later(), because showForm() also changes the label of the button being
        // pressed.
        later([this] {
          state_.toggleNewEntry();
          showForm();
        });
      },
      CadixButtonOptions{.kind = CadixButtonKind::defaultKind});
  action_->set_name("daily_log_new_entry");
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  banner_.set_name("daily_log_banner");
  column->pack_start(banner_, false, false);
  column->pack_start(formSlot_, false, false);
  list_.set_name("daily_log_list");
  column->pack_start(list_, false, false);
  auto* frame =
      Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{.eyebrow = "Section 05 \u2014 Daily log & site comms",
                                                              .title = "The day, written for you",
                                                              .lede = kLede,
                                                              .child = column,
                                                              .trailing = action_,
                                                              .fill = false,
                                                              .contentReserve = 96});
  pack_start(*frame, true, true);

  // Starts from an empty banner on each change of the projects, so the card goes away once a
  // latitude is set.
  platform::bindProvider(banner_, container_, projectProvider, [this](const platform::AsyncValue<Projects>& projects) {
    tessarel::discardChildren(banner_);
    const tessarel::Assessment* project = listedProject(projects, projectId_);
    // A project that isn't listed, as while loading or after an error, gets no banner, since
    // nothing is known about its location. Latitude alone decides; longitude isn't looked at.
    if (!project || (project->property && project->property->latitude)) return;
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    auto* text = makeMutedDiaryText("No site location set \u2014 weather won't auto-populate for new entries.",
                                    "daily_log_banner_text");
    row->pack_start(*text, true, true);
    auto* set = Gtk::make_managed<CadixButton>(
        "Set site location",
        [this] {
          // Looks the project up again at the press instead of keeping the pointer found when the
          // banner was built, as the list may have been replaced since. If the project is no
          // longer listed, the press does nothing.
          const auto& current = container_.read(projectProvider);
          if (!current.hasValue()) return;
          for (const auto& listed : *current.value()) {
            if (listed && listed->id == projectId_) {
              showSiteLocationSheet(*this, container_, listed);
              return;
            }
          }
        },
        CadixButtonOptions{.kind = CadixButtonKind::defaultKind});
    set->set_name("daily_log_set_location");
    row->pack_start(*set, false, false);
    auto* card = Gtk::make_managed<CadixCard>(*row, CadixCardOptions{.title = "Site location"});
    card->set_name("daily_log_site_location");
    card->set_margin_bottom(16);
    banner_.pack_start(*card, false, false);
    // GTK widgets start hidden, and the frame's show_all() covers only the children present at
    // that moment, so each later refill has to show its own.
    banner_.show_all();
  });
  // The value handed in is ignored: showList() reads the provider itself, so a press that folds or
  // unfolds an entry can use the same path without new data.
  platform::bindProvider(list_, container_, cadixDailyLogsProvider(projectId_),
                         [this](const platform::AsyncValue<Logs>&) { showList(); });
  frame->show_all();
}

// The transitions capture `this`, so they are run under scope_. It is the last member declared and
// so the first destroyed, before the state and widgets that a transition touches.
void DailyLogView::later(std::function<void()> transition) { platform::runLater(scope_, std::move(transition)); }

// Brings the button label and the form slot in line with state_. Call it after each change to the
// form's state; nothing else here updates the slot.
void DailyLogView::showForm() {
  action_->setText(state_.headerLabel());
  // An empty key stands for "no form", so formKey() must give a non-empty one for a form that is
  // shown, or the comparison below would leave a closed slot closed.
  const std::string key = state_.formShown() ? state_.formKey() : std::string();
  // The same key keeps the widget in place, along with whatever was typed into it. The label above
  // is set before this return, so it is refreshed either way.
  if (key == formKey_) return;
  formKey_ = key;
  tessarel::discardChildren(formSlot_);
  // The old form went with the slot's children, so form() must not go on handing out its pointer.
  form_ = nullptr;
  if (!state_.formShown()) return;
  form_ = Gtk::make_managed<LogEntryForm>(
      container_, projectId_,
      [this] {
        // The form itself makes this call, and showForm() discards it, so the work waits until the
        // call has returned.
        later([this] {
          state_.formDone();
          showForm();
        });
      },
      state_.corrected);
  form_->set_name(key);
  formSlot_.pack_start(*form_, false, false);
  formSlot_.show_all();
}

// Rebuilds the list in one of four shapes, tested in this order: failure, loading, empty, cards.
// The value may be dereferenced only after hasValue() has been checked.
void DailyLogView::showList() {
  tessarel::discardChildren(list_);
  const platform::AsyncValue<Logs>& logs = container_.read(cadixDailyLogsProvider(projectId_));
  // A cancelled load isn't reported as a failure. It falls through to the tests below and shows
  // the spinner, or the entries if a value is there.
  if (logs.hasError() && !logs.error()->isCancellation()) {
    tessarel::logError("Daily log load failed project=" + projectId_ + ": " + logs.error()->message());
    list_.pack_start(
        *diaryCard(*makeMutedDiaryText("Site diary unavailable: " + logs.error()->message(), "daily_log_error"),
                   "daily_log_failed"),
        false, false);
  } else if (!logs.hasValue()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->start();
    list_.pack_start(*diaryCard(*spinner, "daily_log_loading"), false, false);
  } else if (logs.value()->empty()) {
    list_.pack_start(*diaryCard(*makeMutedDiaryText("No diary entries yet. Add the first one with + Log entry.",
                                                    "daily_log_empty_text"),
                                "daily_log_empty"),
                     false, false);
  } else {
    for (const CadixDailyLog& entry : *logs.value()) list_.pack_start(*makeCard(entry), false, false);
  }
  list_.show_all();
}

// Builds one card from top to bottom: the pressable upper part, the footer, and the site thread if
// unfolded. `entry` belongs to the provider's list and may be gone by the time of a press, so
// callbacks take copies. The id at the end of the widget names tells the cards apart.
Gtk::Widget* DailyLogView::makeCard(const CadixDailyLog& entry) {
  const bool unfolded = state_.unfoldedId == entry.id;
  const std::string id = entry.id;
  // Shared by the upper part and the thread link. It rebuilds the whole list, because unfoldedId
  // holds a single id: unfolding one entry changes the card that was open before as well.
  auto toggle = [this, id] {
    later([this, id] {
      state_.toggleEntry(id);
      showList();
    });
  };
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);

  auto* upper = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  upper->set_margin_start(14);
  upper->set_margin_end(14);
  upper->set_margin_top(14);
  upper->set_margin_bottom(14);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  const std::string day = formatDiaryDay(entry.loggedAt);
  auto* dayLabel = makeDiaryLabel("daily_log_day_" + id, [day](const ThemeData& theme) {
    return diaryEyebrowMarkup(theme, diaryUpper(day), theme.colorScheme.onSurface);
  });
  dayLabel->set_line_wrap(false);
  header->pack_start(*dayLabel, false, false);
  // Zero counts as no progress recorded: the chip here and the bar further down are both left out.
  if (entry.percentComplete > 0) {
    auto* chip = Gtk::make_managed<CadixChip>(diaryPercentLabel(entry.percentComplete), CadixChipVariant::ok);
    chip->set_name("daily_log_percent_" + id);
    header->pack_start(*chip, false, false);
  }
  auto* expand = tessarel::makeMaterialIcon(unfolded ? "expand_less" : "expand_more", 16);
  // Children packed at the end are laid out from the right edge inwards, so this icon, then
  // Delete, then Edit read on screen as Edit, Delete, icon.
  header->pack_end(*expand, false, false);
  // The confirm callback holds the container and copies of both ids, not `this`, so the deletion
  // doesn't depend on the view still being there. The container must outlive it.
  auto* remove = Gtk::make_managed<CadixConfirmAction>(
      container_,
      CadixConfirmActionOptions{
          .label = "Delete",
          .title = "Delete the entry for " + day + "?",
          .message = "The day loses its written record \u2014 the weather, the labour and the progress read against "
                     "it go with it. The site thread on this entry goes too.",
          .onConfirm = [&container = container_, projectId = projectId_,
                        id] { return deleteDailyLogEntry(container, projectId, id); },
          .cancelLabel = "Keep the entry",
          .successToast = "Log entry deleted"});
  remove->set_name("daily_log_delete_" + id);
  header->pack_end(*remove, false, false);
  // Captures a full copy of the entry, since the form is filled from it after the press, when the
  // list may have changed.
  auto* edit = Gtk::make_managed<CadixRowLink>("Edit", [this, entry] {
    later([this, entry] {
      state_.edit(entry);
      showForm();
    });
  });
  edit->set_name("daily_log_edit_" + id);
  header->pack_end(*edit, false, false);
  upper->pack_start(*header, false, false);

  if (!entry.weather.empty() || !entry.labourSummary.empty()) {
    auto* facts = Gtk::make_managed<tessarel::WrapBox>(16, 4);
    facts->set_name("daily_log_facts_" + id);
    facts->set_margin_top(8);
    // Adds one icon and text pair to the row. It is used only within this function, while `facts`
    // is at hand.
    const auto fact = [facts](const char* icon, const std::string& text, const std::string& name) {
      auto* item = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
      item->pack_start(*tessarel::makeMaterialIcon(icon, 14), false, false);
      item->pack_start(*makeMutedDiaryText(text, name), false, false);
      facts->add(*item);
    };
    if (!entry.weather.empty()) fact("cloud", entry.weather, "daily_log_weather_" + id);
    if (!entry.labourSummary.empty()) fact("groups", entry.labourSummary, "daily_log_labour_" + id);
    upper->pack_start(*facts, false, false);
  }
  if (entry.percentComplete > 0) {
    auto* bar = Gtk::make_managed<PercentBar>(entry.percentComplete);
    bar->set_margin_top(10);
    upper->pack_start(*bar, false, false);
  }
  if (!entry.summary.empty()) {
    auto* summary = makeDiaryLabel("daily_log_summary_" + id, [text = entry.summary](const ThemeData& theme) {
      return diaryBodyMarkup(theme, text, theme.colorScheme.onSurface);
    });
    summary->set_margin_top(10);
    upper->pack_start(*summary, false, false);
  }
  // Task chips and the file count share one wrapping row, so either is enough to create it. The
  // count stands for all files, and their names are in its tooltip.
  if (!entry.lineItems.empty() || !entry.files.empty()) {
    auto* links = Gtk::make_managed<tessarel::WrapBox>(6, 6);
    links->set_name("daily_log_links_" + id);
    links->set_margin_top(10);
    for (const DailyLogLineItemRef& task : entry.lineItems) {
      links->add(*Gtk::make_managed<CadixChip>(task.label(), CadixChipVariant::mute));
    }
    if (!entry.files.empty()) {
      auto* count = makeDiaryLabel("daily_log_files_" + id,
                                   [label = diaryFileCountLabel(entry.files.size())](const ThemeData& theme) {
                                     return diaryMonoMarkup(label, tessarel::semanticColors(theme).blue);
                                   });
      count->set_line_wrap(false);
      count->set_tooltip_text(diaryFileNames(entry.files));
      links->add(*count);
    }
    upper->pack_start(*links, false, false);
  }
  // Boxes and labels have no window of their own to receive button events, hence the event box.
  // The footer and the thread stay outside it, so a press there doesn't fold the card.
  auto* upperTarget = Gtk::make_managed<Gtk::EventBox>();
  upperTarget->set_name("daily_log_entry_" + id);
  upperTarget->add(*upper);
  upperTarget->signal_button_release_event().connect([toggle](GdkEventButton* event) {
    // False passes other buttons on to the parent widgets; true ends the handling of a left click
    // here.
    if (event->button != 1) return false;
    toggle();
    return true;
  });
  column->pack_start(*upperTarget, false, false);

  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  footer->set_margin_start(12);
  footer->set_margin_end(12);
  footer->set_margin_top(8);
  footer->set_margin_bottom(8);
  auto* threadLink = Gtk::make_managed<CadixRowLink>(unfolded ? "Hide site thread" : "Site thread", toggle);
  threadLink->set_name("daily_log_thread_" + id);
  footer->pack_start(*threadLink, false, false);
  // Runs at once instead of through later(), as it changes none of the view's state and rebuilds
  // none of its slots. The panel request carries only the two ids.
  auto* inspect = Gtk::make_managed<CadixButton>(
      "Inspect",
      [this, id] {
        container_.notifier(panelControllerProvider).open(std::make_shared<DailyLogInspector>(id, projectId_));
      },
      CadixButtonOptions{.kind = CadixButtonKind::ghost});
  inspect->set_name("daily_log_inspect_" + id);
  footer->pack_end(*inspect, false, false);
  column->pack_start(*footer, false, false);

  // Folded cards create no thread widget. Each rebuild of the list makes a new one for the
  // unfolded card, so anything held only in the old widget is lost.
  if (unfolded) {
    column->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    auto* thread = Gtk::make_managed<DiaryThread>(container_, id);
    auto* tint = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
    tint->set_name("daily_log_thread_box_" + id);
    thread->set_margin_start(14);
    thread->set_margin_end(14);
    thread->set_margin_top(12);
    thread->set_margin_bottom(14);
    tint->add(*thread);
    // The box is made without a colour and takes it from the theme here, so it follows later theme
    // changes too.
    tessarel::followScreenTheme(*tint, [tint](const ThemeData& theme) {
      tint->setDecoration({.color = theme.colorScheme.surfaceContainerLow});
    });
    column->pack_start(*tint, false, false);
  }
  // No padding, so that the separators and the thread's tint reach the card's edges; the parts
  // above set their own margins.
  auto* card = Gtk::make_managed<CadixCard>(*column, CadixCardOptions{.padding = 0});
  card->set_name("daily_log_card_" + id);
  card->set_margin_bottom(16);
  return card;
}

}  // namespace cadix
