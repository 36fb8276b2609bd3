/*
 * Converts one country's default rates, tax name and currency to and from JSON and a field map,
 * all through one field list, so the three stay in step.
 */
#include "shared/src/models/default_configs.h"

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// The country is marked required because it is a plain string with no none state to show that it
// was missing. The rates and the other texts are optional.
constexpr auto kDefaultConfigsFields = recordFields(
    kRequiredId, field("country", &DefaultConfigs::country, text, {.required = true}),
    field("labourRate", &DefaultConfigs::labourRate, number), field("marginRate", &DefaultConfigs::marginRate, number),
    field("materialRate", &DefaultConfigs::materialRate, number), field("taxRate", &DefaultConfigs::taxRate, number),
    field("taxName", &DefaultConfigs::taxName, text), field("currency", &DefaultConfigs::currency, text),
    field("currencySymbol", &DefaultConfigs::currencySymbol, text), kDateFields);

}  // namespace

DefaultConfigs DefaultConfigs::fromJson(const Json& object) {
  DefaultConfigs configs;
  readFields<kDefaultConfigsFields>(configs, expectObject(object, "DefaultConfigs"));
  return configs;
}

Json DefaultConfigs::toJson() const { return writeFields<kDefaultConfigsFields>(*this); }

FieldMap DefaultConfigs::toMap() const { return mapFields<kDefaultConfigsFields>(*this); }

}  // namespace tessarel
