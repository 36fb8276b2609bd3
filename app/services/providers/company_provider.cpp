#include "app/services/providers/company_provider.h"

#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "app/services/api/company_data_api.h"
#include "platform/async/cancellation.h"
#include "platform/json/json_reader.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_error_handler.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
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
using Roles = std::vector<std::shared_ptr<UserRole>>;

// What each operation logs and raises when it fails.
struct Failure {
  std::string_view log;
  std::string_view message;
  std::string_view code;
};
constexpr Failure kLoadFailure{"Error loading company: ", "Failed to load company: ", "COMPANY_LOAD_ERROR"};
constexpr Failure kCreateFailure{"Error creating company: ", "Failed to create company: ", "COMPANY_CREATE_ERROR"};
constexpr Failure kUpdateFailure{"Error updating company: ", "Failed to update company: ", "COMPANY_UPDATE_ERROR"};
constexpr Failure kDeleteFailure{"Error deleting company: ", "Failed to delete company: ", "COMPANY_DELETE_ERROR"};
constexpr Failure kLogoFailure{
    "Error uploading company logo: ", "Failed to upload company logo: ", "COMPANY_LOGO_UPLOAD_ERROR"};

std::optional<std::string> readUserId(const platform::Ref& ref) {
  return hasAuthControllerSeam() ? authControllerSeam().readSignedInUserId(ref) : std::nullopt;
}

std::exception_ptr pointerTo(const ApiError& error) {
  try {
    error.raise();
  } catch (...) {
    return std::current_exception();
  }
  return {};
}

// Logs the failure and raises the operation's own error around it; a cancellation goes on as it is. No stack
// travels with a C++ exception: the log names what was thrown instead.
[[noreturn]] void raiseAs(const Failure& kind, const std::exception_ptr& failure) {
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  const ExceptionText described = describeException(failure);
  logError(std::string(kind.log) + described.text + ", " + described.typeName);
  const std::shared_ptr<const ApiError> inner = ApiErrorHandler::handleException(failure);
  throw ApiError(std::string(kind.message) + inner->message(), std::string(kind.code), pointerTo(*inner));
}

std::exception_ptr notSignedIn() {
  return std::make_exception_ptr(ApiError("User not logged in", "NOT_AUTHENTICATED"));
}

platform::Future<CompanyDataApi> companyApiOf(platform::Ref ref) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = ref.future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  co_return CompanyDataApi(std::move(client));
}

// The first of the user's roles whose entity is a company, or null.
platform::Future<std::shared_ptr<UserRole>> firstCompanyRole(platform::Ref ref) {
  platform::Future<CompanyDataApi> reading = companyApiOf(ref);
  CompanyDataApi api = co_await reading;
  platform::Future<Roles> listing = api.listCurrentUserCompanies();
  const Roles roles = co_await listing;
  for (const auto& role : roles) {
    if (role->entity && role->entity->userType == UserType::company) co_return role;
  }
  co_return nullptr;
}

void putFields(Json& body, const CompanyFields& fields, bool withLegalName) {
  const auto put = [&body](const char* key, const std::optional<std::string>& value) {
    if (value) body[key] = *value;
  };
  if (withLegalName) put("legalName", fields.legalName);
  put("industry", fields.industry);
  put("companySize", fields.companySize);
  put("website", fields.website);
  put("address", fields.address);
  put("telephone", fields.telephone);
  put("description", fields.description);
}

std::shared_ptr<CompanyNotifier> mountedOf(const std::weak_ptr<CompanyNotifier>& self) {
  auto notifier = self.lock();
  return notifier && notifier->mounted() ? notifier : nullptr;
}

// The upload service refuses a file's kind or size with a plain exception, which reads as such to the user.
std::exception_ptr logoFailure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::invalid_argument& refusal) {
    return std::make_exception_ptr(ApiError(std::string("Exception: ") + refusal.what()));
  } catch (...) {
    return failure;
  }
}

}  // namespace

platform::Future<std::shared_ptr<UserRole>> loadCompanyRole(platform::Ref ref) {
  if (!hasAuthControllerSeam() || !authControllerSeam().watchSignedInUserId(ref)) co_return nullptr;
  platform::Future<std::shared_ptr<UserRole>> finding = firstCompanyRole(ref);
  co_return co_await finding;
}

platform::Future<Company> CompanyNotifier::build() { return load(ref()); }

platform::Future<Company> CompanyNotifier::load(platform::Ref ref) {
  std::exception_ptr failure;
  try {
    if (!readUserId(ref)) co_return nullptr;
    platform::Future<std::shared_ptr<UserRole>> finding = firstCompanyRole(ref);
    const std::shared_ptr<UserRole> role = co_await finding;
    co_return role ? role->entity : nullptr;
  } catch (...) {
    failure = std::current_exception();
  }
  raiseAs(kLoadFailure, failure);
}

platform::Future<void> CompanyNotifier::refresh() { return reloading(weak_from_this(), ref()); }

platform::Future<void> CompanyNotifier::reloading(Self self, platform::Ref ref) {
  if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::loading());
  std::exception_ptr failure;
  try {
    platform::Future<Company> loading = load(ref);
    Company company = co_await loading;
    if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::data(std::move(company)));
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  if (platform::isCancellation(failure)) co_return;
  if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::error({failure, {}}));
}

platform::Future<Company> CompanyNotifier::createCompany(std::string name, CompanyFields fields) {
  return creating(weak_from_this(), ref(), std::move(name), std::move(fields));
}

platform::Future<Company> CompanyNotifier::creating(Self self, platform::Ref ref, std::string name,
                                                    CompanyFields fields) {
  std::exception_ptr failure;
  try {
    if (!readUserId(ref)) std::rethrow_exception(notSignedIn());
    Json body = {{"firstName", name}, {"legalName", fields.legalName.value_or(name)}, {"userType", "COMPANY"}};
    putFields(body, fields, false);
    platform::Future<CompanyDataApi> reading = companyApiOf(ref);
    CompanyDataApi api = co_await reading;
    platform::Future<UserRole> sending = api.createCompany(std::move(body));
    const UserRole role = co_await sending;
    if (!role.entity) throw ApiError("The created company's role carries no company");
    if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::data(role.entity));
    co_return role.entity;
  } catch (...) {
    failure = std::current_exception();
  }
  raiseAs(kCreateFailure, failure);
}

platform::Future<Company> CompanyNotifier::updateCompany(Company company, CompanyUpdate update) {
  return updating(weak_from_this(), ref(), std::move(company), std::move(update));
}

platform::Future<Company> CompanyNotifier::updating(Self self, platform::Ref ref, Company company,
                                                    CompanyUpdate update) {
  std::exception_ptr failure;
  try {
    Json body = Json::object();
    if (update.name) body["firstName"] = *update.name;
    putFields(body, update.fields, true);
    if (update.taxName) body["taxName"] = *update.taxName;
    if (update.taxRate) body["taxRate"] = *update.taxRate;
    platform::Future<CompanyDataApi> reading = companyApiOf(ref);
    CompanyDataApi api = co_await reading;
    platform::Future<User> sending = api.updateCompany(company->id.value_or(""), std::move(body));
    auto updated = std::make_shared<User>(co_await sending);
    if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::data(updated));
    co_return updated;
  } catch (...) {
    failure = std::current_exception();
  }
  raiseAs(kUpdateFailure, failure);
}

platform::Future<void> CompanyNotifier::deleteCompany() {
  const Company* held = state().value();
  return deleting(weak_from_this(), ref(), held ? *held : nullptr);
}

platform::Future<void> CompanyNotifier::deleting(Self self, platform::Ref ref, Company company) {
  std::exception_ptr failure;
  try {
    if (!readUserId(ref)) std::rethrow_exception(notSignedIn());
    if (!company) throw ApiError("No company to delete", "NO_COMPANY");
    platform::Future<CompanyDataApi> reading = companyApiOf(ref);
    CompanyDataApi api = co_await reading;
    platform::Future<void> sending = api.deleteCompany(company->id.value_or(""));
    co_await sending;
    if (auto notifier = mountedOf(self)) notifier->setState(CompanyValue::data(nullptr));
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  raiseAs(kDeleteFailure, failure);
}

platform::Future<Company> CompanyNotifier::uploadCompanyLogo(Company company, PlatformFile file) {
  return uploading(weak_from_this(), ref(), std::move(company), std::move(file));
}

platform::Future<Company> CompanyNotifier::uploading(Self self, platform::Ref ref, Company company, PlatformFile file) {
  std::exception_ptr failure;
  Company uploaded;
  try {
    const std::shared_ptr<S3Object> oldLogo = company->avatar;
    const std::string bucket = oldLogo && !oldLogo->bucket.empty() ? oldLogo->bucket : Config::bucket();
    SharedS3ImageCache::clearForPath(bucket, "companies/" + company->id.value_or("") + "/logo");
    if (oldLogo) SharedS3ImageCache::clearForS3Object(*oldLogo);
    platform::Future<User> sending = CompanyLogoUploadService::updateUserLogo(std::move(file), company);
    uploaded = std::make_shared<User>(co_await sending);
    const std::shared_ptr<S3Object>& newLogo = uploaded->avatar ? uploaded->avatar : company->avatar;
    logInfo("Company logo uploaded successfully: " + (newLogo ? newLogo->key : std::string()));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) raiseAs(kLogoFailure, logoFailure(failure));
  auto notifier = mountedOf(self);
  if (!notifier) co_return uploaded;
  notifier->setState(CompanyValue::data(uploaded));
  platform::Future<void> reloading = notifier->refresh();
  notifier.reset();
  co_await reloading;
  co_return uploaded;
}

const platform::AsyncNotifierProvider<CompanyNotifier> companyProvider =
    platform::AsyncNotifierProvider<CompanyNotifier>("companyProvider").autoDispose();

}  // namespace tessarel
