#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/base_model_with_status.h"
#include "shared/src/models/code_compliance.h"

namespace tessarel {

class AssessmentImage;
class LineItem;

// The kind of a damage. Each enumeration here parses upper-cased against its wire values and falls back to
// its default member for none and unknown text.
class DamageType {
 public:
  enum Value : std::uint8_t { abrasion, impact, expansionContraction, moistureWater, temperature, chemical, fire };

  constexpr DamageType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const DamageType> values();

  // Default abrasion.
  [[nodiscard]] static DamageType fromString(std::optional<std::string_view> text);
  [[nodiscard]] std::string_view toJson() const;
  // The display label, "Expansion & Contraction".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// What caused a damage.
class DamageCause {
 public:
  enum Value : std::uint8_t { accidental, wearAndTear, gradual, maintenance };

  constexpr DamageCause(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const DamageCause> values();

  // Default accidental; the wire value of wearAndTear is "WEARANDTEAR", without underscores.
  [[nodiscard]] static DamageCause fromString(std::optional<std::string_view> text);
  [[nodiscard]] std::string_view toJson() const;
  // "DamageCause.wearAndTear".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// How an insurance policy would pay for a damage.
class PolicyPayoutType {
 public:
  enum Value : std::uint8_t { gradual, sudden };

  constexpr PolicyPayoutType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const PolicyPayoutType> values();

  // Default gradual.
  [[nodiscard]] static PolicyPayoutType fromString(std::optional<std::string_view> text);
  [[nodiscard]] std::string_view toJson() const;
  // "PolicyPayoutType.sudden".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// One damage found on a photo: kind, cause, payout, where it is, how to fix it, the code checks that apply
// and the line items that price the repair.
class DamageItem : public BaseModelWithStatus {
 public:
  // The move and the destruction are compiled once, with the record, rather than in each file that holds one.
  DamageItem(const DamageItem&) = default;
  DamageItem(DamageItem&&) noexcept;
  DamageItem& operator=(const DamageItem&) = default;
  DamageItem& operator=(DamageItem&&) noexcept = default;
  ~DamageItem() override;
  explicit DamageItem(std::string id) : BaseModelWithStatus(std::move(id)) {}

  // "id" is required text. The two lists stay none when absent. "fixArea" and the bounding box never fail;
  // "confidenceScore" takes a number or numeric text. Other mistyped values and failing nested records throw.
  [[nodiscard]] static DamageItem fromJson(const Json& object);
  // The base keys, "isChecked" always, then the set fields; lists and the box only when not empty.
  [[nodiscard]] Json toJson() const override;
  // The base map, then every own field, set or not.
  [[nodiscard]] FieldMap toMap() const override;

  // The item's display colour (ARGB) from the palette, picked by a hash of the id at the first read and kept
  // from then on, even if the id changes.
  [[nodiscard]] std::uint32_t color() const;

  bool isChecked = true;
  std::optional<DamageType> damageType;
  std::optional<DamageCause> damageCause;
  std::optional<std::string> damageZone;
  std::optional<std::string> materials;
  std::optional<std::vector<std::shared_ptr<LineItem>>> lineItems;
  std::optional<PolicyPayoutType> policyPayoutType;
  std::optional<std::vector<CodeCompliance>> codeCompliances;
  // [x1, y1, x2, y2]: left, top, right, bottom in percent of the photo from its top-left corner. Kept as
  // received, of any length.
  std::optional<std::vector<double>> boundingBox;
  std::optional<std::string> name;
  std::optional<std::string> severity;
  std::optional<std::string> fixMethod;
  std::optional<double> fixArea;
  std::optional<std::string> description;
  std::optional<std::string> explanation;
  std::optional<double> confidenceScore;
  std::shared_ptr<AssessmentImage> assessmentImage;

  // The hash that picks the colour: one-at-a-time over the UTF-16 code units of the id, low 30 bits, 1 for 0.
  [[nodiscard]] static std::uint32_t colorHash(std::string_view id);

 private:
  mutable std::optional<std::uint32_t> colorCache_;
};

}  // namespace tessarel
