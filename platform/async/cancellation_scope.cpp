/*
 * Ties a fresh token to its owner's lifetime and forwards cancellation of the linked tokens into
 * it.
 */
#include "platform/async/cancellation_scope.h"

namespace tessarel::platform {

CancellationScope::CancellationScope() : token_(CancellationToken::fresh()) {}

CancellationScope::CancellationScope(std::initializer_list<CancellationToken> linkedTo)
    : token_(CancellationToken::fresh()) {
  for (const CancellationToken& linked : linkedTo) {
    links_.push_back(linked.onCancel([this] { cancel(); }));
    if (isCancelled()) break;
  }
}

CancellationScope::~CancellationScope() { cancel(); }

void CancellationScope::cancel() {
  // May run inside a link's own callback, which CancellationToken::cancel() has already moved out.
  links_.clear();
  token_.cancel();
}

}  // namespace tessarel::platform
