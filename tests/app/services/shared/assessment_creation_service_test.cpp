/*
 * Checks what a new assessment starts out with: its proposed name and category, its country, and
 * the rates and currency taken from the country's default configs. Contexts are built by their
 * factories, or by the plain constructor where a test needs a particular mix of property, event
 * and user's country, and are examined without a backend. Loading the defaults runs against a fake
 * backend that is given a reply per country. The last test passes its own partial defaults to the
 * service and checks the body built from them and a context.
 */
#include "app/services/shared/assessment_creation_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "shared/src/models/event.h"
#include "shared/src/models/property.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel {
namespace {

// Each argument left out stays an empty optional, which is not the same as an empty string. The
// country cases depend on that difference.
std::shared_ptr<Property> property(std::optional<std::string> name, std::optional<std::string> address = {},
                                   std::optional<std::string> country = {}) {
  auto made = std::make_shared<Property>("p1");
  made->name = std::move(name);
  made->address = std::move(address);
  made->country = std::move(country);
  return made;
}

// `at` may be null, which gives an event without a property.
std::shared_ptr<Event> event(std::optional<std::string> name, std::shared_ptr<Property> at) {
  auto made = std::make_shared<Event>("e1");
  made->name = std::move(name);
  made->property = std::move(at);
  return made;
}

// Keys come in the object's own order, so comparing the list also checks the order of the fields.
std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

TEST(AssessmentCreationContextTest, TheFactoriesProposeTheirNamesAndCategories) {
  struct Case {
    // Names the row in a failure message.
    const char* shows;
    AssessmentCreationContext context;
    AssessmentCreationType type;
    const char* name;
    const char* category;
  };
  // An event's name joins the place and the event: "1 Bay Rd" and "Storm" give "1 Bay Rd
  // Assessment - Storm". Each half has its own substitute, so with neither known the name is
  // "Property Assessment - Event".
  const std::vector<Case> cases{
      {"standalone", AssessmentCreationContext::standalone(), AssessmentCreationType::standalone, "New Assessment",
       "General"},
      {"named property", AssessmentCreationContext::forProperty(property("12 Hill St")),
       AssessmentCreationType::property, "12 Hill St Assessment", "General"},
      {"unnamed property", AssessmentCreationContext::forProperty(property(std::nullopt)),
       AssessmentCreationType::property, "Property Assessment", "General"},
      {"named event at an address",
       AssessmentCreationContext::forEvent(event("Storm", property(std::nullopt, "1 Bay Rd")), "DAMAGEASSESSMENT"),
       AssessmentCreationType::event, "1 Bay Rd Assessment - Storm", "DAMAGEASSESSMENT"},
      {"unnamed event without property", AssessmentCreationContext::forEvent(event(std::nullopt, nullptr), "General"),
       AssessmentCreationType::event, "Property Assessment - Event", "General"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.context.type(), c.type) << c.shows;
    EXPECT_EQ(c.context.name(), c.name) << c.shows;
    EXPECT_EQ(c.context.category(), c.category) << c.shows;
  }
  const auto storm = event("Storm", property(std::nullopt, "1 Bay Rd"));
  // Compares pointers, so the context has to hold the event's own property object and not an equal
  // one.
  EXPECT_EQ(AssessmentCreationContext::forEvent(storm, "X").property(), storm->property);
}

TEST(AssessmentCreationContextTest, TheCountryFallsThroughOnlyWhenMissingAndEndsInNZ) {
  using Type = AssessmentCreationType;
  struct Case {
    const char* shows;
    AssessmentCreationContext context;
    const char* country;
  };
  // The constructor takes type, property, event, name, category and, last and optional, the user's
  // country. The search goes from the property, or the event's property, to the user and then to
  // NZ. A present "" ends it, so the user's AU is not reached. A standalone context passes over
  // its property: with GB there and AU for the user, it gives AU.
  const std::vector<Case> cases{
      {"property without country, no user", {Type::property, property("a"), nullptr, "n", "c"}, "NZ"},
      {"property's country over the user's", {Type::property, property("a", {}, "NZ"), nullptr, "n", "c", "AU"}, "NZ"},
      {"property without country, user's", {Type::property, property("a"), nullptr, "n", "c", "AU"}, "AU"},
      {"no property, user's", {Type::property, nullptr, nullptr, "n", "c", "AU"}, "AU"},
      {"a present empty country is kept", {Type::property, property("a", {}, ""), nullptr, "n", "c", "AU"}, ""},
      {"event's property", {Type::event, nullptr, event("e", property("a", {}, "GB")), "n", "c", "AU"}, "GB"},
      {"event without property", {Type::event, nullptr, event("e", nullptr), "n", "c"}, "NZ"},
      {"standalone with user", {Type::standalone, property("a", {}, "GB"), nullptr, "n", "c", "AU"}, "AU"},
      {"standalone alone", AssessmentCreationContext::standalone(), "NZ"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.context.country(), c.country) << c.shows;
}

TEST(AssessmentCreationContextTest, ValidationGivesAtMostOneErrorAndNeverAWarning) {
  using Type = AssessmentCreationType;
  const AssessmentCreationService service;
  struct Case {
    const char* shows;
    AssessmentCreationContext context;
    std::vector<std::string> errors;
  };
  // An event can fail in two ways, by being absent or by having no property, and each has its own
  // message. The rows with a missing record use the constructor to pair a type with nulls.
  const std::vector<Case> cases{
      {"standalone", AssessmentCreationContext::standalone(), {}},
      {"property", AssessmentCreationContext::forProperty(property("a")), {}},
      {"property missing",
       {Type::property, nullptr, nullptr, "n", "c"},
       {"Property is required for property-based assessment"}},
      {"event", AssessmentCreationContext::forEvent(event("e", property("a")), "c"), {}},
      {"event missing", {Type::event, nullptr, nullptr, "n", "c"}, {"Event is required for event-based assessment"}},
      {"event without property",
       AssessmentCreationContext::forEvent(event(std::nullopt, nullptr), "c"),
       {"Event must have an associated property"}},
  };
  for (const Case& c : cases) {
    const ValidationResult result = test::runUntilComplete(service.validateCreationContext(c.context));
    EXPECT_EQ(result.errors, c.errors) << c.shows;
    // The flag must agree with the list: valid exactly when there are no errors.
    EXPECT_EQ(result.isValid, c.errors.empty()) << c.shows;
    EXPECT_TRUE(result.warnings.empty()) << c.shows;
  }
}

// Named first among the fixture's bases. Bases are constructed in that order, so telemetry is
// running before the signed-in backend is set up.
struct TelemetryStarted {
  TelemetryStarted() { test::useTelemetryInThisTest("1.0.0"); }
};

class AssessmentCreationServiceTest : private TelemetryStarted, public test::SignedInBackendTest {
 protected:
  Json defaultsFor(const std::string& country) {
    return test::runUntilComplete(service_.loadDefaultConfigs(country), std::chrono::minutes(1));
  }
  // Counts the error records with the load failure's message, which lets a test tell a silent
  // fallback from a logged one.
  static std::size_t failureLogs() {
    return test::matchingLogRecords({"error", kDefaultConfigsLoadFailedLog, {}}).size();
  }

  AssessmentCreationService service_;
};

// The tests parse this and dump it again before comparing, so numbers are written the library's
// way, while the order of the keys still counts.
constexpr const char* kFallbacks =
    R"({"labourRate":50.0,"materialRate":100.0,"marginRate":1.3,"taxRate":0.15,"taxName":"GST","currency":"NZD",)"
    R"("currencySymbol":"$"})";

TEST_F(AssessmentCreationServiceTest, AKnownCountryGivesItsValuesInOrderWithFallbacksForTheRest) {
  // The reply sets three of the seven values, and the other four come from the fallbacks. The
  // whole number 80 comes out as 80.0, and id and country are not carried over.
  backend_.respond("GET", "/go-api/default-configs/AU", 200,
                   R"({"id":"d1","country":"AU","taxRate":0.1,"currency":"AUD","labourRate":80})");
  const Json defaults = defaultsFor("AU");
  EXPECT_EQ(defaults.dump(), R"({"labourRate":80.0,"materialRate":100.0,"marginRate":1.3,"taxRate":0.1,)"
                             R"("taxName":"GST","currency":"AUD","currencySymbol":"$"})");
  backend_.respond("GET", "/go-api/default-configs/FJ", 200, R"({"id":"d2","country":"FJ","taxRate":0.125})");
  // The third decimal has to survive: 0.125 must not be rounded.
  EXPECT_EQ(defaultsFor("FJ")["taxRate"], 0.125);
  EXPECT_EQ(failureLogs(), 0U);
}

TEST_F(AssessmentCreationServiceTest, AnUnknownCountryGivesTheFallbacksSilentlyAndAFailureWithOneLogLine) {
  // A 404 means that the country has no defaults, which is an expected answer and not a failure to
  // log.
  backend_.respond("GET", "/go-api/default-configs/XX", 404, "");
  EXPECT_EQ(defaultsFor("XX").dump(), Json::parse(kFallbacks).dump());
  EXPECT_EQ(failureLogs(), 0U);

  // A broken connection gives the same values as the 404 but is logged. The count was 0 just
  // before, so the one record belongs to this load.
  backend_.on("GET", "/go-api/default-configs/NZ",
              [](const test::FakeRequest&) { return test::FakeResponse{.fault = test::FakeFault::reset}; });
  EXPECT_EQ(defaultsFor("NZ").dump(), Json::parse(kFallbacks).dump());
  EXPECT_EQ(failureLogs(), 1U);
}

TEST_F(AssessmentCreationServiceTest, TheNewAssessmentBodyHasItsFourteenKeysInOrderAsADraft) {
  const AssessmentCreationContext context = AssessmentCreationContext::forProperty(property("12 Hill St"));
  // Just two values are supplied, so "$" and 50.0 below show that the service fills the gaps
  // itself.
  const Json body = service_.prepareDefaultAssessmentData(context, Json{{"currency", "AUD"}, {"taxRate", 0.1}});
  EXPECT_EQ(keysOf(body), (std::vector<std::string>{"name", "description", "category", "dateInspected", "weather",
                                                    "currency", "currencySymbol", "country", "taxName", "status",
                                                    "labourRate", "materialRate", "marginRate", "taxRate"}));
  EXPECT_EQ(body["name"], "12 Hill St Assessment");
  // Fields without a value are sent as null and not left out, which is why they are also among the
  // keys above.
  EXPECT_TRUE(body["description"].is_null());
  EXPECT_TRUE(body["weather"].is_null());
  EXPECT_EQ(body["status"], "DRAFT");
  EXPECT_EQ(body["country"], "NZ");
  EXPECT_EQ(body["currency"], "AUD");
  EXPECT_EQ(body["currencySymbol"], "$");
  EXPECT_EQ(body["taxRate"], 0.1);
  EXPECT_EQ(body["labourRate"], 50.0);
  // Local time without a zone designator.
  const std::string date = body["dateInspected"].get<std::string>();
  // Exactly three fractional digits, and no "Z" or offset after them.
  EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3})"))) << date;
  const DateTime read = DateTime::parse(date);
  EXPECT_FALSE(read.isUtc());
  // The text is read back as local time and compared in milliseconds, with one second of leeway.
  // UTC digits written without a designator would be off by the zone's offset wherever that is not
  // zero.
  EXPECT_LE(std::abs(read.microsecondsSinceEpoch() / 1000 - clock_.wallMillis()), 1000);
}

}  // namespace
}  // namespace tessarel
