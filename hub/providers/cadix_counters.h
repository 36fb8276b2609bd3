#pragma once

#include <cstdint>

#include "hub/models/awaiting_counts.h"
#include "platform/state/future_provider.h"

namespace cadix {

// The chrome's two counters, kept for the container's life, fetched again after a change of what they count (the
// change hub: proposals and invoices; overrides for the second) or when the signed-in user changes. Main
// loop only.

// What awaits the user; the fallback while signed out and for every failure, which nothing shows or logs.
extern const tessarel::platform::FutureProvider<AwaitingCounts> cadixAwaitingProvider;

// The active standing overrides of every project: 0 while signed out; a failing project list is the error state.
extern const tessarel::platform::FutureProvider<std::int64_t> cadixOverrideCountProvider;

}  // namespace cadix
