/*
 * Reads payments and payables project by project and merges them into company-wide results. Both
 * rollups first take the project names, then run one read per project through a bounded fan-out,
 * and finally walk the outcomes by index, so outcome i belongs to project i. A failed read becomes
 * a logged warning and the partial flag, and the merged list is sorted last. The single-project
 * provider shares the payment read with the payments rollup.
 */
#include "hub/providers/company_payments_providers.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/project_notifier.h"
#include "platform/async/bounded_fan_out.h"
#include "platform/http/url_encoding.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::FanOutOutcome;
using platform::Future;
using platform::Ref;
using tessarel::HttpClientWrapper;
using tessarel::HttpResponse;
using tessarel::Json;

// Enough to hide the round trips of a long project list without flooding the backend.
constexpr std::size_t kProjectReadsInFlight = 6;
// Limits the merged list, not each project's share: one project may fill all twelve places.
constexpr std::size_t kCompanyPaymentsShown = 12;

// What the rollups need of a project: the id for the reads and the warnings, the display name for
// the rows.
struct ProjectName {
  std::string id;
  std::string displayName;
};

Future<std::vector<CompanyPayment>> loadPayments(Ref ref, std::string projectId, std::string projectName,
                                                 std::string operationName) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = ref.watchFuture(tessarel::httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  // The id is encoded as one path segment, so a slash or a question mark in it cannot change the
  // address. A failed request throws out of this coroutine: the rollup finds it in that project's
  // outcome, and the single-project provider fails with it.
  Future<HttpResponse> sending =
      client->get(tessarel::goApiUrl("/go-api/pm/projects/" + platform::encodePathSegment(projectId) + "/payments"),
                  std::move(operationName));
  const HttpResponse response = co_await sending;
  const std::optional<Json> reply = response.json();
  std::vector<CompanyPayment> payments;
  if (!reply || !reply->is_array()) co_return payments;
  for (const Json& element : *reply) {
    // Elements that are not objects are skipped, so one odd entry does not cost the rest of the
    // list.
    if (element.is_object()) payments.push_back(CompanyPayment::fromJson(element, projectId, projectName));
  }
  co_return payments;
}

Future<std::vector<ProjectName>> projectNames(Ref ref) {
  Future<ProjectNotifier::Projects> listing = ref.watchFuture(projectProvider);
  const ProjectNotifier::Projects projects = co_await listing;
  std::vector<ProjectName> names;
  for (const ProjectNotifier::Project& project : projects) {
    // A project without an id cannot be read, so it is dropped here and does not mark the result
    // partial. Dropping it before the fan-out keeps the indexes of reads and names aligned.
    if (!project || !project->id) continue;
    names.push_back({*project->id, companyProjectDisplayName(*project->id, project->name.value_or(""))});
  }
  co_return names;
}

// Newest first; the undated after every dated one, in their order.
bool paidLater(const CompanyPayment& a, const CompanyPayment& b) {
  // With a date missing, a goes first only if it is the dated one. Two undated payments give false
  // both ways and so count as equal, which std::stable_sort needs for a consistent order. Times 5,
  // none, 9 come out as 9, 5, none.
  if (!a.paidAt || !b.paidAt) return a.paidAt.has_value() && !b.paidAt.has_value();
  return a.paidAt->microsecondsSinceEpoch() > b.paidAt->microsecondsSinceEpoch();
}

Future<CompanyPayments> loadCompanyPayments(Ref ref) {
  Future<std::vector<ProjectName>> listing = projectNames(ref);
  const std::vector<ProjectName> projects = co_await listing;
  // The lambda holds its own copies of the ref and the names, since the reads beyond the first six
  // start later, as earlier ones finish.
  Future<std::vector<FanOutOutcome<std::vector<CompanyPayment>>>> reads =
      platform::boundedFanOut<std::vector<CompanyPayment>>(
          projects.size(), kProjectReadsInFlight, [ref, projects](std::size_t index) {
            return loadPayments(ref, projects[index].id, projects[index].displayName, "cadixCompanyPaymentsRollup");
          });
  std::vector<FanOutOutcome<std::vector<CompanyPayment>>> outcomes = co_await reads;
  CompanyPayments company;
  // Goes through the outcomes in project order, not in the order the answers arrived. With the
  // stable sort below, payments of equal time keep that order from one load to the next.
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    if (outcomes[i].value) {
      for (CompanyPayment& payment : *outcomes[i].value) company.payments.push_back(std::move(payment));
      continue;
    }
    tessarel::logWarning("Payments read failed for project " + projects[i].id + ": " +
                         tessarel::errorText(outcomes[i].error));
    // Set even if every read failed; the result is then an empty list marked partial, not an
    // error.
    company.partial = true;
  }
  std::stable_sort(company.payments.begin(), company.payments.end(), paidLater);
  // Cut only after sorting, so the newest survive: of 20 payments the 8 last in the order go,
  // undated ones first. The size test keeps resize from padding a shorter list with blank
  // payments.
  if (company.payments.size() > kCompanyPaymentsShown) company.payments.resize(kCompanyPaymentsShown);
  co_return company;
}

Future<CompanyPayables> loadCompanyPayables(Ref ref) {
  Future<std::vector<ProjectName>> listing = projectNames(ref);
  const std::vector<ProjectName> projects = co_await listing;
  // Watching a member starts its fetch, so the reads are started through a window.
  Future<std::vector<FanOutOutcome<CadixFinanceMoneyState>>> reads = platform::boundedFanOut<CadixFinanceMoneyState>(
      projects.size(), kProjectReadsInFlight, [ref, projects](std::size_t index) {
        return ref.watchFuture(cadixFinanceMoneyStateProvider(projects[index].id));
      });
  const std::vector<FanOutOutcome<CadixFinanceMoneyState>> outcomes = co_await reads;
  CompanyPayables company;
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    if (!outcomes[i].value) {
      tessarel::logWarning("Payables read failed for project " + projects[i].id + ": " +
                           tessarel::errorText(outcomes[i].error));
      company.partial = true;
      continue;
    }
    const CadixFinanceMoneyState& money = *outcomes[i].value;
    // Both must be positive for a row: 2 unpaid invoices with 0 payable are left out, and so is an
    // amount with no invoice behind it. Such a project was read successfully, so partial stays as
    // it is.
    if (money.payableInvoices == 0 || money.payable <= 0) continue;
    company.projects.push_back({projects[i].id, projects[i].displayName, money.payableInvoices, money.payable});
  }
  // Sorts by amount alone; projects owing the same amount stay in project list order.
  std::stable_sort(
      company.projects.begin(), company.projects.end(),
      [](const CompanyPayableProject& a, const CompanyPayableProject& b) { return a.payable > b.payable; });
  co_return company;
}

}  // namespace

// Each project id has its own member, kept when nobody watches it. The project name is passed
// empty, as only the id is known here.
const platform::FutureProviderFamily<std::vector<CompanyPayment>, std::string> cadixProjectPaymentsRichProvider =
    platform::FutureProviderFamily<std::vector<CompanyPayment>, std::string>(
        "cadixProjectPaymentsRichProvider",
        [](Ref& ref, const std::string& projectId) {
          platform::rebuildOnChange(ref, record_kind::payment);
          return loadPayments(ref, projectId, "", "cadixProjectPaymentsRich");
        })
        .autoDispose(false);

const platform::FutureProvider<CompanyPayments> cadixCompanyPaymentsProvider("cadixCompanyPaymentsProvider",
                                                                             [](Ref& ref) {
                                                                               // Registered before the load starts, so a payment
                                                                               // change while the reads are still running is not
                                                                               // missed.
                                                                               platform::rebuildOnChange(
                                                                                   ref, record_kind::payment);
                                                                               return loadCompanyPayments(ref);
                                                                             });

// Registers no change kind of its own: the load watches each project's money state, and a change
// there runs the rollup again.
const platform::FutureProvider<CompanyPayables> cadixCompanyPayablesProvider("cadixCompanyPayablesProvider",
                                                                             [](Ref& ref) {
                                                                               return loadCompanyPayables(ref);
                                                                             });

}  // namespace cadix
