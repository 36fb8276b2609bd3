/*
 * Shows a project's variations as a register card, under a button that opens and closes a form for
 * raising a new one. The constructor lays out two holders, one for the form and one for the
 * register, and later changes replace a holder's content whole instead of editing it. A change of
 * the variation list or of the money state requests a coalesced rebuild, which reads both states
 * afresh from the container. Button presses and the form's close callback set the open flag on a
 * later main-loop turn, and showForm then brings the button text and the form holder in line with
 * it.
 */
#include "hub/features/project_hub/variations/variations_view.h"

#include <utility>
#include <vector>

#include "hub/features/project_hub/variations/variation_card.h"
#include "hub/features/project_hub/variations/variation_form.h"
#include "hub/features/project_hub/variations/variation_parts.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_project_variations_provider.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

constexpr const char* kLede =
    "Client requests and PM-raised changes land in the same queue. Approving a variation adds its line deltas to the "
    "project\u2019s costs \u2014 every approval stays in the audit trail.";
constexpr const char* kEmpty = "No variations on this project. Raise one with + Variation when scope changes.";

}  // namespace

VariationsView::VariationsView(tessarel::platform::ProviderContainer& container, std::string projectId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), projectId_(std::move(projectId)) {
  set_name("VariationsView");
  toggle_ = Gtk::make_managed<CadixButton>("+ Variation", [this] { toggleForm(); });
  toggle_->set_name("variations_toggle_form");
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  formHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  registerHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body->pack_start(*formHolder_, false, false);
  body->pack_start(*registerHolder_, false, false);
  auto* frame =
      Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{.eyebrow = "Section 06 \u2014 Variations",
                                                              .title = "Changes, priced before they become claims",
                                                              .lede = kLede,
                                                              .child = body,
                                                              .trailing = toggle_,
                                                              .fill = false,
                                                              .contentReserve = 96});
  pack_start(*frame, true, true);

  // Both bindings are tied to the holder, which stays in place while the cards inside it are
  // replaced. The callbacks use their argument for logging at most. rebuildRegister reads the
  // container itself, so one rebuild can serve a change of both states.
  tessarel::platform::bindProvider(
      *registerHolder_, container_, cadixProjectVariationsProvider(projectId_), [this](const auto& variations) {
        if (variations.hasError()) {
          tessarel::logError("Variations load failed project=" + projectId_ + ": " + variations.error()->message());
        }
        rebuildLater_.request();
      });
  tessarel::platform::bindProvider(*registerHolder_, container_, cadixFinanceMoneyStateProvider(projectId_),
                                   [this](const auto&) { rebuildLater_.request(); });
  // Builds the first card directly, so the frame already has a register when show_all runs.
  rebuildRegister();
  frame->show_all();
}

void VariationsView::toggleForm() {
  // The button's own press is running: the form changes on the next turn.
  tessarel::platform::runLater(scope_, [this] {
    // The flag flips inside the deferred call, not at the press, so two presses before the next
    // turn cancel each other out. closeForm sets false instead, which gives the same result
    // however often it runs.
    formOpen_ = !formOpen_;
    showForm();
  });
}

void VariationsView::closeForm() {
  // Called from the form's own button or its raise: the form goes on the next turn.
  tessarel::platform::runLater(scope_, [this] {
    formOpen_ = false;
    showForm();
  });
}

void VariationsView::showForm() {
  toggle_->setText(formOpen_ ? "Close form" : "+ Variation");
  // Runs on both paths, so opening cannot put a second form beside an old one.
  tessarel::discardChildren(*formHolder_);
  if (!formOpen_) return;
  auto* form = Gtk::make_managed<VariationForm>(container_, projectId_, [this] { closeForm(); });
  formHolder_->pack_start(*form, false, false);
  form->show_all();
}

void VariationsView::rebuildRegister() {
  const auto& variations = container_.read(cadixProjectVariationsProvider(projectId_));
  const auto& money = container_.read(cadixFinanceMoneyStateProvider(projectId_));
  std::optional<std::string> projectCurrency;
  // A money state that failed or has no value yet leaves the currency unset. The chip and the
  // cards are then built without one, so the register does not wait for it.
  if (money.value() && !money.hasError()) projectCurrency = money.value()->currency;

  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  std::vector<Gtk::Widget*> afterTitle;
  // The error is tested first, so a failed reload shows its message even if the state still holds
  // an earlier list. Neither error nor value counts as loading.
  if (variations.hasError()) {
    content->pack_start(
        *variationMutedText("variations_error", "Variations unavailable: " + variations.error()->message()), false,
        false);
  } else if (!variations.value()) {
    content->pack_start(*variationLoadingRing(22, 12), false, false);
  } else if (variations.value()->empty()) {
    content->pack_start(*variationMutedText("variations_empty", kEmpty), false, false);
  } else {
    auto* chip = Gtk::make_managed<CadixChip>(variationRegisterChipText(*variations.value(), projectCurrency),
                                              CadixChipVariant::mute);
    chip->set_name("variations_count_chip");
    // The vector stays empty in the other three cases, so the count chip stands in the card's
    // title only beside a list with entries.
    afterTitle.push_back(chip);
    for (const ProjectVariation& variation : *variations.value()) {
      content->pack_start(*Gtk::make_managed<VariationCard>(container_, variation, projectId_, projectCurrency), false,
                          false);
    }
  }
  auto* card =
      Gtk::make_managed<CadixCard>(*content, CadixCardOptions{.title = "Variation register", .leading = afterTitle});
  card->set_name("variation_register");
  card->set_margin_bottom(16);
  // The old card goes once the new one is complete, and the holder is back to a single card within
  // the same turn.
  tessarel::discardChildren(*registerHolder_);
  registerHolder_->pack_start(*card, false, false);
  card->show_all();
}

}  // namespace cadix
