/*
 * Runs the lookups and creates behind the Fergus export panel and keeps the customer, site and job
 * that the export will use. Each public operation hands a shared pointer to itself to a coroutine,
 * which obtains the integrations service, sends its request and, for a create, stores the new
 * record in the controller. Selections are updated first, then onChanged is called, then the new
 * options are reported. Hooks are the only way out to the panel, and detach empties them, so work
 * still running finishes without reaching it.
 */
#include "shared/src/providers/integrations/fergus_export_options_controller.h"

#include <exception>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/services/integrations/integrations_service.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

using FergusOptions = std::shared_ptr<FergusExportOptionsController>;

// Only a truly empty text means no search; blanks are passed on as typed.
std::optional<std::string> searchOf(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

std::string trimmed(const std::string& text) { return std::string(trimText(text)); }

// Not sent when left empty; blanks are sent as an empty text.
std::optional<std::string> optionalField(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return trimmed(text);
}

// A missing and an empty instance id mean the same to the service calls: no particular account.
std::optional<std::string> accountOf(const std::optional<std::string>& instanceId) {
  if (!instanceId || instanceId->empty()) return std::nullopt;
  return instanceId;
}

template <class Item, class Page>
std::vector<Item> itemsOf(const Page& page) {
  // A response without an item list reads as an empty page, not as an error.
  return page.items ? *page.items : std::vector<Item>{};
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Takes self by value, so the controller outlives every suspension even if the panel drops its own
// pointer meanwhile.
platform::Future<std::vector<FergusCustomer>> customersFetch(FergusOptions self, std::string search,
                                                             std::size_t offset) {
  platform::Future<std::shared_ptr<IntegrationsService>> preparing = self->service();
  std::shared_ptr<IntegrationsService> service = co_await preparing;
  // The panel may have been detached during the wait, and a disposed container yields a null
  // service. Both end as an empty page, with no request sent and no error. This is tested once, so
  // a detach after the request has gone out does not stop the page from being returned.
  if (!service || !self->attached()) co_return std::vector<FergusCustomer>{};
  platform::Future<FergusCustomerListResponse> loading =
      service->getFergusCustomers(accountOf(self->instanceId()), static_cast<std::int64_t>(offset), searchOf(search));
  const FergusCustomerListResponse page = co_await loading;
  co_return itemsOf<FergusCustomer>(page);
}

platform::Future<std::vector<FergusSite>> sitesFetch(FergusOptions self, std::string search, std::size_t offset) {
  platform::Future<std::shared_ptr<IntegrationsService>> preparing = self->service();
  std::shared_ptr<IntegrationsService> service = co_await preparing;
  if (!service || !self->attached()) co_return std::vector<FergusSite>{};
  // The account is read after the service is ready, so a setInstanceId made during that wait
  // already applies to this request.
  platform::Future<FergusSiteListResponse> loading =
      service->getFergusSites(accountOf(self->instanceId()), static_cast<std::int64_t>(offset), searchOf(search));
  const FergusSiteListResponse page = co_await loading;
  co_return itemsOf<FergusSite>(page);
}

// The customer id arrives as a copy, so the page belongs to the customer chosen when the lookup
// began, even if another is picked while the service is prepared.
platform::Future<std::vector<FergusJob>> jobsFetch(FergusOptions self, std::int64_t customerId, std::string search,
                                                   std::size_t offset) {
  platform::Future<std::shared_ptr<IntegrationsService>> preparing = self->service();
  std::shared_ptr<IntegrationsService> service = co_await preparing;
  if (!service || !self->attached()) co_return std::vector<FergusJob>{};
  platform::Future<FergusJobListResponse> loading = service->getFergusJobsByCustomer(
      customerId, accountOf(self->instanceId()), static_cast<std::int64_t>(offset), searchOf(search));
  const FergusJobListResponse page = co_await loading;
  co_return itemsOf<FergusJob>(page);
}

// Lookups treat a null service as an empty page, but a create must not end in silence. The
// exception thrown here ends the attempt and is shown through tellCreateFailure.
platform::Future<std::shared_ptr<IntegrationsService>> requiredService(FergusOptions self) {
  platform::Future<std::shared_ptr<IntegrationsService>> preparing = self->service();
  std::shared_ptr<IntegrationsService> service = co_await preparing;
  if (!service) throw std::runtime_error("Integration service not initialized");
  co_return service;
}

// The failure of a create after its checks, told while the panel is shown; a cancellation says nothing.
void tellCreateFailure(const FergusOptions& self, const std::string& prefix, const std::exception_ptr& failure) {
  if (platform::isCancellation(failure)) return;
  self->error(prefix + describeException(failure).text);
}

platform::Future<void> customerCreation(FergusOptions self, FergusCustomerForm form) {
  // An empty name ends the create without a message, unlike the missing contact below, which is
  // told to the user.
  if (form.name.empty()) co_return;
  // Any one of the three is enough: a company alone passes.
  if (form.firstName.empty() && form.lastName.empty() && form.company.empty()) {
    self->info("Please provide contact information (name or company)");
    co_return;
  }
  // The lambda captures nothing and takes its values as parameters, which are stored in the
  // coroutine's own frame. Captures would live in the temporary lambda, which is gone before the
  // coroutine first resumes after a suspension.
  platform::Future<void> attempt = [](FergusOptions self, FergusCustomerForm form) -> platform::Future<void> {
    platform::Future<std::shared_ptr<IntegrationsService>> preparing = requiredService(self);
    std::shared_ptr<IntegrationsService> service = co_await preparing;
    self->info("Creating customer...");
    FergusCustomerDraft draft{.customerFullName = trimmed(form.name),
                              .firstName = optionalField(form.firstName),
                              .lastName = optionalField(form.lastName),
                              .company = optionalField(form.company),
                              .email = optionalField(form.email),
                              .phone = optionalField(form.phone)};
    platform::Future<FergusCustomer> creating =
        service->createFergusCustomer(std::move(draft), accountOf(self->instanceId()));
    FergusCustomer customer = co_await creating;
    // Copied before the record is moved into the controller, because the closing message still
    // needs it.
    const std::string name = customer.customerFullName;
    // The selection is stored before either hook runs, so a listener that reads the controller,
    // and the options built by announce, already see the new customer.
    self->selectCustomer(std::move(customer));
    self->changed();
    self->announce();
    self->info("Customer " + quoted(name) + " created successfully");
  }(self, std::move(form));
  // Collects the failure as a value, cancellations included, so the returned future does not carry
  // it. Callers learn of a failed create through the error hook, not by awaiting.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure) tellCreateFailure(self, "Failed to create customer: ", failure);
}

// Follows the same course as customerCreation, with the street address as a further required
// field. The draft holds no customer id, so the selected customer plays no part in this request.
platform::Future<void> siteCreation(FergusOptions self, FergusSiteForm form) {
  if (form.name.empty()) co_return;
  if (form.firstName.empty() && form.lastName.empty() && form.company.empty()) {
    self->info("Please provide contact information (name or company)");
    co_return;
  }
  if (form.address.empty()) {
    self->info("Please provide site address");
    co_return;
  }
  platform::Future<void> attempt = [](FergusOptions self, FergusSiteForm form) -> platform::Future<void> {
    platform::Future<std::shared_ptr<IntegrationsService>> preparing = requiredService(self);
    std::shared_ptr<IntegrationsService> service = co_await preparing;
    // Told only once the service is there; when it is missing, the user sees just the failure.
    self->info("Creating site...");
    FergusSiteDraft draft{.name = trimmed(form.name),
                          .streetAddress = trimmed(form.address),
                          .city = optionalField(form.city),
                          .postcode = optionalField(form.postcode),
                          .firstName = optionalField(form.firstName),
                          .lastName = optionalField(form.lastName),
                          .company = optionalField(form.company)};
    platform::Future<FergusSite> creating = service->createFergusSite(std::move(draft), accountOf(self->instanceId()));
    FergusSite site = co_await creating;
    const std::string name = site.name;
    self->selectSite(std::move(site));
    self->changed();
    self->announce();
    self->info("Site " + quoted(name) + " created successfully");
  }(self, std::move(form));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure) tellCreateFailure(self, "Failed to create site: ", failure);
}

// The checks run in a fixed order and stop at the first gap, so one attempt shows at most one of
// these messages. With both title and site missing, only the title is mentioned.
platform::Future<void> jobCreation(FergusOptions self, FergusJobForm form) {
  if (form.title.empty()) {
    self->info("Job title is required");
    co_return;
  }
  if (form.description.empty()) {
    self->info("Job description is required");
    co_return;
  }
  if (!self->customer()) {
    self->info("Please select a customer first");
    co_return;
  }
  if (!self->site()) {
    self->info("Please select a site before creating a job");
    co_return;
  }
  // Both ids are copied before the first suspension. pickCustomer can reset the site while the
  // service is awaited, and reading the selection afterwards could then find it empty or changed.
  const std::int64_t customerId = self->customer()->id;
  const std::int64_t siteId = self->site()->id;
  platform::Future<void> attempt = [](FergusOptions self, FergusJobForm form, std::int64_t customerId,
                                      std::int64_t siteId) -> platform::Future<void> {
    platform::Future<std::shared_ptr<IntegrationsService>> preparing = requiredService(self);
    std::shared_ptr<IntegrationsService> service = co_await preparing;
    self->info("Creating job...");
    platform::Future<FergusJob> creating = service->createFergusJob(trimmed(form.title), trimmed(form.description),
                                                                    customerId, siteId, accountOf(self->instanceId()));
    FergusJob job = co_await creating;
    // The message names the job by its number, which is known only from the service's answer, not
    // by the title that was typed.
    const std::string number = job.jobNumber;
    self->selectJob(std::move(job));
    self->changed();
    self->announce();
    self->info("Job " + quoted(number) + " created successfully");
  }(self, std::move(form), customerId, siteId);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure) tellCreateFailure(self, "Failed to create job: ", failure);
}

}  // namespace

// The constructor is private, so std::make_shared cannot reach it. Ownership by shared_ptr is
// required: the fetch and create methods call shared_from_this, which throws std::bad_weak_ptr on
// an object not held that way.
std::shared_ptr<FergusExportOptionsController> FergusExportOptionsController::create(
    platform::ProviderContainer& container, std::optional<std::string> instanceId, Hooks hooks) {
  return std::shared_ptr<FergusExportOptionsController>(
      new FergusExportOptionsController(container, std::move(instanceId), std::move(hooks)));
}

// Clearing the hooks also releases whatever they captured. Running operations are not cancelled: a
// create already sent still stores its record here, but no hook is called for it.
void FergusExportOptionsController::detach() {
  attached_ = false;
  hooks_ = {};
}

// The ids are written as strings because exportRequestFor reads them as text and rejects other
// types. Customer 12 with site 3 and no job gives {"customerId": "12", "siteId": "3"}; with
// nothing chosen the result is an empty object, not null.
Json FergusExportOptionsController::options() const {
  Json options = Json::object();
  if (customer_) options["customerId"] = std::to_string(customer_->id);
  if (site_) options["siteId"] = std::to_string(site_->id);
  if (job_) options["jobId"] = std::to_string(job_->id);
  return options;
}

void FergusExportOptionsController::start() {
  // Prepared ahead of the first lookup; a failure shows when a picker asks.
  service().onComplete([](const platform::Future<std::shared_ptr<IntegrationsService>>&) {});
  // Does not wait for the service, so the panel's owner gets the options at once.
  announce();
}

// The result can be null, so callers must test it after awaiting. The container is held by
// reference and has to exist for as long as this may be called, even once it is disposed.
platform::Future<std::shared_ptr<IntegrationsService>> FergusExportOptionsController::service() {
  if (container_.isDisposed()) return platform::Future<std::shared_ptr<IntegrationsService>>::ready(nullptr);
  return container_.future(integrationsServiceProvider);
}

platform::Future<std::vector<FergusCustomer>> FergusExportOptionsController::fetchCustomers(std::string search,
                                                                                            std::size_t offset) {
  return customersFetch(shared_from_this(), std::move(search), offset);
}

platform::Future<std::vector<FergusSite>> FergusExportOptionsController::fetchSites(std::string search,
                                                                                    std::size_t offset) {
  return sitesFetch(shared_from_this(), std::move(search), offset);
}

platform::Future<std::vector<FergusJob>> FergusExportOptionsController::fetchJobs(std::string search,
                                                                                  std::size_t offset) {
  // Jobs are looked up by customer, so without one an already completed empty page is returned and
  // the service is not touched.
  if (!customer_) return platform::Future<std::vector<FergusJob>>::ready({});
  return jobsFetch(shared_from_this(), customer_->id, std::move(search), offset);
}

// All three fields are settled before the hooks run, so no listener sees the new customer with the
// old site. Picking 15 after customer 12, site 3 and job 7 reports {"customerId": "15"}. The same
// customer picked again clears the other two as well.
void FergusExportOptionsController::pickCustomer(FergusCustomer customer) {
  customer_ = std::move(customer);
  site_.reset();
  job_.reset();
  changed();
  announce();
}

void FergusExportOptionsController::pickSite(FergusSite site) {
  site_ = std::move(site);
  changed();
  announce();
}

void FergusExportOptionsController::pickJob(FergusJob job) {
  job_ = std::move(job);
  changed();
  announce();
}

platform::Future<void> FergusExportOptionsController::createCustomer(FergusCustomerForm form) {
  return customerCreation(shared_from_this(), std::move(form));
}

platform::Future<void> FergusExportOptionsController::createSite(FergusSiteForm form) {
  return siteCreation(shared_from_this(), std::move(form));
}

platform::Future<void> FergusExportOptionsController::createJob(FergusJobForm form) {
  return jobCreation(shared_from_this(), std::move(form));
}

// Each hook is optional, and the test also covers the time after detach, when all are empty. The
// options are built only if someone listens.
void FergusExportOptionsController::announce() {
  if (hooks_.onOptionsChanged) hooks_.onOptionsChanged(options());
}

void FergusExportOptionsController::changed() {
  if (hooks_.onChanged) hooks_.onChanged();
}

void FergusExportOptionsController::info(const std::string& text) const {
  if (hooks_.info) hooks_.info(text);
}

void FergusExportOptionsController::error(const std::string& text) const {
  if (hooks_.error) hooks_.error(text);
}

}  // namespace tessarel
