/*
 * Exercises a property form with steps 0 to 2 and the call that finally posts it. The form is
 * plain state: tests set its text fields, ask stepFailure or next whether the current step holds,
 * and hand addresses to applyAddressPick. A pick overwrites some fields and is also remembered, so
 * that toNewProperty can fall back on it when a field is blank. The last test alone needs the
 * provider fixture, because creating depends on the signed-in user and sends a request.
 */
#include "app/services/providers/add_property_wizard.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/properties_notifier.h"
#include "shared/src/models/address.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::add_property_wizard_test {
namespace {

// The form is given the current year instead of reading a clock, so the limits stay put: the
// latest year accepted is 2026 + 5 = 2031.
constexpr int kYear = 2026;

// Jumps straight to a step without passing the earlier ones, so a failure can come only from the
// step under test.
AddPropertyForm onStep(int step) {
  AddPropertyForm form;
  form.step = step;
  return form;
}

TEST(AddPropertyForm, TheBasicStepNeedsAnAddressOfTenCharactersOnceTrimmed) {
  struct Case {
    std::string address;
    std::optional<std::string> failure;
  };
  // Length is counted after trimming: nine digits with two spaces on each side are 13 characters
  // but count as 9 and fail, while " 12 Road St " counts as 10 and passes. Blank text gets the
  // message for a missing address, not the one for a short address.
  const std::vector<Case> cases = {
      {"", "Address is required"},
      {"   ", "Address is required"},
      {"  123456789  ", "Please enter a complete address"},
      {"1234567890", std::nullopt},
      {" 12 Road St ", std::nullopt},
  };
  for (const Case& c : cases) {
    AddPropertyForm form = onStep(0);
    form.address = c.address;
    EXPECT_EQ(form.stepFailure(kYear), c.failure) << "'" << c.address << "'";
  }
}

TEST(AddPropertyForm, TheDetailsStepChecksTheYearAndTheRoomHeight) {
  struct Case {
    std::string year;
    std::string height;
    std::optional<std::string> failure;
  };
  // Both fields may be empty. The year limits are inclusive, 1800 to 2031; a height of 10 passes
  // but 0 does not. Text that is not a number has its own message, and when both fields are wrong
  // the year is reported first, as the last case shows.
  const std::vector<Case> cases = {
      {"", "", std::nullopt},
      {"1800", "10", std::nullopt},
      {"2031", "2.4", std::nullopt},
      {"1799", "2.4", "Please enter a realistic year"},
      {"2032", "2.4", "Please enter a realistic year"},
      {"19a5", "2.4", "Please enter a valid year"},
      {"", "0", "Room height should be between 0 and 10 meters"},
      {"", "10.5", "Room height should be between 0 and 10 meters"},
      {"", "tall", "Please enter a valid room height"},
      {"19a5", "tall", "Please enter a valid year"},
  };
  for (const Case& c : cases) {
    AddPropertyForm form = onStep(1);
    form.yearBuilt = c.year;
    form.roomHeight = c.height;
    EXPECT_EQ(form.stepFailure(kYear), c.failure) << c.year << " / " << c.height;
  }
}

TEST(AddPropertyForm, NextChecksTheStepAndBackDoesNot) {
  AddPropertyForm form;
  EXPECT_FALSE(form.next(kYear));
  form.address = "12 Road Street";
  EXPECT_TRUE(form.next(kYear));
  // A year of 17 is below 1800, so the details step refuses to go on and the step stays at 1.
  form.yearBuilt = "17";
  EXPECT_FALSE(form.next(kYear));
  EXPECT_EQ(form.step, 1);
  // Going back works although the year is still wrong.
  EXPECT_TRUE(form.back());
  EXPECT_EQ(form.step, 0);
  // Passes with the bad year still in place, because step 0 looks only at the address.
  EXPECT_TRUE(form.next(kYear));
  form.yearBuilt = "1975";
  EXPECT_TRUE(form.next(kYear));
  // Returns false on a valid form too, and the step stays at 2.
  EXPECT_FALSE(form.next(kYear)) << "the last step creates instead";
  EXPECT_EQ(form.step, 2);
}

TEST(AddPropertyForm, AConstructionDateGivesAYearAsAWordElseTheWholeText) {
  struct Case {
    std::optional<std::string> text;
    std::optional<std::int64_t> year;
  };
  // The four digits must stand as a word of their own: a space or a hyphen ends the word, so
  // "built 2004-05" gives 2004, but a letter on either side, as in "1890s" or "x2004", gives no
  // year.
  const std::vector<Case> cases = {
      {"circa 1935", 1935},         {"1850", 1850},          {"1890s", std::nullopt}, {"", std::nullopt},
      {std::nullopt, std::nullopt}, {"built 2004-05", 2004}, {"x2004", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(yearFromConstructionDate(c.text), c.year) << c.text.value_or("(none)");
}

// Sets the same id on each address, so that a case lists only the fields it is about.
std::shared_ptr<Address> addressWith(const Json& fields) {
  Json object = fields;
  object["id"] = "a1";
  return std::make_shared<Address>(Address::fromJson(object));
}

TEST(AddPropertyForm, APickFillsTheYearTheHeightAndAnEmptyNameButNeverTheType) {
  struct Case {
    Json address;
    std::string typedName;
    std::string year;
    std::string height;
    std::string name;
  };
  // The height comes from buildingHeight, else from height, else it is 2.4, and is written with at
  // least one decimal, so 3 becomes "3.0". The building's name is taken only when no name was
  // typed: "Home" stays. A date without a usable year leaves the year empty.
  const std::vector<Case> cases = {
      {{{"constructionDate", "circa 1935"}, {"buildingHeight", 2.4}}, "", "1935", "2.4", ""},
      {{{"constructionDate", "1890s"}, {"buildingHeight", 3}}, "", "", "3.0", ""},
      {{{"height", 2.75}, {"building", "The Mill"}}, "", "", "2.75", "The Mill"},
      {{{"building", "The Mill"}}, "Home", "", "2.4", "Home"},
  };
  for (const Case& c : cases) {
    AddPropertyForm form;
    // Set before the pick, so that a pick which touched the type would show in the check below.
    form.propertyType = PropertyType::industrial;
    form.name = c.typedName;
    form.applyAddressPick(addressWith(c.address));
    EXPECT_EQ(form.yearBuilt, c.year) << c.address.dump();
    EXPECT_EQ(form.roomHeight, c.height) << c.address.dump();
    EXPECT_EQ(form.name, c.name) << c.address.dump();
    EXPECT_EQ(form.propertyType, PropertyType::industrial);
  }
}

TEST(AddPropertyForm, EditingAwayFromAPickClearsTheYearAndResetsTheHeightEvenWhenTyped) {
  AddPropertyForm form;
  form.applyAddressPick(addressWith({{"constructionDate", "1935"}, {"buildingHeight", 3}, {"country", "NZ"}}));
  form.yearBuilt = "1940";
  form.roomHeight = "2.9";
  // Null stands for no pick. It overwrites even the 1940 and 2.9 typed after the pick and drops
  // the remembered country and year, so toNewProperty has no picked value left to fall back on.
  form.applyAddressPick(nullptr);
  EXPECT_EQ(form.yearBuilt, "");
  EXPECT_EQ(form.roomHeight, "2.4");
  EXPECT_FALSE(form.pickedCountry);
  EXPECT_FALSE(form.pickedYear);
}

TEST(AddPropertyForm, TheSentPropertyPrefersTypedValuesThenPickedOnesThenTheDefaults) {
  AddPropertyForm form;
  form.address = " 5 Mill Lane ";
  form.applyAddressPick(addressWith({{"constructionDate", "1935"}, {"buildingHeight", 3}, {"country", "NZ"}}));
  // Clearing the text does not undo the pick: 1935 and 3 are still remembered and get sent.
  form.yearBuilt.clear();
  form.roomHeight.clear();
  form.size = "120";
  form.bedrooms = "3";
  // Text that is not a number is sent as no value, and does not make the conversion fail.
  form.bathrooms = "two";
  NewProperty sent = form.toNewProperty();
  EXPECT_EQ(sent.address, " 5 Mill Lane ") << "sent as typed";
  EXPECT_EQ(sent.yearBuilt, 1935) << "a cleared year still sends the picked one";
  EXPECT_EQ(sent.roomHeight, 3.0);
  EXPECT_EQ(sent.country, "NZ");
  EXPECT_EQ(sent.squareMeter, 120.0);
  EXPECT_EQ(sent.bedrooms, 3);
  EXPECT_FALSE(sent.bathrooms);
  EXPECT_FALSE(sent.name);
  EXPECT_FALSE(sent.insurer);
  // A form without a pick shows the last fallback: a cleared height is sent as 2.4, while the
  // typed year is used as it stands.
  AddPropertyForm plain;
  plain.roomHeight.clear();
  plain.yearBuilt = "1975";
  sent = plain.toNewProperty();
  EXPECT_EQ(sent.roomHeight, 2.4);
  EXPECT_EQ(sent.yearBuilt, 1975);
}

class WizardCreateTest : public test::ProvidersTest {};

TEST_F(WizardCreateTest, ACreateReportsItsToastAndSignedOutSendsNothing) {
  // Watching the properties provider loads its list, so this reply has to be in place first.
  backend_.respond("GET", "/go-api/properties", 200, R"({"userRoles":[]})");
  const auto watching = watch(propertiesProvider);
  AddPropertyForm form;
  form.address = "12 Road Street";
  form.step = 2;
  struct Case {
    unsigned status;
    WizardCreateResult result;
    std::string start;
  };
  // Only the start of each message is compared, since the failure text ends with details of the
  // error. A refused create is reported as an outcome and does not throw.
  const std::vector<Case> cases = {
      {200, WizardCreateResult::created, "Property created successfully!"},
      {400, WizardCreateResult::failed, "Error creating property: ApiError: Failed to add property: "},
  };
  for (const Case& c : cases) {
    backend_.respond("POST", "/go-api/properties", c.status, R"({"id":"r1","property":{"id":"p1"}})");
    const WizardCreateOutcome outcome = test::runUntilComplete(createWizardProperty(container_, form));
    EXPECT_EQ(outcome.result, c.result) << c.status;
    EXPECT_TRUE(outcome.message.starts_with(c.start)) << outcome.message;
  }
  signOutUser();
  // Drops the requests of the two creates above, so an empty list at the end shows that the
  // signed-out call sent nothing.
  backend_.clearRequests();
  const WizardCreateOutcome outcome = test::runUntilComplete(createWizardProperty(container_, form));
  EXPECT_EQ(outcome.result, WizardCreateResult::signedOut);
  EXPECT_EQ(outcome.message, "User not logged in. Please login and try again.");
  EXPECT_TRUE(backend_.requests().empty());
}

}  // namespace
}  // namespace tessarel::add_property_wizard_test
