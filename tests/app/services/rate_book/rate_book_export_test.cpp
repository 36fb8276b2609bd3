/*
 * Checks an export's parts separately: the number of pages, the CSV text and the loop that
 * collects the rates. The first two are plain functions; the third runs through the API client
 * against a fake backend, whose recorded requests show how many pages were read and in what order.
 */
#include "app/services/rate_book/rate_book_export.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel {
namespace {

using test::reply;

// The count is rounded up and kept between 1 and 999: 51 rates need 2 pages, 49,950 fill exactly
// 999, and 1,000,000 would need 20,000 but stay at 999. Zero and negative totals still give one
// page.
TEST(RateBookPagesTest, CountsPagesOfFiftyFromOneToNineHundredNinetyNine) {
  const struct {
    std::int64_t total;
    std::int64_t pages;
  } rows[] = {{0, 1}, {1, 1}, {50, 1}, {51, 2}, {120, 3}, {49'950, 999}, {1'000'000, 999}, {-3, 1}};
  for (const auto& row : rows) EXPECT_EQ(rateBookTotalPages(row.total), row.pages) << row.total;
}

TEST(RateBookCsvTest, QuotesOnlyWhatNeedsItAndWritesPricesAsShortestDecimals) {
  // A comma, a quote or a line feed puts a field in quotes, with inner quotes doubled. A lone
  // carriage return does not, and a missing text gives an empty field.
  const struct {
    std::optional<std::string> text;
    std::string field;
  } rows[] = {{std::nullopt, ""},
              {"Plain", "Plain"},
              {"Roof, \"A\"", "\"Roof, \"\"A\"\"\""},
              {"two\nlines", "\"two\nlines\""},
              {"carriage\rreturn", "carriage\rreturn"}};
  for (const auto& row : rows) EXPECT_EQ(escapeCsv(row.text), row.field) << row.field;

  Product roof;
  roof.name = "Roof, \"A\"";
  roof.price = 42;
  Product sheet;
  sheet.name = "Sheet";
  sheet.brand = "Acme";
  sheet.category = "Cladding";
  sheet.price = 1e21;
  sheet.unit = "m2";
  sheet.country = "NZ";
  sheet.description = "Long\nrun";
  sheet.specifications = "0.55 BMT";
  sheet.supplierName = "Steel Co";
  Product bare;
  bare.name = "Bare";
  bare.price = 12.5;
  // A product with nothing set still gives a full record: eight commas for nine empty fields.
  Product unpriced;
  EXPECT_EQ(rateBookCsv({roof, sheet, bare, unpriced}),
            "Name,Brand,Category,Price,Unit,Country,Description,Specifications,Supplier\n"
            "\"Roof, \"\"A\"\"\",,,42.0,,,,,\n"
            "Sheet,Acme,Cladding,1e+21,m2,NZ,\"Long\nrun\",0.55 BMT,Steel Co\n"
            "Bare,,,12.5,,,,,\n"
            ",,,,,,,,\n");
  EXPECT_EQ(rateBookCsv({}), "Name,Brand,Category,Price,Unit,Country,Description,Specifications,Supplier\n");
}

class CollectAllRatesTest : public test::ApiClientTest {
 protected:
  // A book of `total` rates that answers `served` of them, then empty pages.
  void serveBook(std::int64_t total, std::int64_t served) {
    // `total` is reported whatever is served, so a book can promise more than it gives. With 120
    // and 60, offset 0 brings 50 rates, offset 50 brings 10 and later ones none.
    backend_.on("GET", "/go-api/user-products", [total, served](const test::FakeRequest& request) {
      const std::int64_t offset = std::stoll(request.queryParams.at("offset"));
      Json products = Json::array();
      for (std::int64_t i = offset; i < std::min(offset + kRateBookPageSize, served); ++i)
        products.push_back(Json{{"id", "p" + std::to_string(i)}, {"name", "Rate " + std::to_string(i)}});
      return reply(200, Json{{"products", products}, {"total", total}}.dump());
    });
  }
  // Takes whole query strings from the unfiltered list, so a stray request or a changed sort or
  // limit fails the comparison too. Offsets fit together only if each page is sorted alike.
  std::vector<std::string> offsetsAsked() const {
    std::vector<std::string> offsets;
    for (const test::RecordedRequest& request : backend_.requests()) offsets.push_back(request.query);
    return offsets;
  }
};

TEST_F(CollectAllRatesTest, ReadsEveryPageInOrderUntilTheTotal) {
  serveBook(120, 120);
  const std::vector<Product> rates =
      test::runUntilComplete(collectAllRates(FileProcessService(client_)), std::chrono::seconds(10));
  ASSERT_EQ(rates.size(), 120u);
  EXPECT_EQ(rates.front().name, "Rate 0");
  EXPECT_EQ(rates.back().name, "Rate 119");
  EXPECT_EQ(offsetsAsked(), (std::vector<std::string>{"offset=0&limit=50&sort_by=name&sort_dir=asc",
                                                      "offset=50&limit=50&sort_by=name&sort_dir=asc",
                                                      "offset=100&limit=50&sort_by=name&sort_dir=asc"}));
}

TEST_F(CollectAllRatesTest, StopsAtAnEmptyPageBeforeTheTotalAndReadsAnEmptyBookOnce) {
  serveBook(120, 60);
  EXPECT_EQ(test::runUntilComplete(collectAllRates(FileProcessService(client_)), std::chrono::seconds(10)).size(), 60u);
  // 50 rates, then 10, then an empty page. The short second page does not end the reading, because
  // the total is not reached; the empty one does, or the loop would go on asking for rates that
  // never come.
  EXPECT_EQ(backend_.requests().size(), 3u);

  // Clears the three requests above, so that the empty book's single read is counted alone.
  backend_.clearRequests();
  serveBook(0, 0);
  EXPECT_TRUE(test::runUntilComplete(collectAllRates(FileProcessService(client_)), std::chrono::seconds(10)).empty());
  EXPECT_EQ(backend_.requests().size(), 1u);
}

}  // namespace
}  // namespace tessarel
