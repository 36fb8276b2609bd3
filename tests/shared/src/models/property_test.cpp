/*
 * Covers the property, event and policy records, which nest in one another. JSON text is decoded
 * into a record, then its fields, its dumped text or its field map are compared. Enumerations fall
 * back to a default on unknown text, whereas mistyped values and malformed dates throw. Derived
 * views such as adminUsers and extractedDetailsMap are computed from the decoded fields and are
 * tested beside them.
 */
#include "shared/src/models/property.h"

#include <gtest/gtest.h>

#include "shared/src/models/event.h"
#include "shared/src/models/policy.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel::property_test {
namespace {

Property decode(const char* wire) { return Property::fromJson(Json::parse(wire)); }

TEST(PropertyTest, NumbersMayArriveAsText) {
  // roomHeight tells three inputs apart: text that is no number gives the default 2.4, a real
  // number is kept, and null or a missing key gives none. Latitude and bedrooms have no such
  // default, so "north" and "three" read as none. Blanks around a number in text are ignored.
  const struct {
    const char* wire;
    std::optional<double> latitude, roomHeight;
    std::optional<std::int64_t> bedrooms;
  } cases[] = {
      {R"({"id":"p","latitude":" -36.85 ","bedrooms":"3"})", -36.85, std::nullopt, 3},
      {R"({"id":"p","latitude":"north","roomHeight":"x","bedrooms":"three"})", std::nullopt, 2.4, std::nullopt},
      {R"({"id":"p","latitude":-36,"roomHeight":2.7,"bedrooms":4})", -36.0, 2.7, 4},
      {R"({"id":"p","roomHeight":null})", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    const Property property = decode(c.wire);
    EXPECT_EQ(property.latitude, c.latitude);
    EXPECT_EQ(property.roomHeight, c.roomHeight);
    EXPECT_EQ(property.bedrooms, c.bedrooms);
  }
}

TEST(PropertyTest, DecodingFailsOnMistypedValues) {
  // Text is forgiven but a wrong JSON type is not: the number 2.5 for bedrooms throws, although
  // the text "three" reads as none.
  for (const char* wire :
       {R"({"name":"x"})", R"({"id":"p","bedrooms":2.5})", R"({"id":"p","latitude":true})",
        R"({"id":"p","policy":"x"})", R"({"id":"p","assessments":{}})", R"({"id":"p","address":1})"}) {
    EXPECT_THROW((void)decode(wire), JsonTypeError) << wire;
  }
}

TEST(PropertyTest, APropertyAlwaysWritesItsTypeAndRoomHeight) {
  // An unknown type becomes RESIDENTIAL, and roomHeight is written even as null. That null reads
  // back as none, so the default of 2.4 does not slip in on a later decode.
  EXPECT_EQ(decode(R"({"id":"p","propertyType":"bogus","assessments":null})").toJson().dump(),
            R"({"id":"p","propertyType":"RESIDENTIAL","roomHeight":null})");
  EXPECT_EQ(decode(R"({"id":"p","propertyType":"commercial"})").propertyType, PropertyType::commercial);
}

TEST(PropertyTest, EveryFieldRoundTripsInKeyOrder) {
  // Nested policy, images, events and roles must also write exactly what they read; a new default
  // written by one of those records would change this text too.
  const char* wire =
      R"({"id":"p","name":"Home","address":"1 St","latitude":-36.5,"longitude":174.5,"insurer":"I",)"
      R"("propertyOwner":"O","description":"D","squareMeter":120.5,"bedrooms":3,"bathrooms":2,)"
      R"("constructionType":"Timber","roofType":"Iron","policy":{"id":"po","name":"Full",)"
      R"("documents":[{"id":"d","bucket":"b","key":"k"}]},"propertyType":"INDUSTRIAL","roomHeight":2.4,)"
      R"("country":"NZ","yearBuilt":1990,"policyNumber":"PN","policyType":"PT",)"
      R"("images":[{"id":"i","bucket":"b","key":"k2"}],"events":[{"id":"e","name":"Storm"}],)"
      R"("userRoles":[{"id":"r","role":"OWNER","userRoleType":"PROPERTY"}],"createdAt":"2024-05-01T10:00:00.000Z"})";
  EXPECT_EQ(decode(wire).toJson().dump(), wire);
}

TEST(PropertyTest, AdminsAreOwnersAndAdminsWhateverTheirStatus) {
  // The three roles separate the cases: u1 is a plain user, u2 is an owner still pending, and r3
  // is an admin role without a user attached.
  const Property property =
      decode(R"({"id":"p","userRoles":[{"id":"r1","role":"USER","user":{"id":"u1"}},)"
             R"({"id":"r2","role":"OWNER","status":"PENDING","user":{"id":"u2"}},{"id":"r3","role":"ADMIN"}]})");
  const auto admins = property.adminUsers();
  ASSERT_EQ(admins.size(), 2u);
  EXPECT_EQ(admins[0]->id, "u2");
  // A role without a user still takes a place in the result as a null pointer, so callers must
  // check each entry before using it.
  EXPECT_EQ(admins[1], nullptr);
  // The argument is a newly built User, so the match cannot depend on sharing the decoded object.
  // The u1 check also has to get past the null entry.
  EXPECT_TRUE(property.isAdmin(User("u2")));
  EXPECT_FALSE(property.isAdmin(User("u1")));
}

TEST(PropertyTest, TheFieldMapListsEveryKeyInItsOrder) {
  const FieldMap map = decode(R"({"id":"p"})").toMap();
  // All 28 entries are present although the input holds just an id; the positions below pin the
  // order for code that walks the map.
  ASSERT_EQ(map.size(), 28u);
  EXPECT_EQ(map[14].first, "propertyType");
  EXPECT_EQ(map[16].first, "roomHeight");
  EXPECT_EQ(map[24].first, "userRoles");
}

TEST(EventTest, EventTypesAcceptSynonymsWithoutTrimming) {
  // Missing text and unknown text differ: none gives property, while an unrecognised word gives
  // other. " home" is unrecognised because of its leading blank, though "HOUSE" matches in any
  // case.
  const struct {
    std::optional<std::string_view> text;
    EventType expected;
  } cases[] = {
      {std::nullopt, EventType::property}, {"CAR", EventType::vehicle},    {"Medical", EventType::health},
      {" home", EventType::other},         {"other", EventType::other},    {"belongings", EventType::personal},
      {"business", EventType::commercial}, {"HOUSE", EventType::property}, {"life", EventType::life},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EventType::fromString(c.text), c.expected) << c.text.value_or("none");
  }
  EXPECT_EQ(EventType(EventType::travel).description(),
            "Travel-related incidents including cancellations, medical emergencies, or lost luggage");
}

TEST(EventTest, AClaimDecodesAndWritesInKeyOrder) {
  // The input mixes forms that are normalised on the way out. 12:00 at +02:00 becomes 10:00 UTC,
  // "car" becomes VEHICLE, and the empty dateOfClaim and the null assessments disappear. The
  // nested property gains its type and a null roomHeight.
  const Event event = Event::fromJson(Json::parse(
      R"({"id":"e","status":"QUEUED","name":"Storm","eventType":"car","currentStep":"review",)"
      R"("dateOfLoss":"2024-05-01T12:00:00+02:00","dateOfClaim":"","isMakeSafe":false,"extractedDetails":"{\"a\":1}",)"
      R"("property":{"id":"p"},"assessments":null})"));
  EXPECT_EQ(event.eventType, EventType::vehicle);
  EXPECT_EQ(event.currentStep, ClaimStep::review);
  EXPECT_EQ(event.dateOfClaim, std::nullopt);
  EXPECT_EQ(event.toJson().dump(),
            R"({"id":"e","status":"QUEUED","name":"Storm","eventType":"VEHICLE",)"
            R"("dateOfLoss":"2024-05-01T10:00:00.000Z","isMakeSafe":false,"extractedDetails":"{\"a\":1}",)"
            R"("currentStep":"REVIEW","property":{"id":"p","propertyType":"RESIDENTIAL","roomHeight":null}})");
  // A missing eventType stays unset here, although EventType::fromString gives property when
  // passed no text.
  EXPECT_EQ(Event::fromJson(Json::parse(R"({"id":"e"})")).eventType, std::nullopt);
  // An unrecognised step falls back to describe instead of failing the decode.
  EXPECT_EQ(Event::fromJson(Json::parse(R"({"id":"e","currentStep":"later"})")).currentStep, ClaimStep::describe);
}

TEST(EventTest, DecodingFailsOnMistypedValuesAndMalformedDates) {
  EXPECT_THROW((void)Event::fromJson(Json::parse(R"({"id":"e","isMakeSafe":"yes"})")), JsonTypeError);
  EXPECT_THROW((void)Event::fromJson(Json::parse(R"({"id":"e","images":[3]})")), JsonTypeError);
  EXPECT_THROW((void)Event::fromJson(Json::parse(R"({"id":"e","dateOfLoss":"soon"})")), DateFormatError);
}

TEST(EventTest, ExtractedDetailsReadAsAnObjectOrNothing) {
  // Blank text, a list and broken JSON all give an empty object, so callers can look up keys
  // without handling errors, but they cannot tell these cases apart.
  const struct {
    std::optional<std::string> text;
    const char* expected;
  } cases[] = {
      {std::nullopt, "{}"}, {"", "{}"}, {"  ", "{}"}, {"[1]", "{}"}, {"{bad", "{}"}, {R"({"k":"v"})", R"({"k":"v"})"},
  };
  for (const auto& c : cases) {
    Event event("e");
    event.extractedDetails = c.text;
    EXPECT_EQ(event.extractedDetailsMap().dump(), c.expected) << c.text.value_or("none");
  }
}

TEST(EventTest, TheFieldMapKeepsTheBaseEntriesFirst) {
  // id and status have to stay ahead of the event's own fields. The map holds 22 entries although
  // two keys were supplied.
  const FieldMap map = Event::fromJson(Json::parse(R"({"id":"e","status":"QUEUED"})")).toMap();
  EXPECT_EQ(map[0].first, "id");
  EXPECT_EQ(map[1].first, "status");
  EXPECT_EQ(map[2].first, "name");
  EXPECT_EQ(map.back().first, "deletedAt");
  EXPECT_EQ(map.size(), 22u);
}

TEST(PolicyTest, APolicyRoundTrips) {
  const char* wire = R"({"id":"po","name":"Full","description":"D","createdAt":"2024-05-01T10:00:00.000Z"})";
  EXPECT_EQ(Policy::fromJson(Json::parse(wire)).toJson().dump(), wire);
  // A document with just an id is refused, and that failure passes out through the policy decode.
  EXPECT_THROW((void)Policy::fromJson(Json::parse(R"({"id":"po","documents":[{"id":"d"}]})")), FormatError);
}

}  // namespace
}  // namespace tessarel::property_test
