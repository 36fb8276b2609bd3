#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class HttpClientWrapper;
struct RateBookSupplierSummary;

// Which products of the rate book to read: `limit` products from `offset`, sorted by `sortBy`. An empty `search` or
// `supplier` does not filter.
struct UserProductQuery {
  std::int64_t limit = 50;
  std::int64_t offset = 0;
  std::string search;
  bool sortAsc = true;
  std::string sortBy = "name";
  std::string supplier;
};

// One page of products (undecoded objects, in reply order) and how many match over all pages.
struct UserProductPage {
  std::vector<Json> products;
  std::int64_t total = 0;
};

// The user's rate book: priced products built up by hand and from supplier price lists. Products travel as the
// callers' JSON objects, passed on unchanged. Holds only the HTTP client. Main loop only.
class FileProcessService {
 public:
  explicit FileProcessService(std::shared_ptr<HttpClientWrapper> client);

  // "products" must be a list of objects and "total" a JSON integer; each absent reads as empty or 0.
  [[nodiscard]] platform::Future<UserProductPage> getUserProducts(UserProductQuery query);
  [[nodiscard]] platform::Future<RateBookSupplierSummary> getSupplierSummary();
  [[nodiscard]] platform::Future<void> createUserProduct(Json product);
  // `changes` holds only the changed keys.
  [[nodiscard]] platform::Future<void> updateUserProduct(std::string productId, Json changes);
  [[nodiscard]] platform::Future<void> deleteUserProduct(std::string productId);
  // Empties the rate book in one request; the number deleted (a JSON integer, 0 when absent).
  [[nodiscard]] platform::Future<std::int64_t> deleteAllUserProducts();
  // The spreadsheet template's bytes, whatever their content type.
  [[nodiscard]] platform::Future<std::string> downloadRateBookTemplate();
  // Uploads a filled price list, read once by the caller, as the one part "file"; every attempt sends the same
  // bytes. The reply object, undecoded.
  [[nodiscard]] platform::Future<Json> uploadRateBook(std::string fileName, std::string contents);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
