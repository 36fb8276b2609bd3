/*
 * Checks how the finance helpers turn one JSON member into a whole number, text, flag, real, date,
 * nested name or edge id, and how field rules built on them fill a record. Most tests parse a
 * small body, pass its member "v" through valueOf so that absent and null look alike, and compare
 * the helper's answer with a table row. The lenient readers convert between kinds, while the
 * strict ones take a single kind and otherwise give the fallback. The last part declares a probe
 * record with its own field table and reads whole objects through it, so fallbacks are checked on
 * members as well as on bare values.
 */
#include "hub/models/cadix_finance_json.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hub/models/cadix_finance_fields.h"
#include "platform/json/json_reader.h"

namespace cadix::finance_json_test {
namespace {

using tessarel::DateTime;
using tessarel::Json;

// The member "v" of `body`, as the records find it: nullptr when absent or null.
const Json* valueOf(const Json& body) { return tessarel::findValue(body, "v"); }

// One row serves two readers: nullopt means that financeIntOrNull gives none and that financeInt
// gives its fallback.
struct IntCase {
  const char* body;
  std::optional<std::int64_t> expected;
};

// A number is rounded with ties going away from zero, so 12.5 gives 13 and -12.5 gives -13, while
// 12.49 gives 12. The same 12.5 sent as text is refused instead of rounded. 9223372036854775808 is
// one past INT64_MAX and must read as none, neither wrapped nor clamped.
TEST(CadixFinanceJsonTest, WholeAmountsReadIntegersRoundRealsAwayFromZeroAndParseOnlyWholeDecimalText) {
  const IntCase cases[] = {
      {R"({"v": 1250})", 1250},
      {R"({"v": "1250"})", 1250},
      {R"({"v": "-42"})", -42},
      {R"({"v": "+42"})", 42},
      {R"({"v": 12.5})", 13},
      {R"({"v": -12.5})", -13},
      {R"({"v": 12.49})", 12},
      {R"({"v": 9223372036854775807})", INT64_MAX},
      {R"({"v": -9223372036854775808})", INT64_MIN},
      {R"({"v": "-9223372036854775808"})", INT64_MIN},
      // Beyond 64 bits nothing is guessed.
      {R"({"v": 9223372036854775808})", std::nullopt},
      {R"({"v": 18446744073709551615})", std::nullopt},
      {R"({"v": 1e300})", std::nullopt},
      {R"({"v": "99999999999999999999"})", std::nullopt},
      {R"({"v": "12.5"})", std::nullopt},
      {R"({"v": "1e3"})", std::nullopt},
      {R"({"v": "12 cents"})", std::nullopt},
      {R"({"v": ""})", std::nullopt},
      {R"({"v": true})", std::nullopt},
      {R"({"v": [1]})", std::nullopt},
      {R"({"v": {"amount": 1}})", std::nullopt},
      {R"({"v": null})", std::nullopt},
      {R"({})", std::nullopt},
  };
  for (const IntCase& row : cases) {
    const Json body = Json::parse(row.body);
    EXPECT_EQ(financeIntOrNull(valueOf(body)), row.expected) << row.body;
    // No row expects -7, so seeing it proves that the fallback was used; a fallback such as 42
    // could be mistaken for a value that was read.
    EXPECT_EQ(financeInt(valueOf(body), -7), row.expected.value_or(-7)) << row.body;
  }
}

// Trimming comes before the blank check, so three spaces end up as DRAFT and not as an empty text.
// Other kinds are not refused but written out: 2.5 becomes "2.5" and the list [1] becomes "[1]".
TEST(CadixFinanceJsonTest, TextsAreTrimmedTextFormsWithTheFallbackForNoneAndBlank) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"v": " Paid "})", "Paid"}, {R"({"v": "   "})", "DRAFT"}, {R"({"v": 7})", "7"}, {R"({"v": 2.5})", "2.5"},
      {R"({"v": false})", "false"},   {R"({"v": null})", "DRAFT"},  {R"({})", "DRAFT"},   {R"({"v": [1]})", "[1]"},
  };
  for (const auto& [text, expected] : cases) {
    const Json body = Json::parse(text);
    EXPECT_EQ(financeText(valueOf(body), "DRAFT"), expected) << text;
  }
  // Without a fallback to take, a blank text reads as none, not as an empty string.
  const Json blank = Json::parse(R"({"v": "  "})");
  EXPECT_EQ(financeTextOrNull(valueOf(blank)), std::nullopt);
}

// Unlike the other lenient readers this one neither trims nor folds case, so " true" and "TRUE"
// are both false. The number 1 is false too, and no row expects an exception.
TEST(CadixFinanceJsonTest, FlagsAreBooleansOrExactlyTheTwoTexts) {
  const std::pair<const char*, bool> cases[] = {
      {R"({"v": true})", true},    {R"({"v": "true"})", true},   {R"({"v": "false"})", false},
      {R"({"v": "TRUE"})", false}, {R"({"v": " true"})", false}, {R"({"v": 1})", false},
      {R"({"v": null})", false},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(financeBool(valueOf(Json::parse(text))), expected) << text;
}

// The text "nan" has to be turned away explicitly, since common number parsers accept it. A NaN
// result would fail the row, because NaN compares equal to nothing, 0.0 included.
TEST(CadixFinanceJsonTest, RealsAreNumbersOrDecimalText) {
  const std::pair<const char*, double> cases[] = {
      {R"({"v": 0.92})", 0.92}, {R"({"v": "0.92"})", 0.92}, {R"({"v": 3})", 3.0},    {R"({"v": "nan"})", 0.0},
      {R"({"v": "x"})", 0.0},   {R"({"v": true})", 0.0},    {R"({"v": null})", 0.0},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_DOUBLE_EQ(financeDouble(valueOf(Json::parse(text))), expected) << text;
  }
}

TEST(CadixFinanceJsonTest, DatesWithoutAZoneAreLocalAndTextThatIsNoDateIsNone) {
  // The expected value is built with DateTime::local, so the check does not depend on the zone of
  // the machine that runs it.
  const Json bare = Json::parse(R"({"v": "2025-03-01"})");
  EXPECT_EQ(financeDate(valueOf(bare)), DateTime::local(2025, 3, 1));
  // Ten in the morning at +13:00 is 21:00 UTC on the day before, 28 February. The spaces around
  // the text must be trimmed before it is parsed.
  const Json zoned = Json::parse(R"({"v": " 2025-03-01T10:00:00+13:00 "})");
  EXPECT_EQ(financeDate(valueOf(zoned)), DateTime::utc(2025, 2, 28, 21));
  // Month 13 must give none; it may not roll over into January of the next year.
  for (const char* text : {R"({"v": "soon"})", R"({"v": "2025-13-01"})", R"({"v": ""})", R"({"v": null})", "{}"}) {
    EXPECT_EQ(financeDate(valueOf(Json::parse(text))), std::nullopt) << text;
  }
}

TEST(CadixFinanceJsonTest, NestedNamesAndEdgeIdsComeOnlyFromObjects) {
  // A blank name does not end the search: " " is passed over, and businessName is taken ahead of
  // displayName.
  const Json supplier = Json::parse(R"({"v": {"name": " ", "businessName": "Acme Ltd", "displayName": "A"}})");
  EXPECT_EQ(financeNestedName(valueOf(supplier)), "Acme Ltd");
  EXPECT_EQ(financeNestedName(valueOf(Json::parse(R"({"v": "Acme"})"))), std::nullopt);
  EXPECT_EQ(financeNestedField(valueOf(Json::parse(R"({"v": {"email": 5}})")), "email"), "5");

  // An edge may be a single object or a list, and in a list the first object with an id that is
  // not blank wins. In the first row the empty id is skipped and "ra2" is found; in the second the
  // number 3 is skipped and " ra3 " is trimmed. A bare text is not taken for an id, and failure is
  // an empty string rather than nullopt.
  const std::pair<const char*, const char*> edges[] = {
      {R"({"v": [{"id": ""}, {"id": "ra2"}]})", "ra2"},
      {R"({"v": [3, {"id": " ra3 "}]})", "ra3"},
      {R"({"v": {"id": "ra1"}})", "ra1"},
      {R"({"v": "ra1"})", ""},
      {R"({"v": []})", ""},
      {R"({"v": 4})", ""},
  };
  for (const auto& [text, expected] : edges) EXPECT_EQ(financeEdgeId(valueOf(Json::parse(text))), expected) << text;
}

TEST(CadixFinanceJsonTest, StrictKindsTakeOnlyTheKindTheyName) {
  // The strict reader keeps the surrounding spaces that financeText would trim.
  EXPECT_EQ(financeStrictText(valueOf(Json::parse(R"({"v": "  Q1  "})"))), "  Q1  ");
  EXPECT_EQ(financeStrictText(valueOf(Json::parse(R"({"v": 3})")), "DRAFT"), "DRAFT");
  // Reals are cut toward zero here, so 1999.9 gives 1999, where financeInt rounds. 1e300 has to be
  // caught before any conversion, because casting a double outside the range of int64 is undefined
  // in C++.
  const std::pair<const char*, std::int64_t> whole[] = {
      {R"({"v": 1999.9})", 1999}, {R"({"v": -1999.9})", -1999}, {R"({"v": "1999"})", 0},
      {R"({"v": 1e300})", 0},     {R"({"v": 42})", 42},         {R"({"v": true})", 0},
  };
  for (const auto& [text, expected] : whole) {
    EXPECT_EQ(financeWholeNumber(valueOf(Json::parse(text))), expected) << text;
  }
  EXPECT_DOUBLE_EQ(financeRealNumber(valueOf(Json::parse(R"({"v": "2.5"})"))), 0.0);
  EXPECT_DOUBLE_EQ(financeRealNumber(valueOf(Json::parse(R"({"v": 2.5})"))), 2.5);
}

// A record of the finance rules' kinds, declared as the finance records declare theirs.
struct RuleProbe {
  std::string label;
  std::optional<std::string> note;
  // The initializer 0 differs from the 100 declared in the field table, so a 100 read back can
  // only have come from the rule.
  std::int64_t scale = 0;
  std::optional<std::int64_t> limit;
  // Read from the key "status", not from a key with the member's own name.
  std::string strictStatus;
  // The record holds a vector of itself while still incomplete, which std::vector permits as long
  // as the type is complete before the vector's members are used.
  std::vector<RuleProbe> children;

  // Only declared here: the body needs kRuleProbeFields, and that table needs the members of the
  // finished struct.
  static RuleProbe fromJson(const Json& json);
};

// Plain members carry an orElse value for input that is missing or unusable, while the optional
// ones use the bare rule and stay nullopt. The table is constexpr because it is passed to
// financeRecordOf as a template argument.
constexpr auto kRuleProbeFields =
    tessarel::recordFields(tessarel::field("label", &RuleProbe::label, financeTextField.orElse("Untitled")),
                           tessarel::field("note", &RuleProbe::note, financeTextField),
                           tessarel::field("scale", &RuleProbe::scale, financeIntField.orElse(100)),
                           tessarel::field("limit", &RuleProbe::limit, financeIntField),
                           tessarel::field("status", &RuleProbe::strictStatus, financeStrictTextField.orElse("DRAFT")),
                           tessarel::field("children", &RuleProbe::children, financeObjectsUnderField<RuleProbe>));

RuleProbe RuleProbe::fromJson(const Json& json) { return financeRecordOf<kRuleProbeFields, RuleProbe>(json); }

TEST(CadixFinanceFieldsTest, ABlankOrWrongValueTakesTheDeclaredFallbackAndAnOptionalMemberStaysNone) {
  const RuleProbe empty = RuleProbe::fromJson(Json::object());
  EXPECT_EQ(empty.label, "Untitled");
  EXPECT_EQ(empty.note, std::nullopt);
  EXPECT_EQ(empty.scale, 100);
  EXPECT_EQ(empty.limit, std::nullopt);
  EXPECT_EQ(empty.strictStatus, "DRAFT");

  const RuleProbe blank =
      RuleProbe::fromJson(Json::parse(R"({"label": "  ", "note": "", "scale": "many", "limit": null, "status": 7})"));
  EXPECT_EQ(blank.label, "Untitled") << "a blank text reads as the fallback";
  EXPECT_EQ(blank.note, std::nullopt);
  EXPECT_EQ(blank.scale, 100) << "text that is no whole number";
  EXPECT_EQ(blank.limit, std::nullopt);
  EXPECT_EQ(blank.strictStatus, "DRAFT") << "a strict text takes only a JSON text";

  // Lenient rules convert what they can: 12 becomes "12", the text "1000" becomes 1000 and 2.5
  // rounds to 3. The text among the children is dropped without leaving a gap, so "b" moves up to
  // index 1.
  const RuleProbe set =
      RuleProbe::fromJson(Json::parse(R"({"label": " Roof ", "note": 12, "scale": "1000", "limit": 2.5, "status": "",)"
                                      R"( "children": [{"label": "a"}, "not an object", {"label": "b"}]})"));
  EXPECT_EQ(set.label, "Roof");
  EXPECT_EQ(set.note, "12");
  EXPECT_EQ(set.scale, 1000);
  EXPECT_EQ(set.limit, 3);
  EXPECT_EQ(set.strictStatus, "") << "an empty JSON text is kept as it is";
  // An ASSERT rather than an EXPECT, since the next check indexes the vector and must not run on a
  // shorter one.
  ASSERT_EQ(set.children.size(), 2U);
  EXPECT_EQ(set.children[1].label, "b");

  // A wrong element inside the list is skipped, but a wrong kind in place of the list itself
  // throws.
  EXPECT_THROW((void)RuleProbe::fromJson(Json::parse(R"({"children": {}})")), tessarel::JsonTypeError)
      << "a strict list refuses another kind";
}

}  // namespace
}  // namespace cadix::finance_json_test
