/*
 * Loads, creates, updates and deletes the signed-in user's company and keeps the result as this
 * notifier's state. The public methods pass a weak pointer to static coroutines, which set the
 * state only through mountedOf, so an answer that arrives after disposal is dropped. Create,
 * update and delete set the state only once the reply is in, and pass failures to
 * raiseCompanyFailure. The two providers at the end watch the user, and the people list also
 * watches the company, so a company set here leads to a new member listing.
 */
#include "hub/providers/cadix_company_notifier.h"

#include <exception>
#include <set>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/json/json_reader.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/records/company_data_api.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::ApiError;
using tessarel::Json;
using tessarel::User;
using tessarel::UserRole;
using Company = CadixCompanyNotifier::Company;
using CompanyValue = platform::AsyncValue<Company>;
using Roles = std::vector<std::shared_ptr<UserRole>>;

// Without an installed seam the user counts as signed out. This form takes the id once, for the
// notifier's operations.
std::optional<std::string> readUserId(const platform::Ref& ref) {
  return tessarel::hasAuthControllerSeam() ? tessarel::authControllerSeam().readSignedInUserId(ref) : std::nullopt;
}

// The subscribing form, used by the two providers so that they are computed again when the user
// changes.
std::optional<std::string> watchUserId(const platform::Ref& ref) {
  return tessarel::hasAuthControllerSeam() ? tessarel::authControllerSeam().watchSignedInUserId(ref) : std::nullopt;
}

// Null both when the notifier is destroyed and when it is merely unmounted. The returned pointer
// keeps it alive through the setState that follows, so call this after each await instead of
// keeping an earlier result.
std::shared_ptr<CadixCompanyNotifier> mountedOf(const std::weak_ptr<CadixCompanyNotifier>& self) {
  auto notifier = self.lock();
  return notifier && notifier->mounted() ? notifier : nullptr;
}

Future<std::shared_ptr<UserRole>> loadCompanyRole(platform::Ref ref) {
  // Watched even when nobody is signed in, so a later sign-in computes the role again.
  if (!watchUserId(ref)) co_return nullptr;
  Future<std::shared_ptr<UserRole>> finding = tessarel::CompanyDataApi::firstCompanyRole(ref);
  co_return co_await finding;
}

// Puts the signed-in user first and adds each further member once. For user u1 and a reply of u2,
// u1, u2, u3 the result is u1, u2, u3.
Future<std::vector<std::shared_ptr<User>>> loadCompanyUsers(platform::Ref ref) {
  std::vector<std::shared_ptr<User>> users;
  std::set<std::string> seen;
  const std::optional<std::string> userId = watchUserId(ref);
  // True while the first entry is only a stub made from the id. If the member list never names the
  // user, the stub stays.
  bool placeholder = userId.has_value();
  if (userId) {
    users.push_back(std::make_shared<User>(*userId));
    seen.insert(*userId);
  }
  Future<Company> companyLoad = ref.watchFuture(companyProvider);
  const Company company = co_await companyLoad;
  // Without a company the list is just the signed-in user, or empty when there is none.
  if (!company) co_return users;
  Future<tessarel::CompanyDataApi> reading = tessarel::CompanyDataApi::of(ref);
  tessarel::CompanyDataApi api = co_await reading;
  Future<Roles> listing = api.listCompanyMembers(company->id.value_or(""));
  const Roles members = co_await listing;
  for (const auto& role : members) {
    if (!role->user || !role->user->id) continue;
    // The signed-in user keeps the first place, with the fuller record the member list carries.
    if (placeholder && role->user->id == userId) {
      users.front() = role->user;
      placeholder = false;
      continue;
    }
    if (seen.insert(*role->user->id).second) users.push_back(role->user);
  }
  co_return users;
}

}  // namespace

Future<Company> CadixCompanyNotifier::build() { return load(ref()); }

// Shared by build and refresh. It touches no state, which is left to the callers. No signed-in
// user or no company role gives null, which is a valid result and not an error.
Future<Company> CadixCompanyNotifier::load(platform::Ref ref) {
  Future<Company> attempt = [](platform::Ref ref) -> Future<Company> {
    if (!readUserId(ref)) co_return nullptr;
    Future<std::shared_ptr<UserRole>> finding = tessarel::CompanyDataApi::firstCompanyRole(ref);
    const std::shared_ptr<UserRole> role = co_await finding;
    co_return role ? role->entity : nullptr;
  }(std::move(ref));
  // The attempt is passed without being moved, so its result can still be taken with get() below
  // once no failure is found.
  if (const std::exception_ptr failure = co_await platform::failureOf(attempt)) {
    tessarel::raiseCompanyFailure(tessarel::kCompanyLoadFailure, failure);
  }
  co_return attempt.get();
}

Future<void> CadixCompanyNotifier::refresh() { return reloading(weak_from_this(), ref()); }

// Puts the outcome into the state instead of raising it. The failure from load is already logged
// and wrapped, so it is stored as it is.
Future<void> CadixCompanyNotifier::reloading(Self self, platform::Ref ref) {
  if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::loading());
  Future<void> attempt = [](Self self, platform::Ref ref) -> Future<void> {
    Future<Company> loading = load(ref);
    Company company = co_await loading;
    if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::data(std::move(company)));
  }(self, std::move(ref));
  // Asks for a cancellation to be returned like other failures; raised, it would make refresh fail
  // and leave the state at loading.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::error({failure, {}}));
}

Future<Company> CadixCompanyNotifier::createCompany(std::string name, CompanyProfile profile) {
  return creating(weak_from_this(), ref(), std::move(name), std::move(profile));
}

Future<Company> CadixCompanyNotifier::creating(Self self, platform::Ref ref, std::string name, CompanyProfile profile) {
  Future<Company> attempt = [](Self self, platform::Ref ref, std::string name,
                               CompanyProfile profile) -> Future<Company> {
    // Checked inside the attempt, so that this error too goes through the logging and wrapping
    // below.
    if (!readUserId(ref)) tessarel::raiseNotSignedIn();
    // With the name "Acme" and no legal name in the profile, both fields start as "Acme".
    Json body = {{"firstName", name}, {"legalName", profile.legalName.value_or(name)}, {"userType", "COMPANY"}};
    tessarel::putCompanyFields(body, profile, false);
    Future<tessarel::CompanyDataApi> reading = tessarel::CompanyDataApi::of(ref);
    tessarel::CompanyDataApi api = co_await reading;
    Future<UserRole> sending = api.createCompany(std::move(body));
    const UserRole role = co_await sending;
    // Thrown before the state is set, so a reply without a company leaves the held one in place.
    if (!role.entity) throw ApiError("The created company's role carries no company");
    // Only the state update depends on the notifier; the caller gets the new company even after
    // disposal.
    if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::data(role.entity));
    co_return role.entity;
  }(self, std::move(ref), std::move(name), std::move(profile));
  if (const std::exception_ptr failure = co_await platform::failureOf(attempt)) {
    tessarel::raiseCompanyFailure(tessarel::kCompanyCreateFailure, failure);
  }
  co_return attempt.get();
}

// The company must not be null, since its id is read without a check. It need not be the one held,
// yet the reply becomes the held company.
Future<Company> CadixCompanyNotifier::updateCompany(Company company, std::optional<std::string> name,
                                                    CompanyProfile profile) {
  return updating(weak_from_this(), ref(), std::move(company), std::move(name), std::move(profile));
}

Future<Company> CadixCompanyNotifier::updating(Self self, platform::Ref ref, Company company,
                                               std::optional<std::string> name, CompanyProfile profile) {
  Future<Company> attempt = [](Self self, platform::Ref ref, Company company, std::optional<std::string> name,
                               CompanyProfile profile) -> Future<Company> {
    // Starts as an empty object, so that a call with nothing to change still sends {}. An absent
    // name leaves its key out, while an empty one is sent.
    Json body = Json::object();
    if (name) body["firstName"] = *name;
    tessarel::putCompanyFields(body, profile, true);
    Future<tessarel::CompanyDataApi> reading = tessarel::CompanyDataApi::of(ref);
    tessarel::CompanyDataApi api = co_await reading;
    Future<User> sending = api.updateCompany(company->id.value_or(""), std::move(body));
    auto updated = std::make_shared<User>(co_await sending);
    if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::data(updated));
    co_return updated;
  }(self, std::move(ref), std::move(company), std::move(name), std::move(profile));
  if (const std::exception_ptr failure = co_await platform::failureOf(attempt)) {
    tessarel::raiseCompanyFailure(tessarel::kCompanyUpdateFailure, failure);
  }
  co_return attempt.get();
}

Future<void> CadixCompanyNotifier::deleteCompany() {
  // The company is copied at the time of the call, so a state change while the delete runs does
  // not alter which one is deleted. A state without a value gives null, which the coroutine
  // reports as an error.
  const Company* held = state().value();
  return deleting(weak_from_this(), ref(), held ? *held : nullptr);
}

Future<void> CadixCompanyNotifier::deleting(Self self, platform::Ref ref, Company company) {
  Future<void> attempt = [](Self self, platform::Ref ref, Company company) -> Future<void> {
    if (!readUserId(ref)) tessarel::raiseNotSignedIn();
    if (!company) throw ApiError("No company to delete", "NO_COMPANY");
    Future<tessarel::CompanyDataApi> reading = tessarel::CompanyDataApi::of(ref);
    tessarel::CompanyDataApi api = co_await reading;
    Future<void> sending = api.deleteCompany(company->id.value_or(""));
    co_await sending;
    // Data holding null means loaded with no company, which differs from loading and from an
    // error.
    if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::data(nullptr));
  }(self, std::move(ref), std::move(company));
  if (const std::exception_ptr failure = co_await platform::failureOf(attempt)) {
    tessarel::raiseCompanyFailure(tessarel::kCompanyDeleteFailure, failure);
  }
}

const platform::AsyncNotifierProvider<CadixCompanyNotifier> companyProvider =
    platform::AsyncNotifierProvider<CadixCompanyNotifier>("companyProvider");

const platform::FutureProvider<std::shared_ptr<UserRole>> companyRoleProvider("companyRoleProvider",
                                                                              [](platform::Ref& ref) {
                                                                                return loadCompanyRole(ref);
                                                                              });

// The coroutine takes its Ref by value, so it does not depend on the builder's reference after the
// first suspension.
const platform::FutureProvider<std::vector<std::shared_ptr<User>>> companyUsersProvider("companyUsersProvider",
                                                                                        [](platform::Ref& ref) {
                                                                                          return loadCompanyUsers(ref);
                                                                                        });

}  // namespace cadix
