/*
 * Pins how a variation record is parsed from JSON and what the register then shows for it. JSON
 * literals go through read() or through the list and audit parsers, and the resulting fields,
 * flags, labels and money texts are compared with literal expectations. Parsing is expected to be
 * lenient: a member of the wrong kind yields a default instead of an exception, so the tables mix
 * good and bad input. The cases share no mutable state and don't depend on the order they run in.
 */
#include "hub/models/project_variation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hub/models/cadix_finance_approval.h"

namespace cadix::project_variation_test {
namespace {

using tessarel::Json;

ProjectVariation read(const char* json) { return ProjectVariation::fromJson(Json::parse(json)); }

TEST(ProjectVariationTest, TheRecordReadsEachFieldLenientlyAsTheRegisterShowsIt) {
  const struct {
    const char* what;
    const char* json;
    const char* title;
    // The upper-cased status as parsed, while label holds what is shown. They part for an unknown
    // value: on_hold is kept as ON_HOLD but labelled PENDING, with the three flags false. So a
    // missing status can be decided and an unrecognised one cannot, though both show the same
    // label.
    const char* status;
    // Fractions are cut, not rounded down: 12.7 gives 12 and -12.7 gives -12, where a floor would
    // give -13. A number inside a string isn't converted, so "1200" gives 0.
    std::int64_t cost;
    bool decidable;
    bool approved;
    // Set for REJECTED and CANCELLED in these rows. APPROVED can't be decided either, but it has
    // its own flag and stays unmuted.
    bool mute;
    const char* label;
  } cases[] = {
      {"no title reads Variation", R"({})", "Variation", "PENDING", 0, true, false, false, "PENDING"},
      {"a title that is no text reads Variation", R"({"title": 7})", "Variation", "PENDING", 0, true, false, false,
       "PENDING"},
      {"a padded title is trimmed", R"({"title": "  Extra drainage \n"})", "Extra drainage", "PENDING", 0, true, false,
       false, "PENDING"},
      {"a blank title stays blank", R"({"title": "   "})", "", "PENDING", 0, true, false, false, "PENDING"},
      {"approved in small letters is approved", R"({"status": "approved"})", "Variation", "APPROVED", 0, false, true,
       false, "APPROVED"},
      {"submitted is decidable", R"({"status": "Submitted"})", "Variation", "SUBMITTED", 0, true, false, false,
       "SUBMITTED"},
      {"rejected is muted", R"({"status": "REJECTED"})", "Variation", "REJECTED", 0, false, false, true, "REJECTED"},
      {"cancelled is muted", R"({"status": "cancelled"})", "Variation", "CANCELLED", 0, false, false, true,
       "CANCELLED"},
      {"a status outside the five shows PENDING and offers nothing", R"({"status": "on_hold"})", "Variation", "ON_HOLD",
       0, false, false, false, "PENDING"},
      {"a status that is no text reads PENDING", R"({"status": 3})", "Variation", "PENDING", 0, true, false, false,
       "PENDING"},
      {"a real delta is cut toward zero", R"({"costDelta": 12.7})", "Variation", "PENDING", 12, true, false, false,
       "PENDING"},
      {"a negative real delta is cut toward zero", R"({"costDelta": -12.7})", "Variation", "PENDING", -12, true, false,
       false, "PENDING"},
      {"a delta in text is 0", R"({"costDelta": "1200"})", "Variation", "PENDING", 0, true, false, false, "PENDING"},
  };
  // One loop runs the whole table, so the row's description is streamed into the expectations;
  // without it a failure would not tell which input broke.
  for (const auto& c : cases) {
    const ProjectVariation variation = read(c.json);
    EXPECT_EQ(variation.title, c.title) << c.what;
    EXPECT_EQ(variation.status, c.status) << c.what;
    EXPECT_EQ(variation.costDelta, c.cost) << c.what;
    EXPECT_EQ(variation.isDecidable(), c.decidable) << c.what;
    EXPECT_EQ(variation.isApproved(), c.approved) << c.what;
    EXPECT_EQ(variation.isTerminalMute(), c.mute) << c.what;
    EXPECT_EQ(variation.statusLabel(), c.label) << c.what;
  }
}

TEST(ProjectVariationTest, LinesKeepTheObjectElementsInOrderAndNameThemselves) {
  // Six array elements go in, of which "stray" and 4 are no objects. The other four must keep
  // their order, because the comparison below pairs lines with expectations by index.
  const ProjectVariation variation = read(R"({"id": "v1", "currency": "NZD", "approvedAt": "2026-03-05T23:05:00Z",
    "lines": [
      {"id": "l1", "costType": "MATERIALS", "description": "Mesh", "costDelta": 100, "lineItem": {"name": "Gutters"}},
      "stray", 4,
      {"id": "l2", "costType": "LABOUR", "description": "", "lineItem": {"name": "Plumber"}},
      {"id": "l3", "lineItem": "Roof"},
      {"id": "l4", "costType": "", "description": "Ridge", "lineItem": {"name": "Roof"}}
    ]})");
  EXPECT_EQ(variation.currency, "NZD");
  ASSERT_TRUE(variation.approvedAt);
  // This has to be an ASSERT: expected has four entries and is indexed by the line's position, so
  // a longer list would read past its end.
  ASSERT_EQ(variation.lines.size(), 4u) << "elements that are no object are skipped";
  // The primary text is the description, else the line item's name, else a fixed text: l2 has a
  // blank description and gives Plumber, l3 has a lineItem that is no object and gives Variation
  // line. The detail joins cost type and item name, leaving out a blank part and a name already
  // used as the primary text, so l2 shows LABOUR alone.
  const struct {
    const char* primary;
    const char* detail;
  } expected[] = {
      {"Mesh", "MATERIALS \u00b7 Gutters"}, {"Plumber", "LABOUR"}, {"Variation line", ""}, {"Ridge", "Roof"}};
  for (std::size_t i = 0; i < variation.lines.size(); ++i) {
    EXPECT_EQ(variation.lines[i].primaryText(), expected[i].primary) << variation.lines[i].id;
    EXPECT_EQ(variation.lines[i].detailText(), expected[i].detail) << variation.lines[i].id;
  }
  EXPECT_TRUE(read(R"({"lines": {"id": "l1"}})").lines.empty()) << "lines that are no array";
  EXPECT_FALSE(read(R"({"approvedAt": "soon"})").approvedAt) << "a text that is no date";
  EXPECT_FALSE(read(R"({"approvedAt": 5})").approvedAt) << "a value that is no text";
}

TEST(ProjectVariationTest, TheListReadsOnlyAnArrayOfObjects) {
  // A missing body and a lone object both give an empty list, so a caller can't tell them from a
  // register without entries.
  EXPECT_TRUE(ProjectVariation::listFromJson(std::nullopt).empty()) << "an empty body";
  EXPECT_TRUE(ProjectVariation::listFromJson(Json::parse(R"({"id": "v1"})")).empty()) << "an object";
  const auto list = ProjectVariation::listFromJson(Json::parse(R"([{"id": "v1"}, null, {"id": "v2"}])"));
  // The null between the two records is dropped, which moves v2 to index 1. The size is asserted
  // first because the next line indexes the list.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].id, "v2");
}

TEST(ProjectVariationTest, DeltasAreSignedAndColouredByTheSideTheyWeigh) {
  const struct {
    const char* what;
    std::int64_t cents;
    // Flips what the sign means: a rise is error on the cost side and good on the revenue side,
    // and a fall is the reverse. Zero is muted on either side.
    bool costSide;
    VariationDeltaTone tone;
    // A plus goes in front of the symbol, while a minus belongs to the amount and follows it, as
    // in $-350.50 for -35050 cents. The table text differs in the zero rows, where a dash replaces
    // $0.00.
    const char* text;
    const char* tableText;
  } cases[] = {
      {"a cost increase", 120000, true, VariationDeltaTone::error, "+$1,200.00", "+$1,200.00"},
      {"a cost saving", -35050, true, VariationDeltaTone::good, "$-350.50", "$-350.50"},
      {"a revenue gain", 250000, false, VariationDeltaTone::good, "+$2,500.00", "+$2,500.00"},
      {"a revenue decrease", -1, false, VariationDeltaTone::error, "$-0.01", "$-0.01"},
      {"zero cost", 0, true, VariationDeltaTone::muted, "$0.00", "\u2014"},
      {"zero revenue", 0, false, VariationDeltaTone::muted, "$0.00", "\u2014"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(variationDeltaTone(c.cents, c.costSide), c.tone) << c.what;
    EXPECT_EQ(variationDeltaText(c.cents, std::nullopt), c.text) << c.what;
    // The third argument selects the table form; leaving it out gives the plain form checked just
    // above.
    EXPECT_EQ(variationDeltaText(c.cents, std::nullopt, true), c.tableText) << c.what;
  }
}

TEST(ProjectVariationTest, TheCardTakesItsOwnCurrencyBeforeTheProjects) {
  // The record's own currency is trimmed before use. Blanks count as no currency, so the fallback
  // is taken, and with neither present the result stays empty instead of settling on a default
  // code.
  EXPECT_EQ(read(R"({"currency": " NZD "})").currencyOr("AUD"), "NZD");
  EXPECT_EQ(read(R"({"currency": "  "})").currencyOr("AUD"), "AUD");
  EXPECT_EQ(read(R"({})").currencyOr(std::nullopt), std::nullopt);
}

TEST(ProjectVariationTest, TheRegisterChipCountsAllAndSumsTheOpenRevenue) {
  // The first two records make up the open revenue: 100000 + 50000 = 150000 cents, shown as
  // 1,500.00. The approved one and the unknown ON_HOLD stay out of the sum but still count towards
  // the 4 in the chip.
  const std::vector<ProjectVariation> open = {
      read(R"({"status": "PENDING", "revenueDelta": 100000})"),
      read(R"({"status": "submitted", "revenueDelta": 50000})"),
      read(R"({"status": "APPROVED", "revenueDelta": 999900})"),
      read(R"({"status": "ON_HOLD", "revenueDelta": 777700})"),
  };
  EXPECT_EQ(variationOpenRevenue(open), 150000);
  EXPECT_EQ(variationRegisterChipText(open, "AUD"), "4 VARIATIONS \u00b7 A$1,500.00 OPEN REVENUE");
  // 42000 and -42000 add up to 0, and a zero sum drops the revenue part of the chip although both
  // records are open. The first has no status, so it reads as PENDING.
  const std::vector<ProjectVariation> cancelling = {read(R"({"revenueDelta": 42000})"),
                                                    read(R"({"status": "SUBMITTED", "revenueDelta": -42000})")};
  EXPECT_EQ(variationRegisterChipText(cancelling, "AUD"), "2 VARIATIONS");
  // A negative sum is still shown, so the revenue part is left out for zero and not for whatever
  // is below it. Without a currency the plain dollar sign is used, where AUD gave A$.
  const std::vector<ProjectVariation> negative = {read(R"({"revenueDelta": -5000})")};
  EXPECT_EQ(variationRegisterChipText(negative, std::nullopt), "1 VARIATIONS \u00b7 $-50.00 OPEN REVENUE");
}

TEST(ProjectVariationTest, TheAuditActorIsTheNameElseTheEmailElseTheRole) {
  const struct {
    const char* what;
    const char* json;
    // Empty when neither the user nor the role yields a name, which keeps an unknown actor apart
    // from one whose name is an empty text.
    std::optional<std::string> name;
  } cases[] = {
      {"a named user", R"({"actor": {"role": "OWNER", "user": {"firstName": "Sam", "lastName": "Whitfield"}}})",
       "Sam Whitfield"},
      {"an e-mail only", R"({"actor": {"role": "OWNER", "user": {"firstName": " ", "email": "p@x.example"}}})",
       "p@x.example"},
      {"a role only", R"({"actor": {"role": "ACCOUNTANT"}})", "ACCOUNTANT"},
      {"a user with nothing falls back to the role", R"({"actor": {"role": "MANAGER", "user": {}}})", "MANAGER"},
      {"an actor with nothing", R"({"actor": {}})", std::nullopt},
      {"no actor", R"({})", std::nullopt},
  };
  // In the e-mail row the first name is a single blank. That counts as missing, so the e-mail is
  // taken, and it wins over the OWNER role that is present too.
  for (const auto& c : cases) {
    EXPECT_EQ(variationAuditActorName(CadixFinanceAuditEvent::fromJson(Json::parse(c.json))), c.name) << c.what;
  }
}

}  // namespace
}  // namespace cadix::project_variation_test
