/*
 * Fills the section with four cards, each holding one block per project, and puts the locked dials
 * of all projects above the first card's lists. build() throws the whole content away and makes it
 * again from the project list, while buildHeadline() redoes just the box at the top of the dials
 * card. A change in one project's dials therefore leaves the lists below standing. Notifications
 * do not call these methods themselves but ask for them through rebuild_ and reheadline_, and both
 * methods read the current provider state when they run. The two share headline_, which is null
 * whenever the project list has nothing to show.
 */
#include "hub/features/finance_hub/intercept/finance_intercept_view.h"

#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <string>
#include <vector>

#include "hub/features/finance_hub/approvals/approval_route_list.h"
#include "hub/features/finance_hub/intercept/finance_intercept_rules.h"
#include "hub/features/project_hub/intercept/automation_dial_list.h"
#include "hub/features/project_hub/intercept/hold_point_list.h"
#include "hub/features/project_hub/intercept/intercept_list_parts.h"
#include "hub/features/project_hub/intercept/override_register_body.h"
#include "hub/models/proposals/cadix_intercept_format.h"
#include "hub/providers/cadix_intercept_providers.h"
#include "hub/providers/project_notifier.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

constexpr const char* kLede =
    "The model works from documents; you work from the relationships and the bank balance. Where you disagree, you "
    "win \u2014 and every forecast rebuilds on your call.";

// The margins are set on `body` itself, so pass a box made for this card, not one that needs
// margins of its own. A null `chip` leaves the title without a trailing widget.
Gtk::Widget* interceptSectionCard(const std::string& name, const std::string& title, Gtk::Widget& body,
                                  const char* chip = nullptr) {
  body.set_margin_start(16);
  body.set_margin_end(16);
  body.set_margin_bottom(16);
  std::vector<Gtk::Widget*> trailing;
  if (chip != nullptr) {
    auto* made = Gtk::make_managed<CadixChip>(chip, CadixChipVariant::mute);
    made->set_valign(Gtk::ALIGN_CENTER);
    trailing.push_back(made);
  }
  auto* card = Gtk::make_managed<CadixCard>(body, CadixCardOptions{.title = title, .trailing = std::move(trailing)});
  card->set_name(name);
  return card;
}

Gtk::Widget* projectEyebrow(const tessarel::Assessment& project) {
  const std::string text = financeInterceptProjectEyebrow(project);
  // The text is captured by value, so the callback can style it again for another theme without
  // reaching back to `project`.
  Gtk::Label* label = interceptLabel("finance_intercept_project_eyebrow", [text](const ThemeData& theme) {
    return tessarel::textSpan(
        text, {.color = theme.colorScheme.onSurfaceVariant, .points = 10, .weight = 600, .letterSpacingPoints = 1.4});
  });
  label->set_line_wrap(false);
  return label;
}

// The eyebrow, the list and a gap of 14 under it.
Gtk::Widget* projectBlock(const tessarel::Assessment& project, Gtk::Widget& list) {
  auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  // A project without an id gets the bare prefix as its name, and in build() it asks the providers
  // with an empty id.
  block->set_name("finance_intercept_project_" + project.id.value_or(""));
  block->set_margin_bottom(14);
  block->pack_start(*projectEyebrow(project), false, false);
  block->pack_start(list, false, false);
  return block;
}

// One locked dial as a tinted row: icon, then the job's label over its reason, then the chip. The
// text column is the one child that expands, which pushes the chip to the right edge.
Gtk::Widget* lockedHeadlineRow(const CadixAutomationDial& dial) {
  auto* row = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  row->set_name("finance_intercept_locked_" + dial.jobKey);
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  line->set_margin_start(12);
  line->set_margin_end(12);
  line->set_margin_top(8);
  line->set_margin_bottom(8);
  auto* lock = Gtk::make_managed<Gtk::Image>();
  lock->set_from_icon_name("changes-prevent-symbolic", Gtk::ICON_SIZE_MENU);
  lock->set_valign(Gtk::ALIGN_START);
  line->pack_start(*lock, false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  const std::string label = automationJobLabel(dial.jobKey);
  texts->pack_start(*interceptLabel("finance_intercept_locked_label",
                                    [label](const ThemeData& theme) {
                                      return tessarel::textSpan(
                                          label, {.color = theme.colorScheme.onSurface, .points = 13, .weight = 600});
                                    }),
                    false, false);
  // Without a reason no second label is made, so the row shrinks to the job label instead of
  // keeping an empty line.
  if (!dial.lockReason.empty()) {
    const std::string reason = dial.lockReason;
    texts->pack_start(*interceptLabel("finance_intercept_locked_reason",
                                      [reason](const ThemeData& theme) {
                                        return tessarel::textSpan(
                                            reason,
                                            {.color = theme.colorScheme.onSurface.withOpacity(0.7), .points = 12});
                                      }),
                      false, false);
  }
  line->pack_start(*texts, true, true);
  auto* chip = Gtk::make_managed<CadixChip>("LOCKED", CadixChipVariant::set);
  chip->set_valign(Gtk::ALIGN_CENTER);
  line->pack_start(*chip, false, false);
  row->pack_start(*line, true, true);
  // The box starts with an empty decoration because its colour depends on the theme. The callback
  // replaces the decoration as a whole, so the radius has to be given again together with the
  // colour.
  tessarel::followScreenTheme(*row, [row](const ThemeData& theme) {
    row->setDecoration(tessarel::BoxDecoration{.color = theme.colorScheme.primary.withOpacity(0.12),
                                               .radius = tessarel::BorderRadius::circular(6)});
  });
  return row;
}

// Null as long as the project list has no value. The pointer is borrowed from the provider's
// state: use it at once and read it again next time rather than storing it.
const ProjectNotifier::Projects* interceptProjects(tessarel::platform::ProviderContainer& container) {
  return container.read(projectProvider).value();
}

}  // namespace

// body_ is a member, not a managed widget, and it goes into the frame once. Later builds swap its
// children and leave the frame with its title and lede alone. The first build() is called
// directly, so the section has content as soon as the constructor returns.
FinanceInterceptView::FinanceInterceptView(tessarel::platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("FinanceInterceptView");
  auto* frame = Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{.eyebrow = "Section 09 \u2014 Intercept",
                                                                        .title = "You set how much runs without you",
                                                                        .lede = kLede,
                                                                        .child = &body_,
                                                                        .fill = false});
  pack_start(*frame, true, true);
  tessarel::platform::bindProvider(body_, container_, projectProvider, [this](const auto& projects) {
    // A rebuild discards the per-project lists together with whatever state their widgets hold, so
    // it is asked for just when interceptListChanged reports a change.
    if (interceptListChanged(projects)) rebuild_.request();
  });
  build();
}

void FinanceInterceptView::build() {
  tessarel::discardChildren(body_);
  // The old headline box was a descendant of body_ and has just been discarded. The early returns
  // below leave the pointer null, and a headline request that is still waiting then finds nothing
  // to fill.
  headline_ = nullptr;
  const auto& state = container_.read(projectProvider);
  // The error, loading and empty states share this one-card layout. New GTK widgets start hidden,
  // so each path out of build() has to end in show_all().
  const auto single = [this](Gtk::Widget& content) {
    body_.pack_start(*interceptSectionCard("finance_intercept_card", "Intercept", content), false, false);
    body_.show_all();
  };
  // The error is tested before the value, so a state that carries both shows the error. The value
  // has to be tested before it is dereferenced for the empty check.
  if (state.hasError()) {
    single(*interceptListError("finance_intercept_error",
                               "Projects unavailable: " + tessarel::describeException(state.error()->exception).text));
    return;
  }
  if (!state.value()) {
    single(*interceptListLoading("finance_intercept_loading"));
    return;
  }
  const ProjectNotifier::Projects& projects = *state.value();
  if (projects.empty()) {
    single(*interceptListEmpty("finance_intercept_empty",
                               "No projects yet. Automation dials, hold points and overrides attach to projects \u2014 "
                               "once one exists, its standing rules appear here."));
    return;
  }

  // The four columns are filled in a single pass over the projects, which gives each card the same
  // projects in the same order. With two projects, each column ends up with two blocks.
  auto* dials = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  headline_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  headline_->set_name("finance_intercept_headline");
  dials->pack_start(*headline_, false, false);
  auto* holds = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* routes = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* overrides = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (const ProjectNotifier::Project& project : projects) {
    if (!project) continue;
    const std::string id = project->id.value_or("");
    // The callback ignores the value it is given. Which locked dial wins for a job key depends on
    // the order of all the projects, so a change in one list means working the headline out from
    // all of them again.
    tessarel::platform::bindProvider(*headline_, container_, cadixAutomationDialsProvider(id),
                                     [this](const auto&) { reheadline_.request(); });
    dials->pack_start(*projectBlock(*project, *Gtk::make_managed<AutomationDialList>(container_, id, false)), false,
                      false);
    holds->pack_start(*projectBlock(*project, *Gtk::make_managed<HoldPointList>(container_, id)), false, false);
    routes->pack_start(*projectBlock(*project, *Gtk::make_managed<ApprovalRouteList>(container_, id)), false, false);
    overrides->pack_start(*projectBlock(*project, *Gtk::make_managed<OverrideRegisterBody>(container_, id)), false,
                          false);
  }
  body_.pack_start(*interceptSectionCard("finance_intercept_dials_card", "What runs without you", *dials,
                                         "Every automatic action stays in the audit trail"),
                   false, false);
  body_.pack_start(*interceptSectionCard("finance_intercept_hold_points_card", "Hold points", *holds), false, false);
  body_.pack_start(*interceptSectionCard("finance_intercept_routes_card", "Approval routes", *routes,
                                         "Approving the last step is what posts the invoice"),
                   false, false);
  body_.pack_start(*interceptSectionCard("finance_intercept_overrides_card", "Override register", *overrides,
                                         "An override nobody revisits becomes the next problem"),
                   false, false);
  // Called directly and not through reheadline_, so dials that are already loaded appear in the
  // same pass as the cards. It needs headline_ to be set, and the show_all() after it reveals the
  // rest.
  buildHeadline();
  body_.show_all();
}

// Works the headline out again from the dial lists as they stand now. It can run more than once on
// the same box, so it clears the old rows first, and it returns at once when build() made no
// headline.
void FinanceInterceptView::buildHeadline() {
  if (headline_ == nullptr) return;
  tessarel::discardChildren(*headline_);
  const ProjectNotifier::Projects* projects = interceptProjects(container_);
  std::vector<FinanceInterceptDials> lists;
  if (projects) {
    for (const ProjectNotifier::Project& project : *projects) {
      if (!project) continue;
      const auto& dials = container_.read(cadixAutomationDialsProvider(project->id.value_or("")));
      // Loading and failed lists both become null, which keeps the list's place in project order.
      // With the first project loading, the second loaded and the third failed, the rules get
      // {null, list, null} and the locked dials of the second are shown. The pointers lead into
      // provider state and are used before this method returns.
      lists.push_back(dials.hasError() || !dials.value() ? nullptr : &*dials.value());
    }
  }
  const FinanceInterceptHeadline headline = financeInterceptHeadline(lists);
  // Locked dials are shown as soon as one list brings some, even while other lists are still
  // loading. The spinner row is for the time when no list has loaded.
  if (!headline.locked.empty()) {
    headline_->pack_start(*interceptCaption("HEADLINE RULES \u2014 ALWAYS YOUR CALL"), false, false);
    for (const CadixAutomationDial& dial : headline.locked) {
      headline_->pack_start(*lockedHeadlineRow(dial), false, false);
    }
    headline_->set_margin_bottom(14);
  } else if (headline.reading) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_name("finance_intercept_reading");
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    // A Gtk::Spinner stands still until it is started.
    spinner->start();
    row->pack_start(*spinner, false, false);
    row->pack_start(*interceptListEmpty("finance_intercept_reading_text", "Reading the standing rules…"), false, false);
    headline_->pack_start(*row, false, false);
    headline_->set_margin_bottom(14);
  } else {
    // The margin stays on the box from one call to the next, so it is put back to 0 when the rows
    // are gone. Otherwise a gap of 14 would remain above the first project.
    headline_->set_margin_bottom(0);
  }
  headline_->show_all();
}

}  // namespace cadix
