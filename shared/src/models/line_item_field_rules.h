#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// The values a user types for a line item, in the grid and in the add and edit dialogs.
enum class LineItemField { name, description, quantity, unit, unitPrice, cost, margin, markup, discount };

// Whose wording a refusal takes. The three refuse the same values; each says so in its own words.
enum class LineItemFieldSurface { grid, addDialog, editDialog };

struct LineItemFieldContext {
  LineItemFieldSurface surface = LineItemFieldSurface::grid;
  // The item prices its children (a pricing group in the grid, a group in the edit dialog).
  bool group = false;
};

// A typed value as the rules read it, or the message that refuses it.
struct LineItemTypedValue {
  std::optional<std::string> error;
  // Name, description and unit, trimmed.
  std::string text;
  // Quantity as typed; unit price and cost to whole cents; margin, markup and discount as fractions (12.5 gives
  // 0.125).
  double number = 0;

  [[nodiscard]] bool ok() const { return !error; }
};

// The one set of rules for what a line item takes: name, description and unit must not be blank; a quantity must be
// above 0; unit price, cost and markup must not be negative; quantity, unit price and cost are at most kLargestAmount,
// past which every surface says "Enter a valid number"; a margin lies in [0, 100) and a discount in [0, 100]
// percent. Text is read without the locale: digits with an optional sign, point and exponent, blanks around ignored;
// quantity, unit price and cost may group thousands with "," ("1,250.5", never "1,5"), and money may follow the
// currency symbol ("$12.50"). Money is read from its decimal text to cents.
class LineItemFieldRules {
 public:
  // Far above any real price or quantity, and low enough that an amount in cents and a cost of several such values
  // stay exact integers of cents in a double.
  static constexpr double kLargestAmount = 999'999'999.99;
  // The grid's words for text that is no number; every surface uses them for a value past kLargestAmount, and the add
  // dialog for a key its number fields refuse.
  static constexpr const char* kNotANumber = "Enter a valid number";

  [[nodiscard]] static LineItemTypedValue read(LineItemField field, std::string_view text,
                                               const LineItemFieldContext& context);
};

}  // namespace tessarel
