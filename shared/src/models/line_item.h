#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/base_model_with_status.h"
#include "shared/src/models/code_compliance.h"
#include "shared/src/models/cost_type.h"
#include "shared/src/models/edit_log.h"
#include "shared/src/models/line_item_citation.h"
#include "shared/src/models/measurement_ref.h"

namespace tessarel {

class Assessment;
class AssessmentFile;
class AssessmentImage;
class DamageItem;
class Message;
class PDFPage;
class User;

// The one record behind every priced or tracked item: an estimate line, a group of lines, a product of a
// material list, a to-do entry, an issue or task of the hub, a support ticket. It may hold its parent, its
// children and the items it depends on.
class LineItem : public BaseModelWithStatus {
 public:
  // The move and the destruction are compiled once, with the record, rather than in each file that holds one.
  LineItem(const LineItem&) = default;
  LineItem(LineItem&&) noexcept;
  LineItem& operator=(const LineItem&) = default;
  LineItem& operator=(LineItem&&) noexcept = default;
  ~LineItem() override;
  explicit LineItem(std::string id) : BaseModelWithStatus(std::move(id)) {}

  // Absent and null alike: "" id, checked, not selected, empty lists, `codeCompliances` none. Reals take
  // numbers only, the two confidences numeric text too (FormatError when it is no number). Nested records
  // other than the damage item are read only when they carry an "id". A mistyped value throws JsonTypeError,
  // except within a citation: that citation alone is left out, with a warning. A cost that comes out not finite
  // ({"unitPrice": 1e308, "quantity": 10}) keeps the record, its cost unavailable, and a margin or discount outside
  // 0 to 1 is kept as sent; each is logged once (line_item_pricing.h).
  [[nodiscard]] static LineItem fromJson(const Json& object);
  // The base keys, then the own keys in their fixed order: "isChecked", "isSelected" and "orderKey" always,
  // the rest when set, lists when not empty, "cost" by the cost rule, "timeStart" and "timeEnd" in their own
  // zone. A record already being written further out (a two-way parent link) is written as {"id": ...}.
  [[nodiscard]] Json toJson() const override;
  // The base map, then all 55 own keys with their in-memory values, "cost" by the cost rule.
  [[nodiscard]] FieldMap toMap() const override;
  // Merges a fresher copy (usually another instance's toJson) in place, key by key; see line_item.cpp.
  // Throws at the first mistyped key, keeping the keys applied before it.
  void updateFromJson(const Json& changes) override;

  // The children's costs rolled up, PRODUCT children left out; else the stored cost; else the leaf price of
  // line_item_pricing.h, unitPrice × quantity × (1 − discount) ÷ (1 − margin), 0 for a margin of 1 or more; none
  // without a price or a quantity. A child that leads back to an item being costed is left out. None too when the
  // cost is unavailable.
  [[nodiscard]] std::optional<double> cost() const;
  // The cost came out not finite (a huge price, or children whose sum overflows), or a costed child's did: no figure
  // can stand for it, so views show it as unavailable and so do the totals that include it. Such a record is
  // written without a "cost".
  [[nodiscard]] bool costUnavailable() const;
  // `lineItemType` is exactly "GROUP".
  [[nodiscard]] bool isGroupItem() const { return lineItemType == "GROUP"; }
  // The user of the last modification, none without one.
  [[nodiscard]] std::shared_ptr<User> lastModifiedByUser() const;

  // The "fields" object of `customFieldValues`, field id to value; an empty object for none or a text that
  // is not such an object. Never throws.
  [[nodiscard]] Json customFieldValuesMap() const;
  // The new compact text {"v":1,"fields":{...}} with the field set (a replaced field keeps its place, a new
  // one goes last) or removed. The record itself is not changed.
  [[nodiscard]] std::string setCustomFieldValue(std::string_view fieldId, const Json& value) const;
  [[nodiscard]] std::string removeCustomFieldValue(std::string_view fieldId) const;

  bool isChecked = true;
  bool isSelected = false;
  std::optional<std::string> name;
  std::optional<std::string> lineItemType;  // a LineItemType wire value, compared as text
  std::optional<CostType> costType;
  std::optional<std::string> ledgerCategoryRef;
  std::optional<bool> isLocked;
  std::optional<double> unitPrice;
  std::optional<double> quantity;
  std::optional<std::string> unit;
  std::optional<std::string> pricingMode;                      // "rateBased" or "aggregate"
  std::optional<double> margin;                                // share of the selling price, 0 to 1
  std::optional<double> discount;                              // 0 to 1
  std::optional<std::vector<CodeCompliance>> codeCompliances;  // none and empty differ
  std::shared_ptr<DamageItem> damageItem;
  std::optional<std::string> description;
  std::optional<std::string> explanation;
  std::optional<std::string> inclusions;
  std::optional<std::string> exclusions;
  std::optional<std::string> costExplanation;
  std::optional<std::string> location;  // the nested image's location; no key of its own
  std::optional<double> confidenceScore;
  std::optional<std::string> materialName;
  std::optional<std::string> brand;
  std::optional<std::string> sourceUrl;
  std::optional<std::string> sourceName;
  std::optional<double> storedCost;  // the "cost" as received; readers want cost()
  std::optional<double> costBeforeMargin;
  std::shared_ptr<AssessmentImage> assessmentImage;
  std::shared_ptr<AssessmentFile> assessmentFile;
  std::optional<std::string> pdfPageId;
  std::shared_ptr<PDFPage> pdfPage;
  std::optional<bool> extractedFromPdfPage;
  std::optional<std::int64_t> pdfPageNumber;
  std::optional<std::vector<double>> pdfBoundingBox;
  std::optional<double> pdfExtractionConfidence;
  std::shared_ptr<LineItem> parentLineItem;
  std::vector<std::shared_ptr<LineItem>> childLineItems;
  std::vector<std::shared_ptr<LineItem>> dependencyLineItems;
  std::optional<std::string> tags;  // tokens separated by commas or blanks
  std::optional<std::string> priority;
  std::optional<std::string> customFieldValues;  // JSON text, see customFieldValuesMap
  std::optional<std::int64_t> orderKey;          // position among siblings
  std::optional<DateTime> timeStart;
  std::optional<DateTime> timeEnd;
  std::optional<std::string> warningMessage;
  std::optional<double> timeSpent;
  std::optional<double> timeEstimated;
  std::optional<bool> isTimerRunning;
  std::vector<std::shared_ptr<User>> assignedUser;
  std::shared_ptr<User> createdBy;                // read, never written
  std::shared_ptr<Assessment> relatedAssessment;  // read, never written
  std::vector<std::shared_ptr<Message>> messages;
  std::vector<std::shared_ptr<AssessmentFile>> attachments;
  std::vector<EditLog> approvedBy;
  std::vector<EditLog> modifiedBy;  // the last entry is the latest edit
  std::vector<LineItemCitation> citations;
  std::vector<MeasurementRef> measurementRefs;
};

}  // namespace tessarel
