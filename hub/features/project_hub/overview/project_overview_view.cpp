/*
 * Puts a project's datum sheet above its feeds and keeps the sheet up to date by rebuilding it
 * whole. Changes in the providers or the theme do not touch widgets directly: each requests
 * datumLater_, which runs showDatum(). That method reads the providers afresh, finds the project
 * and picks the content by the state of its dates, calling addDatumProper() only for valid ones.
 * The line widget is a member that moves from one sheet to the next, so it must leave the old
 * sheet before that is discarded. The feeds are built once and are not part of the rebuild.
 */
#include "hub/features/project_hub/overview/project_overview_view.h"

#include <gtkmm/label.h>

#include <memory>
#include <optional>
#include <utility>

#include "hub/features/project_hub/overview/overview_interim_column.h"
#include "hub/features/project_hub/overview/overview_sheet.h"
#include "hub/features/project_hub/overview/programme_datum.h"
#include "hub/features/project_hub/overview/project_cost_section.h"
#include "hub/models/panel_request.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_membership.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/project_notifier.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::ThemeData;

constexpr const char* kLede =
    "Programme and cost read from the same datum. Left of today is recorded fact; right of today is scheduled or "
    "forecast work.";
constexpr const char* kDatumTitle = "Programme + cost datum";

// Tones other than today and forecast fall through to the plain text colour.
tessarel::Color toneColor(ProgrammeTone tone, const ThemeData& theme) {
  if (tone == ProgrammeTone::today) return theme.colorScheme.primary;
  if (tone == ProgrammeTone::forecast) return tessarel::semanticColors(theme).blue;
  return theme.colorScheme.onSurface;
}

// Text and tone are copied into the callbacks, because `mark` refers to an element of a temporary
// list that is gone once the caller's loop ends, while a theme change can call them later. The
// index only serves to make the name unique.
Gtk::Widget* markView(const ProgrammeMark& mark, std::size_t index) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
  box->set_name("programme_mark_" + std::to_string(index));
  box->pack_start(*tessarel::makeThemedMarkupLabel("programme_mark_label",
                                                   [text = mark.label](const ThemeData& theme) {
                                                     return overviewTextMarkup(text, theme.colorScheme.onSurfaceVariant,
                                                                               theme.textTheme.labelSmall.fontSize, 400,
                                                                               1.2);
                                                   }),
                  false, false);
  box->pack_start(*tessarel::makeThemedMarkupLabel("programme_mark_value",
                                                   [text = mark.value, tone = mark.tone](const ThemeData& theme) {
                                                     return overviewMonoMarkup(text, toneColor(tone, theme), 14, 600);
                                                   }),
                  false, false);
  auto* detail = makeOverviewMutedText("programme_mark_detail", mark.detail);
  box->pack_start(*detail, false, false);
  return box;
}

}  // namespace

ProjectOverviewView::ProjectOverviewView(platform::ProviderContainer& container, std::string projectId,
                                         DayRailScope scope)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), projectId_(std::move(projectId)) {
  set_name("ProjectOverviewView");
  datumHolder_.set_name("overview_datum");
  // A new request is made at each click, with the project id this view was built for.
  auto* documents = Gtk::make_managed<CadixButton>("Documents", [this] {
    container_.notifier(panelControllerProvider).open(std::make_shared<ProjectDocumentsInspector>(projectId_));
  });
  documents->set_name("overview_documents");
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body->pack_start(datumHolder_, false, false);
  feeds_ = Gtk::make_managed<OverviewInterimColumn>(container_, projectId_, scope);
  body->pack_start(*feeds_, false, false);
  auto* frame = Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{.eyebrow = "Section 01 \u2014 Overview",
                                                                        .title = "Where the job stands",
                                                                        .lede = kLede,
                                                                        .child = body,
                                                                        .trailing = documents,
                                                                        .fill = false,
                                                                        .contentReserve = 96});
  pack_start(*frame, true, true);
  // Takes a value of any type, as the three providers differ, and ignores it: showDatum() reads
  // all of them again. Several changes at once thus end in one rebuild that sees the latest state
  // of each.
  const auto later = [this](const auto&) { datumLater_.request(); };
  platform::bindProvider(datumHolder_, container_, projectProvider, later);
  platform::bindProvider(datumHolder_, container_, cadixFinanceMoneyStateProvider(projectId_), later);
  platform::bindProvider(datumHolder_, container_, cadixCanManageProjectProvider(projectId_), later);
  tessarel::followScreenTheme(datumHolder_, [this](const ThemeData&) { datumLater_.request(); });
  // Called directly, so that the sheet is filled when the constructor returns and does not wait
  // for a later turn.
  showDatum();
  frame->show_all();
}

ProjectOverviewView::~ProjectOverviewView() {
  // The line is this view's own, not its sheet's: out of the sheet before the sheet goes.
  if (auto* parent = dynamic_cast<Gtk::Container*>(line_.get_parent())) parent->remove(line_);
}

// The datum does not depend on the scope, so only the feeds are told and the sheet is left alone.
void ProjectOverviewView::setScope(DayRailScope scope) { feeds_->setScope(scope); }

// Shared by the edit, set and correct buttons, which all lead to the same pane.
void ProjectOverviewView::openPane() {
  container_.notifier(panelControllerProvider).open(std::make_shared<ProgrammeContextPane>(projectId_));
}

// Call it only when programmeDatumState() gives valid: commencement and contract completion are
// dereferenced without a test, while forecast and actual completion are passed on as they are, set
// or not. line_ must have no parent at this point, because a GTK widget can be in only one
// container; showDatum() sees to that.
void ProjectOverviewView::addDatumProper(Gtk::Box& body, const ProgrammeDates& dates) {
  const tessarel::CivilDate today = programmeToday();
  const ProgrammeFigures figures = programmeFigures(dates, today);
  // The line gets finished colours, not callbacks, so it cannot follow the theme by itself. The
  // theme handler in the constructor makes up for this by requesting a rebuild, which comes
  // through here again.
  const ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  line_.setInput(ProgrammeDatumLineInput{.commencement = *dates.commencement,
                                         .scaleEnd = figures.scaleEnd,
                                         .today = today,
                                         .contractCompletion = *dates.contractCompletion,
                                         .forecastCompletion = dates.forecastCompletion,
                                         .actualCompletion = dates.actualCompletion,
                                         .ink = theme.colorScheme.onSurface,
                                         .forecast = tessarel::semanticColors(theme).blue,
                                         .todayColor = theme.colorScheme.primary,
                                         .delay = theme.colorScheme.error});
  body.pack_start(line_, false, false);
  std::vector<Gtk::Widget*> marks;
  // marks.size() is read before the new entry is added, so it is the index of the mark being
  // built: 0 for the first, 1 for the second.
  for (const ProgrammeMark& mark : programmeMarks(dates, figures, today)) marks.push_back(markView(mark, marks.size()));
  auto* grid = Gtk::make_managed<OverviewMetricGrid>(
      marks, OverviewGridLayout{.columns = programmeMarksPerRow, .rowSpacing = 14});
  grid->set_name("programme_marks");
  grid->set_margin_top(12);
  body.pack_start(*grid, false, false);
}

void ProjectOverviewView::showDatum() {
  // This has to come before discardChildren(), or the line would be discarded along with the sheet
  // although it belongs to this view. When the last sheet had no valid dates the line has no
  // parent; the cast then gives null and nothing is removed.
  if (auto* parent = dynamic_cast<Gtk::Container*>(line_.get_parent())) parent->remove(line_);
  tessarel::discardChildren(datumHolder_);
  const auto& projects = container_.read(projectProvider);
  std::shared_ptr<tessarel::Assessment> project;
  // The list may be absent and may hold null entries; both simply leave `project` null. The first
  // entry with a matching id wins.
  if (const auto* list = projects.value()) {
    for (const auto& entry : *list) {
      if (entry && entry->id == projectId_) {
        project = entry;
        break;
      }
    }
  }
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  OverviewSheetOptions options{.title = kDatumTitle};
  if (!project) {
    // Also covers a list that is present but lacks the project while a reload is under way. A
    // project that is found is shown even during a reload.
    if (projects.isLoading()) {
      body->pack_start(*makeOverviewSpinner("overview_datum_loading"), false, false);
    } else {
      body->pack_start(*makeOverviewMutedText("overview_datum_text", "Project details unavailable."), false, false);
    }
  } else {
    const bool canManage = container_.read(cadixCanManageProjectProvider(projectId_));
    const ProgrammeDates dates = ProgrammeDates::of(*project);
    const ProgrammeDatumState state = programmeDatumState(dates);
    if (state == ProgrammeDatumState::valid) {
      const StatusChipLook chip = programmeStatusChip(dates, programmeFigures(dates, programmeToday()));
      auto* shown = Gtk::make_managed<CadixChip>(chip.label, chip.variant);
      shown->set_name("overview_datum_chip");
      options.chips.push_back(shown);
      // With valid dates, a user who may not manage the project sees no edit button at all. In the
      // other states below, the button is still there but disabled.
      if (canManage) {
        auto* edit = Gtk::make_managed<CadixButton>(
            "Edit programme dates", [this] { openPane(); }, CadixButtonOptions{.kind = CadixButtonKind::ghost});
        edit->set_name("overview_edit_programme");
        options.actions.push_back(edit);
      }
      addDatumProper(*body, dates);
    } else {
      // The remaining state is treated as contract completion before commencement, which decides
      // the chip, the text and the button's label and name together.
      const bool notSet = state == ProgrammeDatumState::datesNotSet;
      auto* chip = Gtk::make_managed<CadixChip>(notSet ? "DATES NOT SET" : "INVALID DATES",
                                                notSet ? CadixChipVariant::warn : CadixChipVariant::bad);
      chip->set_name("overview_datum_chip");
      options.chips.push_back(chip);
      body->pack_start(
          *makeOverviewMutedText("overview_datum_text",
                                 notSet ? "Set the commencement and contract completion dates to establish the "
                                          "programme datum."
                                        : "Contract completion is before commencement. Correct the project "
                                          "programme dates before using this datum."),
          false, false);
      auto* button = Gtk::make_managed<CadixButton>(
          notSet ? "Set programme dates" : "Correct programme dates", [this] { openPane(); },
          CadixButtonOptions{.kind = CadixButtonKind::primary, .enabled = canManage});
      button->set_name(notSet ? "overview_set_programme" : "overview_correct_programme");
      button->set_halign(Gtk::ALIGN_START);
      button->set_margin_top(12);
      body->pack_start(*button, false, false);
    }
    // Shown for any project that was found, whatever the state of its dates. The section reads the
    // money state while it is being built, so a later change reaches it only through the next
    // rebuild.
    auto* cost = Gtk::make_managed<ProjectCostSection>(container_.read(cadixFinanceMoneyStateProvider(projectId_)),
                                                       project->contractSumCents);
    cost->set_margin_top(18);
    body->pack_start(*cost, false, false);
  }
  datumHolder_.pack_start(*Gtk::make_managed<OverviewSheet>(*body, options), false, false);
  // GTK 3 widgets start hidden, so the new sheet must be shown after each rebuild; the call in the
  // constructor covers only the first one.
  datumHolder_.show_all();
}

}  // namespace cadix
