#include "shared/src/models/default_configs.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_rest.h"

namespace tessarel {

namespace {

constexpr auto kDefaultConfigsFields = recordFields(
    kRequiredId, field("country", &DefaultConfigs::country, text, {.required = true}),
    field("labourRate", &DefaultConfigs::labourRate, number), field("marginRate", &DefaultConfigs::marginRate, number),
    field("materialRate", &DefaultConfigs::materialRate, number), field("taxRate", &DefaultConfigs::taxRate, number),
    field("taxName", &DefaultConfigs::taxName, text), field("currency", &DefaultConfigs::currency, text),
    field("currencySymbol", &DefaultConfigs::currencySymbol, text), kDateFields);

platform::Future<std::optional<DefaultConfigs>> fetchDefaults(std::string country,
                                                              std::shared_ptr<HttpClientWrapper> passed,
                                                              platform::CancellationToken cancellation) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = DefaultConfigs::sharedHttpClient(std::move(passed));
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  std::exception_ptr failure;
  try {
    platform::Future<HttpResponse> getting =
        client->get(recordRestUrl("/go-api/default-configs/" + platform::encodePathSegment(country)),
                    "getDefaultConfigs", {}, {}, cancellation);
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
  DefaultConfigs configs;
  readFields<kDefaultConfigsFields>(configs, expectObject(object, "DefaultConfigs"));
  return configs;
}

Json DefaultConfigs::toJson() const { return writeFields<kDefaultConfigsFields>(*this); }

FieldMap DefaultConfigs::toMap() const { return mapFields<kDefaultConfigsFields>(*this); }

platform::Future<std::optional<DefaultConfigs>> DefaultConfigs::getByCountry(
    std::string country, std::shared_ptr<HttpClientWrapper> httpClient, platform::CancellationToken cancellation) {
  return fetchDefaults(std::move(country), std::move(httpClient), std::move(cancellation));
}

platform::Future<std::shared_ptr<HttpClientWrapper>> DefaultConfigs::sharedHttpClient(
    std::shared_ptr<HttpClientWrapper> httpClient) {
  return readClient(std::move(httpClient));
}

}  // namespace tessarel
