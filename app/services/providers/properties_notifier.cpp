#include "app/services/providers/properties_notifier.h"

#include <exception>
#include <utility>

#include "app/services/api/properties_api.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "platform/async/cancellation.h"
#include "platform/state/async_value.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/property.h"
#include "shared/src/models/user_role.h"

namespace tessarel {
namespace {

Json newPropertyBody(const NewProperty& property) {
  Json body = Json::object();
  if (property.name) body["name"] = *property.name;
  body["address"] = property.address;
  if (property.insurer) body["insurer"] = *property.insurer;
  if (property.policyNumber) body["policyNumber"] = *property.policyNumber;
  if (property.yearBuilt) body["yearBuilt"] = *property.yearBuilt;
  if (property.propertyOwner) body["propertyOwner"] = *property.propertyOwner;
  body["propertyType"] = property.propertyType;
  if (property.country) body["country"] = *property.country;
  if (property.roomHeight) body["roomHeight"] = *property.roomHeight;
  if (property.squareMeter) body["squareMeter"] = *property.squareMeter;
  if (property.bedrooms) body["bedrooms"] = *property.bedrooms;
  if (property.bathrooms) body["bathrooms"] = *property.bathrooms;
  return body;
}

}  // namespace

platform::Future<std::vector<std::shared_ptr<Property>>> PropertiesNotifier::build() { return load(ref()); }

platform::Future<std::vector<std::shared_ptr<Property>>> PropertiesNotifier::load(platform::Ref ref) {
  if (!ref.watch(signedInUserProvider)) co_return std::vector<std::shared_ptr<Property>>{};
  std::exception_ptr failure;
  try {
    auto clientLoad = ref.future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<std::vector<std::shared_ptr<UserRole>>> listing =
        PropertiesApi(client).listCurrentUserPropertyRoles();
    const std::vector<std::shared_ptr<UserRole>> roles = co_await listing;
    std::vector<std::shared_ptr<Property>> properties;
    for (const auto& role : roles) {
      if (role && role->property) properties.push_back(role->property);
    }
    co_return properties;
  } catch (...) {
    failure = std::current_exception();
  }
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  throw ApiError("Failed to load properties: " + describeException(failure).text, "PROPERTY_LOAD_ERROR", failure);
}

platform::Future<std::shared_ptr<Property>> PropertiesNotifier::addProperty(NewProperty property) {
  return add(ref(), std::move(property));
}

platform::Future<std::shared_ptr<Property>> PropertiesNotifier::add(platform::Ref ref, NewProperty property) {
  if (!ref.read(signedInUserProvider)) throw ApiError("User not logged in", "NOT_AUTHENTICATED");
  std::exception_ptr failure;
  try {
    auto clientLoad = ref.future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<UserRole> creating = PropertiesApi(client).create(newPropertyBody(property));
    const UserRole role = co_await creating;
    if (!role.property) throw ApiError("Property was not returned from API");
    ref.invalidateSelf();
    co_return role.property;
  } catch (...) {
    failure = std::current_exception();
  }
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  CentralizedErrorHandler::instance().handleException(failure, "addProperty");
  throw ApiError("Failed to add property: " + describeException(failure).text, "PROPERTY_CREATION_ERROR", failure);
}

}  // namespace tessarel
