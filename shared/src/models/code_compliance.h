#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shared/src/models/skeleton_model.h"

namespace tessarel {

// Whether work meets a building-code requirement.
class ComplianceStatus {
 public:
  enum Value : std::uint8_t { compliant, nonCompliant, required };

  constexpr ComplianceStatus(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const ComplianceStatus> values();

  // Upper-cased; "COMPLIANT" and "NON_COMPLIANT" are recognised, none and anything else give required.
  [[nodiscard]] static ComplianceStatus fromString(std::optional<std::string_view> text);
  // The wire value, "NON_COMPLIANT".
  [[nodiscard]] std::string_view toJson() const;
  // "ComplianceStatus.nonCompliant".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// How widely a building-code requirement applies.
class ComplianceCategory {
 public:
  enum Value : std::uint8_t { general, specific };

  constexpr ComplianceCategory(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const ComplianceCategory> values();

  // Upper-cased; "SPECIFIC" gives specific, none and anything else general.
  [[nodiscard]] static ComplianceCategory fromString(std::optional<std::string_view> text);
  [[nodiscard]] std::string_view toJson() const;
  // "ComplianceCategory.general".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// One building-code requirement that applies to a line item or a damage item.
class CodeCompliance : public SkeletonModel {
 public:
  CodeCompliance() : SkeletonModel(std::string()) {}

  // "id" and "code" default to ""; a missing category or status stays none, unknown text takes the fallback
  // member, and an unknown category's text is kept in `rawCategory`. A mistyped value throws JsonTypeError.
  [[nodiscard]] static CodeCompliance fromJson(const Json& object);
  // "id" and "code" always, then "description", "category" (the raw text when there is one) and "status" when
  // set.
  [[nodiscard]] Json toJson() const;
  // "code", "description", "category", "status"; "id" is answered before the map.
  [[nodiscard]] FieldMap toMap() const override;
  // "CodeCompliance(code: ..., description: ..., category: ..., status: ...)", "null" for none.
  [[nodiscard]] std::string toString() const;

  std::string code;
  std::optional<std::string> description;
  std::optional<ComplianceCategory> category;
  // The category as received when it names no member ("Plumbing"), for the views that show it; written back in
  // the typed category's place, so a record read and written again keeps what was stored.
  std::optional<std::string> rawCategory;
  std::optional<ComplianceStatus> status;
};

}  // namespace tessarel
