/*
 * Holds the texts of a company form by key and turns them into writes on the company notifier.
 * fill() seeds the texts from a record and remembers its version, setText() takes the edits, and
 * save() checks them before its coroutine builds the update. Each write sets a busy flag before
 * its coroutine is spawned; the coroutine clears the flag on success and on failure, posts a
 * notice and calls changed(). The country defaults for the tax hints come in separately, through a
 * coroutine that does not keep the controller alive.
 */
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

// Blank text becomes none, so a field of mere spaces counts as missing: "  Acme " gives "Acme", "
// " gives none. The result is a copy and does not depend on `text` staying alive.
std::optional<std::string> kept(std::string_view text) {
  const std::string_view trimmed = trimText(text);
  return trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
}

}  // namespace

CompanySettingsController::CompanySettingsController() {
  // Every key gets its entry here because setText() writes only to entries that exist.
  for (std::string_view key : kFieldKeys) texts_.emplace(key, std::string());
}

const std::string& CompanySettingsController::text(std::string_view key) const {
  // Static, so the reference returned for an unknown key stays valid after the call.
  static const std::string none;
  const auto found = texts_.find(key);
  return found == texts_.end() ? none : found->second;
}

void CompanySettingsController::setText(std::string_view key, std::string text) {
  const auto found = texts_.find(key);
  // An unknown key is dropped without adding an entry. Storing a text does not call changed(); a
  // caller that needs a redraw must see to it.
  if (found != texts_.end()) found->second = std::move(text);
}

bool CompanySettingsController::fill(const User& company) {
  const std::optional<std::string> version = versionOf(company);
  // The version alone cannot decide: a record without `updatedAt` has version none, which equals
  // the initial `loadedVersion_`, so without `filled_` such a first record would never reach the
  // form. Later on, two records without `updatedAt` count as the same version and the texts stay.
  if (filled_ && version == loadedVersion_) return false;
  // These eight keys and the two tax keys below cover all of kFieldKeys, and missing values come
  // as "", so nothing of an earlier record survives a refill.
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

// Moves the version and leaves the texts. Say the form was filled at version 10:00 and then
// edited, and an upload returns the record at 10:05: with 10:05 stored here, fill() with that
// record returns false and the edits stay; without it they would be overwritten.
void CompanySettingsController::markShown(const User& company) { loadedVersion_ = versionOf(company); }

bool CompanySettingsController::isOwner() const {
  const auto* role = containerNow().read(companyRoleProvider).value();
  // Three steps can each be missing: the loaded value, the role record in it, and the role it
  // names. An absent role compares unequal to owner, so it is refused as well.
  return role && *role && (*role)->role == Role::owner;
}

std::optional<std::string> CompanySettingsController::inheritedTaxName(const User* signedIn) const {
  if (signedIn && signedIn->taxName) return signedIn->taxName;
  // None until loadingDefaults() has stored something, so a caller must cope with an empty hint
  // and ask again after the notification.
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
  // Noted before the read starts, so calls made while it runs do not start a second one. It stays
  // noted after a failure, so the same country is not asked for again in a row.
  countryDefaultsCountry_ = trimmed;
  platform::spawn(scope(), loadingDefaults(self<CompanySettingsController>(), trimmed));
}

platform::Future<void> CompanySettingsController::loadingDefaults(Self self, std::string country) {
  // Held only through the read: the controller goes when the tab goes, and so does the read.
  const platform::CancellationToken owner = self->scope().token();
  const std::weak_ptr<CompanySettingsController> weak = self;
  // Gives up the coroutine's own reference before it first suspends; otherwise the request would
  // keep the controller alive. The token and the weak pointer have to be taken above, while `self`
  // still points to it.
  self.reset();
  std::optional<DefaultConfigs> defaults;
  try {
    platform::Future<std::optional<DefaultConfigs>> fetching = DefaultConfigsApi::getByCountry(country, nullptr, owner);
    defaults = co_await fetching;
  } catch (...) {
    // A read that failed because its owner went away is expected and not worth a warning.
    if (owner.isCancelled()) co_return;
    logWarning("Failed to load company tax defaults for " + country + ": " +
               describeException(std::current_exception()).text);
    co_return;
  }
  // The controller may have gone during the await, or its scope may be cancelled while something
  // else still holds it, so both are checked before any state is touched.
  const Self controller = weak.lock();
  if (!controller || owner.isCancelled() || !defaults) co_return;
  controller->countryDefaults_ = std::move(defaults);
  controller->changed();
}

// The name is not part of these fields: create() and updateFromTexts() carry it beside them.
// Taking the texts through a function lets a form that keeps them elsewhere use the same rules.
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
  // Trimmed just as updateFromTexts() trims it, so the text that is checked is the text that is
  // parsed.
  return validateTaxPercent(trimText(text("taxRatePercent")));
}

CompanyUpdate CompanySettingsController::updateFromTexts() const {
  return CompanyUpdate{.name = kept(text("name")),
                       .fields = fieldsOf([this](std::string_view key) { return text(key); }),
                       .taxName = kept(text("taxName")),
                       .taxRate = parseTaxPercent(trimText(text("taxRatePercent")))};
}

// A null `failure` stands for a write that went through; the other two notices read it the same
// way.
ScreenNotice CompanySettingsController::createNotice(const std::exception_ptr& failure) {
  if (failure) return {UserNotificationSeverity::error, "Error creating company: " + describeException(failure).text};
  return {UserNotificationSeverity::success, "Company profile created successfully"};
}

ScreenNotice CompanySettingsController::saveNotice(const std::exception_ptr& failure) {
  if (failure) return {UserNotificationSeverity::error, "Error saving changes: " + describeException(failure).text};
  return {UserNotificationSeverity::success, "Company information updated successfully!"};
}

ScreenNotice CompanySettingsController::deleteNotice(const std::exception_ptr& failure) {
  if (failure) return {UserNotificationSeverity::error, "Error deleting company: " + describeException(failure).text};
  return {UserNotificationSeverity::success, "Company deleted successfully"};
}

void CompanySettingsController::create(std::string name, CompanyFields fields) {
  if (creating_) return;
  creating_ = true;
  // Cleared so that an earlier success is not taken for the outcome of this create.
  created_ = false;
  changed();
  spawnHeld(creatingCompany(self<CompanySettingsController>(), std::move(name), std::move(fields)));
}

platform::Future<void> CompanySettingsController::creatingCompany(Self self, std::string name, CompanyFields fields) {
  platform::Future<Company> creating =
      self->container().notifier(companyProvider).createCompany(std::string(trimText(name)), std::move(fields));
  // failureOf() hands the exception over as a value, so the lines below run on both outcomes. A
  // throw here would skip them, leave `creating_` set and block further creates.
  const std::exception_ptr failure = co_await platform::failureOf(std::move(creating));
  self->creating_ = false;
  self->created_ = !failure;
  self->notices_.post(createNotice(failure));
  self->changed();
}

void CompanySettingsController::save(Company company) {
  if (saving_) return;
  // Checked before `saving_` is set, so a refused save leaves nothing to undo and the corrected
  // form can be sent at once.
  if (const std::optional<std::string> refusal = saveRefusal()) {
    notices_.post(UserNotificationSeverity::error, *refusal);
    changed();
    return;
  }
  saving_ = true;
  changed();
  spawnHeld(savingCompany(self<CompanySettingsController>(), std::move(company)));
}

platform::Future<void> CompanySettingsController::savingCompany(Self self, Company company) {
  // The update is built from the texts as they are at this point; edits made during the request
  // are not in it. Unlike the logo upload, a save does not call markShown(), so a record that
  // returns with a new `updatedAt` refills the form at the next fill().
  platform::Future<Company> saving =
      self->container().notifier(companyProvider).updateCompany(std::move(company), self->updateFromTexts());
  const std::exception_ptr failure = co_await platform::failureOf(std::move(saving));
  self->saving_ = false;
  self->notices_.post(saveNotice(failure));
  self->changed();
}

void CompanySettingsController::remove() {
  if (deleting_) return;
  deleting_ = true;
  changed();
  spawnHeld(removingCompany(self<CompanySettingsController>()));
}

platform::Future<void> CompanySettingsController::removingCompany(Self self) {
  platform::Future<void> deleting = self->container().notifier(companyProvider).deleteCompany();
  const std::exception_ptr failure = co_await platform::failureOf(std::move(deleting));
  // Cleared after a failure too, so the delete can be tried again.
  self->deleting_ = false;
  self->notices_.post(deleteNotice(failure));
  self->changed();
}

platform::Future<std::optional<PlatformFile>> CompanySettingsController::pickLogo() {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  // Without an installed selector the answer is the same none as for a closed dialog, so callers
  // have one case to handle.
  if (!selector) return platform::Future<std::optional<PlatformFile>>::ready(std::nullopt);
  return FilePickerLock::pickFile(*selector, {.type = PickerFileType::image});
}

void CompanySettingsController::uploadLogo(Company company, PlatformFile file) {
  if (uploading_) return;
  uploading_ = true;
  notices_.post(UserNotificationSeverity::info, "Uploading logo...");
  changed();
  spawnHeld(uploadingLogo(self<CompanySettingsController>(), std::move(company), std::move(file)));
}

platform::Future<void> CompanySettingsController::uploadingLogo(Self self, Company company, PlatformFile file) {
  platform::Future<Company> sending =
      self->container().notifier(companyProvider).uploadCompanyLogo(std::move(company), std::move(file));
  // Passed without std::move, unlike in the other writes, because get() below still needs the
  // returned company.
  const std::exception_ptr failure = co_await platform::failureOf(sending);
  self->uploading_ = false;
  if (failure) {
    self->notices_.post(UserNotificationSeverity::error, "Error uploading logo: " + describeException(failure).text);
  } else {
    // The upload can succeed with a null company; there is then no version to take over.
    if (const Company& uploaded = sending.get()) self->markShown(*uploaded);
    self->notices_.post(UserNotificationSeverity::success, "Logo uploaded successfully!");
  }
  self->changed();
}

const platform::NotifierProvider<CompanySettingsController> companySettingsControllerProvider =
    platform::NotifierProvider<CompanySettingsController>("companySettingsControllerProvider").autoDispose();

}  // namespace tessarel
