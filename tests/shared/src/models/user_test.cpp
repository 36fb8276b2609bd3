/*
 * Checks how users, their roles and their activities are decoded, merged, listed and encoded.
 * These records can point back at one another, so two tests look at how a nested user is cut down
 * to its id on output. Absent or unlisted enumeration text takes a default, whereas a mistyped
 * value throws an error that names its field. Merging changes the user in place, which decides
 * what is left after a failure.
 */
#include "shared/src/models/user.h"

#include <gtest/gtest.h>

#include "shared/src/models/activity.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/user_role.h"

namespace tessarel::user_test {
namespace {

User decode(const char* wire) { return User::fromJson(Json::parse(wire)); }

TEST(UserTest, AUserWithOnlyAnIdIsAContractorWrittenWithTwoKeys) {
  const User user = decode(R"({"id":"u1"})");
  // userType was not received but has a default and is therefore written; empty lists and unset
  // fields are left out.
  EXPECT_EQ(user.toJson().dump(), R"({"id":"u1","userType":"CONTRACTOR"})");
  EXPECT_EQ(user.userType, UserType::contractor);
  EXPECT_TRUE(user.userRoles.empty());
  EXPECT_EQ(user.taxRate, std::nullopt);
  EXPECT_EQ(user.name(), std::nullopt);
}

TEST(UserTest, RatesAreRealsAndTextRatesAreTypeErrors) {
  const User user = decode(R"({"id":"u1","taxRate":15})");
  EXPECT_EQ(user.taxRate, 15.0);
  EXPECT_EQ(user.toJson().dump(), R"({"id":"u1","taxRate":15.0,"userType":"CONTRACTOR"})");
  try {
    (void)decode(R"({"id":"u1","taxRate":"15"})");
    ADD_FAILURE() << "no type error";
  } catch (const JsonTypeError& error) {
    EXPECT_EQ(error.field(), "taxRate");
  }
}

TEST(UserTest, DecodingFailsOnAMissingIdOrAMistypedValue) {
  // For lists the error names the list's key, whether the list itself has the wrong type or one
  // entry does: both {} and [1] report userRoles.
  const struct {
    const char* wire;
    const char* field;
  } cases[] = {
      {R"({})", "id"},
      {R"({"id":7})", "id"},
      {R"({"id":"u","email":1})", "email"},
      {R"({"id":"u","userRoles":{}})", "userRoles"},
      {R"({"id":"u","userRoles":[1]})", "userRoles"},
      {R"({"id":"u","allowedEmailDomains":["a",2]})", "allowedEmailDomains"},
      {R"({"id":"u","userType":true})", "userType"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    try {
      (void)decode(c.wire);
      ADD_FAILURE() << "no type error";
    } catch (const JsonTypeError& error) {
      EXPECT_EQ(error.field(), c.field);
    }
  }
  EXPECT_THROW((void)decode(R"({"id":"u","createdAt":"May"})"), DateFormatError);
}

TEST(UserTest, TheUserTypeIsReadWithoutRegardToCase) {
  EXPECT_EQ(decode(R"({"id":"u","userType":"company"})").userType, UserType::company);
  EXPECT_EQ(decode(R"({"id":"u","userType":"BOSS"})").userType, UserType::contractor);
}

TEST(UserTest, EveryFieldRoundTripsInKeyOrder) {
  // The text has to be in the encoder's own form already. A labourRate of 50, for example, would
  // come back as 50.0 and fail the comparison.
  const char* wire =
      R"({"id":"u1","cognitoId":"c","email":"e@x","firstName":"Ann","lastName":"Lee",)"
      R"("avatar":{"id":"s1","bucket":"b","key":"k"},"telephone":"1","address":"A","description":"D",)"
      R"("legalName":"L","industry":"I","companySize":"10","website":"w","labourRate":50.0,"marginRate":0.2,)"
      R"("materialRate":1.5,"taxRate":0.15,"taxName":"GST","taxNumber":"T","currencySymbol":"NZ$","currency":"NZD",)"
      R"("country":"NZ","postCode":"1010","userType":"COMPANY","userRoles":[{"id":"r1","role":"OWNER",)"
      R"("userRoleType":"ENTITY"}],"entityRoles":[{"id":"r2","role":"GUEST","userRoleType":"PROPERTY"}],)"
      R"("activities":[{"id":"a1","action":"USER_LOGGED_IN"}],"policies":[{"id":"p1","name":"Home"}],)"
      R"("tutorialCompleted":"yes","allowedEmailDomains":["x.com"],"createdAt":"2024-05-01T10:00:00.000Z"})";
  EXPECT_EQ(decode(wire).toJson().dump(), wire);
}

TEST(UserTest, TheDisplayNameJoinsTheNamesThatAreSet) {
  // An empty name counts as set, so two empty parts give "" and not an absent name. The joining
  // space is left out there too, or the result would be " ".
  const struct {
    std::optional<std::string> first, last, expected;
  } cases[] = {
      {"Ann", std::nullopt, "Ann"},
      {std::nullopt, "Lee", "Lee"},
      {"Ann", "Lee", "Ann Lee"},
      {"", "", ""},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    User user("u", std::nullopt, c.first, c.last);
    EXPECT_EQ(user.name(), c.expected);
  }
}

TEST(UserTest, MergingAppliesPresentKeysOnly) {
  User user = decode(R"({"id":"u1","email":"e@x","firstName":"Ann","avatar":{"id":"s1","bucket":"b","key":"k"},)"
                     R"("records":[]})");
  user.updateFromJson(Json::parse(R"({"email":null,"avatar":null,"lastName":"Lee","userType":"insurer",)"
                                  R"("records":[{"id":"f1"}],"userRoles":null})"));
  EXPECT_EQ(user.email, std::nullopt);
  // Null works differently by field in a merge: it clears the email, but leaves the nested avatar
  // as it was.
  ASSERT_NE(user.avatar, nullptr);
  EXPECT_EQ(user.avatar->id, "s1");
  EXPECT_EQ(user.firstName, "Ann");
  EXPECT_EQ(user.lastName, "Lee");
  EXPECT_EQ(user.userType, UserType::insurer);
  // The patch names a record, yet the list stays empty: records are read when decoding and not
  // taken from a patch. The null userRoles beside it raises no error.
  EXPECT_TRUE(user.records.empty());
}

TEST(UserTest, AFailingMergeKeepsTheKeysAppliedBeforeIt) {
  User user = decode(R"({"id":"u1"})");
  // Keys are applied one after another and nothing is rolled back, so email is already set when
  // taxRate throws. A caller cannot take the exception to mean that the user is unchanged.
  EXPECT_THROW(user.updateFromJson(Json::parse(R"({"email":"e@x","taxRate":"15"})")), JsonTypeError);
  EXPECT_EQ(user.email, "e@x");
}

TEST(UserTest, EntitiesAreTheRolesOnCompanies) {
  const User user = decode(R"({"id":"u1","userRoles":[{"id":"a","userRoleType":"ASSESSMENT"},)"
                           R"({"id":"e","userRoleType":"ENTITY"},{"id":"b","userRoleType":"ASSESSMENT"}]})");
  // The result holds the matching roles themselves and not the companies behind them: "e" is the
  // id of the role.
  const auto entities = user.entities();
  ASSERT_EQ(entities.size(), 1u);
  EXPECT_EQ(entities[0]->id, "e");
}

TEST(UserTest, TheFieldMapHoldsEveryKeyButRecords) {
  const User user = decode(R"({"id":"u1","records":[{"id":"f1"}]})");
  const FieldMap map = user.toMap();
  EXPECT_EQ(map.size(), 34u);
  EXPECT_EQ(map.front().first, "id");
  EXPECT_EQ(map.back().first, "deletedAt");
  // Looking up a name the map does not list gives an empty value instead of an error, even though
  // this user was decoded with a record.
  EXPECT_FALSE(user["records"].has_value());
  // The enumeration is stored as UserType and not as its wire text, so a cast to std::string would
  // throw.
  EXPECT_EQ(std::any_cast<UserType>(user["userType"]), UserType::contractor);
}

TEST(UserTest, AUserWhoseRoleLeadsBackToItEncodesWithoutEnd) {
  auto user = std::make_shared<User>(User::fromJson(Json::parse(R"({"id":"u1","userRoles":[{"id":"r1"}]})")));
  // Closes a ring: the user holds the role, and the role now holds the user.
  user->userRoles[0]->user = user;
  // Inside the user's own roles, the nested user is written as its id alone. That cut ends the
  // recursion; writing it in full would lead back to the same role again and again.
  EXPECT_EQ(user->toJson().dump(),
            R"({"id":"u1","userType":"CONTRACTOR","userRoles":[{"id":"r1","user":{"id":"u1"},"role":"GUEST",)"
            R"("userRoleType":"PROPERTY"}]})");
  // Opens the ring again. Otherwise the role would keep the user alive after the local pointer is
  // gone, and neither would be freed.
  user->userRoles[0]->user.reset();
}

TEST(UserRoleTest, TheIdComesFromIdThenUidThenEmpty) {
  const UserRole byUid = UserRole::fromJson(Json::parse(R"({"uid":"r9"})"));
  EXPECT_EQ(byUid.id, "r9");
  EXPECT_EQ(byUid.role, Role::guest);
  EXPECT_EQ(byUid.userRoleType, UserRoleType::property);
  EXPECT_EQ(byUid.status, std::nullopt);
  EXPECT_EQ(byUid.toJson().dump(), R"({"id":"r9","role":"GUEST","userRoleType":"PROPERTY"})");
  EXPECT_EQ(UserRole::fromJson(Json::parse(R"({"id":"r1","uid":"r9"})")).id, "r1");
  // A role without id or uid decodes with an empty id, whereas a user without an id is refused.
  EXPECT_EQ(UserRole::fromJson(Json::parse(R"({})")).id, "");
}

TEST(UserRoleTest, EnumerationsAndNestedRecordsDecode) {
  const UserRole role = UserRole::fromJson(
      Json::parse(R"({"id":"r","status":"active","role":"admin","userRoleType":"ENTITY","entity":null,)"
                  R"("user":{"id":"u1","firstName":"Ann"},"property":{"id":"p1"}})"));
  EXPECT_EQ(role.status, UserRoleStatus::active);
  EXPECT_EQ(role.role, Role::admin);
  EXPECT_EQ(role.entity, nullptr);
  ASSERT_NE(role.user, nullptr);
  EXPECT_EQ(role.user->firstName, "Ann");
  // A role encoded on its own writes its user in full, userType included, unlike a role inside a
  // user. The null entity is dropped, but the property writes its unset roomHeight as null.
  EXPECT_EQ(role.toJson().dump(),
            R"({"id":"r","user":{"id":"u1","firstName":"Ann","userType":"CONTRACTOR"},"role":"ADMIN",)"
            R"("userRoleType":"ENTITY","status":"ACTIVE","property":{"id":"p1","propertyType":"RESIDENTIAL",)"
            R"("roomHeight":null}})");
  EXPECT_THROW((void)UserRole::fromJson(Json::parse(R"({"id":"r","entity":"co"})")), JsonTypeError);
}

TEST(ActivityTest, UnknownOrMissingActionsReadAsUserRegistered) {
  // The default is written out like a received value, so the output no longer shows whether an
  // action was absent, unlisted or really USER_REGISTERED.
  for (const char* wire : {R"({"id":"a"})", R"({"id":"a","action":"DANCED"})"}) {
    EXPECT_EQ(Activity::fromJson(Json::parse(wire)).toJson().dump(), R"({"id":"a","action":"USER_REGISTERED"})");
  }
  EXPECT_EQ(Activity::fromJson(Json::parse(R"({"id":"a","action":"user_logged_out"})")).action,
            ActivityAction::userLoggedOut);
}

TEST(ActivityTest, TheUserIsWrittenAsAReference) {
  // The email is read but not written, so an encoded activity cannot restore its user. metadata is
  // text that happens to contain JSON: the string "{}" is accepted, the object {} is a type error.
  const Activity activity = Activity::fromJson(
      Json::parse(R"({"id":"a","user":{"id":"u1","email":"e@x"},"action":"USER_MFA_ENABLED","metadata":"{}"})"));
  EXPECT_EQ(activity.toJson().dump(), R"({"id":"a","user":{"id":"u1"},"action":"USER_MFA_ENABLED","metadata":"{}"})");
  EXPECT_THROW((void)Activity::fromJson(Json::parse(R"({"id":"a","metadata":{}})")), JsonTypeError);
}

TEST(ActivityTest, EveryActionReadsBackFromItsWireValue) {
  // No member is skipped, so each needs a wire text of its own. Two members sharing one would read
  // back as the same action, and one of them would fail here.
  for (const ActivityAction action : ActivityAction::values()) {
    EXPECT_EQ(ActivityAction::fromString(action.toJson()), action) << action.toString();
  }
  EXPECT_EQ(ActivityAction(ActivityAction::uploadedPhotos).toJson(), "UPLOADED_PHOTOS");
  EXPECT_EQ(ActivityAction(ActivityAction::marketingExperimentUpdated).toString(),
            "ActivityAction.marketingExperimentUpdated");
}

}  // namespace
}  // namespace tessarel::user_test
