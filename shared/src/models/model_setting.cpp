/*
 * Reads, writes and maps an AI model's configuration through one field table. The table is the
 * single place that says which keys are required, so the three methods hold no rules of their own.
 */
#include "shared/src/models/model_setting.h"

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// Neither read nor written: the dates.
constexpr auto kModelSettingFields = recordFields(
    kRequiredId, field("name", &ModelSetting::name, text, {.required = true}),
    field("modelName", &ModelSetting::modelName, text, {.required = true}),
    field("modelType", &ModelSetting::modelType, text, {.required = true}),
    field("endpoint", &ModelSetting::endpoint, text), field("useBedrock", &ModelSetting::useBedrock, flag),
    field("useAzure", &ModelSetting::useAzure, flag), field("region", &ModelSetting::region, text),
    field("inputCostPerMillionTokens", &ModelSetting::inputCostPerMillionTokens, number),
    field("outputCostPerMillionTokens", &ModelSetting::outputCostPerMillionTokens, number),
    field("cachedInputCostPerMillionTokens", &ModelSetting::cachedInputCostPerMillionTokens, number),
    field("cachedInputCreateCostPerMillionTokens", &ModelSetting::cachedInputCreateCostPerMillionTokens, number));

}  // namespace

ModelSetting ModelSetting::fromJson(const Json& object) {
  ModelSetting setting;
  // A missing required key throws here, so a setting without its model name never reaches the
  // caller.
  readFields<kModelSettingFields>(setting, expectObject(object, "ModelSetting"));
  return setting;
}

// The flags and costs are optionals: a false flag or a cost of 0 is set and gets written, while an
// unset one leaves its key out.
Json ModelSetting::toJson() const { return writeFields<kModelSettingFields>(*this); }

FieldMap ModelSetting::toMap() const { return mapFields<kModelSettingFields>(*this); }

}  // namespace tessarel
