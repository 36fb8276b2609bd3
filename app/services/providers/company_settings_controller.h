#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/api/records/company_fields.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/logging/screen_notice.h"
#include "shared/src/models/default_configs.h"

namespace tessarel {

class User;
struct CompanyUpdate;

// The work of the company's "Company" tab, which outlives the tab's widgets: the ten field texts by key, the version of
// the company they were filled from, the country defaults that feed the two tax hints, and the create, save, delete
// and logo upload under way, each sent once however often it is pressed, with what each tells the user. Writes go to
// the company notifier. Provided by companySettingsControllerProvider: disposed with the tab once nothing of it runs.
// Main loop only.
class CompanySettingsController final : public platform::ControllerNotifier {
 public:
  using Company = std::shared_ptr<User>;

  static constexpr std::array<std::string_view, 10> kFieldKeys{"name",    "legalName",     "industry", "companySize",
                                                               "website", "telephone",     "address",  "description",
                                                               "taxName", "taxRatePercent"};

  CompanySettingsController();

  [[nodiscard]] const std::string& text(std::string_view key) const;
  void setText(std::string_view key, std::string text);
  // Fills the texts from `company` unless they were filled from the same `updatedAt` already (the user's edits then
  // stay); true when it filled.
  bool fill(const User& company);
  // Takes `company`'s version as the one shown, so that its next appearance keeps the texts.
  void markShown(const User& company);

  // Only the owner edits; no role loaded (or a failed listing) is no owner.
  [[nodiscard]] bool isOwner() const;
  // The tax hints: the signed-in user's own setting, else the country defaults'.
  [[nodiscard]] std::optional<std::string> inheritedTaxName(const User* signedIn) const;
  [[nodiscard]] std::optional<double> inheritedTaxRate(const User* signedIn) const;
  // Loads the defaults of the company's country (else the signed-in user's) once per country, then notifies; a failure
  // is only logged.
  void ensureCountryDefaults(const User& company, const User* signedIn);

  // The eight profile texts of `company` by key ("name" is its whole name), "" for a missing one; the module's tab
  // fills from them too.
  [[nodiscard]] static std::vector<std::pair<std::string_view, std::string>> profileTexts(const User& company);
  // The version the texts were filled from: `updatedAt` in ISO-8601, none when the record has none.
  [[nodiscard]] static std::optional<std::string> versionOf(const User& company);
  // The trimmed text of each key by `textOf`, each empty one as none.
  [[nodiscard]] static CompanyFields fieldsOf(const std::function<std::string(std::string_view key)>& textOf);
  // "Company name is required" for a blank name.
  [[nodiscard]] static std::optional<std::string> nameRefusal(std::string_view name);
  // Why the texts cannot be saved (the name, then the tax rate), or none.
  [[nodiscard]] std::optional<std::string> saveRefusal() const;
  // The non-empty texts; the rate as a fraction.
  [[nodiscard]] CompanyUpdate updateFromTexts() const;

  [[nodiscard]] bool creating() const { return creating_; }
  [[nodiscard]] bool saving() const { return saving_; }
  [[nodiscard]] bool deleting() const { return deleting_; }
  [[nodiscard]] bool uploading() const { return uploading_; }
  // True once the create of the dialog opened last went through: that dialog closes.
  [[nodiscard]] bool created() const { return created_; }
  // A create dialog opens: nothing created by it yet.
  void createDialogOpened() { created_ = false; }

  // Each sends once: nothing while the same write runs. A save that saveRefusal() refuses only says why.
  void create(std::string name, CompanyFields fields);
  void save(Company company);
  // After the user confirmed.
  void remove();
  // One image file from the file selection dialog; none when closed, or while another dialog is open.
  [[nodiscard]] static platform::Future<std::optional<PlatformFile>> pickLogo();
  // Uploads the logo and takes the returned company's version as shown.
  void uploadLogo(Company company, PlatformFile file);
  // What the writes that ended tell the user, for the tab shown then.
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

  // The toasts of a write's outcome, which the module's company tab says too.
  [[nodiscard]] static ScreenNotice createNotice(const std::exception_ptr& failure);
  [[nodiscard]] static ScreenNotice saveNotice(const std::exception_ptr& failure);
  [[nodiscard]] static ScreenNotice deleteNotice(const std::exception_ptr& failure);

 private:
  // The container, for the rules that read it; reading it changes nothing here.
  [[nodiscard]] platform::ProviderContainer& containerNow() const {
    return const_cast<CompanySettingsController&>(*this).container();
  }
  using Self = std::shared_ptr<CompanySettingsController>;

  [[nodiscard]] static platform::Future<void> loadingDefaults(Self self, std::string country);
  [[nodiscard]] static platform::Future<void> creatingCompany(Self self, std::string name, CompanyFields fields);
  [[nodiscard]] static platform::Future<void> savingCompany(Self self, Company company);
  [[nodiscard]] static platform::Future<void> removingCompany(Self self);
  [[nodiscard]] static platform::Future<void> uploadingLogo(Self self, Company company, PlatformFile file);

  std::map<std::string, std::string, std::less<>> texts_;
  bool filled_ = false;
  std::optional<std::string> loadedVersion_;
  std::optional<DefaultConfigs> countryDefaults_;
  std::optional<std::string> countryDefaultsCountry_;
  bool creating_ = false;
  bool created_ = false;
  bool saving_ = false;
  bool deleting_ = false;
  bool uploading_ = false;
  Notices<> notices_;
};

// The "Company" tab's work; disposed with the tab once nothing of it runs.
extern const platform::NotifierProvider<CompanySettingsController> companySettingsControllerProvider;

}  // namespace tessarel
