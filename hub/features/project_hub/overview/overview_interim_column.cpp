/*
 * Stacks a day rail above an attention strip, for one project or, without a project id, for the
 * portfolio. bind ties each of the two holder boxes to its own provider; a change there calls
 * showRail or showAttention, which empties that holder and builds a new widget from the value read
 * at that moment. The show methods look the value up again by key, so they must form the same keys
 * from projectId_ and scope_ as bind does. A new anchor day rebuilds the rail without binding
 * again.
 */
#include "hub/features/project_hub/overview/overview_interim_column.h"

#include <string>
#include <utility>
#include <vector>

#include "hub/features/project_hub/overview/cadix_attention_strip.h"
#include "hub/features/project_hub/overview/overview_sheet.h"
#include "hub/features/project_hub/overview/project_day_rail.h"
#include "hub/providers/cadix_attention_provider.h"
#include "hub/providers/day_rail_providers.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/async/clock.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {

namespace platform = tessarel::platform;
using RailValue = platform::AsyncValue<std::vector<DayRailTask>>;
using AttentionValue = platform::AsyncValue<CadixAttentionResponse>;

// The clock's milliseconds are multiplied by 1000 for the microseconds DateTime takes, then
// reduced to the local date. After this only the rail's onDayChanged moves the anchor.
OverviewInterimColumn::OverviewInterimColumn(platform::ProviderContainer& container,
                                             std::optional<std::string> projectId, DayRailScope scope)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      projectId_(std::move(projectId)),
      scope_(scope),
      anchor_(tessarel::localDate(
          tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true))) {
  set_name("overview_interim_column");
  pack_start(holder_, false, false);
  pack_start(attentionHolder_, false, false);
  bind();
}

void OverviewInterimColumn::setScope(DayRailScope scope) {
  if (scope == scope_) return;
  // Stored before bind, which builds the provider keys from it, as do the callbacks that run
  // later.
  scope_ = scope;
  bind();
}

void OverviewInterimColumn::bind() {
  // The holders outlive a scope change, so their old bindings are dropped before new ones are
  // made; otherwise the former scope's list could still trigger rebuilds.
  platform::unbindProviders(holder_);
  platform::unbindProviders(attentionHolder_);
  // Ignores the value it is handed, because showRail also runs from rebuildLater_, which has none
  // to pass, and so reads it itself.
  const auto rebuild = [this](const RailValue&) { showRail(); };
  if (projectId_) {
    platform::bindProvider(holder_, container_, projectDayRailTasksProvider(DayRailKey{*projectId_, scope_}), rebuild);
  } else {
    platform::bindProvider(holder_, container_, portfolioDayRailTasksProvider(scope_), rebuild);
  }
  platform::bindProvider(attentionHolder_, container_, cadixAttentionProvider(CadixAttentionKey{projectId_, scope_}),
                         [this](const AttentionValue&) { showAttention(); });
}

void OverviewInterimColumn::showAttention() {
  // One key serves both the read and feedKey, so the strip's retry is aimed at the very feed it
  // displays.
  const CadixAttentionKey key{projectId_, scope_};
  tessarel::discardChildren(attentionHolder_);
  attentionHolder_.pack_start(
      *Gtk::make_managed<CadixAttentionStrip>(
          container_, CadixAttentionStripOptions{.attention = container_.read(cadixAttentionProvider(key)),
                                                 .feedKey = key,
                                                 .showProjectNames = !projectId_}),
      false, false);
  // GTK 3 widgets start hidden, so each newly built child has to be shown.
  attentionHolder_.show_all();
}

void OverviewInterimColumn::showRail() {
  const RailValue& value = projectId_ ? container_.read(projectDayRailTasksProvider(DayRailKey{*projectId_, scope_}))
                                      : container_.read(portfolioDayRailTasksProvider(scope_));
  tessarel::discardChildren(holder_);
  // An error counts only when no load is running. During a refetch the rail is shown instead, with
  // the tasks the value still holds, or as loading if it holds none.
  if (value.hasError() && !value.isLoading()) {
    const std::string text =
        "Scheduled work unavailable: " + tessarel::describeException(value.error()->exception).text;
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    body->pack_start(*makeOverviewMutedText("overview_rail_error", text), false, false);
    // Capturing this is sound because the button sits inside holder_, a member of this column.
    auto* retry = Gtk::make_managed<CadixButton>("Retry", [this] { retryDayRail(container_, projectId_); });
    retry->set_name("overview_rail_retry");
    retry->set_halign(Gtk::ALIGN_START);
    body->pack_start(*retry, false, false);
    holder_.pack_start(
        *Gtk::make_managed<OverviewSheet>(
            *body, OverviewSheetOptions{.title = "Day rail",
                                        .chips = {Gtk::make_managed<CadixChip>("UNAVAILABLE", CadixChipVariant::bad)}}),
        false, false);
  } else {
    // loading is set only while there is no value at all, so a reload keeps the earlier tasks on
    // screen. The portfolio passes an empty project id and has each task's project shown.
    holder_.pack_start(
        *Gtk::make_managed<ProjectDayRail>(
            container_, ProjectDayRailOptions{.tasks = value.value() ? *value.value() : std::vector<DayRailTask>{},
                                              .scope = scope_,
                                              .loading = value.isLoading() && !value.value(),
                                              .projectId = projectId_.value_or(""),
                                              .showProject = !projectId_,
                                              .anchorDay = anchor_,
                                              .onDayChanged =
                                                  [this](tessarel::CivilDate day) {
                                                    // Stored before the request, since the later
                                                    // showRail reads it. Rebuilding at once would delete
                                                    // the rail whose callback is still running.
                                                    anchor_ = day;
                                                    rebuildLater_.request();
                                                  }}),
        false, false);
  }
  holder_.show_all();
}

}  // namespace cadix
