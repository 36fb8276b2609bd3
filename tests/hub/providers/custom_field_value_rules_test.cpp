/*
 * Checks the pure rules that turn custom field values into chip text, and typed or picked input
 * into stored JSON. No backend or container is needed: field definitions, users and roles are
 * built in place, mostly as tables of cases. In the functions that make a stored value, an empty
 * optional means that the field is to be cleared. Display functions take a pointer to the value,
 * where null stands for no value. Tests that depend on the local day set the process's time zone
 * for their own duration.
 */
#include "hub/providers/custom_field_value_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/assessment.h"
#include "shared/src/models/custom_field_definition.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace cadix::custom_field_value_rules_test {
namespace {

using tessarel::CustomFieldDefinition;
using tessarel::CustomFieldType;
using tessarel::Json;

// Options are stored as JSON text, so they are dumped here. A null argument leaves them unset,
// which differs from an empty list.
CustomFieldDefinition field(CustomFieldType type, Json options = nullptr) {
  CustomFieldDefinition definition;
  definition.fieldType = type;
  definition.name = "Field";
  if (!options.is_null()) definition.options = options.dump();
  return definition;
}

// Ids and labels differ in case, so a result shows whether an id or its label was used.
const Json kOptions =
    Json::array({{{"id", "a"}, {"label", "A"}}, {{"id", "b"}, {"label", "B"}}, {{"id", "c"}, {"label", "C"}}});

// Without names the user has an id alone, which is how the nameless cases are made.
std::shared_ptr<tessarel::User> person(const std::string& id, std::optional<std::string> first = std::nullopt,
                                       std::optional<std::string> last = std::nullopt) {
  return std::make_shared<tessarel::User>(id, std::nullopt, std::move(first), std::move(last));
}

// The process's zone for one test; the rules read local days through it.
class ScopedZone {
 public:
  explicit ScopedZone(const char* zone) {
    // Copies the old value, because the pointer from getenv may not stay valid after setenv.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    // Makes the C library read TZ again.
    tzset();
  }
  // Unsets the variable if it was not set before, as an empty TZ is not the same as none. Runs at
  // the end of the test even if an assertion returns early.
  ~ScopedZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

// A value whose JSON type does not suit the field gives no text instead of an error, because the
// stored object may have been written by another client.
TEST(CustomFieldValueRulesTest, TheChipTextFollowsTheFieldTypeAndShowsNothingForAValueThatDoesNotFit) {
  // Fixes the day on which the stored midnight falls; in a zone west of UTC the same instant would
  // be shown as Mar 6.
  ScopedZone zone("UTC");
  // One user has a name and two have none. Any name found wins, so u2 with u1 reads "Dana Reyes",
  // whereas u3 with u2 falls back to the count "2 user(s)".
  const CustomFieldUsers users{person("u1", "Dana", "Reyes"), person("u2"), person("u3")};
  const struct {
    const char* label;
    CustomFieldDefinition field;
    Json value;
    std::optional<std::string> shown;
  } cases[] = {
      {"a text", field(CustomFieldType::TEXT), "Leak in bay 3", "Leak in bay 3"},
      {"an empty text", field(CustomFieldType::TEXT), "", std::nullopt},
      {"a list in a text field", field(CustomFieldType::TEXT), Json::array({"x"}), std::nullopt},
      {"a real five", field(CustomFieldType::NUMBER), 5.0, "5.0"},
      {"another client's integer five", field(CustomFieldType::NUMBER), 5, "5"},
      {"a fraction", field(CustomFieldType::NUMBER), 12.5, "12.5"},
      {"a stored time", field(CustomFieldType::DATE), "2025-03-07T00:00:00.000Z", "Mar 7, 2025"},
      {"a text that is no time", field(CustomFieldType::DATE), "soon", std::nullopt},
      {"a number in a date field", field(CustomFieldType::DATE), 4, std::nullopt},
      {"a known option", field(CustomFieldType::SINGLE_SELECT, kOptions), "b", "B"},
      {"an unknown option shows raw", field(CustomFieldType::SINGLE_SELECT, kOptions), "gone", "gone"},
      {"options in option order", field(CustomFieldType::MULTI_SELECT, kOptions), Json::array({"c", "a"}), "A, C"},
      {"an unknown id left out", field(CustomFieldType::MULTI_SELECT, kOptions), Json::array({"a", "x"}), "A"},
      {"no option matches", field(CustomFieldType::MULTI_SELECT, kOptions), Json::array({"x"}), std::nullopt},
      {"a named user", field(CustomFieldType::PEOPLE), Json::array({"u2", "u1"}), "Dana Reyes"},
      {"two nameless users", field(CustomFieldType::PEOPLE), Json::array({"u3", "u2"}), "2 user(s)"},
      {"a user who left", field(CustomFieldType::PEOPLE), Json::array({"u9"}), std::nullopt},
  };
  for (const auto& c : cases) {
    // Multi-select text follows the definition and not the value: the stored "c", "a" is shown as
    // "A, C". An unknown id is shown raw in a single select but left out of a multi-select.
    EXPECT_EQ(customFieldDisplayText(c.field, &c.value, users), c.shown) << c.label;
  }
  // A null pointer, as opposed to a JSON value that is null.
  EXPECT_EQ(customFieldDisplayText(field(CustomFieldType::TEXT), nullptr, users), std::nullopt) << "no value";
}

// Zero and false are real values and count as present. An empty list does not, while an empty
// object does, since only null, texts and lists have an empty form here.
TEST(CustomFieldValueRulesTest, PresenceCountsNonEmptyTextsListsAndAnyOtherValue) {
  const struct {
    Json value;
    bool present;
  } cases[] = {{nullptr, false}, {"", false},   {Json::array(), false},   {"x", true},
               {0, true},        {false, true}, {Json::array({1}), true}, {Json::object(), true}};
  for (const auto& c : cases) EXPECT_EQ(customFieldHasValue(&c.value), c.present) << c.value.dump();
  EXPECT_FALSE(customFieldHasValue(nullptr));
}

// A blank text clears the field, so no empty string gets stored.
TEST(CustomFieldValueRulesTest, TypedTextIsStoredTrimmedAndBlanksClear) {
  EXPECT_EQ(customFieldTextValue("  Roof  "), Json("Roof"));
  EXPECT_EQ(customFieldTextValue(" \t "), std::nullopt);
  EXPECT_EQ(customFieldTextValue(""), std::nullopt);
}

// Whole numbers are stored as reals too, so a typed "5" goes out as 5.0.
TEST(CustomFieldValueRulesTest, TypedNumbersAreStoredAsRealsAndTextsThatAreNoNumberClear) {
  const struct {
    const char* typed;
    std::optional<std::string> wire;
  } must[] = {{"5", "5.0"}, {" 12.5 ", "12.5"}, {"-3", "-3.0"}, {"0.25", "0.25"}};
  for (const auto& c : must) {
    const auto value = customFieldNumberValue(c.typed);
    ASSERT_TRUE(value) << c.typed;
    // The type is checked on its own because a JSON integer 5 and a real 5.0 compare as equal.
    EXPECT_TRUE(value->is_number_float()) << c.typed;
    EXPECT_EQ(value->dump(), *c.wire) << c.typed;
    // The number box gets the stored form back, so "5" is shown as "5.0" when it is opened again.
    EXPECT_EQ(customFieldNumberText(&*value), *c.wire) << c.typed;
  }
  // Covers states that occur halfway through typing, such as a lone minus or point.
  for (const char* typed : {"", "-", ".", "1.2.3", "  "})
    EXPECT_EQ(customFieldNumberValue(typed), std::nullopt) << typed;
}

TEST(CustomFieldValueRulesTest, APickedDayIsStoredAsItsLocalMidnightInUtcAndShownAsThatDay) {
  // In POSIX notation the sign is reversed, so this zone is 13 hours ahead of UTC.
  ScopedZone zone("<+13>-13");
  const auto day = tessarel::DateTime::local(2025, 3, 7);
  const Json stored = customFieldDateValue(day);
  // Midnight on March 7 less 13 hours is 11:00 on March 6 in UTC. The stored date is thus a day
  // earlier, and reading it in the same zone brings March 7 back.
  EXPECT_EQ(stored, Json("2025-03-06T11:00:00.000Z"));
  EXPECT_EQ(customFieldDisplayText(field(CustomFieldType::DATE), &stored, {}), "Mar 7, 2025");
}

// Toggling adds a missing id at the end and removes a present one.
TEST(CustomFieldValueRulesTest, TheMultipleChoiceSelectionKeepsTheOrderOfTaps) {
  std::vector<std::string> fromA{"a"};
  fromA = toggleCustomFieldSelection(fromA, "b");
  fromA = toggleCustomFieldSelection(fromA, "c");
  EXPECT_EQ(fromA, (std::vector<std::string>{"a", "b", "c"}));
  std::vector<std::string> fromAll{"a", "b", "c"};
  // Off and on again moves "a" to the end: a, b, c becomes b, c and then b, c, a.
  fromAll = toggleCustomFieldSelection(fromAll, "a");
  fromAll = toggleCustomFieldSelection(fromAll, "a");
  EXPECT_EQ(fromAll, (std::vector<std::string>{"b", "c", "a"}));
  // An empty selection clears the field, while ids are stored as given, without a look at the
  // options.
  EXPECT_EQ(customFieldListValue({}), std::nullopt);
  EXPECT_EQ(customFieldListValue({"a", "x"}), Json::array({"a", "x"}));
}

TEST(CustomFieldValueRulesTest, TheNumberBoxKeepsOnlyDigitsThePointAndTheMinus) {
  // Filters characters and does not check the form: the letters, the comma and the space go, and
  // "125.-3" remains although it is no number. The comma is dropped, not read as a decimal point.
  EXPECT_EQ(customFieldNumericCharacters("1a2,5.-e3 "), "125.-3");
}

TEST(CustomFieldValueRulesTest, ProjectUsersAreTheRolesWithAUserAndNoDeletionInRoleOrder) {
  // Of the four roles, the one without a user and the deleted one drop out, which leaves u2 and u3
  // in role order.
  auto project = std::make_shared<tessarel::Assessment>(std::string("prj"));
  const auto role = [](std::shared_ptr<tessarel::User> user, bool deleted) {
    auto made = std::make_shared<tessarel::UserRole>(std::string("r"));
    made->user = std::move(user);
    if (deleted) made->deletedAt = tessarel::DateTime::utc(2025, 1, 1);
    return made;
  };
  project->userRoles = {role(person("u2", "Priya"), false), role(nullptr, false), role(person("u1"), true),
                        role(person("u3", "Sam"), false)};
  const CustomFieldUsers users = customFieldProjectUsers({project}, "prj");
  ASSERT_EQ(users.size(), 2U);
  EXPECT_EQ(users[0]->id, "u2");
  EXPECT_EQ(users[1]->id, "u3");
  // A project id that is not in the list gives no users.
  EXPECT_TRUE(customFieldProjectUsers({project}, "other").empty());
  // Picked in the opposite order, yet the names come out in the order of the project's users.
  const Json picked = Json::array({"u3", "u2"});
  EXPECT_EQ(customFieldUserNames(customFieldSelectedUsers(users, &picked)), "Priya, Sam");
}

TEST(CustomFieldValueRulesTest, TypesAreOfferedInTheFixedOrderWithTheirLabels) {
  std::vector<std::string> labels;
  // Walks the offered order and maps each type to its label, so a change in either one shows up
  // here.
  for (const auto type : customFieldTypeOrder()) labels.push_back(customFieldTypeLabel(type));
  EXPECT_EQ(labels, (std::vector<std::string>{"Text", "Number", "Date", "Single select", "Multi-select", "People"}));
}

}  // namespace
}  // namespace cadix::custom_field_value_rules_test
