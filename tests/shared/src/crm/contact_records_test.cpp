// The contact records read and written, the list filter's query and the tag labels: tables of wire cases.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/http/argument_error.h"
#include "platform/json/format_error.h"
#include "shared/src/crm/contact.h"
#include "shared/src/crm/contact_page.h"
#include "shared/src/crm/contacts_filters.h"
#include "shared/src/utils/date_time.h"
#include "tests/shared/src/crm/persisted_contacts.h"

namespace tessarel {
namespace {

// A persisted contact with `extra` set over it (nulls kept) and the keys of `removed` left out.
Json recordContactJson(const Json& extra = Json::object(), const std::vector<std::string>& removed = {}) {
  Json contact = test::persistedContact();
  // Keys are removed before extra is applied, so a key named in both ends up with the value from
  // extra.
  for (const std::string& key : removed) contact.erase(key);
  // An argument written as {} is a null Json and not an object, and update would throw on it.
  // update replaces whole values by top-level key: a license in extra takes the place of the
  // entire license, with nothing merged inside it.
  if (extra.is_object()) contact.update(extra);
  return contact;
}

// A contact as it arrives and the values that must be read from it; the label names the row in the
// trace of a failure.
struct ReadCase {
  std::string label;
  Json json;
  std::string uid;
  ContactStage stage;
  ContactStatus status;
  std::optional<ContactCategory> category;
};

// Stage and status texts that are not known fall back to LEAD and NEW, while such a category is
// left unset. Blanks around a category are ignored but its case counts: " SUPPLIER " is read and
// "supplier" is not.
TEST(ContactRecordTest, TheUidStageStatusAndCategoryReadAsTheWireSays) {
  using Stage = ContactStage;
  using Status = ContactStatus;
  // The id stands in for a uid that is null or missing, not for one that is empty: uid "" beside
  // id "i-1" stays "". Rows that do not touch the uid expect c-1, the one in the persisted
  // contact.
  const std::vector<ReadCase> cases = {
      {"an empty uid stays empty beside an id", recordContactJson({{"uid", ""}, {"id", "i-1"}}), "", Stage::lead,
       Status::newStatus, std::nullopt},
      {"a null uid takes the id", recordContactJson({{"uid", nullptr}, {"id", "i-1"}}), "i-1", Stage::lead,
       Status::newStatus, std::nullopt},
      {"a missing uid takes the id", recordContactJson({{"id", "i-2"}}, {"uid"}), "i-2", Stage::lead, Status::newStatus,
       std::nullopt},
      {"neither gives an empty uid", recordContactJson({}, {"uid"}), "", Stage::lead, Status::newStatus, std::nullopt},
      {"lower-case open is no status", recordContactJson({{"status", "open"}}), "c-1", Stage::lead, Status::newStatus,
       std::nullopt},
      {"mixed-case Customer is no stage", recordContactJson({{"stage", "Customer"}}), "c-1", Stage::lead,
       Status::newStatus, std::nullopt},
      {"exact wire values",
       recordContactJson({{"stage", "OPPORTUNITY"}, {"status", "BAD_TIMING"}, {"category", "CLIENT"}}), "c-1",
       Stage::opportunity, Status::badTiming, ContactCategory::client},
      {"a category with blanks around it", recordContactJson({{"category", " SUPPLIER "}}), "c-1", Stage::lead,
       Status::newStatus, ContactCategory::supplier},
      {"a lower-case category is none", recordContactJson({{"category", "supplier"}}), "c-1", Stage::lead,
       Status::newStatus, std::nullopt},
      {"a blank category is none", recordContactJson({{"category", "  "}}), "c-1", Stage::lead, Status::newStatus,
       std::nullopt},
  };
  for (const ReadCase& row : cases) {
    SCOPED_TRACE(row.label);
    const Contact contact = Contact::fromJson(row.json);
    EXPECT_EQ(contact.uid, row.uid);
    EXPECT_EQ(contact.stage, row.stage);
    EXPECT_EQ(contact.status, row.status);
    EXPECT_EQ(contact.category, row.category);
  }
}

TEST(ContactRecordTest, WrongTypesAndBadDatesRefuseTheRead) {
  // Each row sets one key of an otherwise valid contact, so a refusal can be traced to that key.
  // createdAt and updatedAt must hold a date that can be read: both "yesterday" and "" are
  // refused.
  const std::vector<std::pair<std::string, Json>> refused = {
      {"a number under email", {{"email", 3}}},
      {"text under icpScore", {{"icpScore", "80"}}},
      {"text under the rank", {{"supplierPreferenceRank", "1"}}},
      {"a number under doNotContact", {{"doNotContact", 1}}},
      {"an object under tags", {{"tags", Json::object()}}},
      {"a text inside activities", {{"activities", {"note"}}}},
      {"a uid that is a number", {{"uid", 7}}},
      {"a creation date that is no date", {{"createdAt", "yesterday"}}},
      {"an empty update date", {{"updatedAt", ""}}},
      {"a follow-up that is a number", {{"nextFollowUpAt", 5}}},
  };
  for (const auto& [label, extra] : refused) {
    SCOPED_TRACE(label);
    EXPECT_THROW((void)Contact::fromJson(recordContactJson(extra)), FormatError);
  }
  // The follow-up and last contact dates are lenient about text: "soon" and "" leave them unset
  // and the contact is still read. The number 5 under nextFollowUpAt, in the table above, is
  // refused because it is no text.
  const Contact lenient = Contact::fromJson(recordContactJson({{"nextFollowUpAt", "soon"}, {"lastContactedAt", ""}}));
  EXPECT_FALSE(lenient.nextFollowUpAt);
  EXPECT_FALSE(lenient.lastContactedAt);
}

TEST(ContactRecordTest, LicencesInsurancesAndCertificationsReadOnlyWhatTheyHold) {
  const Contact onlyCertifications =
      Contact::fromJson(recordContactJson({{"license", {{"certifications", Json::array()}}}}));
  // A licence whose sole content is an empty certification list holds nothing, so the whole
  // licence reads as absent.
  EXPECT_FALSE(onlyCertifications.license);

  // One certification is enough for the licence to be kept, even without dates. The file carries
  // its identity under uid, which is read into id.
  const Contact withOne = Contact::fromJson(
      recordContactJson({{"license", {{"certifications", {{{"uid", "f-1"}, {"name", "Licence.pdf"}}}}}}}));
  ASSERT_TRUE(withOne.license);
  EXPECT_FALSE(withOne.license->startDate);
  ASSERT_EQ(withOne.license->certifications.size(), 1U);
  EXPECT_EQ(withOne.license->certifications[0].id, "f-1");

  // The text entry is skipped and not refused, so one certification remains of two entries. Its
  // numeric id 7 becomes "7", and the plain text under file yields neither a url nor a content
  // type; toJson then writes the id alone.
  const Contact textFile = Contact::fromJson(recordContactJson(
      {{"insurance", {{"amount", 5}, {"certifications", {"skipped", {{"id", 7}, {"file", "https://x/f"}}}}}}}));
  ASSERT_TRUE(textFile.insurance);
  ASSERT_EQ(textFile.insurance->certifications.size(), 1U);
  const ContactCertification& certification = textFile.insurance->certifications[0];
  EXPECT_EQ(certification.id, "7");
  EXPECT_FALSE(certification.url);
  EXPECT_FALSE(certification.contentType);
  EXPECT_EQ(certification.toJson().dump(), R"({"id":"7"})");

  // An insurance that is not an object counts as none and does not fail the read, unlike a wrong
  // type under email or tags.
  EXPECT_FALSE(Contact::fromJson(recordContactJson({{"insurance", "none"}})).insurance);
  // The dates are read from the text form of any value.
  const Contact dated =
      Contact::fromJson(recordContactJson({{"license", {{"startDate", 20260501}, {"endDate", true}}}}));
  ASSERT_TRUE(dated.license);
  // The number 20260501 becomes the text "20260501", read as 1 May 2026 in local time. The text
  // form of true is no date, so endDate stays unset without an error.
  EXPECT_EQ(dated.license->startDate, DateTime::local(2026, 5, 1));
  EXPECT_FALSE(dated.license->endDate);
}

TEST(ContactRecordTest, TheJsonFormKeepsTheFieldOrderWritesTagsAlwaysAndNeverTheId) {
  // The empty preference scope is left out of the JSON form, while the tags are written as []
  // though none came in. The record dates do not appear either.
  const Contact bare = Contact::fromJson(recordContactJson({{"supplierPreferenceScope", Json::array()}}));
  EXPECT_EQ(bare.toJson().dump(),
            R"({"displayName":"Ace Roofing","stage":"LEAD","status":"NEW","doNotContact":false,"tags":[]})");

  // Some values change form on the way through: the rank 2.9 is cut to 2, the tag 7 becomes "7",
  // the score 80 is written as 80.0 and the date gains milliseconds. The empty list of deals is
  // not written.
  const Contact full = Contact::fromJson(recordContactJson({{"email", "a@x.nz"},
                                                            {"category", "SUBCONTRACTOR"},
                                                            {"tags", {"roofing", 7}},
                                                            {"supplierPreferenceRank", 2.9},
                                                            {"supplierPreferenceScope", {"roofing"}},
                                                            {"icpScore", 80},
                                                            {"nextFollowUpAt", "2026-06-01T09:00:00Z"},
                                                            {"deals", Json::array()}}));
  // Comparing the dumped text and not the Json values pins the order of the keys and the form of
  // the numbers as well.
  EXPECT_EQ(full.toJson().dump(),
            R"({"displayName":"Ace Roofing","email":"a@x.nz","stage":"LEAD","status":"NEW",)"
            R"("category":"SUBCONTRACTOR","supplierPreferenceRank":2,"supplierPreferenceScope":["roofing"],)"
            R"("icpScore":80.0,"doNotContact":false,"nextFollowUpAt":"2026-06-01T09:00:00.000Z",)"
            R"("tags":["roofing","7"]})");
}

struct QueryCase {
  std::string label;
  ContactsFilters filters;
  platform::FormFields params;
};

TEST(ContactsFiltersTest, TheQueryCanonicalisesDropsBlanksAndAlwaysCarriesTheWindow) {
  // The offset and limit are present in every row, with 0 and 100 when the filter sets neither.
  // The stage and status are trimmed and upper-cased, so " lead " becomes LEAD. A list with
  // nothing but blank entries leaves no key behind: tags {"  "} adds nothing.
  const std::vector<QueryCase> cases = {
      {"the default", {}, {{"offset", "0"}, {"limit", "100"}}},
      {"tags trimmed without blanks",
       {.tags = {" roofing ", "", "hvac"}},
       {{"tags", "roofing,hvac"}, {"offset", "0"}, {"limit", "100"}}},
      {"categories upper-cased in order",
       {.categories = {"supplier", "client"}},
       {{"category", "SUPPLIER,CLIENT"}, {"offset", "0"}, {"limit", "100"}}},
      {"stage and status first, blanks left out",
       {.stage = " lead ", .status = "open_deal", .tags = {"  "}, .categories = {" "}, .offset = 20, .limit = 10},
       {{"stage", "LEAD"}, {"status", "OPEN_DEAL"}, {"offset", "20"}, {"limit", "10"}}},
      {"a blank stage is not given", {.stage = "  "}, {{"offset", "0"}, {"limit", "100"}}},
  };
  for (const QueryCase& row : cases) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(row.filters.toQueryParams(), row.params);
  }
}

TEST(ContactsFiltersTest, AValueOutsideItsWireValuesIsRefusedWithItsArgument) {
  // The refused value is reported as it was given: " vendor " keeps both of its blanks. In that
  // row client is valid and vendor is not, so one bad entry refuses the whole list.
  const struct {
    ContactsFilters filters;
    std::string name;
    std::string message;
    std::string value;
  } cases[] = {
      {{.categories = {"client", " vendor "}},
       "categories",
       "invalid contact category: must be one of SUPPLIER, SUBCONTRACTOR, CLIENT",
       " vendor "},
      {{.stage = " prospect"},
       "stage",
       "invalid contact stage: must be one of LEAD, MARKETING_QUALIFIED, SALES_QUALIFIED, OPPORTUNITY, CUSTOMER, "
       "EVANGELIST, OTHER",
       " prospect"},
      {{.status = "done"},
       "status",
       "invalid contact status: must be one of NEW, OPEN, IN_PROGRESS, OPEN_DEAL, UNQUALIFIED, ATTEMPTED_TO_CONTACT, "
       "CONNECTED, BAD_TIMING",
       "done"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The error is caught by hand because its name, message and value are all compared;
    // ADD_FAILURE reports a query that was built without an error.
    try {
      (void)row.filters.toQueryParams();
      ADD_FAILURE() << "no error";
    } catch (const platform::ArgumentError& error) {
      EXPECT_EQ(error.name(), row.name);
      EXPECT_EQ(error.message(), row.message);
      EXPECT_EQ(error.invalidValue(), row.value);
    }
  }
}

TEST(ContactsFiltersTest, EqualFiltersBuiltApartAreEqualAndHashAlike) {
  const ContactsFilters a{.tags = {"roofing"}, .categories = {"SUPPLIER"}};
  ContactsFilters b;
  b.categories.push_back("SUPPLIER");
  b.tags.push_back("roofing");
  EXPECT_EQ(a, b);
  // Equal filters must give equal hashes, or a hash table keyed by filters could miss an entry it
  // holds.
  EXPECT_EQ(std::hash<ContactsFilters>()(a), std::hash<ContactsFilters>()(b));
  EXPECT_NE(a, (ContactsFilters{.tags = {"roofing"}, .categories = {"SUPPLIER"}, .limit = 50}));
  // The order of the tags counts for equality, in line with the query, which keeps the order
  // given.
  EXPECT_NE((ContactsFilters{.tags = {"a", "b"}}), (ContactsFilters{.tags = {"b", "a"}}));
  // An unset stage or status shows as a dash in the text form.
  EXPECT_EQ(toString(a),
            "ContactsFilters(stage: -, status: -, tags: [roofing], categories: [SUPPLIER], offset: 0, limit: 100)");
}

TEST(ContactTagLabelTest, TagsShowTrimmedWithTheFirstCharacterOfEachWordInCapitals) {
  // hvac is shown entirely in capitals, not as Hvac. In the other tags the first character of a
  // word is raised and the rest is kept, so multiSite becomes MultiSite; two blanks or a tab
  // between words become a single blank.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" hvac ", "HVAC"}, {"HVAC", "HVAC"}, {"roof  repair", "Roof Repair"}, {"multiSite", "MultiSite"},
      {"   ", ""},        {"", ""},         {"plumbing", "Plumbing"},        {"a\tb", "A B"},
  };
  // The tag is printed in quotes so that a failure for a blank or empty tag can be recognised.
  for (const auto& [tag, label] : cases) EXPECT_EQ(contactTagDisplayLabel(tag), label) << "\"" << tag << "\"";
}

TEST(OwnerContactTagsTest, BlankTagsAreDroppedAndTheRestKeptAsTheirTextForm) {
  // A tag is dropped when it is blank but is otherwise stored untrimmed: " " disappears and " b "
  // keeps its blanks. The number 7 is read as "7".
  const OwnerContactTags tags = OwnerContactTags::fromJson(Json::parse(R"({"tags":["a"," ",7," b "],"scope":"x"})"));
  EXPECT_EQ(tags.tags, (std::vector<std::string>{"a", "7", " b "}));
  EXPECT_EQ(tags.scope, "x");
  EXPECT_TRUE(OwnerContactTags::fromJson(Json::object()).tags.empty());
  // A missing list means no tags, as in the line above, while a text in place of the list is
  // refused.
  EXPECT_THROW((void)OwnerContactTags::fromJson(Json::parse(R"({"tags":"a"})")), JsonTypeError);
}

TEST(ContactPageTest, ThePageWantsJsonIntegersWhereTheCheckReadsText) {
  // The counts must be JSON integers: 1 is read, while "5" throws below. An item that is not an
  // object also fails the whole page and is not skipped.
  const ContactPage page = ContactPage::fromJson(
      Json{{"items", Json::array({recordContactJson()})}, {"total", 1}, {"offset", 0}, {"limit", 100}});
  ASSERT_EQ(page.items.size(), 1U);
  EXPECT_EQ(page.total, 1);
  EXPECT_THROW((void)ContactPage::fromJson(Json{{"items", Json::array()}, {"total", "5"}}), JsonTypeError);
  EXPECT_THROW((void)ContactPage::fromJson(Json{{"items", {1}}}), JsonTypeError);
}

}  // namespace
}  // namespace tessarel
