#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/async_value.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/api/records/company_fields.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {

class User;
class UserRole;

// What an update may change besides the profile texts; `taxRate` is a fraction (0.15 for 15 %).
struct CompanyUpdate {
  std::optional<std::string> name;
  CompanyFields fields;
  std::optional<std::string> taxName;
  std::optional<double> taxRate;
};

// The signed-in user's company: the entity of the first of their roles held on a company account, or none (also
// while nobody is signed in). The build reads the signed-in user once. Every operation logs its failure ("Error
// loading company: " and so on) and raises a new ApiError around the inner one ("Failed to load company: " + its
// message, code "COMPANY_LOAD_ERROR"); a failed write leaves the state as it was. Main loop only; after disposal an
// answer changes nothing.
class CompanyNotifier : public platform::AsyncNotifier<std::shared_ptr<User>>,
                        public std::enable_shared_from_this<CompanyNotifier> {
 public:
  using Company = std::shared_ptr<User>;

  [[nodiscard]] platform::Future<Company> build() override;
  // Loading, then the company or the error; never fails.
  [[nodiscard]] platform::Future<void> refresh();
  // "legalName" is the name unless given; the creator's role in the reply carries the new company.
  [[nodiscard]] platform::Future<Company> createCompany(std::string name, CompanyFields fields = {});
  // Sends only what is given and holds the reply.
  [[nodiscard]] platform::Future<Company> updateCompany(Company company, CompanyUpdate update);
  // Fails without a signed-in user ("NOT_AUTHENTICATED"), then without a company ("NO_COMPANY").
  [[nodiscard]] platform::Future<void> deleteCompany();
  // Drops the cached pictures of the old logo, stores the file as the logo, holds the reply, then refreshes (a
  // failed refresh does not fail the upload). Answers the company the upload returned.
  [[nodiscard]] platform::Future<Company> uploadCompanyLogo(Company company, PlatformFile file);

 private:
  using Self = std::weak_ptr<CompanyNotifier>;

  [[nodiscard]] static platform::Future<Company> load(platform::Ref ref);
  [[nodiscard]] static platform::Future<void> reloading(Self self, platform::Ref ref);
  [[nodiscard]] static platform::Future<Company> creating(Self self, platform::Ref ref, std::string name,
                                                          CompanyFields fields);
  [[nodiscard]] static platform::Future<Company> updating(Self self, platform::Ref ref, Company company,
                                                          CompanyUpdate update);
  [[nodiscard]] static platform::Future<void> deleting(Self self, platform::Ref ref, Company company);
  [[nodiscard]] static platform::Future<Company> uploading(Self self, platform::Ref ref, Company company,
                                                           PlatformFile file);
};

// Disposed when nothing watches it; the next watcher loads the company afresh.
extern const platform::AsyncNotifierProvider<CompanyNotifier> companyProvider;

// The signed-in user's role on that company account, from a listing of its own, or none (a personal account, or
// nobody signed in); listed again when the signed-in user changes and when the provider is invalidated. Each build
// starts a listing of its own, so that while a new user's listing runs or after it failed the earlier user's role
// is never offered; a failed listing (retried as any failed load) is an error without a role, so whoever reads it
// can tell "no company" from "not known". Disposed when nothing watches it, and the listing with it.
using CompanyRoleValue = platform::AsyncValue<std::shared_ptr<UserRole>>;
class CompanyRoleNotifier : public platform::Notifier<CompanyRoleValue>,
                            public std::enable_shared_from_this<CompanyRoleNotifier> {
 public:
  [[nodiscard]] CompanyRoleValue build() override;
};
extern const platform::NotifierProvider<CompanyRoleNotifier> companyRoleProvider;

}  // namespace tessarel
