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

#include "app/services/api/company_fields.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/models/default_configs.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}  // namespace platform

class User;
struct CompanyUpdate;

// The state and rules of the company's "Company" tab, owned by the tab for its life: the ten field texts by key, the
// version of the company they were filled from, and the country defaults that feed the two tax hints. Writes go to
// the company notifier; the tab prefixes a failure for its toast. Held through a shared_ptr so that a flow outlives a
// closed tab and then ends silently (`onChanged` cleared). Main loop only.
class CompanySettingsController : public std::enable_shared_from_this<CompanySettingsController> {
 public:
  using Company = std::shared_ptr<User>;

  static constexpr std::array<std::string_view, 10> kFieldKeys{"name",    "legalName",     "industry", "companySize",
                                                               "website", "telephone",     "address",  "description",
                                                               "taxName", "taxRatePercent"};

  explicit CompanySettingsController(platform::ProviderContainer& container);

  // Called when the country defaults arrive; the tab redraws its tax hints.
  std::function<void()> onChanged;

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
  // Loads the defaults of the company's country (else the signed-in user's) once per country; a failure is only
  // logged.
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

  [[nodiscard]] platform::Future<Company> create(std::string name, CompanyFields fields);
  [[nodiscard]] platform::Future<Company> save(Company company);
  [[nodiscard]] platform::Future<void> remove();
  // One image file from the file selection dialog; none when closed, or while another dialog is open.
  [[nodiscard]] static platform::Future<std::optional<PlatformFile>> pickLogo();
  // Uploads the logo and takes the returned company's version as shown.
  [[nodiscard]] platform::Future<Company> uploadLogo(Company company, PlatformFile file);

 private:
  using Self = std::shared_ptr<CompanySettingsController>;

  [[nodiscard]] static platform::Future<void> loadingDefaults(std::weak_ptr<CompanySettingsController> self,
                                                              platform::CancellationToken owner, std::string country);
  [[nodiscard]] static platform::Future<Company> uploading(Self self, Company company, PlatformFile file);

  platform::ProviderContainer& container_;
  std::map<std::string, std::string, std::less<>> texts_;
  bool filled_ = false;
  std::optional<std::string> loadedVersion_;
  std::optional<DefaultConfigs> countryDefaults_;
  std::optional<std::string> countryDefaultsCountry_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
