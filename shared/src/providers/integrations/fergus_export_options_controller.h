#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/fergus_records.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class IntegrationsService;

// The texts of the create dialogs as typed. A field counts as filled when it is not empty; what is sent is trimmed,
// and an optional field left empty is not sent.
struct FergusCustomerForm {
  std::string name;
  std::string firstName;
  std::string lastName;
  std::string company;
  std::string email;
  std::string phone;
};

struct FergusSiteForm {
  std::string name;
  std::string firstName;
  std::string lastName;
  std::string company;
  std::string address;
  std::string city;
  std::string postcode;
};

struct FergusJobForm {
  std::string title;
  std::string description;
};

// Where a Fergus export goes: the customer, site and job picked or created, reported as the export's options
// ("customerId", "siteId", "jobId" as decimal texts, only those chosen). Lookups and creates go through the
// integrations service of integrationsServiceProvider for the chosen account. Once detached (its panel went) it
// reports nothing and tells nothing. Main loop only; held by shared_ptr.
class FergusExportOptionsController : public std::enable_shared_from_this<FergusExportOptionsController> {
 public:
  struct Hooks {
    std::function<void(const Json&)> onOptionsChanged;
    // After every change of a selection.
    std::function<void()> onChanged;
    std::function<void(const std::string&)> info;
    std::function<void(const std::string&)> error;
  };

  [[nodiscard]] static std::shared_ptr<FergusExportOptionsController> create(platform::ProviderContainer& container,
                                                                             std::optional<std::string> instanceId,
                                                                             Hooks hooks);

  // Used from the next call on.
  void setInstanceId(std::optional<std::string> instanceId) { instanceId_ = std::move(instanceId); }
  void detach();
  [[nodiscard]] bool attached() const { return attached_; }

  [[nodiscard]] const std::optional<FergusCustomer>& customer() const { return customer_; }
  [[nodiscard]] const std::optional<FergusSite>& site() const { return site_; }
  [[nodiscard]] const std::optional<FergusJob>& job() const { return job_; }

  [[nodiscard]] Json options() const;
  // The panel's first frame: the service is prepared and the (empty) options reported.
  void start();

  // One page of 50 after `offset`; an empty search searches nothing. Jobs are those of the chosen customer (none
  // without one, and no request).
  [[nodiscard]] platform::Future<std::vector<FergusCustomer>> fetchCustomers(std::string search, std::size_t offset);
  [[nodiscard]] platform::Future<std::vector<FergusSite>> fetchSites(std::string search, std::size_t offset);
  [[nodiscard]] platform::Future<std::vector<FergusJob>> fetchJobs(std::string search, std::size_t offset);

  // Another customer clears the site and the job.
  void pickCustomer(FergusCustomer customer);
  void pickSite(FergusSite site);
  void pickJob(FergusJob job);

  // The dialog closed with "Create": the checks, then the create, the new record chosen and the toasts.
  [[nodiscard]] platform::Future<void> createCustomer(FergusCustomerForm form);
  [[nodiscard]] platform::Future<void> createSite(FergusSiteForm form);
  [[nodiscard]] platform::Future<void> createJob(FergusJobForm form);

  // For the operations' coroutines.
  [[nodiscard]] platform::Future<std::shared_ptr<IntegrationsService>> service();
  [[nodiscard]] const std::optional<std::string>& instanceId() const { return instanceId_; }
  void announce();
  void changed();
  void info(const std::string& text) const;
  void error(const std::string& text) const;
  void selectCustomer(FergusCustomer customer) { customer_ = std::move(customer); }
  void selectSite(FergusSite site) { site_ = std::move(site); }
  void selectJob(FergusJob job) { job_ = std::move(job); }

 private:
  FergusExportOptionsController(platform::ProviderContainer& container, std::optional<std::string> instanceId,
                                Hooks hooks)
      : container_(container), instanceId_(std::move(instanceId)), hooks_(std::move(hooks)) {}

  platform::ProviderContainer& container_;
  std::optional<std::string> instanceId_;
  Hooks hooks_;
  bool attached_ = true;
  std::optional<FergusCustomer> customer_;
  std::optional<FergusSite> site_;
  std::optional<FergusJob> job_;
};

}  // namespace tessarel
