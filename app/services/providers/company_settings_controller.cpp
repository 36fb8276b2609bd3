#include "app/services/providers/company_settings_controller.h"

#include <exception>
#include <utility>

#include "app/services/providers/company_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/records/default_configs_api.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/file_picker_lock.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/tax_percent.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

std::optional<std::string> kept(std::string_view text) {
  const std::string_view trimmed = trimText(text);
  return trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
}

}  // namespace

CompanySettingsController::CompanySettingsController(platform::ProviderContainer& container) : container_(container) {
  for (std::string_view key : kFieldKeys) texts_.emplace(key, std::string());
}

const std::string& CompanySettingsController::text(std::string_view key) const {
  static const std::string none;
  const auto found = texts_.find(key);
  return found == texts_.end() ? none : found->second;
}

void CompanySettingsController::setText(std::string_view key, std::string text) {
  const auto found = texts_.find(key);
  if (found != texts_.end()) found->second = std::move(text);
}

bool CompanySettingsController::fill(const User& company) {
  const std::optional<std::string> version = versionOf(company);
  if (filled_ && version == loadedVersion_) return false;
  for (auto& [key, text] : profileTexts(company)) setText(key, std::move(text));
  setText("taxName", company.taxName.value_or(""));
  setText("taxRatePercent", formatTaxPercent(company.taxRate));
  filled_ = true;
  loadedVersion_ = version;
  return true;
}

std::vector<std::pair<std::string_view, std::string>> CompanySettingsController::profileTexts(const User& company) {
  return {{"name", company.name().value_or("")},       {"legalName", company.legalName.value_or("")},
          {"industry", company.industry.value_or("")}, {"companySize", company.companySize.value_or("")},
          {"website", company.website.value_or("")},   {"telephone", company.telephone.value_or("")},
          {"address", company.address.value_or("")},   {"description", company.description.value_or("")}};
}

std::optional<std::string> CompanySettingsController::versionOf(const User& company) {
  return company.updatedAt ? std::optional<std::string>(company.updatedAt->toIso8601Utc()) : std::nullopt;
}

void CompanySettingsController::markShown(const User& company) { loadedVersion_ = versionOf(company); }

bool CompanySettingsController::isOwner() const {
  const auto* role = container_.read(companyRoleProvider).value();
  return role && *role && (*role)->role == Role::owner;
}

std::optional<std::string> CompanySettingsController::inheritedTaxName(const User* signedIn) const {
  if (signedIn && signedIn->taxName) return signedIn->taxName;
  return countryDefaults_ ? countryDefaults_->taxName : std::nullopt;
}

std::optional<double> CompanySettingsController::inheritedTaxRate(const User* signedIn) const {
  if (signedIn && signedIn->taxRate) return signedIn->taxRate;
  return countryDefaults_ ? countryDefaults_->taxRate : std::nullopt;
}

void CompanySettingsController::ensureCountryDefaults(const User& company, const User* signedIn) {
  std::optional<std::string> country = company.country;
  if (!country && signedIn) country = signedIn->country;
  const std::string whole = country.value_or("");
  const std::string trimmed(trimText(whole));
  if (trimmed.empty() || trimmed == countryDefaultsCountry_) return;
  countryDefaultsCountry_ = trimmed;
  platform::spawn(scope_, loadingDefaults(weak_from_this(), scope_.token(), trimmed));
}

platform::Future<void> CompanySettingsController::loadingDefaults(std::weak_ptr<CompanySettingsController> self,
                                                                  platform::CancellationToken owner,
                                                                  std::string country) {
  std::optional<DefaultConfigs> defaults;
  try {
    platform::Future<std::optional<DefaultConfigs>> fetching = DefaultConfigsApi::getByCountry(country, nullptr, owner);
    defaults = co_await fetching;
  } catch (...) {
    if (owner.isCancelled()) co_return;
    logWarning("Failed to load company tax defaults for " + country + ": " +
               describeException(std::current_exception()).text);
    co_return;
  }
  const Self controller = self.lock();
  if (!controller || owner.isCancelled() || !defaults) co_return;
  controller->countryDefaults_ = std::move(defaults);
  if (controller->onChanged) controller->onChanged();
}

CompanyFields CompanySettingsController::fieldsOf(const std::function<std::string(std::string_view key)>& textOf) {
  return CompanyFields{.legalName = kept(textOf("legalName")),
                       .industry = kept(textOf("industry")),
                       .companySize = kept(textOf("companySize")),
                       .website = kept(textOf("website")),
                       .address = kept(textOf("address")),
                       .telephone = kept(textOf("telephone")),
                       .description = kept(textOf("description"))};
}

std::optional<std::string> CompanySettingsController::nameRefusal(std::string_view name) {
  if (trimText(name).empty()) return "Company name is required";
  return std::nullopt;
}

std::optional<std::string> CompanySettingsController::saveRefusal() const {
  if (std::optional<std::string> refusal = nameRefusal(text("name"))) return refusal;
  return validateTaxPercent(trimText(text("taxRatePercent")));
}

CompanyUpdate CompanySettingsController::updateFromTexts() const {
  return CompanyUpdate{.name = kept(text("name")),
                       .fields = fieldsOf([this](std::string_view key) { return text(key); }),
                       .taxName = kept(text("taxName")),
                       .taxRate = parseTaxPercent(trimText(text("taxRatePercent")))};
}

platform::Future<CompanySettingsController::Company> CompanySettingsController::create(std::string name,
                                                                                       CompanyFields fields) {
  return container_.notifier(companyProvider).createCompany(std::string(trimText(name)), std::move(fields));
}

platform::Future<CompanySettingsController::Company> CompanySettingsController::save(Company company) {
  return container_.notifier(companyProvider).updateCompany(std::move(company), updateFromTexts());
}

platform::Future<void> CompanySettingsController::remove() {
  return container_.notifier(companyProvider).deleteCompany();
}

platform::Future<std::optional<PlatformFile>> CompanySettingsController::pickLogo() {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  if (!selector) return platform::Future<std::optional<PlatformFile>>::ready(std::nullopt);
  return FilePickerLock::pickFile(*selector, {.type = PickerFileType::image});
}

platform::Future<CompanySettingsController::Company> CompanySettingsController::uploadLogo(Company company,
                                                                                           PlatformFile file) {
  return uploading(shared_from_this(), std::move(company), std::move(file));
}

platform::Future<CompanySettingsController::Company> CompanySettingsController::uploading(Self self, Company company,
                                                                                          PlatformFile file) {
  platform::Future<Company> sending =
      self->container_.notifier(companyProvider).uploadCompanyLogo(std::move(company), std::move(file));
  Company uploaded = co_await sending;
  if (uploaded) self->markShown(*uploaded);
  co_return uploaded;
}

}  // namespace tessarel
