#pragma once

#include <string>
#include <vector>

#include "hub/models/cadix_finance_records.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"
#include "shared/src/crm/contact.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// A project's basic finance lists, keyed by project id and kept for the life of the container: each fetches its
// path once when first read, waits for the shared HTTP client (a new client refetches), and is read again after a
// change of the records it shows (the change hub: a list its kind, the money state each kind it sums). A list reply
// must be a bare JSON array and the money state an object: an empty body or another shape is the provider's error
// state, as are the client's failures. The id goes into the path as one encoded segment, so an empty id fails before
// anything is sent.

// The project's issues as the budget lines a purchase-order or invoice line can be booked to; issues without an id
// are left out.
extern const tessarel::platform::FutureProviderFamily<std::vector<CadixFinanceLineItemOption>, std::string>
    cadixFinanceLineItemsProvider;
extern const tessarel::platform::FutureProviderFamily<CadixFinanceMoneyState, std::string>
    cadixFinanceMoneyStateProvider;
extern const tessarel::platform::FutureProviderFamily<std::vector<CadixFinancePurchaseOrder>, std::string>
    cadixFinancePurchaseOrdersProvider;
extern const tessarel::platform::FutureProviderFamily<std::vector<CadixFinanceInvoice>, std::string>
    cadixFinanceSupplierInvoicesProvider;
extern const tessarel::platform::FutureProviderFamily<std::vector<CadixFinancePayment>, std::string>
    cadixFinancePaymentsProvider;
extern const tessarel::platform::FutureProviderFamily<std::vector<CadixFinanceDailyLog>, std::string>
    cadixFinanceDailyLogsProvider;

// The four lists of a project together. Watches the money state and the four list providers, so it fails when
// any of the five fails and is rebuilt when any of them is invalidated; a blank id is the ArgumentError
// "projectId is required".
extern const tessarel::platform::FutureProviderFamily<CadixFinanceProjectBundle, std::string>
    cadixFinanceProjectBundleProvider;

// The first page of CRM contacts (offset 0, limit 100, no filter), sorted by financeContactLabel ignoring case.
extern const tessarel::platform::FutureProvider<std::vector<tessarel::Contact>> cadixFinanceContactsProvider;

// What the finance pickers show and search a contact by: the trimmed display name, else the trimmed company name,
// else the trimmed e-mail, else "Unnamed contact".
[[nodiscard]] std::string financeContactLabel(const tessarel::Contact& contact);

}  // namespace cadix
