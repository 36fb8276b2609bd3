#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace cadix {

struct CadixFinanceAuditEvent;

// A project's variations as the variation register and its inspector read them, and the texts both write. Read
// leniently: every field has a value after the read, and a malformed field never fails the record. Amounts are
// integer cents. Pure.

struct ProjectVariationLine {
  std::string id;
  std::string costType;
  std::string description;
  // A JSON number cut toward zero; 0 for anything else.
  std::int64_t costDelta = 0;
  std::int64_t revenueDelta = 0;
  // "lineItem" → "name" when that is a text.
  std::string lineItemName;

  [[nodiscard]] static ProjectVariationLine fromJson(const tessarel::Json& json);
  // The description, else the line item's name, else "Variation line".
  [[nodiscard]] std::string primaryText() const;
  // The cost type and, under a description, the line item's name, joined by " · "; empty when neither shows.
  [[nodiscard]] std::string detailText() const;
};

struct ProjectVariation {
  std::string id;
  // A text trimmed (a blank one stays blank); "Variation" for anything else.
  std::string title = "Variation";
  // A text upper-cased; "PENDING" for anything else.
  std::string status = "PENDING";
  std::int64_t costDelta = 0;
  std::int64_t revenueDelta = 0;
  // The text as sent; empty for anything else.
  std::string currency;
  // The object elements, in order.
  std::vector<ProjectVariationLine> lines;
  // An ISO-8601 text; none for anything else.
  std::optional<tessarel::DateTime> approvedAt;

  [[nodiscard]] static ProjectVariation fromJson(const tessarel::Json& json);
  // The object elements of an array; anything else is the empty list.
  [[nodiscard]] static std::vector<ProjectVariation> listFromJson(const std::optional<tessarel::Json>& body);

  // PENDING or SUBMITTED: offers approval and counts toward the open revenue.
  [[nodiscard]] bool isDecidable() const { return status == "PENDING" || status == "SUBMITTED"; }
  [[nodiscard]] bool isApproved() const { return status == "APPROVED"; }
  // REJECTED or CANCELLED: drawn muted.
  [[nodiscard]] bool isTerminalMute() const { return status == "REJECTED" || status == "CANCELLED"; }
  // The status chip's label: one of the five, anything else "PENDING".
  [[nodiscard]] std::string statusLabel() const;
  // The variation's own currency trimmed, else `fallback`; none when both are empty.
  [[nodiscard]] std::optional<std::string> currencyOr(std::optional<std::string> fallback) const;
};

// How a delta is coloured: a cost increase or revenue decrease is an error, a saving or gain is good, zero muted.
enum class VariationDeltaTone { muted, error, good };
[[nodiscard]] VariationDeltaTone variationDeltaTone(std::int64_t cents, bool costSide);
// "+" and the formatted amount when positive, the formatted amount otherwise; with `zeroDash`, "—" for zero.
[[nodiscard]] std::string variationDeltaText(std::int64_t cents, const std::optional<std::string>& currency,
                                             bool zeroDash = false);

// The sum of the revenue deltas of the decidable variations.
[[nodiscard]] std::int64_t variationOpenRevenue(const std::vector<ProjectVariation>& variations);
// "3 VARIATIONS · $1,200.00 OPEN REVENUE", or "3 VARIATIONS" when the open revenue is zero.
[[nodiscard]] std::string variationRegisterChipText(const std::vector<ProjectVariation>& variations,
                                                    const std::optional<std::string>& currency);
// Who did an audited thing: the user's name or e-mail, else the role; none without an actor or when both are empty.
[[nodiscard]] std::optional<std::string> variationAuditActorName(const CadixFinanceAuditEvent& event);

}  // namespace cadix
