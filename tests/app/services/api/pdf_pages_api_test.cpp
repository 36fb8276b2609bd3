/*
 * Checks reading and creating PDF pages, and above all the lookup of a page by its number, which
 * may find nothing. The lookup turns several replies into an empty optional, and the table draws
 * the line between those and the replies that must surface as errors. Page records are compared by
 * id, lookups by a one-line summary.
 */
#include "app/services/api/pdf_pages_api.h"

#include <gtest/gtest.h>

#include "shared/src/models/pdf_page.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::pdf_pages_api_test {
namespace {

using namespace test::api_test_names;

std::string pageText(const PDFPage& page) { return "page " + page.id.value_or("-"); }

// An empty optional prints "none", so "not found" stays distinct from a page whose optional fields
// are missing, which show as "-".
std::string summaryText(const std::optional<PdfPageSummary>& summary) {
  if (!summary) return "none";
  // std::to_string writes a floating-point number with six decimals, so a denominator of 50 is
  // expected as "50.000000".
  return "uid " + summary->uid + " scale " +
         (summary->scaleDenominator ? std::to_string(*summary->scaleDenominator) : "-") + " paper " +
         summary->paperFormat.value_or("-") + (summary->hasMeasurements ? " measured" : " unmeasured");
}

class PdfPagesApiTest : public test::ApiClientTest {};

TEST_F(PdfPagesApiTest, EveryOperationSendsItsRequestAndDecodesItsReplyForm) {
  // Shared by the rows that vary only the reply. A 404, an empty body, {}, a null page and a page
  // without uid all give "none"; a 403 or 500, a list as reply or a list as page are errors.
  const auto lookup = [](ClientPtr c) { return described(PdfPagesApi(c).getByPageNumber("A", "F", 3), summaryText); };
  const std::string path = "/go-api/assessment/A/file/F/page/3";
  // Apart from uid, the keys read from this endpoint's page carry the prefix "PDFPage.". A
  // denominator sent as the string "50" is refused and not converted.
  runCases({
      {"getById decodes the page", "GET", "/go-api/pdf-pages/p/1", "", "", reply(200, R"({"id":"p/1"})"),
       [](ClientPtr c) { return described(PdfPagesApi(c).getById("p/1"), pageText); }, "page p/1"},
      {"create posts the page record", "POST", "/go-api/pdf-pages", "", R"({"pageNumber":3})",
       reply(200, R"({"id":"p2"})"),
       [](ClientPtr c) {
         return described(PdfPagesApi(c).create(Json{{"pageNumber", 3}}), pageText);
       },
       "page p2"},
      {"the lookup reads the prefixed keys of the page", "GET", path, "", "",
       reply(200, R"({"page":{"uid":"p1","PDFPage.scaleDenominator":50,"PDFPage.imageMeasurementResults":[]}})"),
       lookup, "uid p1 scale 50.000000 paper - unmeasured"},
      {"a page with measurements and a paper format", "GET", path, "", "",
       reply(200, R"({"page":{"uid":"p1","PDFPage.paperFormat":"A3","PDFPage.imageMeasurementResults":[{}]}})"), lookup,
       "uid p1 scale - paper A3 measured"},
      {"a 404 gives none", "GET", path, "", "", reply(404), lookup, "none"},
      {"an empty object gives none", "GET", path, "", "", reply(200, "{}"), lookup, "none"},
      {"a null page gives none", "GET", path, "", "", reply(200, R"({"page":null})"), lookup, "none"},
      {"an empty body gives none", "GET", path, "", "", reply(200), lookup, "none"},
      {"a page without uid gives none", "GET", path, "", "", reply(200, R"({"page":{}})"), lookup, "none"},
      {"a scale that is no number fails", "GET", path, "", "",
       reply(200, R"({"page":{"uid":"p1","PDFPage.scaleDenominator":"50"}})"), lookup,
       "JsonTypeError PDFPage.scaleDenominator"},
      {"a page that is no object fails", "GET", path, "", "", reply(200, R"({"page":[]})"), lookup,
       "JsonTypeError page"},
      {"a reply that is a list fails", "GET", path, "", "", reply(200, "[]"), lookup, "JsonTypeError reply"},
      {"a 500 passes after the HTTP client's retries", "GET", path, "", "", reply(500), lookup,
       "ServerError SERVER_ERROR", 3},
      {"a 403 passes unchanged", "GET", path, "", "", reply(403), lookup, "AuthorizationError FORBIDDEN"},
      {"the lookup encodes both ids", "GET", "/go-api/assessment/A/1/file/F?/page/12", "", "", reply(404),
       [](ClientPtr c) { return described(PdfPagesApi(c).getByPageNumber("A/1", "F?", 12), summaryText); }, "none"},
  });
}

}  // namespace
}  // namespace tessarel::pdf_pages_api_test
