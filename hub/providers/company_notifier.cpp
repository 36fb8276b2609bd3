/*
 * Holds the signed-in user's company and derives the company role and the member list from the
 * same API. Public methods pass a weak self, the ref and their arguments by value to static
 * coroutines, which await the server and then publish through setState only if the notifier is
 * still mounted. Create, update and delete publish nothing on failure and raise an ApiError with
 * the operation's own code, while a refresh puts the failure into the state instead. The member
 * list watches the company provider, so it follows what these operations publish.
 */
#include "hub/providers/company_notifier.h"

#include <exception>
#include <set>
#include <string_view>
#include <utility>

#include "app/services/api/company_data_api.h"
#include "platform/async/cancellation.h"
#include "platform/json/json_reader.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_error_handler.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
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
using Company = CompanyNotifier::Company;
using CompanyValue = platform::AsyncValue<Company>;
using Roles = std::vector<std::shared_ptr<UserRole>>;

// What each operation logs and raises when it fails.
struct Failure {
  // Both log and message are prefixes that end in a colon and a space, since raiseAs appends the
  // failure's text straight after them.
  std::string_view log;
  std::string_view message;
  std::string_view code;
};
constexpr Failure kLoadFailure{"Error loading company: ", "Failed to load company: ", "COMPANY_LOAD_ERROR"};
constexpr Failure kCreateFailure{"Error creating company: ", "Failed to create company: ", "COMPANY_CREATE_ERROR"};
constexpr Failure kUpdateFailure{"Error updating company: ", "Failed to update company: ", "COMPANY_UPDATE_ERROR"};
constexpr Failure kDeleteFailure{"Error deleting company: ", "Failed to delete company: ", "COMPANY_DELETE_ERROR"};

// Without a registered auth seam there is no id, which the callers treat as signed out. This form
// reads the id for a single operation; watchUserId serves the providers that have to follow the
// sign-in.
std::optional<std::string> readUserId(const platform::Ref& ref) {
  return tessarel::hasAuthControllerSeam() ? tessarel::authControllerSeam().readSignedInUserId(ref) : std::nullopt;
}

std::optional<std::string> watchUserId(const platform::Ref& ref) {
  return tessarel::hasAuthControllerSeam() ? tessarel::authControllerSeam().watchSignedInUserId(ref) : std::nullopt;
}

// Throws and catches on the spot to get a pointer to whatever type raise() throws. Calling
// make_exception_ptr on the reference would copy it as a plain ApiError and lose a derived type.
std::exception_ptr pointerTo(const ApiError& error) {
  try {
    error.raise();
  } catch (...) {
    return std::current_exception();
  }
}

// Logs the failure and raises the operation's own error around it; a cancellation goes on as it is. No stack
// travels with a C++ exception: the log names what was thrown instead.
[[noreturn]] void raiseAs(const Failure& kind, const std::exception_ptr& failure) {
  // Checked before anything else, so a cancelled operation is neither logged as an error nor
  // turned into an ApiError that callers could no longer recognise as a cancellation.
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  const tessarel::ExceptionText described = tessarel::describeException(failure);
  tessarel::logError(std::string(kind.log) + described.text + ", " + described.typeName);
  const std::shared_ptr<const ApiError> inner = tessarel::ApiErrorHandler::handleException(failure);
  // The handler's message goes into the text and its error becomes the cause. An inner message
  // "timeout" during a load gives "Failed to load company: timeout" with the code
  // COMPANY_LOAD_ERROR.
  throw ApiError(std::string(kind.message) + inner->message(), std::string(kind.code), pointerTo(*inner));
}

std::exception_ptr notSignedIn() {
  return std::make_exception_ptr(ApiError("User not logged in", "NOT_AUTHENTICATED"));
}

Future<tessarel::CompanyDataApi> companyApiOf(platform::Ref ref) {
  Future<std::shared_ptr<tessarel::HttpClientWrapper>> reading = ref.future(tessarel::httpClientProvider);
  std::shared_ptr<tessarel::HttpClientWrapper> client = co_await reading;
  co_return tessarel::CompanyDataApi(std::move(client));
}

// The first of the user's roles whose entity is a company, or null.
Future<std::shared_ptr<UserRole>> firstCompanyRole(platform::Ref ref) {
  Future<tessarel::CompanyDataApi> reading = companyApiOf(ref);
  tessarel::CompanyDataApi api = co_await reading;
  Future<Roles> listing = api.listCurrentUserCompanies();
  const Roles roles = co_await listing;
  for (const auto& role : roles) {
    // A role may come without an entity, so that is tested before the type. Roles on other kinds
    // of entity are passed over, and with several companies the server's order decides.
    if (role->entity && role->entity->userType == tessarel::UserType::company) co_return role;
  }
  co_return nullptr;
}

// An unset field leaves its key out of the body, whereas a field set to an empty string is sent as
// such. Creation passes false for withLegalName because it has already written that key with its
// fallback.
void putProfile(Json& body, const CompanyProfile& profile, bool withLegalName) {
  const auto put = [&body](const char* key, const std::optional<std::string>& value) {
    if (value) body[key] = *value;
  };
  if (withLegalName) put("legalName", profile.legalName);
  put("industry", profile.industry);
  put("companySize", profile.companySize);
  put("website", profile.website);
  put("address", profile.address);
  put("telephone", profile.telephone);
  put("description", profile.description);
}

// The lock fails once the notifier is destroyed, and mounted() is false once it is disposed but
// still held by someone. The returned pointer keeps the notifier alive while the caller sets its
// state. Call it after each await, not once before, because either can happen during the wait.
std::shared_ptr<CompanyNotifier> mountedOf(const std::weak_ptr<CompanyNotifier>& self) {
  auto notifier = self.lock();
  return notifier && notifier->mounted() ? notifier : nullptr;
}

Future<std::shared_ptr<UserRole>> loadCompanyRole(platform::Ref ref) {
  if (!watchUserId(ref)) co_return nullptr;
  Future<std::shared_ptr<UserRole>> finding = firstCompanyRole(ref);
  co_return co_await finding;
}

Future<std::vector<std::shared_ptr<User>>> loadCompanyUsers(platform::Ref ref) {
  std::vector<std::shared_ptr<User>> users;
  std::set<std::string> seen;
  const std::optional<std::string> userId = watchUserId(ref);
  // True while the first entry is the bare record made from the id alone, which the member list
  // may still replace.
  bool placeholder = userId.has_value();
  if (userId) {
    users.push_back(std::make_shared<User>(*userId));
    seen.insert(*userId);
  }
  Future<Company> companyLoad = ref.watchFuture(companyProvider);
  const Company company = co_await companyLoad;
  // With no company the result is just the signed-in user, or an empty list when nobody is signed
  // in.
  if (!company) co_return users;
  Future<tessarel::CompanyDataApi> reading = companyApiOf(ref);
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

Future<Company> CompanyNotifier::build() { return load(ref()); }

Future<Company> CompanyNotifier::load(platform::Ref ref) {
  std::exception_ptr failure;
  try {
    // Signed out is not a failure: the company is null and no request is sent.
    if (!readUserId(ref)) co_return nullptr;
    Future<std::shared_ptr<UserRole>> finding = firstCompanyRole(ref);
    const std::shared_ptr<UserRole> role = co_await finding;
    co_return role ? role->entity : nullptr;
  } catch (...) {
    failure = std::current_exception();
  }
  // raiseAs never returns, so the coroutine cannot run off its end without a value. The other
  // operations below end the same way.
  raiseAs(kLoadFailure, failure);
}

Future<void> CompanyNotifier::refresh() { return reloading(weak_from_this(), ref()); }

Future<void> CompanyNotifier::reloading(Self self, platform::Ref ref) {
  // Published before the request, so watchers see the loading state for as long as the reload
  // runs.
  if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::loading());
  std::exception_ptr failure;
  try {
    Future<Company> loading = load(ref);
    Company company = co_await loading;
    if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::data(std::move(company)));
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  // The failure ends here as an error state and is not rethrown, so awaiting refresh() does not
  // tell the caller whether it worked; the state does. What is stored is the error load() has
  // already logged and wrapped.
  if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::error({failure, {}}));
}

Future<Company> CompanyNotifier::createCompany(std::string name, CompanyProfile profile) {
  return creating(weak_from_this(), ref(), std::move(name), std::move(profile));
}

Future<Company> CompanyNotifier::creating(Self self, platform::Ref ref, std::string name, CompanyProfile profile) {
  std::exception_ptr failure;
  try {
    // Thrown inside the try, so the caller receives COMPANY_CREATE_ERROR with the sign-in message
    // in its text, not NOT_AUTHENTICATED as the outer code.
    if (!readUserId(ref)) std::rethrow_exception(notSignedIn());
    // The name is sent as firstName and also stands in for a missing legal name: the name "A" with
    // no legal name sends "A" under both keys.
    Json body = {{"firstName", name}, {"legalName", profile.legalName.value_or(name)}, {"userType", "COMPANY"}};
    putProfile(body, profile, false);
    Future<tessarel::CompanyDataApi> reading = companyApiOf(ref);
    tessarel::CompanyDataApi api = co_await reading;
    Future<UserRole> sending = api.createCompany(std::move(body));
    const UserRole role = co_await sending;
    // A reply without a company counts as a failed creation, so a null company is never published
    // as the result.
    if (!role.entity) throw ApiError("The created company's role carries no company");
    if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::data(role.entity));
    co_return role.entity;
  } catch (...) {
    failure = std::current_exception();
  }
  raiseAs(kCreateFailure, failure);
}

Future<Company> CompanyNotifier::updateCompany(Company company, std::optional<std::string> name,
                                               CompanyProfile profile) {
  return updating(weak_from_this(), ref(), std::move(company), std::move(name), std::move(profile));
}

Future<Company> CompanyNotifier::updating(Self self, platform::Ref ref, Company company,
                                          std::optional<std::string> name, CompanyProfile profile) {
  std::exception_ptr failure;
  try {
    // Starts as an empty object, so a call that sets no field still sends an object.
    Json body = Json::object();
    if (name) body["firstName"] = *name;
    putProfile(body, profile, true);
    Future<tessarel::CompanyDataApi> reading = companyApiOf(ref);
    tessarel::CompanyDataApi api = co_await reading;
    Future<User> sending = api.updateCompany(company->id.value_or(""), std::move(body));
    auto updated = std::make_shared<User>(co_await sending);
    // The server's record replaces the held company as a whole; the sent fields are not merged
    // into the old one.
    if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::data(updated));
    co_return updated;
  } catch (...) {
    failure = std::current_exception();
  }
  raiseAs(kUpdateFailure, failure);
}

Future<void> CompanyNotifier::deleteCompany() {
  // The pointer is null while the state has no value, and the value itself may be a null company;
  // both reach deleting() as null and fail there with the "No company to delete" text. The company
  // is copied now, so a state change during the request cannot alter which one is deleted.
  const Company* held = state().value();
  return deleting(weak_from_this(), ref(), held ? *held : nullptr);
}

Future<void> CompanyNotifier::deleting(Self self, platform::Ref ref, Company company) {
  std::exception_ptr failure;
  try {
    if (!readUserId(ref)) std::rethrow_exception(notSignedIn());
    if (!company) throw ApiError("No company to delete", "NO_COMPANY");
    Future<tessarel::CompanyDataApi> reading = companyApiOf(ref);
    tessarel::CompanyDataApi api = co_await reading;
    Future<void> sending = api.deleteCompany(company->id.value_or(""));
    co_await sending;
    // Null data is the same state load() gives a user without a company, so watchers need no
    // separate case for a deletion.
    if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::data(nullptr));
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  raiseAs(kDeleteFailure, failure);
}

const platform::AsyncNotifierProvider<CompanyNotifier> companyProvider =
    platform::AsyncNotifierProvider<CompanyNotifier>("companyProvider");

// The builder gets the ref by reference, but the coroutine takes its own copy, which stays valid
// across its awaits after the builder has returned.
const platform::FutureProvider<std::shared_ptr<UserRole>> companyRoleProvider("companyRoleProvider",
                                                                              [](platform::Ref& ref) {
                                                                                return loadCompanyRole(ref);
                                                                              });

const platform::FutureProvider<std::vector<std::shared_ptr<User>>> companyUsersProvider("companyUsersProvider",
                                                                                        [](platform::Ref& ref) {
                                                                                          return loadCompanyUsers(ref);
                                                                                        });

}  // namespace cadix
