/*
 * Holds the signed-in user's company as asynchronous state and carries out its loading, creation,
 * update, deletion and logo upload. Refreshing and writing run in static coroutines that get a
 * weak handle, so they do not own the notifier while a request runs; they lock it again to set the
 * state and skip that once it is gone or unmounted. The work sits in an inner coroutine whose
 * failure comes back as a value: a refresh turns it into an error state, the others raise it
 * through raiseCompanyFailure. A second notifier publishes the user's company role from a separate
 * listing.
 */
#include "app/services/providers/company_provider.h"

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/json/json_reader.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/provider_family.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/records/company_data_api.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/storage/company_logo_upload_service.h"
#include "shared/src/widgets/files/shared_s3_image_cache.h"

namespace tessarel {

namespace {

using Company = CompanyNotifier::Company;
using CompanyValue = platform::AsyncValue<Company>;

// Reads without watching, so a change of user does not by itself rebuild the company. Without an
// auth seam the answer is the same as with nobody signed in.
std::optional<std::string> readUserId(const platform::Ref& ref) {
  return hasAuthControllerSeam() ? authControllerSeam().readSignedInUserId(ref) : std::nullopt;
}

// Null once the notifier is destroyed or unmounted. The returned pointer owns it, so it cannot
// vanish between this check and the caller's setState.
std::shared_ptr<CompanyNotifier> mountedOf(const std::weak_ptr<CompanyNotifier>& self) {
  auto notifier = self.lock();
  return notifier && notifier->mounted() ? notifier : nullptr;
}

// The upload service refuses a file's kind or size with a plain exception, which reads as such to the user.
std::exception_ptr logoFailure(const std::exception_ptr& failure) {
  // Rethrowing is the way to learn the type behind an exception_ptr. A refusal reading "too large"
  // becomes an ApiError reading "Exception: too large"; any other failure goes back unchanged.
  try {
    std::rethrow_exception(failure);
  } catch (const std::invalid_argument& refusal) {
    return std::make_exception_ptr(ApiError(std::string("Exception: ") + refusal.what()));
  } catch (...) {
    return failure;
  }
}

}  // namespace

namespace {

// One member per listing, keyed by a number no build uses twice; auto-disposed once its build is replaced.
const auto companyRoleListing = platform::FutureProviderFamily<std::shared_ptr<UserRole>, std::uint64_t>(
    "companyRoleListing",
    [](platform::Ref& ref, const std::uint64_t&) { return CompanyDataApi::firstCompanyRole(ref); });

// An error can still carry an earlier value; building it anew from the error alone drops that
// role. A listing that is loading again passes through untouched.
CompanyRoleValue withoutValueOnError(const CompanyRoleValue& listed) {
  if (listed.hasError() && !listed.isLoading()) return CompanyRoleValue::error(*listed.error());
  return listed;
}

}  // namespace

CompanyRoleValue CompanyRoleNotifier::build() {
  if (!hasAuthControllerSeam() || !authControllerSeam().watchSignedInUserId(ref())) {
    return CompanyRoleValue::data(nullptr);
  }
  // The first signed-in build lists under key 1, the next under key 2, so a rebuild cannot pick up
  // the earlier listing's result. The plain counter relies on builds running on one thread.
  static std::uint64_t listings = 0;
  const auto listing = companyRoleListing(++listings);
  // A listen, not a watch: the listing's own changes set the state; only the user and invalidation rebuild.
  ref().listen(listing, [self = weak_from_this()](const CompanyRoleValue*, const CompanyRoleValue& next) {
    if (auto notifier = self.lock(); notifier && notifier->mounted()) notifier->setState(withoutValueOnError(next));
  });
  // The listener above delivers later changes; the listing's present value, usually still loading,
  // is read here as the first state.
  return withoutValueOnError(ref().read(listing));
}

const platform::NotifierProvider<CompanyRoleNotifier> companyRoleProvider =
    platform::NotifierProvider<CompanyRoleNotifier>("companyRoleProvider").autoDispose();

platform::Future<Company> CompanyNotifier::build() { return load(ref()); }

platform::Future<Company> CompanyNotifier::load(platform::Ref ref) {
  platform::Future<Company> attempt = [](platform::Ref ref) -> platform::Future<Company> {
    // Nobody signed in is a valid answer, not a failure: the company is null and no role is
    // requested. A role without an entity ends the same way below.
    if (!readUserId(ref)) co_return nullptr;
    platform::Future<std::shared_ptr<UserRole>> finding = CompanyDataApi::firstCompanyRole(ref);
    const std::shared_ptr<UserRole> role = co_await finding;
    co_return role ? role->entity : nullptr;
  }(std::move(ref));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  raiseCompanyFailure(kCompanyLoadFailure, failure);
}

platform::Future<void> CompanyNotifier::refresh() { return reloading(weak_from_this(), ref()); }

platform::Future<void> CompanyNotifier::reloading(Self self, platform::Ref ref) {
  // Replaces the whole state with plain loading before the request starts, so watchers see the
  // reload at once.
  if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::loading());
  platform::Future<void> attempt = [](Self self, platform::Ref ref) -> platform::Future<void> {
    platform::Future<Company> loading = load(ref);
    Company company = co_await loading;
    if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::data(std::move(company)));
  }(self, std::move(ref));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // A cancelled reload ends quietly and sets no error.
  if (!failure || platform::isCancellation(failure)) co_return;
  // The failure ends as state and is not raised, which is why callers can await a refresh without
  // catching anything.
  if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::error({failure, {}}));
}

platform::Future<Company> CompanyNotifier::createCompany(std::string name, CompanyFields fields) {
  return creating(weak_from_this(), ref(), std::move(name), std::move(fields));
}

platform::Future<Company> CompanyNotifier::creating(Self self, platform::Ref ref, std::string name,
                                                    CompanyFields fields) {
  platform::Future<Company> attempt = [](Self self, platform::Ref ref, std::string name,
                                         CompanyFields fields) -> platform::Future<Company> {
    if (!readUserId(ref)) raiseNotSignedIn();
    // With the name "Acme" and no legal name given, both "firstName" and "legalName" are sent as
    // "Acme".
    Json body = {{"firstName", name}, {"legalName", fields.legalName.value_or(name)}, {"userType", "COMPANY"}};
    putCompanyFields(body, fields, false);
    platform::Future<CompanyDataApi> reading = CompanyDataApi::of(ref);
    CompanyDataApi api = co_await reading;
    platform::Future<UserRole> sending = api.createCompany(std::move(body));
    const UserRole role = co_await sending;
    // Checked before the state is set, so a reply without a company leaves the held one in place
    // and surfaces as a failed creation.
    if (!role.entity) throw ApiError("The created company's role carries no company");
    if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::data(role.entity));
    co_return role.entity;
  }(std::move(self), std::move(ref), std::move(name), std::move(fields));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  raiseCompanyFailure(kCompanyCreateFailure, failure);
}

platform::Future<Company> CompanyNotifier::updateCompany(Company company, CompanyUpdate update) {
  return updating(weak_from_this(), ref(), std::move(company), std::move(update));
}

platform::Future<Company> CompanyNotifier::updating(Self self, platform::Ref ref, Company company,
                                                    CompanyUpdate update) {
  platform::Future<Company> attempt = [](Self self, platform::Ref ref, Company company,
                                         CompanyUpdate update) -> platform::Future<Company> {
    // An absent option adds no key: with only a name and a tax rate of 0.15, "firstName" and
    // "taxRate" are written and "taxName" is left out. The company must not be null, since its id
    // selects the account to change.
    Json body = Json::object();
    if (update.name) body["firstName"] = *update.name;
    putCompanyFields(body, update.fields, true);
    if (update.taxName) body["taxName"] = *update.taxName;
    if (update.taxRate) body["taxRate"] = *update.taxRate;
    platform::Future<CompanyDataApi> reading = CompanyDataApi::of(ref);
    CompanyDataApi api = co_await reading;
    platform::Future<User> sending = api.updateCompany(company->id.value_or(""), std::move(body));
    auto updated = std::make_shared<User>(co_await sending);
    if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::data(updated));
    co_return updated;
  }(std::move(self), std::move(ref), std::move(company), std::move(update));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  raiseCompanyFailure(kCompanyUpdateFailure, failure);
}

platform::Future<void> CompanyNotifier::deleteCompany() {
  // The pointer is null while the state has no value, and the company it points to may itself be
  // null; both end in "NO_COMPANY". The company is picked at the call, so a state change during
  // the request does not alter which one is deleted.
  const Company* held = state().value();
  return deleting(weak_from_this(), ref(), held ? *held : nullptr);
}

platform::Future<void> CompanyNotifier::deleting(Self self, platform::Ref ref, Company company) {
  platform::Future<void> attempt = [](Self self, platform::Ref ref, Company company) -> platform::Future<void> {
    if (!readUserId(ref)) raiseNotSignedIn();
    if (!company) throw ApiError("No company to delete", "NO_COMPANY");
    platform::Future<CompanyDataApi> reading = CompanyDataApi::of(ref);
    CompanyDataApi api = co_await reading;
    platform::Future<void> sending = api.deleteCompany(company->id.value_or(""));
    co_await sending;
    // Reached only after the backend took the deletion. The state becomes "no company", which is
    // data and not an error.
    if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::data(nullptr));
  }(std::move(self), std::move(ref), std::move(company));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  raiseCompanyFailure(kCompanyDeleteFailure, failure);
}

platform::Future<Company> CompanyNotifier::uploadCompanyLogo(Company company, PlatformFile file) {
  return uploading(weak_from_this(), ref(), std::move(company), std::move(file));
}

platform::Future<Company> CompanyNotifier::uploading(Self self, platform::Ref ref, Company company, PlatformFile file) {
  platform::Future<Company> sending = [](Company company, PlatformFile file) -> platform::Future<Company> {
    const std::shared_ptr<S3Object> oldLogo = company->avatar;
    // The old logo's own bucket wins; the configured one serves when there is no logo or its
    // bucket is empty.
    const std::string bucket = oldLogo && !oldLogo->bucket.empty() ? oldLogo->bucket : Config::bucket();
    // For company 42 this clears "companies/42/logo". The old logo is also cleared by its own
    // object, as its key need not lie under that path. Both happen before the upload, so they
    // stand even if it fails.
    SharedS3ImageCache::clearForPath(bucket, "companies/" + company->id.value_or("") + "/logo");
    if (oldLogo) SharedS3ImageCache::clearForS3Object(*oldLogo);
    platform::Future<User> updating = CompanyLogoUploadService::updateUserLogo(std::move(file), company);
    Company uploaded = std::make_shared<User>(co_await updating);
    // The fallback to the earlier avatar only affects the log line; the uploaded company is
    // returned as the service gave it.
    const std::shared_ptr<S3Object>& newLogo = uploaded->avatar ? uploaded->avatar : company->avatar;
    logInfo("Company logo uploaded successfully: " + (newLogo ? newLogo->key : std::string()));
    co_return uploaded;
  }(std::move(company), std::move(file));
  const std::exception_ptr failure = co_await platform::failureOf(sending, platform::Cancellation::returned);
  // The refusal is reworded before it is wrapped, so the raised error is built around the reworded
  // text.
  if (failure) raiseCompanyFailure(kCompanyLogoFailure, logoFailure(failure));
  const Company uploaded = sending.get();
  auto notifier = mountedOf(self);
  if (!notifier) co_return uploaded;
  notifier->setState(CompanyValue::data(uploaded));
  platform::Future<void> reloading = notifier->refresh();
  // The owning pointer is given up before the wait, so this coroutine does not keep the notifier
  // alive during the reload, which holds only a weak handle itself.
  notifier.reset();
  co_await reloading;
  co_return uploaded;
}

const platform::AsyncNotifierProvider<CompanyNotifier> companyProvider =
    platform::AsyncNotifierProvider<CompanyNotifier>("companyProvider").autoDispose();

}  // namespace tessarel
