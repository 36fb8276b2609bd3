/*
 * Holds the texts of a company form and runs the company's create, save and delete through the
 * module's company notifier. Each write passes through track(), which marks it as running, signals
 * the change and, once the request settles, clears the mark, posts a notice and signals again. A
 * repeated call finds the mark set and returns the stored future. The texts come in through fill()
 * and setText() and go out through save(), while create() takes its values from its arguments.
 */
#include "hub/providers/cadix_company_settings_controller.h"

#include <cstddef>
#include <utility>

#include "app/services/providers/company_settings_controller.h"
#include "hub/providers/cadix_company_notifier.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {

namespace platform = tessarel::platform;
using tessarel::CompanySettingsController;

// Gives each key an empty entry up front, because setText() overwrites entries but adds none: a
// key missing here could never hold a text.
CadixCompanySettingsController::CadixCompanySettingsController() {
  for (std::string_view key : kFieldKeys) texts_.emplace(key, std::string());
}

// The static string gives an unknown key a result that outlives the call. For a known key the
// reference is to the stored text itself, so a later setText() shows through it.
const std::string& CadixCompanySettingsController::text(std::string_view key) const {
  static const std::string none;
  const auto found = texts_.find(key);
  return found == texts_.end() ? none : found->second;
}

void CadixCompanySettingsController::setText(std::string_view key, std::string text) {
  const auto found = texts_.find(key);
  if (found != texts_.end()) found->second = std::move(text);
}

bool CadixCompanySettingsController::fill(const tessarel::User& company) {
  std::optional<std::string> version = CompanySettingsController::versionOf(company);
  // filled_ is needed beside the version: a company without a version gives nullopt, which equals
  // the initial loadedVersion_, and the first fill would be skipped. With the flag, the first
  // nullopt fills and the second returns false.
  if (filled_ && version == loadedVersion_) return false;
  for (auto& [key, text] : CompanySettingsController::profileTexts(company)) setText(key, std::move(text));
  filled_ = true;
  loadedVersion_ = std::move(version);
  return true;
}

bool CadixCompanySettingsController::isOwner() const {
  // Two tests before the role is read: the first for a provider that has no value, the second for
  // a value that is itself empty.
  const auto* role = containerNow().read(companyRoleProvider).value();
  return role && *role && (*role)->role == tessarel::Role::owner;
}

bool CadixCompanySettingsController::isOwnerOrAdmin() const {
  const auto* role = containerNow().read(companyRoleProvider).value();
  return role && *role && ((*role)->role == tessarel::Role::owner || (*role)->role == tessarel::Role::admin);
}

bool CadixCompanySettingsController::running(CompanyWrite write) const {
  return running_[static_cast<std::size_t>(write)];
}

std::optional<std::string> CadixCompanySettingsController::saveRefusal() const {
  return CompanySettingsController::nameRefusal(text("name"));
}

template <class T>
platform::Future<T> CadixCompanySettingsController::track(CompanyWrite write, platform::Future<T> request) {
  // The enumerator is the index (create 0, save 1, remove 2), so running_ needs as many slots as
  // CompanyWrite has values.
  running_[static_cast<std::size_t>(write)] = true;
  // Drops the success of an earlier create, which created() would otherwise still report while
  // this one runs.
  if (write == CompanyWrite::create) created_ = false;
  // Ends the write's running mark and leaves its outcome to the tab shown then, however the request ends; the write
  // holds the controller until then.
  platform::Future<T> tracked =
      platform::whenSettled(request, [self = self<CadixCompanySettingsController>(), write, request] {
        // Cleared before changed(), so that a listener asking running() sees the write as ended.
        self->running_[static_cast<std::size_t>(write)] = false;
        // A null exception pointer means success, which is why created_ below is its negation.
        const std::exception_ptr failure = request.error();
        switch (write) {
          case CompanyWrite::create:
            self->created_ = !failure;
            self->notices_.post(CompanySettingsController::createNotice(failure));
            break;
          case CompanyWrite::save:
            self->notices_.post(CompanySettingsController::saveNotice(failure));
            break;
          case CompanyWrite::remove:
            self->notices_.post(CompanySettingsController::deleteNotice(failure));
            break;
        }
        self->changed();
      });
  hold(tracked);
  changed();
  return tracked;
}

platform::Future<CadixCompanySettingsController::Company> CadixCompanySettingsController::create(
    std::string name, tessarel::CompanyFields fields) {
  if (running(CompanyWrite::create)) return creating_;
  creating_ = track(
      CompanyWrite::create,
      container().notifier(companyProvider).createCompany(std::string(tessarel::trimText(name)), std::move(fields)));
  return creating_;
}

platform::Future<CadixCompanySettingsController::Company> CadixCompanySettingsController::save(Company company) {
  if (running(CompanyWrite::save)) return saving_;
  // Trims before testing, so "  Acme " is sent as "Acme" and "   " as no name at all. The result
  // is a copy, as the trimmed view points into the stored text.
  const auto kept = [this](std::string_view key) -> std::optional<std::string> {
    const std::string_view trimmed = tessarel::trimText(text(key));
    return trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
  };
  saving_ = track(
      CompanyWrite::save,
      container()
          .notifier(companyProvider)
          .updateCompany(std::move(company), kept("name"),
                         CompanySettingsController::fieldsOf([this](std::string_view key) { return text(key); })));
  return saving_;
}

platform::Future<void> CadixCompanySettingsController::remove() {
  if (running(CompanyWrite::remove)) return removing_;
  removing_ = track(CompanyWrite::remove, container().notifier(companyProvider).deleteCompany());
  return removing_;
}

const platform::NotifierProvider<CadixCompanySettingsController> cadixCompanySettingsControllerProvider =
    platform::NotifierProvider<CadixCompanySettingsController>("cadixCompanySettingsControllerProvider").autoDispose();

}  // namespace cadix
