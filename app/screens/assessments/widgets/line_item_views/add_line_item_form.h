#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_type.h"

namespace tessarel {

// The add dialog's form without a window: its texts as typed, its rules, the cost preview and the item it builds.
// Numbers are read without the locale; the unit price as typed money (to whole cents).
class AddLineItemForm {
 public:
  struct Choice {
    LineItemType type;
    const char* label;
  };

  struct Errors {
    std::optional<std::string> name, quantity, unit, type, unitPrice, margin, markup, discount, description;
    [[nodiscard]] bool any() const;
  };

  // How the parent's cost changes when the new item joins its children.
  struct ParentImpact {
    std::string name;  // trimmed, "Parent line item" when blank
    double before = 0;
    double after = 0;
    double change = 0;  // 0 when its magnitude is below 0.005
  };

  static constexpr const char* kTitle = "Add New Line Item";
  static constexpr const char* kRewriteBlankWarning = "Please enter some text before using AI rewrite";

  // The nine estimating types offered, "SOQ" to "Group".
  [[nodiscard]] static const std::vector<Choice>& typeChoices();
  // Text a number field takes: digits with at most one decimal point (`^\d*\.?\d*`), the empty text too.
  [[nodiscard]] static bool acceptsNumberText(std::string_view text);
  // "Hourly Rate" for labour, else "Unit Price".
  [[nodiscard]] static std::string priceLabel(LineItemType type);
  // The symbol, then the magnitude with two decimals and no grouping; "-" before the symbol when negative.
  [[nodiscard]] static std::string moneyText(std::string_view currencySymbol, double amount);

  std::string name;
  std::string description;
  std::string quantity = "1";
  std::string unitPrice = "0";
  std::string margin = "0";
  std::string markup = "0";
  std::string discount = "0";
  LineItemType type = LineItemType::MATERIAL;
  std::string unit = "each";

  // Chooses a type and its default unit, replacing a unit chosen before.
  void selectType(LineItemType chosen);

  // Every message "Add Item" shows, by LineItemFieldRules in the dialog's words.
  [[nodiscard]] Errors validate() const;
  // unit price × quantity × (1 − discount%) ÷ (1 − margin%), a field that is empty or no number counting 0; 0 when
  // the margin is 100 % or more.
  [[nodiscard]] double totalCost() const;
  // The preview item, id "preview-child"; never sent.
  [[nodiscard]] LineItem proposedItem() const;
  // The parent's cost with the proposed item among its children, by the model's cost rule.
  [[nodiscard]] std::optional<double> parentCostAfterAdd(const LineItem& parent) const;
  [[nodiscard]] ParentImpact parentImpact(const LineItem& parent) const;
  // The item "Add Item" hands on: the wall time in milliseconds as a temporary id, the texts as typed, margin and
  // discount as fractions. It carries no parent link. Call only after validate() passed.
  [[nodiscard]] LineItem buildItem(std::int64_t wallMillis) const;
};

}  // namespace tessarel
