/*
 * Follows the fields of a property's detail rows from display to storage: the text shown, the text
 * offered for editing, the filter on typed input, the value read from it and the change sent as a
 * PATCH. A picked address takes a shorter path and turns straight into one set of changes. The
 * table tests check these steps without a server; the fixture tests then save through a fake
 * backend and check that the shared record changes after success and stays as it was after failure
 * or when there is nothing to send.
 */
#include "app/services/providers/property_detail_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/properties_notifier.h"
#include "shared/src/models/address.h"
#include "shared/src/models/property.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel {
namespace {

using Field = EditableFieldType;

// The fields are taken by value so that an id can be added without touching the caller's table,
// which lets the cases list just the fields they are about.
Address addressOf(Json fields) {
  fields["id"] = "a1";
  return Address::fromJson(fields);
}

Property filled() {
  return Property::fromJson({{"id", "p1"},
                             {"name", "Bay"},
                             {"address", "1 Bay Rd"},
                             {"propertyType", "COMMERCIAL"},
                             {"yearBuilt", 1975},
                             {"squareMeter", 120},
                             {"roomHeight", 2.7},
                             {"constructionType", "Brick"},
                             {"roofType", "Tile"},
                             {"description", "Two storeys"}});
}

TEST(PropertyDetailRows, EachRowShowsAndEditsItsFieldWithTheSameKey) {
  struct Case {
    Field field;
    const char* key;
    std::string shown, edited, shownBare, editedBare;
  };
  const Property full = filled();
  const Property bare = Property::fromJson({{"id", "p2"}});
  // Shown and edited text differ where a unit or fallback is involved: 2.7 is shown as "2.7 m" but
  // edited as "2.7". Fallback words such as "Not specified" must not reach the editor, where they
  // could be saved as data. The property type has no edit text because it is picked, and a missing
  // height is the exception that offers its default, 2.4, for editing.
  const std::vector<Case> cases = {
      {Field::name, "name", "Bay", "Bay", "Not specified", ""},
      {Field::address, "address", "1 Bay Rd", "1 Bay Rd", "Not specified", ""},
      {Field::propertyType, "propertyType", "Commercial", "", "Residential", ""},
      {Field::yearBuilt, "yearBuilt", "1975", "1975", "Not specified", ""},
      {Field::squareMeter, "squareMeter", "120.0", "120.0", "Not specified", ""},
      {Field::roomHeight, "roomHeight", "2.7 m", "2.7", "2.4 m", "2.4"},
      {Field::constructionType, "constructionType", "Brick", "Brick", "Not specified", ""},
      {Field::roofType, "roofType", "Tile", "Tile", "Not specified", ""},
      {Field::description, "description", "Two storeys", "Two storeys", "No description available for this property.",
       ""},
  };
  for (const Case& c : cases) {
    // The key is a C string, so its characters are compared here; a plain equality check would
    // compare pointers.
    EXPECT_STREQ(editableFieldKey(c.field), c.key);
    EXPECT_EQ(editableFieldShownText(full, c.field), c.shown) << c.key;
    EXPECT_EQ(editableFieldEditText(full, c.field), c.edited) << c.key;
    EXPECT_EQ(editableFieldShownText(bare, c.field), c.shownBare) << c.key;
    EXPECT_EQ(editableFieldEditText(bare, c.field), c.editedBare) << c.key;
  }
}

TEST(PropertyDetailRows, TypedTextIsFilteredThenReadIntoTheValueASaveSends) {
  struct Case {
    Field field;
    std::string typed, kept;
    Json value;
    std::optional<Json> changes;
  };
  // Year input drops letters and stops at four digits, so "19a7x5" and "19755" both keep 1975.
  // Decimal input keeps the leading part that is still a number: "12a.5" gives "12" and "12.5.3"
  // gives "12.5", while "-2.4" fails at its first character and keeps nothing. A lone "." may be
  // typed but reads as null. Blank text becomes "" as a value and null in the change, which clears
  // the field.
  const std::vector<Case> cases = {
      {Field::yearBuilt, "19755", "1975", 1975, Json{{"yearBuilt", 1975}}},
      {Field::yearBuilt, "19a7x5", "1975", 1975, Json{{"yearBuilt", 1975}}},
      {Field::yearBuilt, "", "", nullptr, Json{{"yearBuilt", nullptr}}},
      {Field::squareMeter, "12a.5", "12", 12.0, Json{{"squareMeter", 12.0}}},
      {Field::squareMeter, "12.5.3", "12.5", 12.5, Json{{"squareMeter", 12.5}}},
      {Field::squareMeter, ".", ".", nullptr, Json{{"squareMeter", nullptr}}},
      {Field::roomHeight, "-2.4", "", nullptr, Json{{"roomHeight", nullptr}}},
      {Field::roomHeight, "2.4", "2.4", 2.4, Json{{"roomHeight", 2.4}}},
      {Field::constructionType, "  ", "  ", "", Json{{"constructionType", nullptr}}},
      {Field::name, " Bay 2 ", " Bay 2 ", "Bay 2", Json{{"name", "Bay 2"}}},
      {Field::description, "one\ntwo", "one\ntwo", "one\ntwo", Json{{"description", "one\ntwo"}}},
  };
  for (const Case& c : cases) {
    // The steps run in the order a row uses them: the filtered text, not the typed one, is read
    // into a value, and that value is turned into the change.
    const std::string kept = editableFieldInput(c.field, c.typed);
    EXPECT_EQ(kept, c.kept) << c.typed;
    const Json value = editedFieldValue(c.field, kept, PropertyType::residential);
    EXPECT_EQ(value, c.value) << c.typed;
    EXPECT_EQ(propertyFieldChanges(editableFieldKey(c.field), value), c.changes) << c.typed;
  }
  // The empty text is ignored for this field; the value comes from the picked type passed as the
  // last argument.
  EXPECT_EQ(propertyFieldChanges("propertyType", editedFieldValue(Field::propertyType, "", PropertyType::industrial)),
            (Json{{"propertyType", "INDUSTRIAL"}}));
  // No result at all differs from a change holding null: null clears the field on the server,
  // while this tells the caller to skip the request.
  EXPECT_EQ(propertyFieldChanges("country", ""), std::nullopt) << "a key that cannot be cleared sends nothing";
  const Property bare = Property::fromJson({{"id", "p2"}});
  EXPECT_EQ(
      editedFieldValue(Field::roomHeight, editableFieldEditText(bare, Field::roomHeight), PropertyType::residential),
      Json(2.4))
      << "an untouched height without a value still sends 2.4";
}

TEST(PropertyDetailRows, APickedAddressFillsOnlyWhatItYields) {
  // A four-digit year is looked for as a separate word first. "19751" has none, so the whole text
  // is read as a number, and "old" fails both ways.
  EXPECT_EQ(constructionYear(std::string("circa 1975")), 1975);
  EXPECT_EQ(constructionYear(std::string("1850")), 1850);
  EXPECT_EQ(constructionYear(std::string("19751")), 19751) << "no year standing as a word: the whole text";
  EXPECT_EQ(constructionYear(std::string("old")), std::nullopt);
  EXPECT_EQ(constructionYear(std::string("")), std::nullopt);
  EXPECT_EQ(constructionYear(std::nullopt), std::nullopt);

  struct Case {
    std::string what;
    Json property, address, changes;
  };
  // The full address wins over the display address, and the building height (3.1) over the plain
  // height (5.0). The building becomes the name just when the property has none, so "Mine" is
  // kept. A height of exactly 2.4 yields no change, and neither does a date without a year in it.
  const std::vector<Case> cases = {
      {"everything, unnamed",
       {{"id", "p"}},
       {{"fullAddress", "1 Bay Rd, Hove"},
        {"displayAddress", "1 Bay Rd"},
        {"country", "UK"},
        {"buildingHeight", 3.1},
        {"height", 5.0},
        {"constructionDate", "circa 1975"},
        {"building", "Bay House"}},
       {{"address", "1 Bay Rd, Hove"},
        {"country", "UK"},
        {"roomHeight", 3.1},
        {"yearBuilt", 1975},
        {"name", "Bay House"}}},
      {"display address, height at 2.4, named",
       {{"id", "p"}, {"name", "Mine"}},
       {{"displayAddress", "1 Bay Rd"}, {"buildingHeight", 2.4}, {"building", "Bay House"}},
       {{"address", "1 Bay Rd"}}},
      {"the plain height", {{"id", "p"}, {"name", "Mine"}}, {{"height", 6.0}}, {{"roomHeight", 6.0}}},
      {"nothing yielded",
       {{"id", "p"}, {"name", "Mine"}},
       {{"constructionDate", "old"}, {"building", "B"}},
       Json::object()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(addressPickChanges(Property::fromJson(c.property), addressOf(c.address)), c.changes) << c.what;
  }
}

class PropertyDetailSaveTest : public test::ProvidersTest {
 protected:
  // Filters by method because the saves share the recorded requests with the reads of the property
  // list. Comparing the bodies in order then shows both what was sent and that nothing extra was.
  std::vector<std::string> patches() const {
    std::vector<std::string> bodies;
    for (const auto& request : backend_.requests()) {
      if (request.method == "PATCH") bodies.push_back(request.body);
    }
    return bodies;
  }
};

TEST_F(PropertyDetailSaveTest, ASavedRowIsTakenIntoTheRecordAndAFailureLeavesIt) {
  backend_.respond("GET", "/go-api/properties", 200, R"({"userRoles":[]})");
  const auto watching = watch(propertiesProvider);
  const auto property = std::make_shared<Property>(filled());
  backend_.respond("PATCH", "/go-api/properties/p1", 200, R"({"id":"p1"})");
  PropertyWriteOutcome outcome = test::runUntilComplete(savePropertyDetail(container_, property, "yearBuilt", 1980));
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.message, "Successfully updated yearbuilt");
  // The server's answer holds nothing but the id, so 1980 must have come from the value sent.
  // Copying the answer over the record would lose it.
  EXPECT_EQ(property->yearBuilt, 1980);
  outcome = test::runUntilComplete(savePropertyDetail(container_, property, "constructionType", nullptr));
  EXPECT_EQ(property->constructionType, std::nullopt);
  EXPECT_EQ(editableFieldShownText(*property, Field::constructionType), "Not specified");
  // An empty country produces no change, so the call ends before any request. The list of bodies
  // below confirms it by holding the two earlier updates alone.
  outcome = test::runUntilComplete(savePropertyDetail(container_, property, "country", ""));
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.message, "") << "nothing sent, nothing said";
  EXPECT_EQ(patches(), (std::vector<std::string>{R"({"yearBuilt":1980})", R"({"constructionType":null})"}));

  backend_.respond("PATCH", "/go-api/properties/p1", 400, R"({"error":"no"})");
  outcome = test::runUntilComplete(savePropertyDetail(container_, property, "roofType", "Slate"));
  EXPECT_FALSE(outcome.saved);
  EXPECT_TRUE(outcome.message.starts_with("Failed to update rooftype: ")) << outcome.message;
  // The record still has the value from `filled()`, which shows that "Slate" was not written ahead
  // of the server's refusal.
  EXPECT_EQ(property->roofType, "Tile");
}

TEST_F(PropertyDetailSaveTest, AnAddressPickSendsOneUpdateOrNothing) {
  backend_.respond("GET", "/go-api/properties", 200, R"({"userRoles":[]})");
  const auto watching = watch(propertiesProvider);
  const auto property = std::make_shared<Property>(Property::fromJson({{"id", "p1"}}));
  backend_.script("PATCH", "/go-api/properties/p1",
                  {test::FakeResponse{.status = 200, .body = R"({"id":"p1"})"},
                   test::FakeResponse{.status = 400, .body = R"({"error":"no"})"}});
  // The property starts without a name, so the building supplies one. Address and name travel in
  // the same PATCH, which means they are accepted or refused together.
  const Address picked = addressOf({{"fullAddress", "2 Sea Ln"}, {"building", "Sea House"}});
  PropertyWriteOutcome outcome = test::runUntilComplete(saveAddressPick(container_, property, picked));
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.message, "Address selected and property fields updated automatically");
  EXPECT_EQ(property->address, "2 Sea Ln");
  EXPECT_EQ(property->name, "Sea House");
  // The property is called "Sea House" by now, so a building alone yields no change. No request is
  // made, which leaves the scripted 400 for the next call.
  outcome = test::runUntilComplete(saveAddressPick(container_, property, addressOf({{"building", "X"}})));
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.message, "");
  outcome = test::runUntilComplete(saveAddressPick(container_, property, addressOf({{"country", "UK"}})));
  EXPECT_FALSE(outcome.saved);
  EXPECT_TRUE(outcome.message.starts_with("Failed to update property from address: ")) << outcome.message;
  // A refused pick must leave the shared record untouched, so the country is still unset although
  // it was sent.
  EXPECT_EQ(property->country, std::nullopt);
  EXPECT_EQ(patches(),
            (std::vector<std::string>{R"({"address":"2 Sea Ln","name":"Sea House"})", R"({"country":"UK"})"}));
}

}  // namespace
}  // namespace tessarel
