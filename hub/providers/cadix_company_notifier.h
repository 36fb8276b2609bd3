#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/future_provider.h"
#include "shared/src/api/records/company_fields.h"

namespace tessarel {
class User;
class UserRole;
}  // namespace tessarel

namespace cadix {

using CompanyProfile = tessarel::CompanyFields;

// The module's own view of the signed-in user's company (a user of type company), apart from the application's
// `CompanyNotifier`: the entity of the first of the user's roles whose entity is a company, or none. The
// build reads the signed-in user once and does not follow later sign-ins. Every operation logs its failure ("Error
// loading company: " and so on, with the error and what was thrown) and raises a new ApiError ("Failed to load
// company: " + the inner message, code "COMPANY_LOAD_ERROR", the inner ApiError as details); a failed write leaves
// the state as it was. A cancellation is raised as it is. Main loop only; after disposal an answer changes nothing.
class CadixCompanyNotifier : public tessarel::platform::AsyncNotifier<std::shared_ptr<tessarel::User>>,
                             public std::enable_shared_from_this<CadixCompanyNotifier> {
 public:
  using Company = std::shared_ptr<tessarel::User>;

  [[nodiscard]] tessarel::platform::Future<Company> build() override;
  // Loading, then the company or the error; never fails.
  [[nodiscard]] tessarel::platform::Future<void> refresh();
  // "legalName" is the name unless given; the creator's role in the reply carries the new company.
  [[nodiscard]] tessarel::platform::Future<Company> createCompany(std::string name, CompanyProfile profile = {});
  // Sends only what is given, {} when nothing is, and holds the reply.
  [[nodiscard]] tessarel::platform::Future<Company> updateCompany(Company company,
                                                                  std::optional<std::string> name = std::nullopt,
                                                                  CompanyProfile profile = {});
  // Fails without a signed-in user ("NOT_AUTHENTICATED"), then without a company ("NO_COMPANY").
  [[nodiscard]] tessarel::platform::Future<void> deleteCompany();

 private:
  using Self = std::weak_ptr<CadixCompanyNotifier>;

  [[nodiscard]] static tessarel::platform::Future<Company> load(tessarel::platform::Ref ref);
  [[nodiscard]] static tessarel::platform::Future<void> reloading(Self self, tessarel::platform::Ref ref);
  [[nodiscard]] static tessarel::platform::Future<Company> creating(Self self, tessarel::platform::Ref ref,
                                                                    std::string name, CompanyProfile profile);
  [[nodiscard]] static tessarel::platform::Future<Company> updating(Self self, tessarel::platform::Ref ref,
                                                                    Company company, std::optional<std::string> name,
                                                                    CompanyProfile profile);
  [[nodiscard]] static tessarel::platform::Future<void> deleting(Self self, tessarel::platform::Ref ref,
                                                                 Company company);
};

// The module's company.
extern const tessarel::platform::AsyncNotifierProvider<CadixCompanyNotifier> companyProvider;

// The signed-in user's role on their company (the first role whose entity is a company), none while signed out;
// computed again when the user changes. A failed listing is its error.
extern const tessarel::platform::FutureProvider<std::shared_ptr<tessarel::UserRole>> companyRoleProvider;

// The people who can be chosen in the module: the signed-in user first, then each member of the module's company
// once, in reply order. Computed again when the user or the company changes; a failed listing or company is its
// error.
extern const tessarel::platform::FutureProvider<std::vector<std::shared_ptr<tessarel::User>>> companyUsersProvider;

}  // namespace cadix
