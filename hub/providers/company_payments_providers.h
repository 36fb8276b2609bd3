#pragma once

#include <string>
#include <vector>

#include "hub/models/finance/company_payment.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The company's payments and payables, gathered from each project of the module's project list, since the backend
// serves them only per project. A project that fails is logged as a warning naming it and skipped, and marks the
// result partial; only a failing project list fails a holder. Up to six projects are read at once and merged in
// list order, so the result is the one a project-by-project walk gives. Both follow the project list; the payments
// also every change of a payment (the change hub), the payables each project's money state. Main loop only.

struct CompanyPayments {
  // Newest paidAt first, undated last, at most 12.
  std::vector<CompanyPayment> payments;
  bool partial = false;
};

struct CompanyPayables {
  // Largest unpaid amount first; projects with no unpaid invoice or nothing unpaid are left out.
  std::vector<CompanyPayableProject> projects;
  bool partial = false;
};

// One project's payments, GET "/go-api/pm/projects/<id>/payments": each with the key as its project and no project
// name. A reply that is empty or no list is the empty list.
extern const tessarel::platform::FutureProviderFamily<std::vector<CompanyPayment>, std::string>
    cadixProjectPaymentsRichProvider;
extern const tessarel::platform::FutureProvider<CompanyPayments> cadixCompanyPaymentsProvider;
extern const tessarel::platform::FutureProvider<CompanyPayables> cadixCompanyPayablesProvider;

}  // namespace cadix
