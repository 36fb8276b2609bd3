#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/api/records/company_fields.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {
class User;
}  // namespace tessarel

namespace cadix {

// The three writes of the module's "Company" tab.
enum class CompanyWrite { create, save, remove };

// The work of the stand-alone module's "Company" tab, which outlives the tab's widgets: the eight field texts by key,
// the company version they were filled from, the rights read from the module's role, which write is on the wire and
// what each write that ended tells the user. A write asked for again while it runs sends nothing more and gives the
// running one, so a double press creates, saves or deletes once. The requests are the module's company notifier's.
// Provided by cadixCompanySettingsControllerProvider: disposed with the tab once no write runs. Main loop only.
class CadixCompanySettingsController final : public tessarel::platform::ControllerNotifier {
 public:
  using Company = std::shared_ptr<tessarel::User>;

  static constexpr std::array<std::string_view, 8> kFieldKeys{"name",    "legalName", "industry", "companySize",
                                                              "website", "telephone", "address",  "description"};

  // Each write's start and end notifies.
  CadixCompanySettingsController();

  [[nodiscard]] const std::string& text(std::string_view key) const;
  void setText(std::string_view key, std::string text);
  // Fills the texts from `company` unless they were filled from the same `updatedAt` already (the user's edits then
  // stay); true when it filled.
  bool fill(const tessarel::User& company);

  // From the module's role: only an owner edits, saves and deletes; an owner or an admin manages the logos. No role
  // (none, loading or failed) is neither.
  [[nodiscard]] bool isOwner() const;
  [[nodiscard]] bool isOwnerOrAdmin() const;

  [[nodiscard]] bool running(CompanyWrite write) const;
  // "Company name is required" while the name is blank.
  [[nodiscard]] std::optional<std::string> saveRefusal() const;

  // The trimmed name and texts; the legal name is the name when blank (the notifier's rule).
  [[nodiscard]] tessarel::platform::Future<Company> create(std::string name, tessarel::CompanyFields fields);
  // Sends only the non-blank texts, the name under "firstName"; the reply refills the form.
  [[nodiscard]] tessarel::platform::Future<Company> save(Company company);
  [[nodiscard]] tessarel::platform::Future<void> remove();

  // True once the create of the dialog opened last went through: that dialog closes.
  [[nodiscard]] bool created() const { return created_; }
  void createDialogOpened() { created_ = false; }
  // What the writes that ended tell the user, for the tab shown then.
  [[nodiscard]] std::vector<tessarel::ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  // The container, for the rules that read it; reading it changes nothing here.
  [[nodiscard]] tessarel::platform::ProviderContainer& containerNow() const {
    return const_cast<CadixCompanySettingsController&>(*this).container();
  }
  template <class T>
  [[nodiscard]] tessarel::platform::Future<T> track(CompanyWrite write, tessarel::platform::Future<T> request);

  std::map<std::string, std::string, std::less<>> texts_;
  bool filled_ = false;
  std::optional<std::string> loadedVersion_;
  std::array<bool, 3> running_{};
  tessarel::platform::Future<Company> creating_;
  tessarel::platform::Future<Company> saving_;
  tessarel::platform::Future<void> removing_;
  bool created_ = false;
  tessarel::Notices<> notices_;
};

// The module's "Company" tab's work; disposed with the tab once no write runs.
extern const tessarel::platform::NotifierProvider<CadixCompanySettingsController>
    cadixCompanySettingsControllerProvider;

}  // namespace cadix
