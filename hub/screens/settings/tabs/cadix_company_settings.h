#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {
class User;
namespace platform {
class ProviderContainer;
}  // namespace platform
}  // namespace tessarel

namespace cadix {

class CadixCompanySettingsController;

// The "Company" tab of the module's own settings: loading, the load error with "Retry", the invitation to create a
// company, or its profile form, editable by the owner alone, with the brand logos below for an owner or an admin.
// Two columns from 768 wide, one below. Create, "Save Changes" and "Delete Company" are off while their request
// runs. Redraws from the module's company and role, the theme and its controller
// (cadixCompanySettingsControllerProvider), which holds the texts and runs the writes; the tab shown when a write ends
// tells its outcome. Named "CompanySettings". Main loop only.
class CadixCompanySettings : public Gtk::Box {
 public:
  explicit CadixCompanySettings(tessarel::platform::ProviderContainer& container);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  using Company = std::shared_ptr<tessarel::User>;

  void rebuild();
  [[nodiscard]] Gtk::Widget* makeError(const std::string& message);
  [[nodiscard]] Gtk::Widget* makeCreate();
  [[nodiscard]] Gtk::Widget* makeProfile(const Company& company);
  [[nodiscard]] Gtk::Widget* makeField(const std::string& label, std::string_view key, bool owner);
  void save(const Company& company);
  void remove();

  tessarel::platform::ProviderContainer& container_;
  CadixCompanySettingsController* controller_ = nullptr;
  Gtk::Box* body_ = nullptr;
  tessarel::MobileLayoutWatch layout_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace cadix
