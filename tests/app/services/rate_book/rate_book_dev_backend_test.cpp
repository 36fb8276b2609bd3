// The rate book against the development backend's seed, through the application's client.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/services/rate_book/rate_book_export.h"
#include "app/services/rate_book/rate_book_listing.h"
#include "platform/async/clock.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"
#include "tests/support/xlsx_fixture.h"
#include "tools/dev_backend/rate_book_replies.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

// Runs the application's own client and listing against the development backend's routes, served
// by a local fake server from the seed records. Time comes from a virtual clock for as long as the
// fixture lives.
class RateBookSeedTest : public testing::Test {
 protected:
  RateBookSeedTest() : scoped_(clock_) {
    // The base URL is a static setting shared by the whole process, so the destructor has to clear
    // it, or later tests would call a server that is gone.
    Config::overrideRestBaseUrl(rest_.baseUrl());
    // The predicate decides which requests are let in. Its token has to match the one that
    // `client()` hands out, so the two change together.
    devbackend::serveRateBook(rest_, store_, [](const test::FakeRequest& request) {
      return request.headers.get("Authorization") == std::string("Bearer rates");
    });
  }
  ~RateBookSeedTest() override { Config::overrideRestBaseUrl(std::nullopt); }

  // One token function that is ready at once serves both of the wrapper's parameters, so no test
  // here has to wait for a sign-in.
  static std::shared_ptr<HttpClientWrapper> client() {
    const TokenFunction tokens = [] { return platform::Future<std::optional<std::string>>::ready("rates"); };
    return std::make_shared<HttpClientWrapper>(tokens, tokens);
  }

  // Declared before `scoped_`, which is built from it and so must be destroyed first.
  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  test::FakeBackend rest_;
  // The routes work on this very store, so tests can look up in it what a request has changed.
  // Each test loads the seed afresh and its edits do not reach the next one.
  devbackend::SeedStore store_ =
      devbackend::SeedStore::load(std::filesystem::path(TESSAREL_SOURCE_DIR "/tools/dev_backend/seed") / "records");
  FileProcessService service_{client()};
};

TEST_F(RateBookSeedTest, TheSeededBookPagesFiltersAndSummarisesItself) {
  RateBookListing listing(service_, [] {});
  test::runUntilComplete(listing.reloadAll(), 20s);
  // The streamed text is evaluated only when the assertion fails, which is when an error message
  // exists to be dereferenced.
  ASSERT_FALSE(listing.errorMessage().has_value()) << *listing.errorMessage();
  // These counts follow from the seed records and change with them: 70 rates at 50 a page make two
  // pages, and 20 rates without a supplier leave 50 for the four suppliers.
  EXPECT_EQ(listing.totalCount(), 70);
  EXPECT_EQ(listing.products().size(), 50u);
  EXPECT_EQ(listing.pageText(), "Page 1 of 2");
  ASSERT_TRUE(listing.supplierSummary().has_value());
  const RateBookSupplierSummary& summary = *listing.supplierSummary();
  EXPECT_EQ(summary.total, 70);
  EXPECT_EQ(summary.unattributed, 20);
  ASSERT_EQ(summary.suppliers.size(), 4u);
  EXPECT_EQ(std::ranges::count_if(summary.suppliers, [](const SupplierRateCoverage& s) { return !s.contactExists; }),
            1);

  // "none" asks for the rates that have no supplier, and its 20 agree with the summary's
  // unattributed count. `nullopt`, used further down, takes the filter off instead.
  listing.setSupplierFilter("none");
  ASSERT_TRUE(test::runLoopUntil([&listing] { return !listing.loading(); }, 20s));
  EXPECT_EQ(listing.totalCount(), 20);
  for (const Product& rate : listing.products()) EXPECT_FALSE(rate.supplierId.has_value());

  listing.setSupplierFilter(std::nullopt);
  // The wait below asks for the query as well as for the end of loading, because `loading()` alone
  // could still be false from before the search began.
  listing.searchChanged("PLASTERBOARD");
  ASSERT_TRUE(
      test::runLoopUntil([&listing] { return listing.searchQuery() == "PLASTERBOARD" && !listing.loading(); }, 20s));
  EXPECT_EQ(listing.totalCount(), 3);
}

TEST_F(RateBookSeedTest, EditsAndDeletionsReachTheStoreAndTheExportReadsEveryRate) {
  RateBookListing listing(service_, [] {});
  test::runUntilComplete(listing.reloadAll(), 20s);
  // Copied into a string of its own, since the listing's products may be replaced while the id is
  // still needed for the save, the deletion and the lookups.
  const std::string id = *listing.products().front().id;
  // Writes into the listing's own editor texts, as typing would; `saveProduct` then takes the
  // change from there.
  listing.editorTexts(id)->price = "99.5";
  EXPECT_EQ(test::runUntilComplete(listing.saveProduct(id), 20s)->text, "Product updated successfully");
  EXPECT_EQ(store_.find("userProducts", id)->at("price").get<double>(), 99.5);

  listing.selectedIds() = {id};
  EXPECT_EQ(test::runUntilComplete(listing.deleteSelected(), 20s).text, "Deleted 1 of 1 product");
  EXPECT_EQ(store_.find("userProducts", id), nullptr);

  const std::vector<Product> all = test::runUntilComplete(collectAllRates(service_), 20s);
  EXPECT_EQ(all.size(), 69u);
  const std::string csv = rateBookCsv(all);
  // 70 seeded rates less the deleted one leave 69, and the header adds one line. The count also
  // relies on no seeded rate having a line break in its text.
  EXPECT_EQ(std::ranges::count(csv, '\n'), 70);
}

TEST(RateBookWorkbookTest, PricesShownUnderCurrencyFormatsAreReadAsTheirNumbers) {
  // Cells with `s="1"` take the second `xf`, which points at the custom currency format. The
  // stored values are plain numbers, so the reader must neither add the symbol nor lose the minus
  // that the format shows as brackets.
  const std::string styles =
      "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"&quot;$&quot;#,##0.00_);(&quot;$&quot;#,##0.00)\"/>"
      "</numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs></styleSheet>";
  const std::string rows =
      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c><c r=\"B1\" "
      "t=\"inlineStr\"><is><t>Price</t></is>"
      "</c></row><row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Beam</t></is></c><c r=\"B2\" s=\"1\"><v>1234.5</v></c>"
      "</row><row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>Credit</t></is></c><c r=\"B3\" "
      "s=\"1\"><v>-12</v></c></row>";
  const std::vector<std::uint8_t> bytes = test::XlsxFixture::workbook({{"Rates", rows}}, styles).bytes();
  const std::vector<Json> rates = devbackend::ratesFromWorkbook(bytes);
  ASSERT_EQ(rates.size(), 2u);
  EXPECT_EQ(rates[0].at("price").get<double>(), 1234.5) << "shown as $1,234.50";
  EXPECT_EQ(rates[1].at("price").get<double>(), -12) << "shown as ($12.00)";
}

TEST(RateBookWorkbookTest, AnUploadNamedCsvIsReadAsTheExportWritesIt) {
  // The columns are those the export writes. The line break inside quotes belongs to its field, so
  // the text has four line breaks but gives two rates.
  const std::string csv =
      "Name,Brand,Category,Price,Unit,Country,Description,Specifications,Supplier\n"
      "\"Tap, \"\"mixer\"\"\",,,42.0,,,,,\n"
      "Credit,,,-12.5,each,NZ,\"Two\nlines\",,Bayside\n";
  // The upper-case extension shows that the ending is matched without regard to case.
  const std::vector<Json> rates = devbackend::ratesFromUpload(
      "rate_book_export.CSV", std::span(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()));
  ASSERT_EQ(rates.size(), 2u);
  // Empty cells leave no key behind, and 42.0 stays a decimal number and does not become the
  // integer 42.
  EXPECT_EQ(rates[0].dump(), R"({"name":"Tap, \"mixer\"","price":42.0})");
  EXPECT_EQ(rates[1].dump(), R"({"name":"Credit","price":-12.5,"unit":"each","country":"NZ",)"
                             R"("description":"Two\nlines","supplierName":"Bayside"})");
  // The same bytes under a workbook's name throw, so the name and not the content picks the
  // reader.
  EXPECT_THROW((void)devbackend::ratesFromUpload(
                   "book.xlsx", std::span(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size())),
               std::exception)
      << "a workbook's name is read as a workbook";
}

TEST_F(RateBookSeedTest, TheTemplateIsAWorkbookThatTheParserReadsBackAsRates) {
  const std::string bytes = test::runUntilComplete(service_.downloadRateBookTemplate(), 20s);
  // An .xlsx file is a ZIP archive, and those begin with these two letters.
  ASSERT_EQ(bytes.substr(0, 2), "PK");
  const std::vector<Json> rates =
      devbackend::ratesFromWorkbook(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_EQ(rates.size(), 1u);
  EXPECT_EQ(rates[0].dump(),
            R"({"name":"Radiata pine framing 90x45 H1.2","brand":"Bayside","category":"Timber","price":6.85,)"
            R"("unit":"m","country":"NZ","description":"Kiln-dried structural framing",)"
            R"("specifications":"SG8, 4.8 m lengths","supplierName":"Bayside Building Supplies"})");

  const Json stored = test::runUntilComplete(service_.uploadRateBook("filled.xlsx", bytes), 20s);
  EXPECT_EQ(stored.dump(), R"({"success":true,"num_products":1})");
  const std::vector<const Json*> book = store_.select("userProducts", {});
  // The 70 seeded rates and the template's single example row.
  EXPECT_EQ(book.size(), 71u);
  // `value` with a default is used because a rate need not carry a `sourceRef`; `at` would throw
  // for one without it.
  const auto uploaded =
      std::ranges::find_if(book, [](const Json* rate) { return rate->value("sourceRef", "") == "filled.xlsx"; });
  ASSERT_NE(uploaded, book.end());
  EXPECT_EQ((*uploaded)->at("source"), "rate_book_upload");

  // Bytes that are no workbook and an empty file are both answered with a normal reply that says
  // `success` false, not with a thrown error. The count after the loop shows that neither stored
  // anything.
  for (const std::string& refused : {std::string("not a workbook"), std::string()}) {
    const Json reply = test::runUntilComplete(service_.uploadRateBook("old.xls", refused), 20s);
    EXPECT_EQ(reply.at("success"), false) << reply.dump();
    EXPECT_TRUE(reply.at("error").is_string());
  }
  EXPECT_EQ(store_.select("userProducts", {}).size(), 71u);
}

}  // namespace
}  // namespace tessarel
