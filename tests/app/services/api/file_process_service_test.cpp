/*
 * Tests the rate book client: paging through products, the supplier summary, single and bulk
 * changes, the template download and the file upload. The ordinary calls run as table rows, with
 * pages and summaries flattened to text. Uploading has its own tests because its multipart body
 * has to be searched piece by piece, and because the retry after a 401 needs a handler that
 * changes its answer and records the time of each request.
 */
#include "app/services/api/file_process_service.h"

#include <gtest/gtest.h>

#include "shared/src/models/rate_book_supplier_summary.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::file_process_service_test {
namespace {

using namespace test::api_test_names;

// The first number is the size of this page and the second the total the server reports, so 1
// products of 12 is a normal first page. Products are dumped as raw Json to show that they pass
// through undecoded.
std::string pageText(const UserProductPage& page) {
  std::string text = std::to_string(page.products.size()) + " products of " + std::to_string(page.total);
  for (const Json& product : page.products) text += " " + product.dump();
  return text;
}

// Prints whether a contact exists for each supplier. The test reply leaves that key out and
// expects contact, so a missing flag must read as true.
std::string summaryText(const RateBookSupplierSummary& summary) {
  std::string text =
      std::to_string(summary.total) + " total, " + std::to_string(summary.unattributed) + " unattributed, suppliers";
  for (const SupplierRateCoverage& supplier : summary.suppliers) {
    text += " " + supplier.supplierId + "/" + std::to_string(supplier.count) + "/" +
            (supplier.contactExists ? "contact" : "no contact");
  }
  text += ", sources";
  for (const RateSourceCount& source : summary.sources)
    text += " " + source.source + "=" + std::to_string(source.count);
  return text;
}

class FileProcessServiceTest : public test::ApiClientTest {};

TEST_F(FileProcessServiceTest, EveryRateBookCallSendsItsRequestAndDecodesItsReply) {
  // A default query must produce firstQuery exactly: offset 0, limit 50, sorted by name ascending.
  const auto firstPage = [](ClientPtr c) {
    return described(FileProcessService(c).getUserProducts(UserProductQuery{}), pageText);
  };
  const auto searched = [](ClientPtr c) {
    // Designated initializers have to follow the order in which the members are declared. That
    // order differs from the query string, where offset comes before limit and the search text
    // follows the sort.
    UserProductQuery query{.limit = 50, .offset = 100, .search = "tap & sink", .sortAsc = false, .sortBy = "price"};
    query.supplier = "Acme";
    return described(FileProcessService(c).getUserProducts(query), pageText);
  };
  const auto summary = [](ClientPtr c) { return described(FileProcessService(c).getSupplierSummary(), summaryText); };
  // Clearing the whole book and deleting one product share the DELETE verb; the bulk call has no
  // id in its path and states its intent with all set to true in the body.
  const auto deleteAll = [](ClientPtr c) {
    return described(FileProcessService(c).deleteAllUserProducts(), [](std::int64_t n) { return std::to_string(n); });
  };
  const std::string firstQuery = "offset=0&limit=50&sort_by=name&sort_dir=asc";
  // Numbers are read by two rules. Page total and deleted count must be integers, so even 12.0 and
  // 7.0 are errors, while the summary cuts 12.9 to 12. Entries differ likewise: a 2 among the
  // products fails the page, but non-objects among the suppliers are skipped. Missing keys count
  // as zero or empty throughout.
  runCases({
      {"a page asks in the fixed order and keeps the products undecoded", "GET", "/go-api/user-products", firstQuery,
       "", reply(200, R"({"products":[{"id":"p1","price":2.5}],"total":12})"), firstPage,
       R"(1 products of 12 {"id":"p1","price":2.5})"},
      {"search and supplier follow the sort, form-encoded", "GET", "/go-api/user-products",
       "offset=100&limit=50&sort_by=price&sort_dir=desc&q=tap+%26+sink&supplier=Acme", "", reply(200, "{}"), searched,
       "0 products of 0"},
      {"a real total is a decoding error", "GET", "/go-api/user-products", firstQuery, "",
       reply(200, R"({"total":12.0})"), firstPage, "JsonTypeError total"},
      {"a product that is no object is a decoding error", "GET", "/go-api/user-products", firstQuery, "",
       reply(200, R"({"products":[{"id":"p1"},2]})"), firstPage, "JsonTypeError products"},
      {"products that are no list are a decoding error", "GET", "/go-api/user-products", firstQuery, "",
       reply(200, R"({"products":{}})"), firstPage, "JsonTypeError products"},
      {"the supplier summary truncates counts and skips non-object entries", "GET",
       "/go-api/user-products/supplier-summary", "", "",
       reply(200, R"({"total":12.9,"unattributed":2,"suppliers":[1,"x",{"supplierId":"s1","count":4}],)"
                  R"("sources":[{"source":"manual","count":3}]})"),
       summary, "12 total, 2 unattributed, suppliers s1/4/contact, sources manual=3"},
      {"an empty summary reads as zeros", "GET", "/go-api/user-products/supplier-summary", "", "", reply(200, "{}"),
       summary, "0 total, 0 unattributed, suppliers, sources"},
      {"sources that are no list fail the summary", "GET", "/go-api/user-products/supplier-summary", "", "",
       reply(200, R"({"sources":{}})"), summary, "JsonTypeError sources"},
      {"createUserProduct posts the product unchanged", "POST", "/go-api/user-products", "",
       R"({"name":"Tap","price":12.5,"country":"NZ"})", reply(201, "not read"),
       [](ClientPtr c) {
         // The reply body is not JSON, and the call still succeeds: only the status matters here.
         return done(
             FileProcessService(c).createUserProduct(Json{{"name", "Tap"}, {"price", 12.5}, {"country", "NZ"}}));
       },
       "done"},
      {"updateUserProduct puts only the changed keys", "PUT", "/go-api/user-products/p/1", "", R"({"price":9.5})",
       reply(200),
       [](ClientPtr c) {
         return done(FileProcessService(c).updateUserProduct("p/1", Json{{"price", 9.5}}));
       },
       "done"},
      {"deleteUserProduct sends no body", "DELETE", "/go-api/user-products/p/1", "", "", reply(204),
       [](ClientPtr c) { return done(FileProcessService(c).deleteUserProduct("p/1")); }, "done"},
      {"deleteAllUserProducts says all in its body and reads the count", "DELETE", "/go-api/user-products", "",
       R"({"all":true})", reply(200, R"({"deleted":7})"), deleteAll, "7"},
      {"deleteAllUserProducts without a count deleted none", "DELETE", "/go-api/user-products", "", R"({"all":true})",
       reply(200, "{}"), deleteAll, "0"},
      {"a real count is a decoding error", "DELETE", "/go-api/user-products", "", R"({"all":true})",
       reply(200, R"({"deleted":7.0})"), deleteAll, "JsonTypeError deleted"},
      {"the template's bytes come back unchanged", "GET", "/go-api/file/rate-book-template", "", "",
       FakeResponse{.status = 200, .body = std::string("PK\x03\x04\xff\x00z", 7), .contentType = "text/plain"},
       [](ClientPtr c) {
         return described(FileProcessService(c).downloadRateBookTemplate(), [](const std::string& bytes) {
           // The explicit length 7 is needed because the bytes contain a zero; built from the
           // literal alone, the string would stop there with 5 bytes. The high byte and the text
           // content type check that nothing is converted on the way.
           return bytes == std::string("PK\x03\x04\xff\x00z", 7) ? std::string("same bytes") : "changed: " + bytes;
         });
       },
       "same bytes"},
      {"a server failure passes unchanged after the HTTP client's attempts", "GET", "/go-api/user-products", firstQuery,
       "", reply(503), firstPage, "ServerError SERVER_ERROR", 3},
  });
}

TEST_F(FileProcessServiceTest, AnUploadSendsOneFilePartAndTheSameBytesAgainAfterA401) {
  std::vector<platform::Clock::TimePoint> times;
  // Answers 401 to the first request and 200 from then on. The counter sits behind a shared
  // pointer, so it can be raised from a lambda that is not mutable, and copies of the handler
  // share it.
  backend_.on("POST", "/go-api/file/rate-book-parser",
              [this, &times, next = std::make_shared<int>(0)](const FakeRequest&) {
                times.push_back(clock_.now());
                return (*next)++ == 0 ? reply(401) : reply(200, R"({"success":true,"num_products":3})");
              });
  // Four signature bytes, ten of text, a zero and a high byte make 16. The length must be given,
  // or the string would end before the zero.
  const std::string bytes("PK\x03\x04price list\x00\xff", 16);
  // The ten seconds leave room for the wait between the two attempts.
  const Json result = test::runUntilComplete(FileProcessService(client_).uploadRateBook("prices.xlsx", bytes),
                                             std::chrono::seconds(10));
  EXPECT_EQ(result.dump(), R"({"success":true,"num_products":3})");

  // Must hold before the times are compared, since times[1] exists only if a second request
  // arrived.
  ASSERT_EQ(backend_.requests().size(), 2u);
  EXPECT_GE(times[1] - times[0], std::chrono::milliseconds(500));  // the retry wait of 1 s, jittered
  // Both requests are checked alike, so a retry that sent an empty or partly consumed body would
  // fail here.
  for (const test::RecordedRequest& request : backend_.requests()) {
    // Looks for a prefix only, because the boundary after it is not fixed by the test.
    EXPECT_EQ(request.headers.get("Content-Type").value_or("").rfind("multipart/form-data", 0), 0u);
    EXPECT_NE(request.body.find(R"(name="file")"), std::string::npos);
    EXPECT_NE(request.body.find(R"(filename="prices.xlsx")"), std::string::npos);
    EXPECT_NE(request.body.find("Content-Type: application/octet-stream"), std::string::npos);
    // Searching with a std::string compares by length, so the zero byte inside the file is part of
    // the match.
    EXPECT_NE(request.body.find(bytes), std::string::npos);
    // Starts one character past the first Content-Disposition; finding no other means the body has
    // a single part.
    EXPECT_EQ(request.body.find("Content-Disposition", request.body.find("Content-Disposition") + 1),
              std::string::npos);
  }
}

// An empty 200 is not taken as success: the upload promises a Json object, so a reply without one
// has to throw. The cast to void discards the unused result.
TEST_F(FileProcessServiceTest, AnUploadAnsweredWithoutAnObjectIsADecodingError) {
  backend_.respond("POST", "/go-api/file/rate-book-parser", 200, "");
  EXPECT_THROW((void)test::runUntilComplete(FileProcessService(client_).uploadRateBook("p.xls", "x")), JsonTypeError);
}

}  // namespace
}  // namespace tessarel::file_process_service_test
