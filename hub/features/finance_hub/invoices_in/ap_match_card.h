#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>

#include "hub/models/finance/ap_inbox_match.h"
#include "platform/async/cancellation_scope.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class ApMatchController;

// One invoice of the payables inbox: supplier, number and total, its chips and notes, and the actions of its
// ApMatchController (file, post, reject, re-run OCR) with "Open" for the inspector. Every action control is off while
// one runs. Named "ap_match_card_<id>"; the controls "ap_match_file_<id>", "ap_match_post_<id>",
// "ap_match_reject_<id>", "ap_match_recapture_<id>" and "ap_match_open_<id>". The controller is the invoice's, which
// a card made again for it binds too, so a running action keeps every control off. Main loop only.
class ApMatchCard : public Gtk::Box {
 public:
  ApMatchCard(tessarel::platform::ProviderContainer& container, ApInboxMatch invoice, std::string companyCurrency);
  ~ApMatchCard() override;

 private:
  void scheduleRebuild();
  void rebuild();
  void fileTo(Gtk::Widget& anchor);

  tessarel::platform::ProviderContainer& container_;
  ApInboxMatch invoice_;
  std::string companyCurrency_;
  ApMatchController* controller_ = nullptr;
  tessarel::platform::CancellationScope lifetime_;
  bool pending_ = false;
};

}  // namespace cadix
