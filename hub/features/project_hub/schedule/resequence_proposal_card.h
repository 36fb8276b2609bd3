#pragma once

#include <gtkmm/box.h>

#include <cstddef>
#include <functional>

#include "hub/utils/resequence_conflicts.h"

namespace cadix {

// What one proposal card shows and does; the actions are the section's.
struct ResequenceProposalCardOptions {
  std::function<void()> onApply;
  std::function<void()> onAdjust;
  std::function<void()> onIntercept;
  std::function<void()> onDismiss;
  bool busy = false;
  std::size_t position = 1;  // 1-based
  std::size_t total = 1;
  // Each arrow is disabled without its action.
  std::function<void()> onPrevious;
  std::function<void()> onNext;
};

// One re-sequencing proposal on a proposed card: "Proposed resequence" with the queue navigator (from two proposals
// on) and the "DRAFT" chip, the question, the explanation, the gestures (move, adjust, intercept, reject; all
// disabled while busy; A and I while the group has the focus, which it claims) and the "why?" footer. Named
// "resequence_" + the conflict's key. Main loop only; the actions may destroy the card.
class ResequenceProposalCard : public Gtk::Box {
 public:
  ResequenceProposalCard(const ResequenceConflict& conflict, ResequenceProposalCardOptions options);
};

}  // namespace cadix
