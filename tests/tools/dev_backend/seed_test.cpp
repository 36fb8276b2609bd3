// The seed's formats on their own: loading, references, the drawn files, and the priced line-item tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <span>

#include "shared/src/files/zip_archive.h"
#include "shared/src/services/files/docx_document.h"
#include "shared/src/utils/date_time.h"
#include "tests/support/sandbox.h"
#include "tools/dev_backend/line_item_tree_reply.h"
#include "tools/dev_backend/seed_objects.h"
#include "tools/dev_backend/seed_relative_dates.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend::seed_test {
namespace {

// Root of the seed: the tests load records from its "records" folder, routes from "routes", and
// read storage.json beside them.
const std::filesystem::path kSeedSeed = TESSAREL_DEV_BACKEND_SEED;

// A folder holding one file `name` with `text`.
std::filesystem::path folderWith(const std::string& folder, const std::string& name, const std::string& text) {
  // Removing the folder first means a second call with the same name starts clean, so the
  // directory holds just the one file when it is returned.
  const std::filesystem::path dir = test::sandboxDir() / folder;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name) << text;
  return dir;
}

// One unusable input and the refusal it must cause; label only names the case in a failure.
struct RefusedCase {
  const char* label;
  const char* text;
  std::string message;  // after the file's name
};

// Runs `load` on a folder holding one file of each case's text and checks the refusal it gives.
template <class Load>
void expectRefusals(const std::vector<RefusedCase>& cases, Load load) {
  // Each case rewrites the same things.json, so load must read the folder when it is called.
  // "accepted" stays in place when nothing is thrown and then fails the comparison, while an
  // exception of another type escapes and fails the whole test.
  for (const RefusedCase& each : cases) {
    const std::filesystem::path dir = folderWith("refused", "things.json", each.text);
    std::string refusal = "accepted";
    try {
      load(dir);
    } catch (const SeedError& error) {
      refusal = error.what();
    }
    // The full text is compared, so the message has to begin with the path of the file at fault
    // and go on directly with the case's own ending.
    EXPECT_EQ(refusal, "Seed file " + (dir / "things.json").string() + each.message) << each.label;
  }
}

// The counts are exact, so adding or removing a seed record in one of these families means
// changing its number here. The table does not cover every collection: pmProposals and
// financeInvoices, for instance, are read by the tests below without a count.
TEST(SeedTest, TheSeedLoadsWithEveryRecordFamilyAndRoute) {
  const SeedStore store = SeedStore::load(kSeedSeed / "records");
  // clang-format off
  const std::pair<const char*, std::size_t> families[] = {{"users", 12},
                                                          {"companies", 3},
                                                          {"assessments", 68},
                                                          {"images", 31},
                                                          {"files", 21},
                                                          {"todos", 32},
                                                          {"damageItems", 13},
                                                          {"lineItems", 88},
                                                          {"s3Objects", 133},
                                                          {"reports", 9},
                                                          {"reportTemplates", 5},
                                                          {"reportSnippets", 4},
                                                          {"brandLogos", 2},
                                                          {"msgPreviews", 1},
                                                          {"agentSessions", 3},
                                                          {"events", 25},
                                                          {"cadDrawings", 1},
                                                          {"assessmentSummaries", 1},
                                                          {"clarifications", 7},
                                                          {"shareInvites", 2},
                                                          {"pmComments", 8},
                                                          {"pmFiles", 12},
                                                          {"pmImages", 2},
                                                          {"pmDailyLogs", 5},
                                                          {"pmDiaryComments", 6},
                                                          {"tickets", 7}};
  // clang-format on
  for (const auto& [collection, count] : families) {
    EXPECT_EQ(store.size(collection), count) << collection;
  }
  EXPECT_GT(SeedRoutes::load(kSeedSeed / "routes").size(), 30u);
}

// A "Needs you" card opens the proposal it names: one the seed lacks reads "no longer open" to a first user.
TEST(SeedTest, EveryAttentionItemNamesAProposalOfItsProject) {
  const SeedStore store = SeedStore::load(kSeedSeed / "records");
  int named = 0;
  for (const Json* item : store.select("pmAttention", {})) {
    const Json* proposal = SeedStore::at(*item, "proposalId");
    // An item without a text proposalId is allowed and not counted.
    if (!proposal || !proposal->is_string()) continue;
    ++named;
    const Json* found = store.find("pmProposals", proposal->get<std::string>());
    ASSERT_NE(found, nullptr) << item->value("id", "");
    EXPECT_EQ(found->value("projectId", ""), item->value("projectId", "")) << item->value("id", "");
  }
  // Without this the test would pass on a seed where no item names a proposal, having compared
  // nothing.
  EXPECT_GT(named, 0);
}

TEST(SeedTest, EveryInvoiceAddsUpAndEveryProjectWritesTheCurrencyOfItsMoneyState) {
  const SeedStore store = SeedStore::load(kSeedSeed / "records");
  for (const Json* invoice : store.select("financeInvoices", {})) {
    // The fallbacks are chosen so that absent fields do not add up: with all three missing, -1 +
    // -1 gives -2, which differs from 0.
    EXPECT_EQ(invoice->value("subtotal", std::int64_t{-1}) + invoice->value("gstAmount", std::int64_t{-1}),
              invoice->value("total", std::int64_t{0}))
        << invoice->value("id", "") << ": the inspector's subtotal and GST make its total";
  }
  for (const Json* state : store.select("financeMoneyStates", {})) {
    // A state without a projectId looks up the empty id, and the assertion below then reports it
    // as having no project.
    const Json* project = store.find("pmProjects", state->value("projectId", ""));
    ASSERT_NE(project, nullptr) << state->value("projectId", "");
    EXPECT_EQ(project->value("currency", ""), state->value("currency", "")) << state->value("projectId", "");
  }
}

// Unpacks one named part of a zip archive, the container of xlsx and docx files. A missing part
// gives "", in which a search for text finds nothing, so the checks that look for markup fail
// instead of crashing.
std::string partOf(const std::string& archive, const std::string& name) {
  const std::vector<ZipArchiveEntry> entries =
      ZipArchive::read(std::span(reinterpret_cast<const std::uint8_t*>(archive.data()), archive.size()));
  for (const ZipArchiveEntry& entry : entries) {
    if (entry.name == name) return std::string(entry.bytes.begin(), entry.bytes.end());
  }
  return "";
}

TEST(SeedObjectsTest, TheDrawnFilesAreWhatTheirNamesSay) {
  const std::string photo = renderSeedObject(Json::parse(R"({"format": "jpeg", "width": 64, "height": 48})"));
  // A JPEG file opens with the start-of-image marker FF D8, followed by the FF that begins the
  // next marker.
  EXPECT_EQ(photo.substr(0, 3), "\xFF\xD8\xFF");
  // The last line ends in a newline as well, and non-ASCII text passes through as UTF-8.
  EXPECT_EQ(renderSeedObject(Json::parse(R"({"format": "text", "lines": ["a,b", "Café,2"]})")), "a,b\nCafé,2\n");

  const std::string tone = renderSeedObject(Json::parse(R"({"format": "wav", "seconds": 5, "frequency": 440})"));
  EXPECT_EQ(tone.substr(0, 4), "RIFF");
  EXPECT_EQ(tone.substr(8, 8), "WAVEfmt ");
  // A 44-byte WAV header is followed by 5 x 16000 samples of 2 bytes each, 160044 bytes in total.
  EXPECT_EQ(tone.size(), 44u + 5u * 16000u * 2u) << "five seconds of 16-bit mono at 16 kHz";

  const std::string workbook = renderSeedObject(Json::parse(R"({"format": "xlsx", "sheets": [
      {"name": "Rates & dates", "rows": [["Item", "Rate", "Quoted"], ["Tile", {"currency": 118.5}, {"date": "2025-03-28"}]]},
      {"name": "Two", "rows": [[1, 2.5, {"percent": 0.125}, {"time": "7:00"}, {"duration": "36:15"}]]}]})"));
  EXPECT_NE(partOf(workbook, "xl/workbook.xml").find("name=\"Rates &amp; dates\""), std::string::npos);
  const std::string styles = partOf(workbook, "xl/styles.xml");
  // Searching for the id together with formatCode matches a declaration of the format and not a
  // mere use of it. Ids 5 and 14 are built into the spreadsheet format, yet the workbook is
  // expected to declare them itself.
  EXPECT_NE(styles.find("numFmtId=\"5\" formatCode"), std::string::npos) << "built-in ids redeclared";
  EXPECT_NE(styles.find("numFmtId=\"14\" formatCode"), std::string::npos);
  const std::string sheet = partOf(workbook, "xl/worksheets/sheet1.xml");
  // The s attribute is the index of the cell's style: currency takes 1, date 2, percent 3, time 4
  // and duration 5, while a plain number carries none. Changing the order of the styles therefore
  // changes these expectations.
  EXPECT_NE(sheet.find("<c r=\"B2\" s=\"1\"><v>118.5</v></c>"), std::string::npos) << sheet;
  // Spreadsheet dates are stored as day numbers: 1 January 2025 is 45658, and 28 March is 86 days
  // later, which makes 45744.
  EXPECT_NE(sheet.find("<c r=\"C2\" s=\"2\"><v>45744</v></c>"), std::string::npos) << "the serial day of 28 March 2025";
  EXPECT_NE(partOf(workbook, "xl/sharedStrings.xml").find(">Tile</t>"), std::string::npos);
  const std::string second = partOf(workbook, "xl/worksheets/sheet2.xml");
  EXPECT_NE(second.find("<c r=\"B1\"><v>2.5</v></c>"), std::string::npos);
  EXPECT_NE(second.find("<c r=\"C1\" s=\"3\"><v>0.125</v></c>"), std::string::npos) << second;
  // Times are fractions of a day, written to 15 significant digits: 7 / 24 = 0.291666666666667.
  EXPECT_NE(second.find("<c r=\"D1\" s=\"4\"><v>0.291666666666667</v></c>"), std::string::npos) << "7 in the morning";
  // A duration may exceed one day: 36.25 hours / 24 = 1.51041666666667.
  EXPECT_NE(second.find("<c r=\"E1\" s=\"5\"><v>1.51041666666667</v></c>"), std::string::npos) << "36 hours 15";
  // The brackets in [h] let the hours run past 24, so the cell shows 36:15; a plain h would wrap
  // round to 12:15.
  EXPECT_NE(styles.find("numFmtId=\"170\" formatCode=\"[h]:mm\""), std::string::npos);

  const std::string word = renderSeedObject(Json::parse(
      R"({"format": "docx", "blocks": [{"heading": "Scope"}, {"paragraph": "A & B"}, {"table": [["1", "Strip out"]]}]})"));
  const std::string document = partOf(word, "word/document.xml");
  EXPECT_NE(document.find("<w:pStyle w:val=\"Heading1\"/>"), std::string::npos);
  EXPECT_NE(document.find(">A &amp; B</w:t>"), std::string::npos);
  EXPECT_NE(document.find("</w:tcPr><w:p><w:r><w:t xml:space=\"preserve\">Strip out</w:t>"), std::string::npos);
  // Zip entries carry a modification time, so the writer must not let the clock into the archive,
  // or the hash would change from one start to the next.
  EXPECT_EQ(renderSeedObject(Json::parse(R"({"format": "docx", "blocks": []})")),
            renderSeedObject(Json::parse(R"({"format": "docx", "blocks": []})")))
      << "the same bytes at every start, so the same hash";
}

TEST(SeedObjectsTest, TheTendersScopeOfWorksReadsAsAWordDocumentOfTwoSectionsWithAnEmbeddedFont) {
  std::ifstream in(std::string(TESSAREL_DEV_BACKEND_SEED) + "/storage.json");
  const Json storage = Json::parse(in);
  // Points into storage, which has to stay alive until the object is rendered.
  const Json* spec = nullptr;
  for (const Json& object : storage["objects"]) {
    if (object["record"] == "s3-file-1007-8") spec = &object["render"];
  }
  ASSERT_NE(spec, nullptr);
  const std::string bytes = renderSeedObject(*spec);
  const DocxDocument word =
      DocxDocument::parse(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_EQ(word.sections.size(), 2U);
  // The first section is portrait, so the parser must keep a page size for each section and not
  // one for the document.
  EXPECT_LT(word.sections[0].pageWidth, word.sections[0].pageHeight);
  EXPECT_GT(word.sections[1].pageWidth, word.sections[1].pageHeight) << "a landscape second section";
  ASSERT_EQ(word.sections[1].footer.size(), 1U);
  EXPECT_NE(word.sections[1].footer[0].text().find("88 Macquarie St"), std::string::npos);
  ASSERT_EQ(word.pictures.size(), 1U);
  EXPECT_FALSE(word.pictures[0].bytes.empty());
  // The spec names a font file on the host. Where it is absent the document is still drawn, just
  // without an embedded font, so the expected number of fonts follows the machine the test runs
  // on.
  const bool fontInstalled = std::filesystem::exists((*spec)["fontFile"].get<std::string>());
  EXPECT_EQ(word.fonts.size(), fontInstalled ? 1U : 0U);
  if (fontInstalled) {
    EXPECT_EQ(word.fonts[0].family, "Macquarie Serif");
  }
  // Labels are collected in document order, and merged or spanned becomes true as soon as one
  // table cell shows it.
  std::vector<std::string> labels;
  bool merged = false;
  bool spanned = false;
  for (const DocxBlock& block : word.blocks) {
    if (const auto* paragraph = std::get_if<DocxParagraph>(&block); paragraph && paragraph->listItem) {
      labels.push_back(paragraph->listLabel);
    }
    if (const auto* table = std::get_if<DocxTable>(&block)) {
      for (const auto& row : table->cells) {
        for (const DocxTableCell& cell : row) {
          // kRestart marks the top cell of a vertical merge; a gridSpan above 1 means the cell
          // covers several columns.
          merged = merged || cell.verticalMerge == DocxMerge::kRestart;
          spanned = spanned || cell.gridSpan > 1;
        }
      }
    }
  }
  // A nested label repeats its parent's number, and the outer count goes on with 2 after the
  // nested items.
  EXPECT_EQ(labels, (std::vector<std::string>{"1.", "1.a.", "1.b.", "2.", "3.", "4."}));
  EXPECT_TRUE(merged);
  EXPECT_TRUE(spanned);
}

TEST(SeedObjectsTest, SpecsThatCannotBeDrawnAreRefused) {
  // Several pairs separate form from value: "28/03/2025" has the wrong shape, while "2025-02-30"
  // has the right shape but names no day. "24:00" is refused as a time of day, though a duration
  // may pass 24 hours. The tone's limit of 8 kHz is half the 16 kHz sample rate, the highest
  // frequency such a file can hold.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"format": "gif"})", "Unknown seed object format \"gif\""},
      {R"({"format": "xlsx", "sheets": []})", "A seed workbook needs \"sheets\""},
      {R"({"format": "xlsx", "sheets": [{"rows": [[{"date": "28/03/2025"}]]}]})",
       "Seed workbook date \"28/03/2025\" is not YYYY-MM-DD"},
      {R"({"format": "xlsx", "sheets": [{"rows": [[{"date": "2025-02-30"}]]}]})",
       "Seed workbook date \"2025-02-30\" is no day"},
      {R"({"format": "xlsx", "sheets": [{"rows": [[true]]}]})",
       "Seed workbook cell A1 is no text, number, currency, date, percent, time or duration"},
      {R"({"format": "xlsx", "sheets": [{"rows": [[{"time": "24:00"}]]}]})",
       "Seed workbook time \"24:00\" is not H:MM of one day"},
      {R"({"format": "xlsx", "sheets": [{"rows": [[{"duration": "3h"}]]}]})", "Seed workbook time \"3h\" is not H:MM"},
      {R"({"format": "docx", "blocks": [{"image": "x.png"}]})",
       "A seed Word document block is no heading, paragraph, list, table, picture or section"},
      {R"({"format": "wav", "seconds": 0})", "A seed tone needs 0 < \"seconds\" <= 60 and a \"frequency\" below 8 kHz"},
      {R"({"format": "wav", "frequency": 9000})",
       "A seed tone needs 0 < \"seconds\" <= 60 and a \"frequency\" below 8 kHz"},
  };
  for (const auto& [spec, message] : cases) {
    std::string refusal = "accepted";
    try {
      (void)renderSeedObject(Json::parse(spec));
    } catch (const SeedError& error) {
      // The text is compared whole, so a spec refused for a different reason than the one listed
      // fails too.
      refusal = error.what();
    }
    EXPECT_EQ(refusal, message) << spec;
  }
}

TEST(SeedTest, DayAndMonthTokensBecomeTheStartDateOrMonthMovedAndOtherTextStays) {
  // The tokens follow the local calendar, so the zone is fixed to one where the chosen instant
  // falls in another month than in UTC.
  setenv("TZ", "Pacific/Auckland", 1);
  // 1 May 2026, 01:30 in Auckland: still April in UTC.
  const std::int64_t start = DateTime::utc(2026, 4, 30, 13, 30).microsecondsSinceEpoch() / 1000;
  // Month offsets carry across the year: May 2026 less 7 months is 2025-10, plus 8 months is
  // 2027-01. "@month+1" lacks its unit, "@monthly" only begins like a token and "@today+1m" uses
  // months on a day token, so those three stay as written.
  Json value = Json::parse(
      R"(["@month", "@month-7m", "@month+8m", "@month+1", "@monthly", "@today+1m", "@today-1d", "@today"])");
  resolveRelativeDates(value, start);
  // A day token becomes noon UTC of the local date: "@today" gives 1 May although the instant
  // itself is 30 April in UTC.
  EXPECT_EQ(value, Json::parse(R"(["2026-05", "2025-10", "2027-01", "@month+1", "@monthly", "@today+1m",
                                 "2026-04-30T12:00:00.000Z", "2026-05-01T12:00:00.000Z"])"));
}

TEST(SeedTest, UnusableRecordFilesAreRefusedNamingTheFile) {
  // The text of the last case is 8 bytes long, so a parser that runs out of input reports byte 9,
  // one past the end.
  expectRefusals(
      {
          {"not an array", R"({"id": "a"})", " must hold a JSON array of records"},
          {"a record without an id", R"([{"name": "x"}])", ": every record must be an object with a text \"id\""},
          {"an id that is no text", R"([{"id": 7}])", ": every record must be an object with a text \"id\""},
          {"a repeated id", R"([{"id": "a"}, {"id": "a"}])", ": the id \"a\" repeats"},
          {"no JSON", R"([{"id": )", " is not valid JSON (at byte 9)"},
      },
      [](const std::filesystem::path& dir) { (void)SeedStore::load(dir); });
}

TEST(SeedTest, UnusableRoutesAreRefusedNamingTheFileAndTheRoute) {
  // Routes are numbered from 1 within their file. The last case puts a valid route first to show
  // that the number moves on to 2, and the message then adds the key of the composed part that
  // failed.
  expectRefusals(
      {
          {"a path without its slash", R"([{"method": "GET", "path": "go-api/x", "reply": {"value": 1}}])",
           " route 1: a route needs a \"method\" and a \"path\" starting with \"/\""},
          {"an unknown reply", R"([{"method": "GET", "path": "/x", "reply": {"records": "users"}}])",
           " route 1: the reply has no known form"},
          {"an unknown part of a composed reply",
           R"([{"method": "GET", "path": "/a", "reply": {"value": 1}},
           {"method": "GET", "path": "/x", "reply": {"object": {"items": {"lists": "users"}}}}])",
           " route 2 \"items\": the reply has no known form"},
      },
      [](const std::filesystem::path& dir) { (void)SeedRoutes::load(dir); });
}

TEST(SeedTest, ReferencesExpandToTheRecordButNotRoundACycle) {
  const std::filesystem::path dir = folderWith("records", "people.json",
                                               R"([{"id": "a", "name": "Ada", "friend": {"$ref": "people", "id": "b"}},
          {"id": "b", "name": "Bo", "friend": {"$ref": "people", "id": "a"}, "boss": {"$ref": "people", "id": "z"}}])");
  const SeedStore store = SeedStore::load(dir);
  // Starting from a, friend b is expanded in full, but b's own friend is a again, already being
  // expanded, so it stays a bare id and the expansion ends.
  const Json expanded = store.expanded("people", *store.find("people", "a"));
  EXPECT_EQ(expanded["friend"]["name"], "Bo");
  EXPECT_EQ(expanded["friend"]["friend"], Json({{"id", "a"}}));
  EXPECT_EQ(expanded["friend"]["boss"], Json({{"id", "z"}})) << "a reference to no record";
  // The condition is matched against the stored record, where the reference still holds its id;
  // only b has a friend with the id a.
  EXPECT_EQ(store.select("people", {{"friend.id", "a"}}).size(), 1u) << "queries see the reference's id";
}

TEST(SeedTest, ATenantSeesAndWritesOnlyItsOwnRecordsAndThoseEveryTenantSharesAndTheBackendSeesAll) {
  // Records in the main folder belong to the demo tenant. Each folder below tenants is named after
  // its tenant and holds files named after the same collections.
  const std::filesystem::path records = folderWith("records", "people.json", R"([{"id": "a", "name": "Ada"}])");
  std::ofstream(records / "smtpPresets.json") << R"([{"id": "preset-1"}])";
  const std::filesystem::path tenants = test::sandboxDir() / "tenants";
  std::filesystem::remove_all(tenants);
  std::filesystem::create_directories(tenants / "kestrel");
  std::ofstream(tenants / "kestrel" / "people.json")
      << R"([{"id": "k", "name": "Kit", "friend": {"$ref": "people", "id": "a"}}])";
  SeedStore store = SeedStore::load(records, tenants);
  // Joins the ids in the order select returns them. It keeps a reference to store, so the same
  // call gives a different answer once a tenant is acting.
  const auto ids = [&store](const std::string& collection) {
    std::string text;
    for (const Json* record : store.select(collection, {})) text += record->at("id").get<std::string>();
    return text;
  };

  EXPECT_EQ(ids("people"), "ak") << "the backend's own work sees every tenant";
  EXPECT_EQ(store.tenantOf("people", "k"), "kestrel");
  EXPECT_EQ(store.tenantOf("people", "a"), SeedStore::kDemoTenant);
  {
    // The returned handle keeps the tenant acting for as long as it lives; the closing brace drops
    // it and ends the restriction. Discarding the result would end it at once.
    const std::shared_ptr<void> acting = store.actingFor("kestrel");
    EXPECT_EQ(ids("people"), "k");
    EXPECT_EQ(store.find("people", "a"), nullptr);
    // Another tenant's record is treated exactly like one that does not exist: update gives null
    // and remove gives false, and neither touches it.
    EXPECT_EQ(store.update("people", "a", Json{{"name", "x"}}), nullptr);
    EXPECT_FALSE(store.remove("people", "a"));
    EXPECT_EQ(store.expanded("people", *store.find("people", "k"))["friend"], Json({{"id", "a"}}))
        << "a reference into another tenant shows nothing of it";
    EXPECT_EQ(ids("smtpPresets"), "preset-1") << "shared by every tenant";
    // The wanted id a is taken by a record this tenant cannot see, so the store has to check ids
    // across tenants and pick a new one.
    const std::string made = store.create("people", Json{{"id", "a"}, {"name", "Another Ada"}})["id"];
    EXPECT_NE(made, "a") << "ids stay unique across tenants";
    EXPECT_EQ(store.tenantOf("people", made), "kestrel");
  }
  // Held to the end of the test, so both checks below run as the demo tenant: kestrel's new record
  // stays out of sight, and Ada still has her name after the refused update.
  const std::shared_ptr<void> demo = store.actingFor(std::string(SeedStore::kDemoTenant));
  EXPECT_EQ(ids("people"), "a");
  EXPECT_EQ(store.find("people", "a")->at("name"), "Ada");
}

TEST(SeedTest, ANotConditionKeepsTheRecordsWhoseFieldDiffersAndAbsentCountsAsNull) {
  const std::filesystem::path dir = folderWith("records", "people.json",
                                               R"([{"id": "a", "team": "red"}, {"id": "b", "team": "blue"},
          {"id": "c"}, {"id": "d", "team": null}])");
  const SeedStore store = SeedStore::load(dir);
  // Joins the ids of the matching records in seed order, so one string shows both which were kept
  // and their order.
  const auto ids = [&store](const Conditions& where) {
    std::string text;
    for (const Json* record : store.select("people", where)) text += record->at("id").get<std::string>();
    return text;
  };
  // c has no team and d has a null one; both differ from "red" and are kept along with b.
  EXPECT_EQ(ids({{"team", Json{{"$not", "red"}}}}), "bcd");
  EXPECT_EQ(ids({{"team", Json{{"$not", nullptr}}}}), "ab") << "a field that is there";
  // A plain null condition is the exact complement of the one above: it matches the absent field
  // and the null one alike.
  EXPECT_EQ(ids({{"team", nullptr}}), "cd");
}

// The names of `collection`'s records as select gives them, and each id's name as find gives it ("-" for none).
std::string namesOf(const SeedStore& store, const std::vector<std::string>& ids) {
  // Reading the records both in list order and by id shows in one string whether the two views
  // still agree after a change.
  std::string text;
  for (const Json* record : store.select("people", {})) text += record->at("name").get<std::string>() + " ";
  text += "|";
  for (const std::string& id : ids) {
    const Json* found = store.find("people", id);
    text += " " + id + "=" + (found == nullptr ? "-" : found->at("name").get<std::string>());
  }
  return text;
}

TEST(SeedTest, RecordsAreFoundByIdAfterEveryUpdateRemovalAndReinsertion) {
  SeedStore store =
      SeedStore::load(folderWith("records", "people.json", R"([{"id": "a", "name": "Ada"}, {"id": "b", "name": "Bo"},
          {"id": "c", "name": "Cy"}])"));
  // people-1 is the id the store makes up when a given one is taken; it is looked up from the
  // start to show that it does not exist before then.
  const std::vector<std::string> ids{"a", "b", "c", "people-1"};
  struct Step {
    const char* label;
    std::function<void()> change;
    std::string expected;
  };
  // The steps build on one another, so their order matters. An update cannot change the id: b
  // stays b although "z" is passed. A removed id can be used again, with its record placed at the
  // end. Creating with the taken id c leaves Cy alone and stores Di as people-1. Removing from the
  // front or middle shifts the later records, and lookups by id must follow them.
  const std::vector<Step> steps{
      {"as seeded", [] {}, "Ada Bo Cy | a=Ada b=Bo c=Cy people-1=-"},
      {"an update",
       [&] {
         (void)store.update("people", "b", {{"name", "Bea"}, {"id", "z"}});
       },
       "Ada Bea Cy | a=Ada b=Bea c=Cy people-1=-"},
      {"the first removed", [&] { EXPECT_TRUE(store.remove("people", "a")); }, "Bea Cy | a=- b=Bea c=Cy people-1=-"},
      {"a removal of no record", [&] { EXPECT_FALSE(store.remove("people", "a")); },
       "Bea Cy | a=- b=Bea c=Cy people-1=-"},
      {"its id given again",
       [&] {
         (void)store.create("people", {{"id", "a"}, {"name", "Al"}});
       },
       "Bea Cy Al | a=Al b=Bea c=Cy people-1=-"},
      {"a taken id given",
       [&] {
         (void)store.create("people", {{"id", "c"}, {"name", "Di"}});
       },
       "Bea Cy Al Di | a=Al b=Bea c=Cy people-1=Di"},
      {"one in the middle removed", [&] { EXPECT_TRUE(store.remove("people", "c")); },
       "Bea Al Di | a=Al b=Bea c=- people-1=Di"},
      {"a field changed in place", [&] { (*store.findMutable("people", "people-1"))["name"] = "Dot"; },
       "Bea Al Dot | a=Al b=Bea c=- people-1=Dot"},
  };
  for (const Step& step : steps) {
    // The change runs first, so each expected text describes the state after its own step.
    step.change();
    EXPECT_EQ(namesOf(store, ids), step.expected) << step.label;
  }
  // Three seeded, two created and two removed leave three.
  EXPECT_EQ(store.size("people"), 3u);
}

// Takes fields by value, so the id is written into a copy belonging to the new item.
Json item(const std::string& id, Json fields) {
  fields["id"] = id;
  return fields;
}

TEST(LineItemPricingTest, GroupsSumTheirCountedChildrenAndLeavesArePriced) {
  // The children are given as b, a, p although their orderKey says a, b, p, so the expected order
  // can only come from sorting.
  const Json tree = lineItemTree({
      item("g", {{"lineItemType", "GROUP"}, {"unit", "m2"}, {"quantity", 10.0}}),
      item("b", {{"parentLineItem", {{"id", "g"}}},
                 {"orderKey", 2},
                 {"unitPrice", 50.0},
                 {"quantity", 10.0},
                 {"margin", 0.2}}),
      item("a", {{"parentLineItem", {{"id", "g"}}},
                 {"orderKey", 1},
                 {"unitPrice", 20.0},
                 {"quantity", 5.0},
                 {"discount", 0.1}}),
      item("p", {{"parentLineItem", {{"id", "g"}}},
                 {"orderKey", 3},
                 {"lineItemType", "PRODUCT"},
                 {"unitPrice", 99.0},
                 {"quantity", 1.0}}),
  });
  const Json& group = tree["allItems"][0];
  EXPECT_EQ(group["childLineItems"][0]["id"], "a") << "children in orderKey order";
  // 20 x 5 = 100, less the discount of 0.1, gives 90.
  EXPECT_EQ(group["childLineItems"][0]["cost"], 90.0);
  // Margin is a share of the selling price, not a markup on cost: 50 x 10 = 500, and 500 / (1 -
  // 0.2) = 625. A markup of 0.2 would give 600.
  EXPECT_EQ(group["childLineItems"][1]["cost"], 625.0);
  EXPECT_EQ(group["cost"], 715.0) << "the PRODUCT line is a purchase, not part of the group";
  // Before margin but after discount: 90 + 500 = 590.
  EXPECT_EQ(group["costBeforeMargin"], 590.0);
  EXPECT_EQ(group["pricingMode"], "rateBased");
  // The group's rate is its cost before margin over its own quantity: 590 / 10 = 59.
  EXPECT_EQ(group["unitPrice"], 59.0);
  // The PRODUCT line counts as an item here even though its price of 99 is left out of the total
  // cost.
  EXPECT_EQ(tree["totalCount"], 4);
  EXPECT_EQ(tree["totalCost"], 715.0);
}

TEST(LineItemPricingTest, ItemsInACycleOfParentsBecomeRoots) {
  // x and y name each other as parent, and self names itself, so following parents upwards would
  // never reach a root. The tree must still hold each of the three once.
  const Json tree = lineItemTree({
      item("x", {{"parentLineItem", {{"id", "y"}}}, {"cost", 10.0}}),
      item("y", {{"parentLineItem", {{"id", "x"}}}, {"cost", 5.0}}),
      item("self", {{"parentLineItem", {{"id", "self"}}}, {"cost", 1.0}}),
  });
  EXPECT_EQ(tree["totalCount"], 3);
  ASSERT_EQ(tree["allItems"].size(), 2u);
  EXPECT_EQ(tree["allItems"][0]["childLineItems"][0]["id"], "y") << "the first of the cycle holds the rest";
  // x takes the cost of its child y, 5, in place of its own 10, and self adds 1, which makes 6.
  EXPECT_EQ(tree["totalCost"], 6.0);
}

}  // namespace
}  // namespace tessarel::devbackend::seed_test
