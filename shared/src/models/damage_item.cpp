/*
 * Converts damage items and their three enumerations to and from JSON, and picks a stable display
 * colour for each item. One field list serves reading, writing and the field map, with a lenient
 * rule of its own for the bounding box. The colour is separate from the JSON: it comes from a hash
 * of the id, is looked up in a fixed palette at the first read and is then cached in the item.
 */
#include "shared/src/models/damage_item.h"

#include <array>

#include "shared/src/models/assessment_image.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/units.h"
#include "shared/src/models/wire_table.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// This is the only table here with a fourth column, the display label. toString returns that
// label, so moistureWater is sent as "MOISTURE_WATER" but printed as "Moisture & Water".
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
// Matching is against the upper-cased text, so "wearAndTear" finds "WEARANDTEAR". "WEAR_AND_TEAR"
// does not match and reads as accidental.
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
// The box as received: anything but a list reads as none, an element that is no number as 0. Never fails.
struct BoundingBoxRule : ArrayRule<double> {
  // An unreadable element becomes 0 instead of being dropped, so the later coordinates keep their
  // places: [10, null, 30, 40] reads as [10, 0, 30, 40]. An empty list gives an empty box, not
  // none, though neither is written back.
  [[nodiscard]] std::optional<std::vector<double>> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    if (!value || !value->is_array()) return std::nullopt;
    std::vector<double> box;
    box.reserve(value->size());
    for (const Json& element : *value) box.push_back(asLooseNumber(element).value_or(0.0));
    return box;
  }
};

// "isChecked" is always written; the two lists and the box only when not empty. The map puts the line items after
// the materials.
constexpr auto kDamageItemFields = recordFields(
    kRequiredId, kStatusFields, kDateFieldsWhenSet, field("isChecked", &DamageItem::isChecked, flag.orElse(true)),
    field("damageType", &DamageItem::damageType, wireValue<DamageType>),
    field("damageCause", &DamageItem::damageCause, wireValue<DamageCause>),
    field("damageZone", &DamageItem::damageZone, text), field("materials", &DamageItem::materials, text),
    field("policyPayoutType", &DamageItem::policyPayoutType, wireValue<PolicyPayoutType>),
    field("codeCompliances", &DamageItem::codeCompliances, valueList<CodeCompliance>, {.write = Write::whenNotEmpty}),
    field("boundingBox", &DamageItem::boundingBox, BoundingBoxRule{}, {.write = Write::whenNotEmpty}),
    field("lineItems", &DamageItem::lineItems, recordList<LineItem>,
          {.write = Write::whenNotEmpty, .mapAfter = "materials"}),
    field("name", &DamageItem::name, text), field("severity", &DamageItem::severity, text),
    field("fixMethod", &DamageItem::fixMethod, text), field("fixArea", &DamageItem::fixArea, looseNumber),
    field("description", &DamageItem::description, text), field("explanation", &DamageItem::explanation, text),
    field("confidenceScore", &DamageItem::confidenceScore, numberOrLooseText),
    field("assessmentImage", &DamageItem::assessmentImage, record<AssessmentImage>));

}  // namespace

DamageType DamageType::fromString(std::optional<std::string_view> text) { return kDamageTypes.parse(text); }

std::span<const DamageType> DamageType::values() { return kDamageTypes.values(); }

std::string_view DamageType::toJson() const { return kDamageTypes[*this].wire; }

// Returns the label for display, so the text must not be fed back to fromString: "Moisture &
// Water" matches no wire value and would give abrasion.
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
  // The constructor needs an id, so "" holds the place until the required "id" is read. An object
  // without one throws.
  DamageItem item("");
  readFields<kDamageItemFields>(item, expectObject(object, "DamageItem"));
  return item;
}

Json DamageItem::toJson() const { return writeFields<kDamageItemFields>(*this); }

FieldMap DamageItem::toMap() const { return mapFields<kDamageItemFields>(*this); }

// The same id must give the same number on every run, so changing a shift or the order of steps
// would recolour existing items. The sums rely on unsigned 32-bit wraparound. As an example, "a"
// ends as 170824770.
std::uint32_t DamageItem::colorHash(std::string_view id) {
  std::uint32_t h = 0;
  // Hashing UTF-16 units instead of bytes matters only outside ASCII: "é" adds one unit, 233,
  // where UTF-8 would add two bytes.
  for (const std::uint16_t unit : utf16Units(id)) {
    // For "a" the unit is 97: the sum gives 97, the left shift makes it 99425, and the xor with
    // 1553 leaves 98928.
    h += unit;
    h += h << 10;
    h ^= h >> 6;
  }
  // These last three steps spread the final units over the whole number. Without them the end of
  // the id would have little effect on the high bits.
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  h &= 0x3FFFFFFF;
  // An empty id skips the loop and leaves 0, so it returns 1. The result therefore lies between 1
  // and 0x3FFFFFFF.
  return h == 0 ? 1 : h;
}

std::uint32_t DamageItem::color() const {
  // An item with no id gets the same colour as one whose id is "". The method is const but fills
  // the mutable cache, so the first read changes the item. A copy made afterwards takes the cached
  // colour with it, even if it is then given another id.
  if (!colorCache_) colorCache_ = conspicuousColors[colorHash(id.value_or("")) % conspicuousColors.size()];
  return *colorCache_;
}

// Being noexcept lets a std::vector move its items when it grows instead of copying them.
DamageItem::DamageItem(DamageItem&&) noexcept = default;
DamageItem::~DamageItem() = default;

}  // namespace tessarel
