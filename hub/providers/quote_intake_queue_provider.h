#pragma once

#include <vector>

#include "hub/models/proposals/quote_intake_item.h"
#include "platform/state/future_provider.h"

namespace cadix {

// The open proposals of every project of the module's project list (entersQuoteIntake), read for all projects at
// once. Each project's items stay together in its list's order, and the projects follow in the order their lists
// arrived. A project whose proposals fail is logged as a warning and adds nothing; only a failing project list
// fails the queue. Follows the project list and every proposal list it read. Main loop only.
extern const tessarel::platform::FutureProvider<std::vector<QuoteIntakeItem>> quoteIntakeQueueProvider;

}  // namespace cadix
