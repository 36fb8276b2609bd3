/*
 * Checks how the edit dialog's texts become a PATCH body, and what saving and deleting a property
 * report. PropertyEditTexts::of gives the texts of an unedited form, a test changes some of them,
 * and propertyEditChanges compares them with the property to yield a JSON object of the differing
 * keys. An empty object means that no request is sent and the save still succeeds. The save and
 * delete tests use the fake backend and check the start of the failure messages.
 */
#include "app/services/providers/property_edit_changes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/properties_notifier.h"
#include "shared/src/models/property.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::property_edit_changes_test {
namespace {

// A property with its text fields and year filled in, so that a row's expected JSON shows just the
// field it edits. Called anew for each use, so the rows share no object.
Property full() {
  return Property::fromJson({{"id", "p1"},
                             {"name", "Bay"},
                             {"address", "1 Bay Rd"},
                             {"propertyOwner", "Kim"},
                             {"insurer", "Harbour"},
                             {"policyNumber", "HB-1"},
                             {"yearBuilt", 1975}});
}

TEST(PropertyEditChanges, OnlyChangedKeysAreSentAndMissingValuesCompareAsEmpty) {
  struct Case {
    std::string what;
    Property property;
    std::function<void(PropertyEditTexts&)> edit;
    Json changes;
  };
  // Has an id and nothing else. Its missing values have to compare equal to the form's empty
  // texts, or opening and saving such a record would send a row of empty strings.
  const Property bare = Property::fromJson({{"id", "p2"}});
  // The year has its own rules. From 1975, "1980" sends the number 1980, "old" sends null because
  // it does not parse, and an emptied text sends nothing. Without a stored year, "old" also comes
  // to null, which equals what is there, so nothing is sent. An emptied name, by contrast, is sent
  // as "".
  const std::vector<Case> cases = {
      {"untouched", full(), [](auto&) {}, Json::object()},
      {"insurer alone", full(), [](auto& t) { t.insurer = "Coast"; }, {{"insurer", "Coast"}}},
      {"emptied name", full(), [](auto& t) { t.name.clear(); }, {{"name", ""}}},
      {"same year", full(), [](auto& t) { t.yearBuilt = "1975"; }, Json::object()},
      {"other year", full(), [](auto& t) { t.yearBuilt = "1980"; }, {{"yearBuilt", 1980}}},
      {"unparsable year", full(), [](auto& t) { t.yearBuilt = "old"; }, {{"yearBuilt", nullptr}}},
      {"emptied year", full(), [](auto& t) { t.yearBuilt.clear(); }, Json::object()},
      {"untouched missing values", bare, [](auto&) {}, Json::object()},
      {"unparsable year without one", bare, [](auto& t) { t.yearBuilt = "old"; }, Json::object()},
  };
  for (const Case& c : cases) {
    // The form starts from the property's own values, so any key in the result comes from the
    // row's edit.
    PropertyEditTexts texts = PropertyEditTexts::of(c.property);
    c.edit(texts);
    EXPECT_EQ(propertyEditChanges(c.property, texts), c.changes) << c.what;
  }
}

class PropertyEditSaveTest : public test::ProvidersTest {};

TEST_F(PropertyEditSaveTest, ASaveSendsTheChangesOrNothingAndReportsItsToast) {
  backend_.respond("GET", "/go-api/properties", 200, R"({"userRoles":[]})");
  const auto watching = watch(propertiesProvider);
  const auto property = std::make_shared<Property>(full());
  // This reply is in place before the untouched save, so a PATCH sent by mistake would succeed and
  // be caught by the request log, not by an error.
  backend_.respond("PATCH", "/go-api/properties/p1", 200, R"({"id":"p1"})");
  PropertyWriteOutcome outcome =
      test::runUntilComplete(savePropertyEdits(container_, property, PropertyEditTexts::of(*property)));
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.message, "Property updated successfully");
  EXPECT_TRUE(backend_.requests().empty() || backend_.requests().back().method != "PATCH")
      << "nothing changed, nothing sent";
  PropertyEditTexts texts = PropertyEditTexts::of(*property);
  texts.insurer = "Coast";
  outcome = test::runUntilComplete(savePropertyEdits(container_, property, texts));
  EXPECT_TRUE(outcome.saved);
  // Collects the PATCH bodies of the whole test. One single entry proves both that the edited save
  // sent just the insurer and that the untouched save sent none.
  std::vector<std::string> patches;
  for (const auto& request : backend_.requests()) {
    if (request.method == "PATCH") patches.push_back(request.body);
  }
  EXPECT_EQ(patches, std::vector<std::string>{R"({"insurer":"Coast"})"});
  backend_.respond("PATCH", "/go-api/properties/p1", 400, R"({"error":"no"})");
  // The same texts still count as a change, as the reported failure needs a request. So the first
  // save did not write "Coast" into the property passed to it.
  outcome = test::runUntilComplete(savePropertyEdits(container_, property, texts));
  EXPECT_FALSE(outcome.saved);
  EXPECT_TRUE(outcome.message.starts_with("Error updating property: ApiError: Failed to update property: "))
      << outcome.message;
}

TEST_F(PropertyEditSaveTest, ADeleteReportsItsToastEitherWay) {
  backend_.respond("GET", "/go-api/properties", 200, R"({"userRoles":[]})");
  const auto watching = watch(propertiesProvider);
  const auto property = std::make_shared<Property>(full());
  // Refused first, then accepted: the second call with the same property shows that a failed
  // delete can be tried again.
  backend_.script("DELETE", "/go-api/properties/p1",
                  {test::FakeResponse{.status = 400, .body = R"({"error":"no"})"}, test::FakeResponse{.status = 204}});
  PropertyWriteOutcome outcome = test::runUntilComplete(deletePropertyFromDialog(container_, property));
  EXPECT_FALSE(outcome.saved);
  EXPECT_TRUE(outcome.message.starts_with("Error deleting property: ApiError: Failed to delete property: "))
      << outcome.message;
  outcome = test::runUntilComplete(deletePropertyFromDialog(container_, property));
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.message, "Property deleted successfully");
}

}  // namespace
}  // namespace tessarel::property_edit_changes_test
