// The unit field in a real window: its suggestions follow the text and the unit system, and it reports changes,
// submissions and chosen units.

#include "app/screens/assessments/widgets/line_item_views/line_item_unit_autocomplete_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/screens/assessments/widgets/line_item_views/line_item_views_test_support.h"

namespace tessarel::line_item_unit_autocomplete_field_test {
namespace {

using Units = std::vector<std::string>;

// Adds nothing to the base fixture; the empty class gives these tests a suite name of their own.
class LineItemUnitAutocompleteFieldTest : public test::LineItemViewWindowTest {};

TEST_F(LineItemUnitAutocompleteFieldTest, SuggestionsFollowTheTextAndTheUnitSystem) {
  LineItemUnitAutocompleteField field;
  show(field, 300, 80);
  field.set_text("M");
  // Matching ignores case and looks anywhere in the unit, so "M" also finds "lm" and "sum". As
  // "lm" stands between "m2" and "m3", units that start with the text are not grouped first.
  EXPECT_EQ(field.suggestions(), (Units{"m", "m2", "lm", "m3", "sum"}));
  field.setUnitSystem(std::string("Imperial"));
  field.set_text("ft");
  EXPECT_EQ(field.suggestions(), (Units{"ft", "sqft", "cuft"}));
  field.set_text("xyz");
  EXPECT_TRUE(field.suggestions().empty());
  field.set_text("");
  // Empty text filters nothing out, whereas text that matches no unit, such as "xyz" above, leaves
  // the list empty.
  EXPECT_EQ(field.suggestions().size(), 13u);
  EXPECT_EQ(field.get_alignment(), 0.0F);
}

TEST_F(LineItemUnitAutocompleteFieldTest, ReportsChangesSubmissionsAndChosenUnits) {
  std::vector<std::string> changed, submitted, selected;
  // The callbacks hold references to the three vectors, so these are declared before the field and
  // outlive it.
  LineItemUnitAutocompleteField field(std::nullopt,
                                      {.onChanged = [&](const std::string& text) { changed.push_back(text); },
                                       .onSubmitted = [&](const std::string& text) { submitted.push_back(text); },
                                       .onSelected = [&](const std::string& unit) { selected.push_back(unit); }});
  show(field, 300, 80);
  field.set_text("m");
  field.activate();
  field.choose("m2");
  EXPECT_EQ(field.get_text(), "m2");
  // Choosing "m2" after the activation adds no second submission.
  EXPECT_EQ(submitted, Units{"m"});
  EXPECT_EQ(selected, Units{"m2"});
  // Stops the test here when nothing was reported, because front() and back() on an empty vector
  // are undefined.
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(changed.front(), "m");
  EXPECT_EQ(changed.back(), "m2");
}

}  // namespace
}  // namespace tessarel::line_item_unit_autocomplete_field_test
