#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/fergus_records.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class FergusExportOptionsController;
template <class T>
class SearchableDropdown;

// Where a Fergus export goes: the customer, site and job pickers ("fergus_customer_picker", "fergus_site_picker",
// "fergus_job_picker"), each with its create button ("fergus_create_customer", "fergus_create_site",
// "fergus_create_job") and dialog. Binds to a FergusExportOptionsController. Named "fergus_export_options". Main
// loop only.
class FergusExportOptions : public Gtk::Box {
 public:
  FergusExportOptions(platform::ProviderContainer& container, std::optional<std::string> instanceId,
                      std::function<void(const Json&)> onOptionsChanged);
  ~FergusExportOptions() override;

  // Another account of the same dialog: the choices stay.
  void setInstanceId(std::optional<std::string> instanceId);
  [[nodiscard]] FergusExportOptionsController& controller() { return *controller_; }

 private:
  void rebuild();
  void createCustomer();
  void createSite();
  void createJob();

  std::shared_ptr<FergusExportOptionsController> controller_;
  SearchableDropdown<FergusCustomer>* customers_ = nullptr;
  SearchableDropdown<FergusSite>* sites_ = nullptr;
  SearchableDropdown<FergusJob>* jobs_ = nullptr;
  Gtk::Widget* createJobButton_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
