#pragma once

#include <gtkmm/box.h>

#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

enum class MoneyWrite;

// The third card of the invoices section, "Retentions & claims": the retentions still outstanding and every claim
// of the project, each opening its inspector. "Hold retention" ("retention_hold"), "New claim" ("claim_new"), each
// row's release ("retention_release_" + id) and each uncertified claim's certify ("claim_certify_" + id) ask for an
// amount, then run their controller flow; each control is off while its own write runs. Rows are
// "retention_row_" + id and "claim_row_" + id. Named "retentions_claims_card". Main loop only; `container` outlives
// the card.
class RetentionsClaimsCard : public Gtk::Box {
 public:
  RetentionsClaimsCard(tessarel::platform::ProviderContainer& container, std::string projectId);

 private:
  void build();
  [[nodiscard]] Gtk::Widget* retentionsPart();
  [[nodiscard]] Gtk::Widget* claimsPart();
  [[nodiscard]] bool running(MoneyWrite write, const std::string& id);

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuild_{scope_, [this] { build(); }};
};

}  // namespace cadix
