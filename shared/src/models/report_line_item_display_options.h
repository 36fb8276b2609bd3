#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The line-item columns of a report's schedule, in the order of the "line_item_fields" object.
enum class ReportLineItemField : std::uint8_t {
  level,
  name,
  type,
  quantity,
  unit,
  unitPrice,
  discount,
  totalPrice,
  source
};

inline constexpr std::array<ReportLineItemField, 9> kReportLineItemFields = {
    ReportLineItemField::level,    ReportLineItemField::name,       ReportLineItemField::type,
    ReportLineItemField::quantity, ReportLineItemField::unit,       ReportLineItemField::unitPrice,
    ReportLineItemField::discount, ReportLineItemField::totalPrice, ReportLineItemField::source};

// The column's key in "line_item_fields": "level", "unit_price", ...
[[nodiscard]] std::string_view reportLineItemFieldKey(ReportLineItemField field);

// Which line-item columns a generated report shows, whether leaf items are hidden, and whether a total with tax is
// printed. An immutable value: every change makes a new one, and every value keeps includeTotalWithTax() true
// only while the total price column is shown and a tax rate is set.
class ReportLineItemDisplayOptions {
 public:
  // The options given; the rest keep their values. A tax rate or name can be set or replaced, never cleared.
  struct Changes {
    std::optional<bool> hideLeafItems;
    std::optional<bool> includeTotalWithTax;
    std::optional<bool> showDiscount;
    std::optional<bool> showLevel;
    std::optional<bool> showQuantity;
    std::optional<bool> showSource;
    std::optional<bool> showTotalPrice;
    std::optional<bool> showType;
    std::optional<bool> showUnit;
    std::optional<bool> showUnitPrice;
    std::optional<std::string> taxName;
    std::optional<double> taxRate;
  };

  // The dialog's starting point: quantity, unit, unit price and total price shown; nothing else; no tax.
  ReportLineItemDisplayOptions() = default;

  [[nodiscard]] ReportLineItemDisplayOptions copyWith(const Changes& changes) const;
  // The field's column shown or hidden; the name column has no option, so it changes nothing.
  [[nodiscard]] ReportLineItemDisplayOptions withFieldVisibility(ReportLineItemField field, bool visible) const;
  // The report's "hideItems" object: "line_item_fields" (true for a hidden column, "margin" always hidden),
  // "hide_leaf_items", "include_total_with_tax", "tax_rate" when set and "tax_name" trimmed when not empty.
  [[nodiscard]] Json mergeIntoHideItems() const;

  [[nodiscard]] bool showLevel() const { return showLevel_; }
  [[nodiscard]] bool showType() const { return showType_; }
  [[nodiscard]] bool showQuantity() const { return showQuantity_; }
  [[nodiscard]] bool showUnit() const { return showUnit_; }
  [[nodiscard]] bool showUnitPrice() const { return showUnitPrice_; }
  [[nodiscard]] bool showDiscount() const { return showDiscount_; }
  [[nodiscard]] bool showTotalPrice() const { return showTotalPrice_; }
  [[nodiscard]] bool showSource() const { return showSource_; }
  [[nodiscard]] bool hideLeafItems() const { return hideLeafItems_; }
  [[nodiscard]] bool includeTotalWithTax() const { return includeTotalWithTax_; }
  [[nodiscard]] const std::optional<double>& taxRate() const { return taxRate_; }
  [[nodiscard]] const std::optional<std::string>& taxName() const { return taxName_; }
  // Whether the field's column is shown; the name column always is.
  [[nodiscard]] bool isShown(ReportLineItemField field) const;

  friend bool operator==(const ReportLineItemDisplayOptions&, const ReportLineItemDisplayOptions&) = default;

 private:
  bool showLevel_ = false;
  bool showType_ = false;
  bool showQuantity_ = true;
  bool showUnit_ = true;
  bool showUnitPrice_ = true;
  bool showDiscount_ = false;
  bool showTotalPrice_ = true;
  bool showSource_ = false;
  bool hideLeafItems_ = false;
  bool includeTotalWithTax_ = false;
  std::optional<double> taxRate_;
  std::optional<std::string> taxName_;
};

}  // namespace tessarel
