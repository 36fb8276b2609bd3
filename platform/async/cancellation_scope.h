#pragma once

#include <initializer_list>
#include <vector>

#include "platform/async/cancellation.h"

namespace tessarel::platform {

// The cancellation of the work an owner starts (a widget, a controller, a client): a member of the owner, cancelled
// when the owner goes, or earlier through cancel(). The work gets token(), which it can watch but not cancel, so one
// holder cannot stop another's work. A scope made with linked tokens is cancelled as soon as any of them is, which
// gives one operation a scope of its own inside its owner's. Main loop only; neither copied nor moved, as the tokens
// it has handed out stand for this one owner.
class CancellationScope {
 public:
  CancellationScope();
  explicit CancellationScope(std::initializer_list<CancellationToken> linkedTo);
  ~CancellationScope();
  CancellationScope(const CancellationScope&) = delete;
  CancellationScope& operator=(const CancellationScope&) = delete;

  // Cancels the token and runs its callbacks; later calls do nothing.
  void cancel();
  [[nodiscard]] bool isCancelled() const { return token_.isCancelled(); }
  [[nodiscard]] const CancellationToken& token() const { return token_; }

 private:
  CancellationToken token_;
  std::vector<CancellationToken::Registration> links_;
};

}  // namespace tessarel::platform
