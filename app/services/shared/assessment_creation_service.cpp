/*
 * Checks whether an assessment can be created, finds the rates to start it with and assembles the
 * body to send. The steps are separate calls: validate the context, load the defaults for a
 * country, then pass both to the method that builds the body. One table of fallbacks serves
 * loading and building alike, so a body is complete even when the defaults are partial or could
 * not be loaded.
 */
#include "app/services/shared/assessment_creation_service.h"

#include <exception>

#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "shared/src/api/records/default_configs_api.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
namespace {

// The fallbacks, in the order of the defaults map.
Json fallbackDefaults() {
  return Json{{"labourRate", 50.0}, {"materialRate", 100.0}, {"marginRate", 1.3},    {"taxRate", 0.15},
              {"taxName", "GST"},   {"currency", "NZD"},     {"currencySymbol", "$"}};
}

Json defaultsFrom(const DefaultConfigs& record) {
  Json defaults = fallbackDefaults();
  // Tests whether the value is present, not whether it is non-zero, so a stored rate of 0 replaces
  // the fallback.
  if (record.labourRate) defaults["labourRate"] = *record.labourRate;
  if (record.materialRate) defaults["materialRate"] = *record.materialRate;
  if (record.marginRate) defaults["marginRate"] = *record.marginRate;
  if (record.taxRate) defaults["taxRate"] = *record.taxRate;
  if (record.taxName) defaults["taxName"] = *record.taxName;
  if (record.currency) defaults["currency"] = *record.currency;
  if (record.currencySymbol) defaults["currencySymbol"] = *record.currencySymbol;
  return defaults;
}

// Gives the first broken rule as text, or an empty string when the context is valid; a message
// added here must therefore not be empty.
std::string validationError(const AssessmentCreationContext& context) {
  switch (context.type()) {
    case AssessmentCreationType::property:
      if (!context.property()) return "Property is required for property-based assessment";
      break;
    case AssessmentCreationType::event:
      // Must come before the next check, which reads through the event.
      if (!context.event()) return "Event is required for event-based assessment";
      if (!context.event()->property) return "Event must have an associated property";
      break;
    case AssessmentCreationType::standalone:
      break;
  }
  return {};
}

platform::Future<Json> loadDefaults(std::string country) {
  // Kept in a named local because it is used twice: first waited on for its failure, then read for
  // its value.
  platform::Future<std::optional<DefaultConfigs>> loading = DefaultConfigsApi::getByCountry(country);
  // Yields the failure as a value instead of throwing it, so the code below can log it and still
  // return defaults.
  const std::exception_ptr failure = co_await platform::failureOf(loading);
  if (!failure) {
    const std::optional<DefaultConfigs>& record = loading.get();
    // An empty record means success without defaults for the country, so nothing is logged.
    co_return record ? defaultsFrom(*record) : fallbackDefaults();
  }
  logError(kDefaultConfigsLoadFailedLog + describeException(failure).text);
  co_return fallbackDefaults();
}

}  // namespace

platform::Future<ValidationResult> AssessmentCreationService::validateCreationContext(
    AssessmentCreationContext context) const {
  const std::string error = validationError(context);
  // The empty text from validationError becomes a default result, which stands for valid; other
  // text becomes a list of one error.
  co_return error.empty() ? ValidationResult{} : ValidationResult::invalid({error});
}

platform::Future<Json> AssessmentCreationService::loadDefaultConfigs(std::string country) const {
  // The work runs in a free function that takes the country by value, so the pending future does
  // not use this service object.
  return loadDefaults(std::move(country));
}

Json AssessmentCreationService::prepareDefaultAssessmentData(const AssessmentCreationContext& context,
                                                             const Json& defaults) const {
  const Json fallbacks = fallbackDefaults();
  // Looks in the caller's defaults first. The seven keys it is called with are all in the fallback
  // table; a new one has to be added there too.
  const auto pick = [&](const char* key) -> Json {
    if (const Json* value = findValue(defaults, key)) return *value;
    return fallbacks[key];
  };
  const DateTime now =
      DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, /*isUtc=*/false);
  // The country comes from the context, the rates from `defaults`. They match only if the caller
  // loaded the defaults for context.country(). Description and weather are sent as explicit nulls
  // rather than left out.
  return Json{
      {"name", context.name()},
      {"description", nullptr},
      {"category", context.category()},
      {"dateInspected", formatDateTimeAsHeld(now)},
      {"weather", nullptr},
      {"currency", pick("currency")},
      {"currencySymbol", pick("currencySymbol")},
      {"country", context.country()},
      {"taxName", pick("taxName")},
      {"status", "DRAFT"},
      {"labourRate", pick("labourRate")},
      {"materialRate", pick("materialRate")},
      {"marginRate", pick("marginRate")},
      {"taxRate", pick("taxRate")},
  };
}

const platform::Provider<std::shared_ptr<AssessmentCreationService>> assessmentCreationServiceProvider =
    platform::Provider<std::shared_ptr<AssessmentCreationService>>(
        "assessmentCreationServiceProvider",
        [](platform::Ref&) { return std::make_shared<AssessmentCreationService>(); });

}  // namespace tessarel
