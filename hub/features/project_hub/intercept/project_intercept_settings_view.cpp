/*
 * Lays out a project's intercept settings as three cards inside one section frame. The constructor
 * builds the whole tree once; after that the code here changes only two chip holders, each redrawn
 * by a provider binding. On an update the binding counts the matching records with countOf, turns
 * the number into words with one of the two chip text functions, and lets showChip swap the chip.
 * An empty text runs through that path as the sign for "no chip".
 */
#include "hub/features/project_hub/intercept/project_intercept_settings_view.h"

#include <algorithm>
#include <vector>

#include "hub/features/project_hub/intercept/automation_dial_list.h"
#include "hub/features/project_hub/intercept/hold_point_list.h"
#include "hub/features/project_hub/intercept/override_register_body.h"
#include "hub/models/proposals/cadix_intercept_records.h"
#include "hub/providers/cadix_intercept_providers.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/widgets/box_children.h"

namespace cadix {
namespace {

constexpr const char* kLede =
    "The model works from documents. You work from the site. Where they disagree, you win — and everything "
    "downstream recalculates around your call.";

// Shows `text` as the only chip in `holder`, or nothing for "".
void showChip(Gtk::Box& holder, const std::string& text, CadixChipVariant variant) {
  // The old chip goes before the test for empty text. In the other order, a count that falls to
  // zero would leave the last number standing.
  tessarel::discardChildren(holder);
  if (text.empty()) return;
  auto* chip = Gtk::make_managed<CadixChip>(text, variant);
  chip->set_valign(Gtk::ALIGN_CENTER);
  holder.pack_start(*chip, false, false);
  // New GTK widgets start hidden, and a binding can fire after the view is already on screen, so
  // the fresh chip has to be shown here.
  holder.show_all();
}

// Counts the records that pass `counts`, or gives 0 while the list holds no value, which the
// callers turn into no chip. Because `counts` is a plain function pointer, the lambdas passed in
// cannot capture anything, and callers have to name Record themselves, as in
// countOf<CadixOverride>.
template <class Record>
std::size_t countOf(const tessarel::platform::AsyncValue<std::vector<Record>>& list, bool (*counts)(const Record&)) {
  return list.value() ? static_cast<std::size_t>(std::ranges::count_if(*list.value(), counts)) : 0;
}

// Sets the side and bottom margins on the caller's own widget, then wraps it in a card. The body
// must not have a parent yet, since a GTK widget can sit in only one container.
Gtk::Widget* card(const char* name, const char* title, Gtk::Widget& body, std::vector<Gtk::Widget*> trailing) {
  body.set_margin_start(16);
  body.set_margin_end(16);
  body.set_margin_bottom(16);
  auto* made = Gtk::make_managed<CadixCard>(body, CadixCardOptions{.title = title, .trailing = std::move(trailing)});
  made->set_name(name);
  return made;
}

}  // namespace

// The empty string for zero is what makes showChip leave its holder bare.
std::string holdPointsActiveChipText(std::size_t active) {
  return active == 0 ? "" : std::to_string(active) + " ACTIVE";
}

// With zero handled first, the second line only has to separate one from many, where the verb
// changes along with the number.
std::string overridesReviewChipText(std::size_t staleActive) {
  if (staleActive == 0) return "";
  return staleActive == 1 ? "1 needs review" : std::to_string(staleActive) + " need review";
}

// The three lists and both bindings get the same container and projectId, so chips and cards speak
// of the same project. The widgets are managed and belong to their parents, which is why no
// pointers are kept as members.
ProjectInterceptSettingsView::ProjectInterceptSettingsView(tessarel::platform::ProviderContainer& container,
                                                           const std::string& projectId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("ProjectInterceptSettingsView");
  auto* cards = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);

  auto* auditChip = Gtk::make_managed<CadixChip>(
      "Changes take effect immediately · every action stays in the audit trail", CadixChipVariant::mute);
  auditChip->set_valign(Gtk::ALIGN_CENTER);
  cards->pack_start(*card("intercept_dials_card", "What runs without you",
                          *Gtk::make_managed<AutomationDialList>(container, projectId, true), {auditChip}),
                    false, false);

  // An empty box takes the card's trailing slot, so the chip can come and go later without the
  // card being rebuilt.
  auto* activeChip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  activeChip->set_name("hold_points_active_chip");
  // The callback holds a bare pointer to the same box that is handed to bindProvider as the bound
  // widget.
  tessarel::platform::bindProvider(
      *activeChip, container, cadixHoldPointsProvider(projectId), [activeChip](const auto& holdPoints) {
        const std::size_t active =
            countOf<CadixHoldPoint>(holdPoints, [](const CadixHoldPoint& holdPoint) { return holdPoint.active; });
        showChip(*activeChip, holdPointsActiveChipText(active), CadixChipVariant::set);
      });
  cards->pack_start(*card("intercept_hold_points_card", "Hold points",
                          *Gtk::make_managed<HoldPointList>(container, projectId), {activeChip}),
                    false, false);

  auto* reviewChip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  reviewChip->set_name("overrides_review_chip");
  tessarel::platform::bindProvider(
      *reviewChip, container, cadixOverridesProvider(projectId), [reviewChip](const auto& overrides) {
        // Both flags must hold, so a stale override that was released is left out. Of three stale
        // overrides with one released, the count is 2 and the chip reads "2 need review".
        const std::size_t review = countOf<CadixOverride>(overrides, [](const CadixOverride& standingOverride) {
          return standingOverride.stale && standingOverride.active;
        });
        showChip(*reviewChip, overridesReviewChipText(review), CadixChipVariant::warn);
      });
  auto* revisitChip =
      Gtk::make_managed<CadixChip>("An override nobody revisits becomes the next problem", CadixChipVariant::mute);
  revisitChip->set_valign(Gtk::ALIGN_CENTER);
  // The holder for the count is listed ahead of the fixed chip; with no stale active overrides it
  // is empty and only the fixed chip shows.
  cards->pack_start(*card("intercept_overrides_card", "Override register",
                          *Gtk::make_managed<OverrideRegisterBody>(container, projectId), {reviewChip, revisitChip}),
                    false, false);

  pack_start(*Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{.eyebrow = "Section 08 — Intercept",
                                                                      .title = "You set how much runs without you",
                                                                      .lede = kLede,
                                                                      .child = cards,
                                                                      .fill = false}),
             true, true);
}

}  // namespace cadix
