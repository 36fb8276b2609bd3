/*
 * Builds the portfolio page: the datum sheet, the feeds column and the project register, stacked
 * in one frame. The datum and the register each have a lasting holder box whose children are
 * thrown away and rebuilt from the current provider values. Changes of the providers or the theme
 * do not rebuild directly but place a request on datumLater_ or registerLater_; only the
 * constructor fills the holders itself. The scope selects the task feed behind the datum and is
 * passed on to the feeds column, while the register depends on the project list alone. Both create
 * buttons lead into one guarded flow that opens the dialog and then goes to the new project.
 */
#include "hub/features/project_hub/overview/portfolio_overview_view.h"

#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "hub/features/project_hub/overview/overview_interim_column.h"
#include "hub/features/project_hub/overview/overview_sheet.h"
#include "hub/features/project_hub/overview/portfolio_datum.h"
#include "hub/features/project_hub/overview/programme_datum.h"
#include "hub/models/cadix_config.h"
#include "hub/models/day_rail_task.h"
#include "hub/providers/day_rail_providers.h"
#include "hub/providers/project_notifier.h"
#include "hub/shared/cadix/cadix_navigation.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "hub/widgets/create_project_dialog.h"
#include "hub/widgets/project_grid_card.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Color;
using tessarel::ThemeData;
using Projects = std::vector<std::shared_ptr<tessarel::Assessment>>;
using RailValue = platform::AsyncValue<std::vector<DayRailTask>>;

constexpr const char* kPortfolioLede =
    "Programme position, the surrounding work days, and the items most likely to need intervention across the "
    "portfolio.";
constexpr const char* kPortfolioDatumTitle = "Portfolio datum";
constexpr int kPortfolioCardHeight = 180;
constexpr int kPortfolioCardGap = 16;

// The row's track: a 2 px divider line, the ink line over it to the progress and the 9 px primary dot there, kept
// inside the track.
class PortfolioProgressTrack : public Gtk::DrawingArea {
 public:
  // Expects a progress of 0..1, as portfolioRowOf clamps it; the ink line is not limited again
  // when drawn. The requested height of 9 px is just the dot's diameter, and the width is left to
  // the parent.
  explicit PortfolioProgressTrack(double progress) : progress_(progress) {
    set_name("portfolio_programme_track");
    set_size_request(-1, 9);
    tessarel::followScreenTheme(*this, [this](const ThemeData& theme) {
      divider_ = theme.dividerColor;
      ink_ = theme.colorScheme.onSurface;
      dot_ = theme.colorScheme.primary;
      queue_draw();
    });
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double width = get_allocated_width();
    const double middle = get_allocated_height() / 2.0;
    // Cairo takes channels from 0 to 1, so the 0..255 colour values are divided; the opacity is
    // passed as it is.
    const auto source = [&cr](Color color) {
      cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
    };
    source(divider_);
    cr->rectangle(0, middle - 1, width, 2);
    cr->fill();
    source(ink_);
    // Drawn after the divider line at the same height, so it covers the part already passed. With
    // 200 px and a progress of 0.25 it is 50 px long.
    cr->rectangle(0, middle - 1, width * progress_, 2);
    cr->fill();
    const double radius = 4.5;
    // Keeps the whole dot visible: at 200 px wide its centre runs from 4.5 to 195.5 even for a
    // progress of 0 or 1. The inner max matters below 9 px, where width - radius falls under
    // radius and std::clamp would be undefined with its bounds reversed.
    const double centre = std::clamp(width * progress_, radius, std::max(radius, width - radius));
    source(dot_);
    // The fill before has cleared the path, so the arc starts a new one and is not joined to the
    // rectangle.
    cr->arc(centre, middle, radius, 0, 2 * G_PI);
    cr->fill();
    return true;
  }

 private:
  double progress_;
  Color divider_;
  Color ink_;
  Color dot_;
};

// Returns a managed box that the caller must pack. The index goes into the widget name, which
// tells the rows apart.
Gtk::Widget* portfolioRowView(const PortfolioProgrammeRow& row, std::size_t index) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  box->set_name("portfolio_programme_" + std::to_string(index));
  auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // The text is captured by copy because the label's function runs again on later theme changes,
  // when the datum that owned the row is gone.
  auto* title =
      tessarel::makeThemedMarkupLabel("portfolio_programme_title", [text = row.title](const ThemeData& theme) {
        return overviewTextMarkup(text, theme.colorScheme.onSurface, theme.textTheme.bodyMedium.fontSize, 600);
      });
  title->set_xalign(0);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  // The title takes the spare width and is cut with an ellipsis when short of it, so a long name
  // does not push the chip out of the row.
  first->pack_start(*title, true, true);
  if (row.chip) {
    auto* chip = Gtk::make_managed<CadixChip>(row.chip->label, row.chip->variant);
    chip->set_name("portfolio_programme_chip");
    first->pack_start(*chip, false, false);
  }
  box->pack_start(*first, false, false);
  auto* dates = tessarel::makeThemedMarkupLabel(
      "portfolio_programme_dates", [text = row.dates, late = row.late](const ThemeData& theme) {
        return overviewMonoMarkup(text, late ? theme.colorScheme.error : theme.colorScheme.onSurfaceVariant, 11);
      });
  dates->set_xalign(0);
  box->pack_start(*dates, false, false);
  box->pack_start(*Gtk::make_managed<PortfolioProgressTrack>(row.progress), false, false);
  return box;
}

// Gives a function rather than a colour, so that a tile can ask again after a theme change. Ink
// yields an empty function, which the tile reads as its default on-surface colour.
OverviewThemeColor portfolioTileColor(PortfolioTileTone tone) {
  if (tone == PortfolioTileTone::forecast)
    return [](const ThemeData& theme) { return tessarel::semanticColors(theme).blue; };
  if (tone == PortfolioTileTone::error) return [](const ThemeData& theme) { return theme.colorScheme.error; };
  return {};
}

}  // namespace

PortfolioOverviewView::PortfolioOverviewView(platform::ProviderContainer& container, DayRailScope scope)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), scope_(scope) {
  set_name("PortfolioOverviewView");
  // The holder stays for the life of the view while its contents change, so it keeps its place in
  // the body and carries the datum's bindings.
  datumHolder_.set_name("portfolio_datum");
  create_ = Gtk::make_managed<CadixButton>(
      "+ Project", [this] { createProject(); }, CadixButtonOptions{.kind = CadixButtonKind::primary});
  create_->set_name("portfolio_create_project");
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body->pack_start(datumHolder_, false, false);
  feeds_ = Gtk::make_managed<OverviewInterimColumn>(container_, std::nullopt, scope_);
  body->pack_start(*feeds_, false, false);
  registerHolder_.set_name("portfolio_register_section");
  registerHolder_.set_margin_top(2);
  body->pack_start(registerHolder_, false, false);
  auto* frame = Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{.eyebrow = "Section 01 \u2014 Overview",
                                                                        .title = "Where every job stands",
                                                                        .lede = kPortfolioLede,
                                                                        .child = body,
                                                                        .trailing = create_,
                                                                        .fill = false,
                                                                        .contentReserve = 96});
  pack_start(*frame, true, true);
  // Bound on its own holder, so that unbinding datumHolder_ in bindDatum leaves it in place.
  platform::bindProvider(registerHolder_, container_, projectProvider,
                         [this](const auto&) { registerLater_.request(); });
  // Set up once here and not in bindDatum, which runs again for each new scope and would add
  // another follower every time.
  tessarel::followScreenTheme(datumHolder_, [this](const ThemeData&) { datumLater_.request(); });
  bindDatum();
  showDatum();
  showRegister();
  frame->show_all();
}

// The new scope must be stored before bindDatum and the later rebuild, since both pick the task
// provider by scope_. An unchanged scope returns early and costs neither a rebinding nor a
// rebuild.
void PortfolioOverviewView::setScope(DayRailScope scope) {
  if (scope == scope_) return;
  scope_ = scope;
  feeds_->setScope(scope);
  bindDatum();
  datumLater_.request();
}

// Drops the old bindings first. Without that the feed of the former scope would go on asking for
// rebuilds, and the project list would be bound once more with every change of scope. That is also
// why the project binding is made anew here although it does not depend on the scope.
void PortfolioOverviewView::bindDatum() {
  platform::unbindProviders(datumHolder_);
  const auto later = [this](const auto&) { datumLater_.request(); };
  platform::bindProvider(datumHolder_, container_, projectProvider, later);
  platform::bindProvider(datumHolder_, container_, portfolioDayRailTasksProvider(scope_), later);
}

// Replaces the whole sheet. The title is set in every state, so the header stays while the body
// changes between the spinner, the error with its button and the datum.
void PortfolioOverviewView::showDatum() {
  tessarel::discardChildren(datumHolder_);
  const auto& projects = container_.read(projectProvider);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  OverviewSheetOptions options{.title = kPortfolioDatumTitle};
  // Loading is tested before the error and the value, so portfolioDatum sees the list only when it
  // is neither loading nor failed.
  if (projects.isLoading()) {
    Gtk::Widget* spinner = makeOverviewSpinner("portfolio_datum_loading", 22);
    spinner->set_margin_top(18);
    spinner->set_margin_bottom(18);
    body->pack_start(*spinner, false, false);
  } else if (projects.hasError()) {
    body->pack_start(*makeOverviewMutedText(
                         "portfolio_datum_text",
                         "Projects unavailable: " + tessarel::describeException(projects.error()->exception).text),
                     false, false);
    // The button changes nothing on screen itself: the refresh alters the provider's state, and
    // the binding from bindDatum then asks for the rebuild. The work is tied to lifetime_.
    auto* retry = Gtk::make_managed<CadixButton>(
        "Retry", [this] { platform::spawn(lifetime_, container_.notifier(projectProvider).refresh()); });
    retry->set_name("portfolio_datum_retry");
    retry->set_halign(Gtk::ALIGN_START);
    retry->set_margin_top(12);
    body->pack_start(*retry, false, false);
  } else {
    // The task feed does not hold the sheet back. Without a value it is passed on as null, and the
    // rows and project tiles appear while the two task tiles still show a dash.
    const RailValue& rail = container_.read(portfolioDayRailTasksProvider(scope_));
    // Stands in for a list that has no value, so that nothing missing is dereferenced; it gives
    // the same datum as an empty portfolio.
    const Projects none;
    const PortfolioDatum datum =
        portfolioDatum(projects.value() ? *projects.value() : none, rail.value(), programmeToday());
    auto* chip = Gtk::make_managed<CadixChip>(datum.chip.label, datum.chip.variant);
    chip->set_name("portfolio_datum_chip");
    options.chips.push_back(chip);
    // Lets the metric grid reach the edges of the sheet. The text and rows need their distance all
    // the same, so the block sets its own margins.
    options.inset = 0;
    auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
    block->set_margin_start(18);
    block->set_margin_end(18);
    block->set_margin_top(18);
    block->set_margin_bottom(16);
    // The empty text is set exactly when no programme is valid, and then there are no rows either,
    // so the two branches leave nothing out.
    if (datum.emptyText) {
      block->pack_start(*makeOverviewMutedText("portfolio_datum_text", *datum.emptyText), false, false);
    } else {
      for (std::size_t index = 0; index < datum.rows.size(); ++index) {
        block->pack_start(*portfolioRowView(datum.rows[index], index), false, false);
      }
    }
    body->pack_start(*block, false, false);
    std::vector<Gtk::Widget*> tiles;
    for (const PortfolioTile& tile : datum.tiles) {
      tiles.push_back(
          Gtk::make_managed<OverviewMetric>(OverviewMetricOptions{.label = tile.label,
                                                                  .value = tile.value,
                                                                  .detail = tile.detail,
                                                                  .valueColor = portfolioTileColor(tile.tone),
                                                                  .fraction = tile.fraction}));
    }
    // The default layout has no gaps and changes between 4, 2 and 1 columns: a sheet 800 px wide
    // gives four tiles of 200 px, one of 500 px two of 250 px.
    auto* grid = Gtk::make_managed<OverviewMetricGrid>(tiles);
    grid->set_name("portfolio_metrics");
    body->pack_start(*grid, false, false);
  }
  datumHolder_.pack_start(*Gtk::make_managed<OverviewSheet>(*body, options), false, false);
  // GTK 3 widgets start hidden, and the constructor's show_all does not reach children made on a
  // later rebuild.
  datumHolder_.show_all();
}

// Works from the list value alone and falls back to an empty list without one. Unlike the datum it
// keeps showing known projects during a reload, provided the provider still holds them.
void PortfolioOverviewView::showRegister() {
  tessarel::discardChildren(registerHolder_);
  const auto& projects = container_.read(projectProvider);
  const Projects listed = projects.value() ? *projects.value() : Projects{};
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  auto* title = tessarel::makeThemedMarkupLabel("portfolio_register_title", [](const ThemeData& theme) {
    return overviewTextMarkup("Project register", theme.colorScheme.onSurface, theme.textTheme.titleSmall.fontSize,
                              700);
  });
  header->pack_start(*title, false, false);
  auto* count = Gtk::make_managed<CadixChip>(projectRegisterCount(listed.size()), CadixChipVariant::mute);
  count->set_name("portfolio_register_count");
  count->set_valign(Gtk::ALIGN_CENTER);
  header->pack_start(*count, false, false);
  registerHolder_.pack_start(*header, false, false);
  Gtk::Widget* shown = nullptr;
  // An empty list that is still loading gets a grid without cards, so that "No projects yet." and
  // its button do not appear before the answer is known.
  if (!listed.empty() || projects.isLoading()) {
    std::vector<Gtk::Widget*> cards;
    for (const auto& project : listed) {
      // A null entry gets no card, just as portfolioDatum leaves it out of its counts and rows.
      if (project) cards.push_back(Gtk::make_managed<ProjectGridCard>(container_, project));
    }
    // At 1000 px projectRegisterColumns gives 1395 / 396 = 3 columns, each (1000 - 2 * 16) / 3,
    // about 322 px wide. The fixed row height keeps the cards level whatever their content.
    shown = Gtk::make_managed<OverviewMetricGrid>(cards, OverviewGridLayout{.columns = projectRegisterColumns,
                                                                            .rowSpacing = kPortfolioCardGap,
                                                                            .columnSpacing = kPortfolioCardGap,
                                                                            .rowHeight = kPortfolioCardHeight});
    shown->set_name("portfolio_register");
  } else {
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    body->pack_start(*makeOverviewMutedText("portfolio_register_empty", "No projects yet."), false, false);
    auto* first = Gtk::make_managed<CadixButton>(
        "+ Create the first project", [this] { createProject(); },
        CadixButtonOptions{.kind = CadixButtonKind::primary});
    first->set_name("portfolio_create_first");
    first->set_halign(Gtk::ALIGN_START);
    body->pack_start(*first, false, false);
    // Neither a title nor an action is given, so this sheet has no header.
    shown = Gtk::make_managed<OverviewSheet>(*body, OverviewSheetOptions{});
  }
  shown->set_margin_top(12);
  registerHolder_.pack_start(*shown, false, false);
  registerHolder_.show_all();
}

// Derives the label and the enabled state from creating_, so call it after each change of the
// flag. It touches only create_, which lasts as long as the view; the button in the empty register
// can be replaced by a rebuild at any time and is held back by the check in createProject instead.
void PortfolioOverviewView::showCreating() {
  create_->setText(creating_ ? "Creating\u2026" : "+ Project");
  create_->setEnabled(!creating_);
}

void PortfolioOverviewView::createProject() {
  // Keeps a second dialog from opening while one is pending, whichever of the two buttons was
  // pressed.
  if (creating_) return;
  creating_ = true;
  showCreating();
  // The lambda captures nothing and takes the view, the token and the future as parameters.
  // Parameters are kept in the coroutine's frame, whereas captures would end with the temporary
  // lambda at the first suspension. The dialog call is itself an argument, so it runs before the
  // coroutine body starts.
  platform::spawn(lifetime_,
                  [](PortfolioOverviewView* self, platform::CancellationToken alive,
                     platform::Future<std::shared_ptr<tessarel::Assessment>> asking) -> platform::Future<void> {
                    // Hands a failure back as a value instead of throwing it, so the button is
                    // restored on both outcomes.
                    const std::exception_ptr failure =
                        co_await platform::failureOf(asking, platform::Cancellation::returned);
                    // Must come before any use of self, since the view may have gone while the
                    // dialog was open.
                    if (alive.isCancelled()) co_return;
                    // Reset before the rethrow below; otherwise a failed creation would leave the
                    // button disabled at "Creating…" and every later press ignored.
                    self->creating_ = false;
                    self->showCreating();
                    if (failure) std::rethrow_exception(failure);
                    // Reached only without a failure, so get() has a result to give. A null
                    // project means no navigation, and a project without an id is passed on with
                    // an empty one.
                    if (const std::shared_ptr<tessarel::Assessment>& project = asking.get())
                      cadixGo(*self, CadixModule::project, CadixGoOptions{.projectId = project->id.value_or("")});
                  }(this, lifetime_.token(), showCreateProjectDialog(*this, container_)));
}

}  // namespace cadix
