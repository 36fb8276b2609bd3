#include "shared/src/models/model_setting.h"

#include <type_traits>

#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

// Calls visit(key, field) for the optional fields in wire order.
template <class Self, class Visit>
void visitOptionalFields(Self& self, Visit&& visit) {
  visit("endpoint", self.endpoint);
  visit("useBedrock", self.useBedrock);
  visit("useAzure", self.useAzure);
  visit("region", self.region);
  visit("inputCostPerMillionTokens", self.inputCostPerMillionTokens);
  visit("outputCostPerMillionTokens", self.outputCostPerMillionTokens);
  visit("cachedInputCostPerMillionTokens", self.cachedInputCostPerMillionTokens);
  visit("cachedInputCreateCostPerMillionTokens", self.cachedInputCreateCostPerMillionTokens);
}

}  // namespace

ModelSetting ModelSetting::fromJson(const Json& object) {
  expectObject(object, "ModelSetting");
  ModelSetting setting;
  setting.id = requireString(object, "id");
  setting.name = requireString(object, "name");
  setting.modelName = requireString(object, "modelName");
  setting.modelType = requireString(object, "modelType");
  visitOptionalFields(setting, [&object](std::string_view key, auto& field) {
    using Field = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, std::optional<std::string>>) {
      field = readString(object, key);
    } else if constexpr (std::is_same_v<Field, std::optional<bool>>) {
      field = readBool(object, key);
    } else {
      field = readDouble(object, key);
    }
  });
  return setting;
}

Json ModelSetting::toJson() const {
  Json object{{"id", jsonOrNull(id)}, {"name", name}, {"modelName", modelName}, {"modelType", modelType}};
  visitOptionalFields(*this, [&object](std::string_view key, const auto& field) { putIfSet(object, key, field); });
  return object;
}

FieldMap ModelSetting::toMap() const {
  FieldMap map{{"id", fieldValue(id)}, {"name", name}, {"modelName", modelName}, {"modelType", modelType}};
  visitOptionalFields(*this, [&map](std::string_view key, const auto& field) {
    map.emplace_back(std::string(key), fieldValue(field));
  });
  return map;
}

}  // namespace tessarel
