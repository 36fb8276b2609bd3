/*
 * Reads and edits the user's products under /go-api/user-products and transfers price list files
 * under /go-api/file. Each method builds its request and passes the pending response to a helper
 * that owns it and decodes the reply. Creating and updating go through confirmedOrNot and then
 * unlessRefused, deleting one product through unlessRefused alone, and the other calls through
 * neither. Only a product page is decoded on the worker pool.
 */
#include "app/services/api/file_process_service.h"

#include "platform/async/worker.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/models/rate_book_supplier_summary.h"

namespace tessarel {
namespace {

std::string productUrl(const std::string& productId) {
  return goApiUrl("/go-api/user-products/" + platform::encodePathSegment(productId));
}

// Runs on a worker thread, so it owns its response and touches nothing that the main loop could be
// using.
UserProductPage productPageOf(HttpResponse response) {
  Json reply = replyObject(response, "reply");
  // The text goes before the page's objects are taken from its tree, so that the page is never held three times.
  { const HttpResponse text = std::move(response); }
  UserProductPage page;
  // This read only tests that the list is there. The loop then goes through the mutable reply,
  // because a product cannot be moved out of a const one.
  if (readArray(reply, "products") != nullptr) {
    // Moved out of the page's tree, not copied: a page can run to megabytes.
    for (Json& product : reply["products"]) {
      (void)expectObject(product, "products");
      // Leaves an emptied element behind in reply, so the products must not be read from there
      // again; "total" is a key of its own and is not affected.
      page.products.push_back(std::move(product));
    }
  }
  // Independent of the page's size: with 120 matches and a limit of 50, the first page holds 50
  // products and a total of 120.
  page.total = readInt(reply, "total").value_or(0);
  return page;
}

// A page can run to megabytes: it is parsed on the worker pool, not on the loop that draws.
platform::Future<UserProductPage> productPage(platform::Future<HttpResponse> sending) {
  // Not const, unlike the responses in the coroutines below: a const one would be copied to the
  // worker instead of moved.
  HttpResponse response = co_await sending;
  platform::Future<UserProductPage> decoding = platform::runOnWorker(&productPageOf, std::move(response));
  co_return co_await decoding;
}

platform::Future<std::int64_t> deletedCount(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  // The reply object is a temporary that lasts to the end of this statement, which is enough
  // because readInt gives a number and not a pointer into it.
  co_return readInt(replyObject(response, "reply"), "deleted").value_or(0);
}

platform::Future<std::string> bodyBytes(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return response.bodyBytes();
}

platform::Future<Json> objectReply(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return replyObject(response, "reply");
}

}  // namespace

FileProcessService::FileProcessService(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<UserProductPage> FileProcessService::getUserProducts(UserProductQuery query) {
  // The default query gives "?offset=0&limit=50&sort_by=name&sort_dir=asc". The numbers and the
  // two fixed directions need no encoding; the sort key and the filters below are free text and
  // do.
  std::string url = goApiUrl("/go-api/user-products") + "?offset=" + std::to_string(query.offset) +
                    "&limit=" + std::to_string(query.limit) + "&sort_by=" + platform::encodeQueryValue(query.sortBy) +
                    "&sort_dir=" + (query.sortAsc ? "asc" : "desc");
  if (!query.search.empty()) url += "&q=" + platform::encodeQueryValue(query.search);
  if (!query.supplier.empty()) url += "&supplier=" + platform::encodeQueryValue(query.supplier);
  return productPage(client_->get(url, "getUserProducts"));
}

platform::Future<RateBookSupplierSummary> FileProcessService::getSupplierSummary() {
  return recordReply<RateBookSupplierSummary>(
      client_->get(goApiUrl("/go-api/user-products/supplier-summary"), "getUserProductSupplierSummary"));
}

platform::Future<void> FileProcessService::createUserProduct(Json product) {
  // The nesting sets the order: confirmedOrNot wraps the sending itself, unlessRefused gets what
  // comes out of it, and emptyReply last gives a future without a value.
  return emptyReply(unlessRefused(
      confirmedOrNot(client_->post(goApiUrl("/go-api/user-products"), std::move(product), "createUserProduct"),
                     "Creating the product was not confirmed")));
}

platform::Future<void> FileProcessService::updateUserProduct(std::string productId, Json changes) {
  return emptyReply(
      unlessRefused(confirmedOrNot(client_->put(productUrl(productId), "updateUserProduct", std::move(changes)),
                                   "Saving the product was not confirmed")));
}

platform::Future<void> FileProcessService::deleteUserProduct(std::string productId) {
  return emptyReply(unlessRefused(client_->delete_(productUrl(productId), std::nullopt, "deleteUserProduct")));
}

platform::Future<std::int64_t> FileProcessService::deleteAllUserProducts() {
  // The same URL as for creating a product; the method and the body {"all": true} are what make
  // this a deletion of everything.
  return deletedCount(
      client_->delete_(goApiUrl("/go-api/user-products"), Json{{"all", true}}, "deleteAllUserProducts"));
}

platform::Future<std::string> FileProcessService::downloadRateBookTemplate() {
  return bodyBytes(client_->get(goApiUrl("/go-api/file/rate-book-template"), "downloadRateBookTemplate"));
}

platform::Future<Json> FileProcessService::uploadRateBook(std::string fileName, std::string contents) {
  // The lambda shares ownership of the part, so the file's bytes outlive this call. Each run of
  // the lambda builds a new list with a copy, which leaves the original whole for the next
  // attempt.
  auto part = std::make_shared<const MultipartFile>(
      MultipartFile{"file", std::move(fileName), "application/octet-stream", std::move(contents)});
  return objectReply(client_->multipartPost(goApiUrl("/go-api/file/rate-book-parser"),
                                            [part] { return std::vector<MultipartFile>{*part}; }));
}

}  // namespace tessarel
