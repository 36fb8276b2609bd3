/*
 * Builds one register entry as a tree of managed widgets, once, from a variation held by value. A
 * change to the variation therefore needs a new card; the part that moves afterwards is the
 * approve gesture, redrawn when the bound controller reports. Texts and tones are worked out at
 * construction and captured by value, while colours are looked up in theme callbacks, so a theme
 * change recolours the card without a rebuild. The controller and gesture pointers stay null on a
 * variation that cannot be decided.
 */
#include "hub/features/project_hub/variations/variation_card.h"

#include <memory>
#include <utility>

#include "hub/features/project_hub/variations/variation_parts.h"
#include "hub/models/panel_request.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/variation_approve_controller.h"
#include "hub/shared/cadix/cadix_gesture_group.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_proposal_card.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/wrap_box.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

// Minimum width given to both delta captions, so the COST and REVENUE amounts start at the same x.
constexpr int kDeltaLabelWidth = 72;
constexpr double kMutedOpacity = 0.55;

}  // namespace

VariationCard::VariationCard(tessarel::platform::ProviderContainer& container, ProjectVariation variation,
                             std::string projectId, std::optional<std::string> fallbackCurrency)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      variation_(std::move(variation)),
      projectId_(std::move(projectId)) {
  set_name("variation_card_" + variation_.id);
  // Reads the member, because the parameter was moved from in the initialiser list. The fallback
  // is given up here too, so everything below uses `currency`.
  const std::optional<std::string> currency = variation_.currencyOr(std::move(fallbackCurrency));

  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // Set on the content box rather than the card: the frame and stamp are the card's own, while the
  // deltas, lines and buttons inside all fade together.
  if (variation_.isTerminalMute()) content->set_opacity(kMutedOpacity);
  content->pack_start(*variationHead(variation_, !variation_.isApproved()), false, false);
  content->pack_start(*variationDeltas(variation_, currency, "COST", "REVENUE", kDeltaLabelWidth, 8), false, false);
  if (!variation_.lines.empty()) {
    Gtk::Widget* lines = linesTable(currency);
    lines->set_margin_top(10);
    content->pack_start(*lines, false, false);
  }
  // Null unless the variation is approved and has an approval day, so the margin and the packing
  // stay inside the test.
  if (Gtk::Widget* approvedOn = variationApprovalLine(variation_)) {
    approvedOn->set_margin_top(8);
    content->pack_start(*approvedOn, false, false);
  }

  auto* actions = Gtk::make_managed<tessarel::WrapBox>(6, 6);
  actions->set_name("variation_actions");
  actions->set_margin_top(12);
  if (variation_.isDecidable()) {
    // Order matters: gesture() dereferences controller_, so it is assigned before the group is
    // made, and the group exists before the binding can call showApproving().
    controller_ = &container_.notifier(variationApproveControllerProvider(variation_.id));
    gesture_ = Gtk::make_managed<CadixGestureGroup>(gesture(), false);
    actions->add(*gesture_);
    tessarel::platform::bindController(*this, container_, variationApproveControllerProvider(variation_.id),
                                       [this](VariationApproveController&) { showApproving(); });
  }
  auto* inspectButton = Gtk::make_managed<CadixButton>(
      "Inspect", [this] { inspect(); }, CadixButtonOptions{.kind = CadixButtonKind::ghost});
  inspectButton->set_name("variation_inspect");
  actions->add(*inspectButton);
  content->pack_start(*actions, false, false);

  // Approved and muted variations both count as decided, but the stamp goes to the approved one
  // alone; a rejected card is set without a stamp.
  const bool decided = variation_.isApproved() || variation_.isTerminalMute();
  const std::optional<std::string> stamp =
      variation_.isApproved() ? std::optional<std::string>("APPROVED") : std::nullopt;
  auto* card = Gtk::make_managed<CadixProposalCard>(
      decided ? CadixProposalVisualState::set : CadixProposalVisualState::proposed, *content, stamp);
  pack_start(*card, false, false);
}

VariationCard::~VariationCard() = default;

// The constructor calls this for a non-empty list, so the caption is not left standing over
// nothing. The returned box is managed and belongs to whichever container packs it.
Gtk::Widget* VariationCard::linesTable(const std::optional<std::string>& currency) const {
  auto* box = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  box->set_name("variation_lines");
  // The box starts with an empty decoration and gets its fill and border here, from the theme, so
  // they follow a switch of theme.
  tessarel::followScreenTheme(*box, [box](const ThemeData& theme) {
    box->setDecoration(
        tessarel::BoxDecoration{.color = theme.colorScheme.surfaceContainerHigh,
                                .border = tessarel::BoxBorder{.color = theme.colorScheme.outlineVariant, .width = 1},
                                .radius = tessarel::BorderRadius::circular(2)});
  });
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  column->set_margin_start(10);
  column->set_margin_end(10);
  column->set_margin_top(10);
  column->set_margin_bottom(10);
  column->pack_start(*variationCaption("variation_lines_caption", "LINES"), false, false);
  for (const ProjectVariationLine& line : variation_.lines) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_name("variation_line");
    row->pack_start(*variationLineNames(line), true, true);
    auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    // Pairs each amount with its side, so one loop makes both labels. The side is passed on for
    // the tone, because a rise in cost and a rise in revenue need not read alike.
    const struct {
      const char* name;
      std::int64_t cents;
      bool costSide;
    } amounts[] = {{"variation_line_cost", line.costDelta, true}, {"variation_line_revenue", line.revenueDelta, false}};
    for (const auto& amount : amounts) {
      const std::string text = variationDeltaText(amount.cents, currency, true);
      const VariationDeltaTone tone = variationDeltaTone(amount.cents, amount.costSide);
      Gtk::Label* label = variationLabel(amount.name, [text, tone](const ThemeData& theme) {
        return variationMonoMarkup(text, variationToneColor(theme, tone));
      });
      label->set_xalign(1);
      right->pack_start(*label, false, false);
    }
    row->pack_end(*right, false, false);
    column->pack_start(*row, false, false);
  }
  box->pack_start(*column, true, true);
  return box;
}

// A snapshot of the controller's label and state at the time of the call, not a live view; it has
// to be made again after each change. Needs controller_ to be set.
CadixGesture VariationCard::gesture() {
  return CadixGesture{.primaryLabel = controller_->approveLabel(),
                      .onApprove = [this] { (void)controller_->approve(projectId_); },
                      .enabled = !controller_->approving()};
}

void VariationCard::showApproving() {
  // Replaces the whole gesture, label and enabled state together, so the two cannot disagree.
  if (gesture_) gesture_->setGesture(gesture(), false);
}

void VariationCard::inspect() {
  // Hands over the two ids, not the card's copy of the variation: the inspector looks the record
  // up in the project's list and so follows later reloads.
  container_.notifier(panelControllerProvider).open(std::make_shared<VariationInspector>(variation_.id, projectId_));
}

}  // namespace cadix
