/*
 * Checks the reading of text typed into a line item field, on the grid and in the add and edit
 * dialogs. One table holds accepted text with the value it gives, the other refused text with the
 * message of one surface, and both run through LineItemFieldRules::read on all three surfaces.
 * Surfaces may differ in wording but not in what they accept, so a changed limit must hold on all
 * of them.
 */
#include "shared/src/models/line_item_field_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel::line_item_field_rules_test {
namespace {

using Field = LineItemField;
using Surface = LineItemFieldSurface;

constexpr Surface kGrid = Surface::grid;
constexpr Surface kAdd = Surface::addDialog;
constexpr Surface kEdit = Surface::editDialog;

// A row fills number or kept, by the kind of field, and leaves the other at 0 or empty. The test
// compares both, so read must leave the unused one at its default.
struct Accepted {
  Field field;
  std::string text;
  // Percentage fields are typed in percent and kept as a share: 99.99 gives 0.9999 and a markup of
  // 250 gives 2.5.
  double number;
  std::string kept;  // for the text fields
};

// Pairs a text with the exact message of one surface; that the other surfaces refuse it too is
// checked without their wording.
struct Refused {
  Field field;
  std::string text;
  Surface surface;
  // Can change the wording: in the edit dialog a quantity of 0 then speaks of the group quantity,
  // while the grid keeps the same message.
  bool group;
  std::string message;
};

std::string describe(Field field, const std::string& text) {
  return std::to_string(static_cast<int>(field)) + " \"" + text + "\"";
}

// Text is trimmed, commas may group thousands and a price may start with a dollar sign, so
// $1,234.50 reads as 1234.5. The surface and the group flag must change none of this, hence the
// two outer loops.
TEST(LineItemFieldRules, EverySurfaceTakesTheSameValues) {
  const std::vector<Accepted> cases = {
      {Field::name, "  Gutter  ", 0, "Gutter"},
      {Field::description, "Replace the gutter", 0, "Replace the gutter"},
      {Field::unit, " m2 ", 0, "m2"},
      {Field::quantity, "1,250.5", 1250.5, ""},
      {Field::quantity, "0.001", 0.001, ""},
      {Field::unitPrice, "0", 0, ""},
      {Field::unitPrice, "12.5", 12.5, ""},
      {Field::cost, "1,000", 1000, ""},
      {Field::unitPrice, "$1,234.50", 1234.5, ""},
      {Field::margin, "0", 0, ""},
      {Field::margin, "99.99", 0.9999, ""},
      {Field::markup, "250", 2.5, ""},
      {Field::discount, "100", 1, ""},
      {Field::discount, "0", 0, ""},
      // The largest amount a quantity or money field keeps.
      {Field::quantity, "999,999,999.99", 999999999.99, ""},
      {Field::unitPrice, "$999,999,999.99", 999999999.99, ""},
  };
  for (const Surface surface : {kGrid, kAdd, kEdit}) {
    for (const bool group : {false, true}) {
      for (const Accepted& accepted : cases) {
        SCOPED_TRACE(describe(accepted.field, accepted.text) + " on surface " +
                     std::to_string(static_cast<int>(surface)) + (group ? " (group)" : ""));
        const LineItemTypedValue value =
            LineItemFieldRules::read(accepted.field, accepted.text, {.surface = surface, .group = group});
        // The streamed part runs only when the assertion fails, so error is not dereferenced for
        // an accepted value, which has none.
        ASSERT_TRUE(value.ok()) << *value.error;
        EXPECT_EQ(value.text, accepted.kept);
        EXPECT_DOUBLE_EQ(value.number, accepted.number);
      }
    }
  }
}

// The rows also fix the order of the checks. A cost of -1e12 is called negative and not too large,
// so the sign comes before the size, and an empty number field in the add dialog is Required while
// a lone point gets the range message. A comma that does not group thousands is refused, so 1,5
// reads neither as 15 nor as 1.5. The ends of the ranges differ: 100 is refused as a margin but
// accepted as a discount.
TEST(LineItemFieldRules, EverySurfaceRefusesTheSameValuesInItsOwnWords) {
  const std::vector<Refused> cases = {
      // Text fields: blank, trimmed.
      {Field::name, "   ", kGrid, false, "Name is required"},
      {Field::name, "", kAdd, false, "Name is required"},
      {Field::name, " ", kEdit, false, "Name is required"},
      {Field::description, "", kAdd, false, "Description is required"},
      {Field::description, "  ", kEdit, false, "Description is required"},
      {Field::unit, "", kGrid, false, "Unit is required"},
      {Field::unit, "", kAdd, false, "Unit is required"},
      // Quantity: above 0 everywhere.
      {Field::quantity, "", kGrid, false, "Enter a valid number"},
      {Field::quantity, "abc", kGrid, false, "Enter a valid number"},
      {Field::quantity, "0", kGrid, false, "Quantity must be greater than 0"},
      {Field::quantity, "-3", kGrid, true, "Quantity must be greater than 0"},
      {Field::quantity, "", kAdd, false, "Required"},
      {Field::quantity, ".", kAdd, false, "Must be > 0"},
      {Field::quantity, "0", kAdd, false, "Must be > 0"},
      {Field::quantity, "x", kEdit, false, "Enter a valid quantity"},
      {Field::quantity, "0", kEdit, true, "Group quantity must be greater than 0"},
      {Field::quantity, "-1", kEdit, false, "Quantity must be greater than 0"},
      // Unit price: not negative everywhere, a leaf of the grid too.
      {Field::unitPrice, "-5", kGrid, false, "Unit price cannot be negative"},
      {Field::unitPrice, "-5", kGrid, true, "Unit price cannot be negative"},
      {Field::unitPrice, "five", kGrid, false, "Enter a valid number"},
      {Field::unitPrice, "", kAdd, false, "Required"},
      {Field::unitPrice, "-5", kAdd, false, "Must be >= 0"},
      {Field::unitPrice, "-5", kEdit, false, "Enter a valid unit price"},
      {Field::unitPrice, "x12", kGrid, false, "Enter a valid number"},
      {Field::quantity, "1,5", kGrid, false, "Enter a valid number"},
      {Field::quantity, "1,5", kEdit, false, "Enter a valid quantity"},
      {Field::unitPrice, "12,50", kGrid, false, "Enter a valid number"},
      // Cost: the grid and the edit dialog.
      {Field::cost, "-1", kGrid, false, "Cost cannot be negative"},
      {Field::cost, "1e999", kGrid, false, "Enter a valid number"},
      {Field::cost, "-1", kEdit, false, "Enter a valid total cost"},
      // Past the largest amount: one message on every surface.
      {Field::quantity, "100000000000000000000", kAdd, false, "Enter a valid number"},
      {Field::quantity, "1e20", kGrid, false, "Enter a valid number"},
      {Field::quantity, "1000000000", kEdit, true, "Enter a valid number"},
      {Field::unitPrice, "1,000,000,000", kAdd, false, "Enter a valid number"},
      {Field::unitPrice, "999999999999999999999999", kEdit, false, "Enter a valid number"},
      {Field::cost, "1e12", kGrid, false, "Enter a valid number"},
      {Field::cost, "-1e12", kGrid, false, "Cost cannot be negative"},
      // Margin: [0, 100).
      {Field::margin, "100", kGrid, false, "Margin must be below 100%"},
      {Field::margin, "-5", kGrid, false, "Margin must be below 100%"},
      {Field::margin, "12%", kGrid, false, "Enter a valid percentage"},
      {Field::margin, "1,5", kGrid, false, "Enter a valid percentage"},
      {Field::margin, "", kAdd, false, "Required"},
      {Field::margin, "100", kAdd, false, "Must be 0\u2013<100"},
      {Field::margin, "abc", kEdit, false, "Enter a valid margin"},
      {Field::margin, "100", kEdit, false, "Margin must be below 100%"},
      // Markup: not negative.
      {Field::markup, "-1", kGrid, false, "Markup must be 0 or more"},
      {Field::markup, "%", kGrid, false, "Enter a valid percentage"},
      {Field::markup, "", kAdd, false, "Required"},
      {Field::markup, "-1", kAdd, false, "Must be >= 0"},
      {Field::markup, "-1", kEdit, false, "Must be >= 0"},
      // Discount: [0, 100] everywhere.
      {Field::discount, "", kAdd, false, "Required"},
      {Field::discount, "100.5", kAdd, false, "Must be 0-100"},
      {Field::discount, "150", kEdit, false, "Must be 0-100"},
      {Field::discount, "-1", kEdit, false, "Must be 0-100"},
      {Field::discount, "much", kEdit, false, "Must be 0-100"},
  };
  for (const Refused& refused : cases) {
    SCOPED_TRACE(describe(refused.field, refused.text) + " on surface " +
                 std::to_string(static_cast<int>(refused.surface)) + (refused.group ? " (group)" : ""));
    const LineItemTypedValue value =
        LineItemFieldRules::read(refused.field, refused.text, {.surface = refused.surface, .group = refused.group});
    ASSERT_FALSE(value.ok());
    EXPECT_EQ(*value.error, refused.message);
    // Asks all three surfaces again with the same text and group flag, so a limit loosened on one
    // of them fails here even if the messages in the table still match.
    for (const Surface other : {kGrid, kAdd, kEdit}) {
      EXPECT_FALSE(
          LineItemFieldRules::read(refused.field, refused.text, {.surface = other, .group = refused.group}).ok())
          << "one answer on every surface";
    }
  }
}

}  // namespace
}  // namespace tessarel::line_item_field_rules_test
