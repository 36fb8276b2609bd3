#include "shared/src/models/damage_item.h"

#include <array>

#include "shared/src/models/assessment_image.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/units.h"
#include "shared/src/models/wire_table.h"
#include "shared/src/utils/json_writer.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

constexpr auto kDamageTypes = wireTable<DamageType>(
    "DamageType",
    {
        {DamageType::abrasion, "ABRASION", "abrasion", "Abrasion"},
        {DamageType::impact, "IMPACT", "impact", "Impact"},
        {DamageType::expansionContraction, "EXPANSION_CONTRACTION", "expansionContraction", "Expansion & Contraction"},
        {DamageType::moistureWater, "MOISTURE_WATER", "moistureWater", "Moisture & Water"},
        {DamageType::temperature, "TEMPERATURE", "temperature", "Temperature"},
        {DamageType::chemical, "CHEMICAL", "chemical", "Chemical"},
        {DamageType::fire, "FIRE", "fire", "Fire"},
    },
    {.fallback = DamageType::abrasion});
constexpr auto kCauses = wireTable<DamageCause>("DamageCause",
                                                {
                                                    {DamageCause::accidental, "ACCIDENTAL", "accidental"},
                                                    {DamageCause::wearAndTear, "WEARANDTEAR", "wearAndTear"},
                                                    {DamageCause::gradual, "GRADUAL", "gradual"},
                                                    {DamageCause::maintenance, "MAINTENANCE", "maintenance"},
                                                },
                                                {.fallback = DamageCause::accidental});
constexpr auto kPayoutTypes = wireTable<PolicyPayoutType>("PolicyPayoutType",
                                                          {
                                                              {PolicyPayoutType::gradual, "GRADUAL", "gradual"},
                                                              {PolicyPayoutType::sudden, "SUDDEN", "sudden"},
                                                          },
                                                          {.fallback = PolicyPayoutType::gradual});
std::optional<std::vector<double>> readBoundingBox(const Json& object) {
  const Json* value = findValue(object, "boundingBox");
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<double> box;
  box.reserve(value->size());
  for (const Json& element : *value) box.push_back(asLooseNumber(element).value_or(0.0));
  return box;
}

template <class Enum>
std::optional<Enum> readEnum(const Json& object, std::string_view key) {
  const auto text = readString(object, key);
  return text ? std::optional<Enum>(Enum::fromString(*text)) : std::nullopt;
}

}  // namespace

DamageType DamageType::fromString(std::optional<std::string_view> text) { return kDamageTypes.parse(text); }

std::span<const DamageType> DamageType::values() { return kDamageTypes.values(); }

std::string_view DamageType::toJson() const { return kDamageTypes[*this].wire; }

std::string DamageType::toString() const { return std::string(kDamageTypes[*this].label); }

DamageCause DamageCause::fromString(std::optional<std::string_view> text) { return kCauses.parse(text); }

std::span<const DamageCause> DamageCause::values() { return kCauses.values(); }

std::string_view DamageCause::toJson() const { return kCauses[*this].wire; }

std::string DamageCause::toString() const { return kCauses.memberText(*this); }

PolicyPayoutType PolicyPayoutType::fromString(std::optional<std::string_view> text) { return kPayoutTypes.parse(text); }

std::span<const PolicyPayoutType> PolicyPayoutType::values() { return kPayoutTypes.values(); }

std::string_view PolicyPayoutType::toJson() const { return kPayoutTypes[*this].wire; }

std::string PolicyPayoutType::toString() const { return kPayoutTypes.memberText(*this); }

DamageItem DamageItem::fromJson(const Json& object) {
  expectObject(object, "DamageItem");
  DamageItem item(requireString(object, "id"));
  item.fixArea = readLooseNumber(object, "fixArea");
  item.boundingBox = readBoundingBox(object);
  item.isChecked = readBool(object, "isChecked").value_or(true);
  item.damageType = readEnum<DamageType>(object, "damageType");
  item.damageCause = readEnum<DamageCause>(object, "damageCause");
  item.policyPayoutType = readEnum<PolicyPayoutType>(object, "policyPayoutType");
  item.damageZone = readString(object, "damageZone");
  item.materials = readString(object, "materials");
  item.name = readString(object, "name");
  item.severity = readString(object, "severity");
  item.fixMethod = readString(object, "fixMethod");
  item.description = readString(object, "description");
  item.explanation = readString(object, "explanation");
  if (readArray(object, "codeCompliances"))
    item.codeCompliances = readValueList<CodeCompliance>(object, "codeCompliances");
  if (readArray(object, "lineItems")) item.lineItems = readRecordList<LineItem>(object, "lineItems");
  item.confidenceScore = readNumberOrLooseText(object, "confidenceScore");
  item.assessmentImage = readRecord<AssessmentImage>(object, "assessmentImage");
  readStatusFields(item, object);
  return item;
}

Json DamageItem::toJson() const {
  const EncodingGuard guard(*this);
  if (guard.isCycle()) return EncodingGuard::idOnly(*this);
  Json object = BaseModelWithStatus::toJson();
  object["isChecked"] = isChecked;
  if (damageType) object["damageType"] = damageType->toJson();
  if (damageCause) object["damageCause"] = damageCause->toJson();
  putIfSet(object, "damageZone", damageZone);
  putIfSet(object, "materials", materials);
  if (policyPayoutType) object["policyPayoutType"] = policyPayoutType->toJson();
  if (codeCompliances) writeRecordList(object, "codeCompliances", *codeCompliances);
  if (boundingBox && !boundingBox->empty()) object["boundingBox"] = *boundingBox;
  if (lineItems) writeRecordList(object, "lineItems", *lineItems);
  putIfSet(object, "name", name);
  putIfSet(object, "severity", severity);
  putIfSet(object, "fixMethod", fixMethod);
  putIfSet(object, "fixArea", fixArea);
  putIfSet(object, "description", description);
  putIfSet(object, "explanation", explanation);
  putIfSet(object, "confidenceScore", confidenceScore);
  writeRecord(object, "assessmentImage", assessmentImage);
  return object;
}

FieldMap DamageItem::toMap() const {
  FieldMap map = baseFieldMap(*this);
  map.emplace_back("isChecked", isChecked);
  map.emplace_back("damageType", fieldValue(damageType));
  map.emplace_back("damageCause", fieldValue(damageCause));
  map.emplace_back("damageZone", fieldValue(damageZone));
  map.emplace_back("materials", fieldValue(materials));
  map.emplace_back("lineItems", fieldValue(lineItems));
  map.emplace_back("policyPayoutType", fieldValue(policyPayoutType));
  map.emplace_back("codeCompliances", fieldValue(codeCompliances));
  map.emplace_back("boundingBox", fieldValue(boundingBox));
  map.emplace_back("name", fieldValue(name));
  map.emplace_back("severity", fieldValue(severity));
  map.emplace_back("fixMethod", fieldValue(fixMethod));
  map.emplace_back("fixArea", fieldValue(fixArea));
  map.emplace_back("description", fieldValue(description));
  map.emplace_back("explanation", fieldValue(explanation));
  map.emplace_back("confidenceScore", fieldValue(confidenceScore));
  map.emplace_back("assessmentImage", fieldValue(assessmentImage));
  return map;
}

std::uint32_t DamageItem::colorHash(std::string_view id) {
  std::uint32_t h = 0;
  for (const std::uint16_t unit : utf16Units(id)) {
    h += unit;
    h += h << 10;
    h ^= h >> 6;
  }
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  h &= 0x3FFFFFFF;
  return h == 0 ? 1 : h;
}

std::uint32_t DamageItem::color() const {
  if (!colorCache_) colorCache_ = conspicuousColors[colorHash(id.value_or("")) % conspicuousColors.size()];
  return *colorCache_;
}

}  // namespace tessarel
