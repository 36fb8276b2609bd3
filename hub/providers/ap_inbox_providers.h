#pragma once

#include <string>
#include <vector>

#include "hub/models/finance/ap_inbox_match.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The invoices that the payables inbox and the invoice inspector show, as ApInboxMatch records. Each waits for the
// shared HTTP client (a new client refetches) and is read again after every change of an invoice (the change hub). A
// body that is no JSON, an invoice with an unknown cost type and "financeLines" that are no list fail the whole list;
// the client's errors are the holder's error state. Main loop only.

// The company's queue, GET "/go-api/pm/ap-inbox": the bare list or the list under "items"; an empty body or any
// other shape is the empty list.
extern const tessarel::platform::FutureProvider<std::vector<ApInboxMatch>> cadixApInboxMatchProvider;
// One project's invoices, GET "/go-api/pm/projects/<id>/invoices": a bare list only (an envelope is the empty list).
extern const tessarel::platform::FutureProviderFamily<std::vector<ApInboxMatch>, std::string>
    cadixProjectInvoicesRichProvider;

}  // namespace cadix
