#include "shared/src/models/default_configs.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_rest.h"

namespace tessarel {

namespace {

// Calls visit(key, field) for the optional fields in wire order.
template <class Self, class Visit>
void visitOptionalFields(Self& self, Visit&& visit) {
  visit("labourRate", self.labourRate);
  visit("marginRate", self.marginRate);
  visit("materialRate", self.materialRate);
  visit("taxRate", self.taxRate);
  visit("taxName", self.taxName);
  visit("currency", self.currency);
  visit("currencySymbol", self.currencySymbol);
}

platform::Future<std::optional<DefaultConfigs>> fetchDefaults(std::string country,
                                                              std::shared_ptr<HttpClientWrapper> passed) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = DefaultConfigs::sharedHttpClient(std::move(passed));
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  std::exception_ptr failure;
  try {
    platform::Future<HttpResponse> getting = client->get(
        recordRestUrl("/go-api/default-configs/" + platform::encodePathSegment(country)), "getDefaultConfigs");
    const HttpResponse response = co_await getting;
    co_return DefaultConfigs::fromJson(replyObject(response, "DefaultConfigs"));
  } catch (...) {
    failure = std::current_exception();
  }
  if (isNotFoundError(failure)) co_return std::nullopt;
  std::rethrow_exception(failure);
}

platform::Future<std::shared_ptr<HttpClientWrapper>> readClient(std::shared_ptr<HttpClientWrapper> passed) {
  if (passed) co_return passed;
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  co_return co_await reading;
}

}  // namespace

DefaultConfigs DefaultConfigs::fromJson(const Json& object) {
  expectObject(object, "DefaultConfigs");
  DefaultConfigs configs(requireString(object, "id"), requireString(object, "country"));
  visitOptionalFields(configs, [&object](std::string_view key, auto& field) { readField(object, key, field); });
  configs.readDates(object);
  return configs;
}

Json DefaultConfigs::toJson() const {
  Json object{{"id", id ? Json(*id) : Json()}, {"country", country}};
  visitOptionalFields(*this, [&object](std::string_view key, const auto& field) { writeField(object, key, field); });
  writeDates(object);
  return object;
}

FieldMap DefaultConfigs::toMap() const {
  FieldMap map{{"id", fieldValue(id)}, {"country", country}};
  visitOptionalFields(*this, [&map](std::string_view key, const auto& field) {
    map.emplace_back(std::string(key), fieldValue(field));
  });
  map.emplace_back("createdAt", fieldValue(createdAt));
  map.emplace_back("updatedAt", fieldValue(updatedAt));
  map.emplace_back("deletedAt", fieldValue(deletedAt));
  return map;
}

platform::Future<std::optional<DefaultConfigs>> DefaultConfigs::getByCountry(
    std::string country, std::shared_ptr<HttpClientWrapper> httpClient) {
  return fetchDefaults(std::move(country), std::move(httpClient));
}

platform::Future<std::shared_ptr<HttpClientWrapper>> DefaultConfigs::sharedHttpClient(
    std::shared_ptr<HttpClientWrapper> httpClient) {
  return readClient(std::move(httpClient));
}

}  // namespace tessarel
