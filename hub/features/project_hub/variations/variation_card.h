#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>

#include "hub/models/project_variation.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class CadixGestureGroup;
struct CadixGesture;
class VariationApproveController;

// One entry of the variation register, framed as a proposal: proposed while it awaits a decision, set (with the
// APPROVED stamp when approved) once decided, drawn at 55 % when rejected or cancelled. It shows the title and status
// chip (the stamp instead when approved), the cost and revenue deltas, the coded lines, the approval day, the
// approve gesture while decidable ("Approving…" and disabled while it runs) and "Inspect" ("variation_inspect"),
// which opens the variation inspector. Amounts are in the variation's own currency, else `fallbackCurrency`.
// The approval is the variation's controller, which a card made anew while an approval runs binds too and so shows
// it running. The card's going never cancels an approval under way.
// Named "variation_card_" + the id. Main loop only; `container` outlives the card.
class VariationCard : public Gtk::Box {
 public:
  VariationCard(tessarel::platform::ProviderContainer& container, ProjectVariation variation, std::string projectId,
                std::optional<std::string> fallbackCurrency);
  ~VariationCard() override;

 private:
  [[nodiscard]] Gtk::Widget* linesTable(const std::optional<std::string>& currency) const;
  [[nodiscard]] CadixGesture gesture();
  void showApproving();
  void inspect();

  tessarel::platform::ProviderContainer& container_;
  ProjectVariation variation_;
  std::string projectId_;
  VariationApproveController* controller_ = nullptr;
  CadixGestureGroup* gesture_ = nullptr;
};

}  // namespace cadix
