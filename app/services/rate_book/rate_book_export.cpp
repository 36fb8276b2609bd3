/*
 * Computes the page count of the rate book, reads the whole book through the file-processing
 * service and writes rates as CSV text. One page size serves both the count and the reading.
 */
#include "app/services/rate_book/rate_book_export.h"

#include <algorithm>

#include "app/services/api/file_process_service.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

std::int64_t rateBookTotalPages(std::int64_t total) {
  // Rounds up: 101 rates give (101 + 49) / 50 = 3 pages, 100 give 2.
  const std::int64_t pages = total <= 0 ? 1 : (total + kRateBookPageSize - 1) / kRateBookPageSize;
  return std::clamp<std::int64_t>(pages, 1, 999);
}

std::string escapeCsv(const std::optional<std::string>& value) {
  if (!value) return {};
  if (value->find_first_of(",\"\n") == std::string::npos) return *value;
  std::string quoted = "\"";
  for (const char c : *value) {
    // A field 5" pipe comes out as "5"" pipe".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string rateBookCsv(const std::vector<Product>& rates) {
  std::string csv = "Name,Brand,Category,Price,Unit,Country,Description,Specifications,Supplier\n";
  for (const Product& rate : rates) {
    // The order must match the header line above; a missing price leaves its field empty so that
    // later columns keep their place.
    csv += escapeCsv(rate.name) + ',' + escapeCsv(rate.brand) + ',' + escapeCsv(rate.category) + ',' +
           (rate.price ? formatDouble(*rate.price) : std::string()) + ',' + escapeCsv(rate.unit) + ',' +
           escapeCsv(rate.country) + ',' + escapeCsv(rate.description) + ',' + escapeCsv(rate.specifications) + ',' +
           escapeCsv(rate.supplierName) + '\n';
  }
  return csv;
}

platform::Future<std::vector<Product>> collectAllRates(FileProcessService service) {
  std::vector<Product> rates;
  for (;;) {
    UserProductQuery query;
    query.limit = kRateBookPageSize;
    // The offset is the number of rates already held: a book of 120 is read at 0, 50 and 100.
    query.offset = static_cast<std::int64_t>(rates.size());
    const UserProductPage page = co_await service.getUserProducts(query);
    for (const Json& product : page.products) rates.push_back(Product::fromJson(product));
    if (page.products.empty() || static_cast<std::int64_t>(rates.size()) >= page.total) break;
  }
  co_return rates;
}

}  // namespace tessarel
