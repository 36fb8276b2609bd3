#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

class CompanySettingsController;
class User;

// The "Company" tab: loading, the load error with "Retry", the invitation to create a company, or the company's
// profile form (editable by its owner only) with the logo tile, tax settings and description. Laid out in two
// columns from 768 wide and one below. Redraws from the company state, the role, the signed-in user, the theme and
// its controller (companySettingsControllerProvider), which holds the texts and runs the writes; the tab shown when a
// write ends tells its outcome. Named "CompanySettings". Main loop only.
class CompanySettings : public Gtk::Box {
 public:
  explicit CompanySettings(platform::ProviderContainer& container);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  using Company = std::shared_ptr<User>;

  void rebuild();
  [[nodiscard]] Gtk::Widget* makeError(const std::string& message);
  [[nodiscard]] Gtk::Widget* makeCreate();
  [[nodiscard]] Gtk::Widget* makeProfile(const Company& company);
  [[nodiscard]] Gtk::Widget* makeLogoTile(const Company& company, bool owner);
  [[nodiscard]] Gtk::Widget* makeField(const std::string& label, std::string_view key, bool owner);
  void openCreate();
  void save(const Company& company);
  void remove();
  void uploadLogo(const Company& company);

  platform::ProviderContainer& container_;
  CompanySettingsController* controller_ = nullptr;
  Gtk::Box* body_ = nullptr;
  MobileLayoutWatch layout_;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace tessarel
