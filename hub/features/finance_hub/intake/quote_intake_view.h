#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include <map>
#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class QuoteIntakeController;
struct QuoteIntakeDecision;
struct QuoteIntakeItem;

// Section 03 of the finance centre: every project's open proposals in one queue, one card each ("intake_card_" +
// the proposal id) with Approve, Adjust, Intercept and Reject, and above them the decisions made here within their
// five-minute undo window ("intake_decided_" + the proposal id) with Undo and Dismiss. Leaving the section forgets
// those decisions (the backend keeps them). Each card's adjust field and open state live while its proposal is
// pending. Named "QuoteIntakeView". Main loop only; `container` outlives the view.
class QuoteIntakeView : public Gtk::Box {
 public:
  explicit QuoteIntakeView(tessarel::platform::ProviderContainer& container);
  ~QuoteIntakeView() override;

 private:
  struct CardState {
    bool adjustOpen = false;
    std::unique_ptr<Gtk::Entry> entry;
  };

  void rebuild();
  [[nodiscard]] Gtk::Widget* intakeCard(const QuoteIntakeItem& item);
  [[nodiscard]] Gtk::Widget* decidedCard(const QuoteIntakeDecision& decision);
  void toggleAdjust(const QuoteIntakeItem& item);

  tessarel::platform::ProviderContainer& container_;
  QuoteIntakeController* controller_ = nullptr;
  Gtk::Box* holder_ = nullptr;
  std::map<std::string, CardState> cards_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace cadix
