/*
 * Serves a rate book from the seed store: listing, summarising, editing and clearing rates, a
 * template workbook to download, and an upload that adds rates in bulk. An upload is checked on
 * the main loop, parsed on a worker, and stored back on the main loop, while its reply goes out as
 * a stream that is filled when the work ends. CSV files and workbooks are both reduced to rows of
 * text and then share one set of rules for headings and cells. The route handlers share one object
 * holding the store and the scope of running parses, and they check the sign-in before calling it.
 */
#include "tools/dev_backend/rate_book_replies.h"

#include <glib.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "shared/src/files/xlsx_reader.h"
#include "shared/src/files/zip_archive.h"
#include "shared/src/utils/csv_reader.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"
#include "tests/support/multipart_form_parts.h"

namespace tessarel::devbackend {
namespace {

constexpr const char* kRates = "userProducts";
// Both the registered prefix and the part that `answer` cuts off the request path, so the two stay
// in step.
constexpr std::string_view kRatesPath = "/go-api/user-products";

// Every JSON reply that is not streamed goes through here.
test::FakeResponse rateReply(unsigned status, const Json& body) {
  return test::FakeResponse{.status = status, .body = body.dump()};
}

test::FakeResponse rateRefusal(unsigned status, const std::string& message) {
  return rateReply(status, Json{{"error", message}});
}

// Lower-cases by Unicode rules, so accented letters fold as well. The buffer belongs to GLib's
// allocator, hence the copy and the g_free.
std::string rateLowered(const std::string& text) {
  gchar* folded = g_utf8_strdown(text.c_str(), -1);
  std::string result = folded ? folded : "";
  g_free(folded);
  return result;
}

// Empty text stands for a missing key as well as for a value that is not a string.
std::string rateText(const Json& record, const char* key) {
  const Json* value = findValue(record, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

std::string rateParam(const test::FakeRequest& request, const char* name) {
  const auto found = request.queryParams.find(name);
  return found == request.queryParams.end() ? std::string() : found->second;
}

// The largest upload the parser reads.
constexpr std::size_t kMaxWorkbookBytes = 10U << 20;

// Heading on the left, rate field on the right. Headings are lower-cased before the comparison, so
// the left side must stay in lower case. "supplier" is the one that maps to a field of another
// name.
constexpr std::pair<std::string_view, std::string_view> kWorkbookColumns[] = {
    {"name", "name"},
    {"brand", "brand"},
    {"category", "category"},
    {"price", "price"},
    {"unit", "unit"},
    {"country", "country"},
    {"description", "description"},
    {"specifications", "specifications"},
    {"supplier", "supplierName"},
};

// Writes one cell of sheet XML. A number goes in as it is, so `text` must be a plain numeral with
// a decimal point. Other text is written inline, which spares the workbook a shared strings part,
// and only "&" and "<" need escaping inside an element.
std::string workbookCell(const std::string& reference, const std::string& text, bool number) {
  if (number) return "<c r=\"" + reference + "\"><v>" + text + "</v></c>";
  std::string escaped;
  for (const char c : text) {
    if (c == '&')
      escaped += "&amp;";
    else if (c == '<')
      escaped += "&lt;";
    else
      escaped += c;
  }
  return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + escaped + "</t></is></c>";
}

ZipArchiveEntry workbookPart(std::string name, const std::string& xml) {
  return ZipArchiveEntry{.name = std::move(name), .bytes = std::vector<std::uint8_t>(xml.begin(), xml.end())};
}

// The state shared by the rate book's route handlers. The methods are const, yet they change the
// store, which is held by reference and must outlive this object.
struct RateBookReplies {
  SeedStore& store;
  // Parses still running end with the routes that started them.
  std::shared_ptr<platform::CancellationScope> scope = std::make_shared<platform::CancellationScope>();

  // Filters, sorts and then pages, in that order, so the page is cut from the sorted matches and
  // "total" counts the matches and not the page.
  test::FakeResponse list(const test::FakeRequest& request) const {
    const std::string query = rateLowered(rateParam(request, "q"));
    const std::string supplier = rateParam(request, "supplier");
    std::vector<const Json*> rates;
    for (const Json* rate : store.select(kRates, {})) {
      const std::string supplierId = rateText(*rate, "supplierId");
      // "none" is a reserved supplier value that asks for rates without a supplier; any other
      // value must equal the supplier id exactly.
      if (supplier == "none" && !supplierId.empty()) continue;
      if (!supplier.empty() && supplier != "none" && supplierId != supplier) continue;
      if (!query.empty()) {
        // The line breaks between the fields keep a search from matching across two of them, such
        // as the end of the name plus the start of the brand. The query is looked for as one
        // piece, not word by word.
        const std::string haystack = rateLowered(rateText(*rate, "name") + "\n" + rateText(*rate, "brand") + "\n" +
                                                 rateText(*rate, "category") + "\n" + rateText(*rate, "description"));
        if (haystack.find(query) == std::string::npos) continue;
      }
      rates.push_back(rate);
    }
    std::string sortBy = rateParam(request, "sort_by");
    // These two sort keys arrive in snake case while the records use camel case; any other key is
    // used as a field name unchanged.
    if (sortBy == "created_at") sortBy = "createdAt";
    if (sortBy == "observed_at") sortBy = "observedAt";
    if (sortBy.empty()) sortBy = "name";
    const bool ascending = rateParam(request, "sort_dir") != "desc";
    // A stable sort, so rates with equal keys stay in store order and pages do not shuffle between
    // calls.
    std::stable_sort(rates.begin(), rates.end(), [&sortBy, ascending](const Json* a, const Json* b) {
      const Json* left = findValue(*a, sortBy);
      const Json* right = findValue(*b, sortBy);
      const bool leftMissing = left == nullptr || left->is_null();
      const bool rightMissing = right == nullptr || right->is_null();
      // Decided before the direction is looked at, so rates without the sort field come last both
      // ascending and descending. Two such rates count as equal.
      if (leftMissing || rightMissing) return !leftMissing && rightMissing;
      if (left->is_number() && right->is_number()) {
        return ascending ? left->get<double>() < right->get<double>() : left->get<double>() > right->get<double>();
      }
      // Text is compared without regard to case; other kinds of value are compared by their JSON
      // text.
      const std::string l = left->is_string() ? rateLowered(left->get<std::string>()) : left->dump();
      const std::string r = right->is_string() ? rateLowered(right->get<std::string>()) : right->dump();
      return ascending ? l < r : l > r;
    });
    const auto offset = static_cast<std::size_t>(queryNumberOf(request, "offset", 0));
    const auto limit = static_cast<std::size_t>(queryNumberOf(request, "limit", 50));
    Json products = Json::array();
    // The page may be short or empty: with 120 matches, offset 100 and limit 50 give 20 products
    // and a total of 120.
    for (std::size_t i = offset; i < rates.size() && i < offset + limit; ++i) products.push_back(*rates[i]);
    return rateReply(200, Json{{"products", products}, {"total", rates.size()}});
  }

  // Counts the rates in one pass, by supplier and by source. Suppliers come out in the order they
  // first appear, kept in `order`, and sources alphabetically, as the map sorts them.
  test::FakeResponse summary() const {
    std::int64_t total = 0;
    std::int64_t unattributed = 0;
    std::map<std::string, Json> suppliers;
    std::vector<std::string> order;
    std::map<std::string, std::int64_t> sources;
    for (const Json* rate : store.select(kRates, {})) {
      ++total;
      const std::string source = rateText(*rate, "source");
      // A rate without a source is counted as entered by hand.
      ++sources[source.empty() ? "manual" : source];
      const std::string supplierId = rateText(*rate, "supplierId");
      if (supplierId.empty()) {
        ++unattributed;
        continue;
      }
      // Only a supplier's first rate creates the entry, so the supplier name shown is the one on
      // that rate. The count starts at 0 and is raised below for the first rate as well.
      auto [entry, added] =
          suppliers.try_emplace(supplierId, Json{{"supplierId", supplierId},
                                                 {"supplierName", rateText(*rate, "supplierName")},
                                                 {"count", 0},
                                                 {"contactExists", store.find("contacts", supplierId) != nullptr}});
      if (added) order.push_back(supplierId);
      entry->second["count"] = entry->second["count"].get<std::int64_t>() + 1;
      const std::string observed = rateText(*rate, "observedAt");
      // Compares the times as text, which gives the right order for UTC times in one ISO format,
      // as the upload writes them. A supplier whose rates have no time gets no "lastObservedAt".
      if (!observed.empty() && observed > rateText(entry->second, "lastObservedAt")) {
        entry->second["lastObservedAt"] = observed;
      }
    }
    Json supplierList = Json::array();
    for (const std::string& id : order) supplierList.push_back(suppliers.at(id));
    Json sourceList = Json::array();
    for (const auto& [source, count] : sources) sourceList.push_back(Json{{"source", source}, {"count", count}});
    return rateReply(
        200,
        Json{{"total", total}, {"unattributed", unattributed}, {"suppliers", supplierList}, {"sources", sourceList}});
  }

  test::FakeResponse create(const test::FakeRequest& request) const {
    const std::optional<Json> body = parseJsonOrNone(request.body);
    if (!body || !body->is_object()) return rateRefusal(400, "Expected a JSON object");
    const std::string name = rateText(*body, "name");
    if (trimText(name).empty()) return rateRefusal(400, "name is required");
    // Keeps every field the client sent; the two set below overwrite the client's own values for
    // them.
    Json record = *body;
    record["source"] = "manual";
    record["user_uid"] = "user-demo";
    const Json& stored = store.create(kRates, std::move(record));
    return rateReply(201, Json{{"id", stored.at("id")}});
  }

  test::FakeResponse update(const std::string& id, const test::FakeRequest& request) const {
    if (store.find(kRates, id) == nullptr) return rateRefusal(404, "No such product");
    const std::optional<Json> body = parseJsonOrNone(request.body);
    if (!body || !body->is_object()) return rateRefusal(400, "Expected a JSON object");
    // The name may be left out of an update, but if present it has to be text that is not blank,
    // so an edit cannot take a rate's name away.
    if (const Json* name = findValue(*body, "name");
        name && (!name->is_string() || trimText(name->get_ref<const std::string&>()).empty())) {
      return rateRefusal(400, "name is required");
    }
    (void)store.update(kRates, id, *body);
    return rateReply(200, Json{{"ok", true}});
  }

  test::FakeResponse removeAll() const {
    // The ids are collected first because select returns pointers to stored records, and those
    // must not be followed while records are being removed.
    std::vector<std::string> ids;
    for (const Json* rate : store.select(kRates, {})) ids.push_back(rate->at("id").get<std::string>());
    for (const std::string& id : ids) (void)store.remove(kRates, id);
    return rateReply(200, Json{{"deleted", ids.size()}});
  }

  // Answers once the workbook is read off the main loop; the rates go into the store back on it.
  test::FakeResponse parse(const test::FakeRequest& request) const {
    const std::optional<std::vector<test::FormPart>> parts = test::multipartFormParts(request);
    const test::FormPart* file = nullptr;
    if (parts) {
      for (const test::FormPart& part : *parts) {
        // If several parts are called "file", the last one is used.
        if (part.name == "file") file = &part;
      }
    }
    if (!file) return rateRefusal(400, "Expected a multipart part \"file\"");
    // The limit itself still passes. A file that is too large is answered with status 200 and
    // "success": false, the same form as a file that fails to parse, so the client handles both
    // alike.
    if (file->body.size() > kMaxWorkbookBytes) {
      return rateReply(200, Json{{"success", false}, {"error", "The workbook is larger than 10 MB"}});
    }
    test::FakeStream stream;
    // The coroutine gets its own copy of the name and bytes, since it goes on running after this
    // handler has returned and the request may be gone. The stream is handed both to it and to the
    // reply.
    platform::spawn(*scope, storeParsed(scope->token(), stream, &store, file->fileName,
                                        std::vector<std::uint8_t>(file->body.begin(), file->body.end())));
    return test::FakeResponse::streaming(stream, "application/json");
  }

  // Static and with parameters by value, so the running coroutine does not depend on the object or
  // request that started it. The store is the exception, and `owner` guards it.
  static platform::Future<void> storeParsed(platform::CancellationToken owner, test::FakeStream stream,
                                            SeedStore* store, std::string fileName, std::vector<std::uint8_t> bytes) {
    Json reply;
    try {
      // The whole file is parsed before anything is stored, so a file that throws adds no rates at
      // all.
      const std::vector<Json> rates = co_await platform::runOnWorker(
          [](std::pair<std::string, std::vector<std::uint8_t>> upload) {
            return ratesFromUpload(upload.first, upload.second);
          },
          std::pair{fileName, std::move(bytes)});
      // Must come before the store is touched: once the routes are gone, the store may be gone
      // too. The stream is then left unwritten.
      if (owner.isCancelled()) co_return;
      const std::string now =
          DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true).toIso8601Utc();
      // All rates of one upload share the same time and file name, which lets them be recognised
      // as a batch.
      for (Json rate : rates) {
        rate["source"] = "rate_book_upload";
        rate["sourceRef"] = fileName;
        rate["observedAt"] = now;
        rate["user_uid"] = "user-demo";
        (void)store->create(kRates, std::move(rate));
      }
      reply = Json{{"success", true}, {"num_products", rates.size()}};
    } catch (const std::exception& error) {
      // Parse errors end up here as the client's message, cut to 200 bytes.
      reply = Json{{"success", false}, {"error", std::string(error.what()).substr(0, 200)}};
    }
    stream.write(reply.dump());
    stream.close();
  }

  // Routes what follows the prefix: nothing means the whole collection, "/supplier-summary" the
  // summary, and one further segment a single rate's id.
  test::FakeResponse answer(const test::FakeRequest& request) const {
    const std::string rest = request.rawPath.substr(kRatesPath.size());
    if (rest.empty()) {
      if (request.method == "GET") return list(request);
      if (request.method == "POST") return create(request);
      if (request.method == "DELETE") return removeAll();
      return rateRefusal(405, "Method not allowed");
    }
    if (rest == "/supplier-summary" && request.method == "GET") return summary();
    // Refuses a bare "/" and anything with a second slash. The test runs before decoding, so an
    // encoded slash may be part of an id.
    if (rest.size() < 2 || rest[0] != '/' || rest.find('/', 1) != std::string::npos)
      return rateRefusal(404, "Not found");
    // GLib returns null for a malformed escape, which becomes an empty id here.
    char* decoded = g_uri_unescape_string(rest.c_str() + 1, nullptr);
    const std::string id = decoded ? decoded : "";
    g_free(decoded);
    if (request.method == "PUT") return update(id, request);
    if (request.method == "DELETE") {
      return store.remove(kRates, id) ? rateReply(200, Json{{"ok", true}}) : rateRefusal(404, "No such product");
    }
    // Also the answer to a GET for a single rate, as rates are read only through the list.
    return rateRefusal(405, "Method not allowed");
  }
};

}  // namespace

// Builds a minimal workbook by hand, with a heading row and one example row. The headings match
// kWorkbookColumns once lower-cased, so the template can be uploaded as it is and gives one rate,
// priced 6.85.
std::vector<std::uint8_t> rateBookTemplateWorkbook() {
  const std::string header = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
  std::string rows = "<row r=\"1\">";
  const char* headings[] = {"Name",    "Brand",       "Category",       "Price",   "Unit",
                            "Country", "Description", "Specifications", "Supplier"};
  const char* example[] = {"Radiata pine framing 90x45 H1.2",
                           "Bayside",
                           "Timber",
                           "6.85",
                           "m",
                           "NZ",
                           "Kiln-dried structural framing",
                           "SG8, 4.8 m lengths",
                           "Bayside Building Supplies"};
  for (int i = 0; i < 9; ++i)
    rows += workbookCell(std::string(1, static_cast<char>('A' + i)) + "1", headings[i], false);
  rows += "</row><row r=\"2\">";
  // Column 3, the price, is the only number cell. The references run from A2 to I2, matching the
  // nine entries in each array.
  for (int i = 0; i < 9; ++i)
    rows += workbookCell(std::string(1, static_cast<char>('A' + i)) + "2", example[i], i == 3);
  rows += "</row>";
  // The parts point at one another: the package relationships name the workbook, whose own
  // relationships lead by rId1 to the sheet. A path or id changed in one part must be changed in
  // the others.
  const std::vector<ZipArchiveEntry> parts{
      workbookPart(
          "[Content_Types].xml",
          header +
              R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
              R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
              R"(<Default Extension="xml" ContentType="application/xml"/>)"
              R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
              R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
              R"(</Types>)"),
      workbookPart(
          "_rels/.rels",
          header +
              R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
              R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
              R"(</Relationships>)"),
      workbookPart(
          "xl/workbook.xml",
          header +
              R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
              R"(<sheets><sheet name="Rates" sheetId="1" r:id="rId1"/></sheets></workbook>)"),
      workbookPart(
          "xl/_rels/workbook.xml.rels",
          header +
              R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
              R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
              R"(</Relationships>)"),
      workbookPart("xl/worksheets/sheet1.xml",
                   header +
                       R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
                       rows + "</sheetData></worksheet>"),
  };
  // A fixed time, so the template's bytes are the same on every run.
  return ZipArchive::encode(parts, 1'704'067'200);
}

namespace {

// A price as its cell shows it: a plain decimal, or one under a currency format, its symbol and thousands separators
// dropped and parentheses or a minus making it negative.
std::optional<double> shownPrice(const std::string& text) {
  // Plain numerals return here. For the rest, "$1,234.50" is reduced to 1234.50 and "(45.00)"
  // becomes -45, while text without digits, such as "POA", gives no price.
  if (const std::optional<double> plain = parseDecimalDouble(text)) return plain;
  std::string digits;
  bool negative = false;
  for (const char c : text) {
    if ((c >= '0' && c <= '9') || c == '.') {
      digits += c;
    } else if (c == '-' || c == '(') {
      negative = true;
    }
  }
  const std::optional<double> value = digits.empty() ? std::nullopt : parseDecimalDouble(digits);
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

}  // namespace

namespace {

// The rates of rows whose first row that is not empty names the columns; `kind` words the messages ("workbook").
std::vector<Json> ratesFromRows(const std::vector<std::vector<std::string>>& rows, const std::string& kind) {
  // Skips the empty rows above the headings; a row with no cells at all counts as empty too.
  std::size_t first = 0;
  while (first < rows.size() && std::ranges::all_of(rows[first], [](const std::string& cell) { return cell.empty(); }))
    ++first;
  if (first == rows.size()) throw std::runtime_error("The " + kind + " is empty");
  // Maps a column's position to its field, so the columns may come in any order and unknown
  // headings are ignored. If a heading is repeated, the rightmost filled cell wins, because the
  // map is walked from left to right.
  std::map<std::size_t, std::string_view> fields;
  for (std::size_t column = 0; column < rows[first].size(); ++column) {
    const std::string heading = rateLowered(std::string(trimText(rows[first][column])));
    for (const auto& [name, field] : kWorkbookColumns) {
      if (heading == name) fields[column] = field;
    }
  }
  if (std::ranges::none_of(fields, [](const auto& entry) { return entry.second == "name"; }))
    throw std::runtime_error("The first row must name the columns, with a Name column");
  std::vector<Json> rates;
  for (std::size_t row = first + 1; row < rows.size(); ++row) {
    Json rate = Json::object();
    for (const auto& [column, field] : fields) {
      // Rows can be shorter than the heading row, so missing cells are treated like blank ones:
      // the field is left out of the rate.
      if (column >= rows[row].size()) continue;
      const std::string text(trimText(rows[row][column]));
      if (text.empty()) continue;
      if (field == "price") {
        // A price that cannot be read is dropped, but the rate itself is kept.
        if (const std::optional<double> price = shownPrice(text)) rate["price"] = *price;
      } else {
        rate[std::string(field)] = text;
      }
    }
    // Rows without a name, such as blank lines and section titles in another column, are passed
    // over without an error.
    if (!rate.contains("name")) continue;
    // Checked before adding, so a file with exactly kMaxWorkbookRates rates passes. One more named
    // row rejects the whole file.
    if (rates.size() == kMaxWorkbookRates) throw std::runtime_error("The " + kind + " holds more than 5000 rates");
    rates.push_back(std::move(rate));
  }
  if (rates.empty()) throw std::runtime_error("The " + kind + " holds no rates");
  return rates;
}

}  // namespace

// Reads only the first sheet and turns each cell into text, so that prices go through shownPrice
// just as they do for a CSV file.
std::vector<Json> ratesFromWorkbook(std::span<const std::uint8_t> bytes) {
  const XlsxWorkbook workbook = XlsxReader::decode(bytes);
  std::vector<std::vector<std::string>> rows;
  for (const std::vector<TextCell>& cells : workbook.sheets.front().rows) {
    std::vector<std::string>& row = rows.emplace_back();
    for (const TextCell& cell : cells) row.push_back(cell.text());
  }
  return ratesFromRows(rows, "workbook");
}

// The parser looks at the bytes in place through a view; nothing is copied beforehand.
std::vector<Json> ratesFromCsv(std::span<const std::uint8_t> bytes) {
  return ratesFromRows(CsvReader::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())),
                       "file");
}

std::vector<Json> ratesFromUpload(const std::string& fileName, std::span<const std::uint8_t> bytes) {
  // Only the file name decides the format. "Rates.CSV" is read as CSV, and every other name, even
  // one without an extension, as a workbook.
  const bool csv = fileName.size() >= 4 && rateLowered(fileName.substr(fileName.size() - 4)) == ".csv";
  return csv ? ratesFromCsv(bytes) : ratesFromWorkbook(bytes);
}

void serveRateBook(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  // Each handler that needs it holds a share of this object, so it lives as long as the last of
  // those routes, and its cancellation scope with it.
  const auto replies = std::make_shared<RateBookReplies>(RateBookReplies{store});
  rest.on("GET", "/go-api/file/rate-book-template", [signedIn](const test::FakeRequest& request) {
    if (!signedIn(request)) return rateRefusal(401, "Unauthorized");
    const std::vector<std::uint8_t> bytes = rateBookTemplateWorkbook();
    return test::FakeResponse{.status = 200,
                              .body = std::string(bytes.begin(), bytes.end()),
                              .contentType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"};
  });
  rest.on("POST", "/go-api/file/rate-book-parser", [replies, signedIn](const test::FakeRequest& request) {
    if (!signedIn(request)) return rateRefusal(401, "Unauthorized");
    return replies->parse(request);
  });
  // The same handler serves all four methods; `answer` sorts out which method fits which path.
  for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
    rest.onPrefix(method, std::string(kRatesPath), [replies, signedIn](const test::FakeRequest& request) {
      if (!signedIn(request)) return rateRefusal(401, "Unauthorized");
      return replies->answer(request);
    });
  }
}

}  // namespace tessarel::devbackend
