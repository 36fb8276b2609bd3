/*
 * Loads pages of rates and the supplier summary, keeps the editors' texts and the ticks beside
 * them, and sends saves and deletions. Changes of page, search, sort or filter set the query
 * fields and call loadProducts, which numbers the request so that an older answer is dropped.
 * Field changes of a product go through one save queue, while deletions go straight to the
 * service. Work that waits for an answer holds its own copies and checks the scope's token before
 * it touches the listing again.
 */
#include "app/services/rate_book/rate_book_listing.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/services/rate_book/rate_book_export.h"
#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

RateBookListing::RateBookListing(FileProcessService service, std::function<void()> onChanged)
    : service_(std::move(service)), onChanged_(std::move(onChanged)) {
  // The queue's sender holds its own copy of the service, so it needs no pointer to the listing.
  // Merging lets the later change win key by key: {"price": 5} followed by {"price": 6, "unit":
  // "m"} becomes {"price": 6, "unit": "m"}.
  saves_ = platform::SaveQueue<std::string, Json>::create(
      [service = service_](std::string productId, Json changes) mutable {
        return service.updateUserProduct(std::move(productId), std::move(changes));
      },
      {.name = "rate book",
       .describe = [](const std::string& productId) { return "product " + productId; },
       .merge = [](Json& into, Json next) { into.update(next); }});
}

std::int64_t RateBookListing::totalPages() const { return rateBookTotalPages(totalCount_); }

// The pointer leads into a map that a finished load replaces, so look it up again after an await
// instead of keeping it. The same holds for product().
RateEditorTexts* RateBookListing::editorTexts(const std::string& productId) {
  const auto found = editorTexts_.find(productId);
  return found == editorTexts_.end() ? nullptr : &found->second;
}

Product* RateBookListing::product(const std::string& productId) {
  const auto found =
      std::ranges::find_if(products_, [&productId](const Product& rate) { return rate.id == productId; });
  return found == products_.end() ? nullptr : &*found;
}

// Page 1 with 20 rates of 70 gives "Showing 51–70 of 70". The upper bound is at least `first`
// because std::clamp needs its low bound not to exceed its high one, which an empty book would
// otherwise break.
std::string RateBookListing::showingText() const {
  const std::int64_t first = currentPage_ * kRateBookPageSize + 1;
  const std::int64_t last =
      std::clamp<std::int64_t>(currentPage_ * kRateBookPageSize + static_cast<std::int64_t>(products_.size()), first,
                               std::max(first, totalCount_));
  return "Showing " + std::to_string(first) + "\u2013" + std::to_string(last) + " of " + std::to_string(totalCount_);
}

std::string RateBookListing::pageText() const {
  return "Page " + std::to_string(currentPage_ + 1) + " of " + std::to_string(totalPages());
}

void RateBookListing::changed() {
  if (onChanged_) onChanged_();
}

void RateBookListing::loadProducts() { platform::spawn(scope_, startLoad()); }

// Not a coroutine itself: the loading flag, the cleared error and the query are settled before it
// returns, so later changes to the search or the sort do not alter a request already made.
platform::Future<void> RateBookListing::startLoad() {
  logInfo("RateBookTab: Loading products page " + std::to_string(currentPage_) + "...");
  loading_ = true;
  errorMessage_.reset();
  changed();
  UserProductQuery query;
  query.limit = kRateBookPageSize;
  query.offset = currentPage_ * kRateBookPageSize;
  query.search = searchQuery_;
  query.sortAsc = sortAscending_;
  query.sortBy = sortBy_;
  query.supplier = supplierFilter_.value_or("");
  return runLoad(scope_.token(), this, service_, std::move(query), ++newestRequest_);
}

// Takes the token, the service and the query by value, so they live in the coroutine's frame.
// `self` may be used after the wait once the token shows that the listing is still there.
platform::Future<void> RateBookListing::runLoad(platform::CancellationToken owner, RateBookListing* self,
                                                FileProcessService service, UserProductQuery query,
                                                std::uint64_t request) {
  // The page's rates and the total count of the user's products.
  using RatesPage = std::pair<std::vector<Product>, std::int64_t>;
  // The lambda captures nothing on purpose: its closure is gone after this statement, while its
  // parameters stay in the coroutine's frame across the awaits.
  platform::Future<RatesPage> loading = [](FileProcessService service,
                                           UserProductQuery query) -> platform::Future<RatesPage> {
    platform::Future<UserProductPage> asking = service.getUserProducts(std::move(query));
    UserProductPage page = co_await asking;
    // A page can run to megabytes: its rates are read on the worker pool, not on the loop that draws, each object
    // let go once read.
    platform::Future<RatesPage> reading = platform::runOnWorker(
        [](UserProductPage got) {
          RatesPage rates{{}, got.total};
          rates.first.reserve(got.products.size());
          for (Json& product : got.products) {
            rates.first.push_back(Product::fromJson(product));
            product = Json();
          }
          return rates;
        },
        std::move(page));
    co_return co_await reading;
  }(std::move(service), std::move(query));
  const std::exception_ptr error = co_await platform::failureOf(loading, platform::Cancellation::returned);
  // The token is tested first, as reading newestRequest_ needs a living listing. An overtaken
  // request leaves loading_ set, because the newer one clears it when it ends.
  if (owner.isCancelled() || request != self->newestRequest_) co_return;
  self->loading_ = false;
  if (error) {
    const std::string text = describeException(error).text;
    logError("RateBookTab: Failed to load products: " + text);
    // The rates, the count and the ticks of the last good load stay in place beside the message.
    self->errorMessage_ = "Failed to load products: " + text;
  } else {
    const auto& [rates, total] = loading.get();
    logInfo("RateBookTab: Loaded " + std::to_string(rates.size()) +
            " rate book products (total: " + std::to_string(total) + ")");
    // An open editor keeps what was typed into it (a background reload must not wipe it); every other editor takes
    // the rate as it came.
    std::map<std::string, RateEditorTexts> texts;
    // Must run before products_ is replaced: an editor counts as edited when it is open and its
    // texts differ from those of the old rate. With a stored price of 12.0, an open box reading
    // "15" is kept, while the texts of a closed editor are renewed.
    for (const Product& rate : rates) {
      if (!rate.id) continue;
      const RateEditorTexts* typed = self->editorTexts(*rate.id);
      const Product* before = self->product(*rate.id);
      const bool edited = typed && before && self->expandedIds_.contains(*rate.id) && *typed != editorTextsFor(*before);
      texts[*rate.id] = edited ? *typed : editorTextsFor(rate);
    }
    self->products_ = rates;
    self->totalCount_ = total;
    // Ticks do not survive a successful load, even for rates that are on the new page too.
    self->selectedIds_.clear();
    self->editorTexts_ = std::move(texts);
  }
  self->changed();
}

void RateBookListing::loadSupplierSummary() { platform::spawn(scope_, runSummary(scope_.token(), this, service_)); }

platform::Future<void> RateBookListing::runSummary(platform::CancellationToken owner, RateBookListing* self,
                                                   FileProcessService service) {
  // Has its own counter, apart from that of the page loads, so that a page change does not discard
  // a summary still on its way.
  const std::uint64_t request = ++self->summaryRequest_;
  platform::Future<RateBookSupplierSummary> loading = service.getSupplierSummary();
  const std::exception_ptr error = co_await platform::failureOf(loading, platform::Cancellation::returned);
  if (error) logError("RateBookTab: Failed to load supplier summary: " + describeException(error).text);
  if (owner.isCancelled() || request != self->summaryRequest_) co_return;
  // A failed summary empties the earlier one, unlike a failed page load, which keeps the old
  // rates.
  self->supplierSummary_ = error ? std::nullopt : std::optional<RateBookSupplierSummary>(loading.get());
  self->changed();
}

// After the first await it reads just its own locals, so it can finish even when the listing has
// gone meanwhile.
platform::Future<void> RateBookListing::reloadAll() {
  // Both run at once; neither fails, as each reports its own failure.
  platform::Future<void> page = startLoad();
  platform::Future<void> summary = runSummary(scope_.token(), this, service_);
  co_await page;
  co_await summary;
}

platform::Future<void> RateBookListing::reloadFromFirstPage() {
  currentPage_ = 0;
  return reloadAll();
}

void RateBookListing::goToPage(std::int64_t page) {
  // Limits the page by the count of the last load: with 120 rates there are 3 pages, so a request
  // for page 7 goes to page 2, the last one counted from 0.
  currentPage_ = std::clamp<std::int64_t>(page, 0, totalPages() - 1);
  loadProducts();
}

// The text of the box is stored at once, but the query follows when the timer fires, so a reload
// in between still uses the old query. The timer captures `this` and must not fire after the
// listing is gone.
void RateBookListing::searchChanged(std::string text) {
  searchText_ = text;
  searchDebounce_ = platform::Clock::current().timer(kSearchDebounce, [this, text = std::move(text)] {
    searchQuery_ = text;
    currentPage_ = 0;
    loadProducts();
  });
}

// The same column flips the direction and another one starts ascending. Both go back to the first
// page, since the old page number means nothing in the new order.
void RateBookListing::sortByColumn(const std::string& field) {
  if (field == sortBy_) {
    sortAscending_ = !sortAscending_;
  } else {
    sortBy_ = field;
    sortAscending_ = true;
  }
  currentPage_ = 0;
  loadProducts();
}

// Unlike sortByColumn, choosing the current field again changes nothing; toggleSortDirection is
// the way to flip it.
void RateBookListing::chooseSortField(const std::string& field) {
  if (field.empty() || field == sortBy_) return;
  sortBy_ = field;
  sortAscending_ = true;
  currentPage_ = 0;
  loadProducts();
}

void RateBookListing::toggleSortDirection() {
  sortAscending_ = !sortAscending_;
  currentPage_ = 0;
  loadProducts();
}

void RateBookListing::setSupplierFilter(std::optional<std::string> filter) {
  if (filter == supplierFilter_) return;
  supplierFilter_ = std::move(filter);
  currentPage_ = 0;
  selectedIds_.clear();
  // Closing the editors here also drops unsaved texts, because the next load keeps those of open
  // editors alone.
  expandedIds_.clear();
  loadProducts();
}

void RateBookListing::resetScope() {
  // A search still waiting would otherwise fire after the reset and put the old text back into the
  // query.
  searchDebounce_.cancel();
  currentPage_ = 0;
  searchQuery_.clear();
  searchText_.clear();
  selectedIds_.clear();
  expandedIds_.clear();
  supplierFilter_.reset();
  supplierSummary_.reset();
  // Tells the owner but starts no load; the sort field and direction carry over.
  changed();
}

// Sends the changed fields of one editor and gives the notice to show, or none when the rate or
// its texts are not loaded or nothing changed. The notice of a failure is returned ahead of the
// token check, as it needs nothing from the listing.
platform::Future<std::optional<ScreenNotice>> RateBookListing::saveProduct(std::string productId) {
  const platform::CancellationToken owner = scope_.token();
  Product* rate = product(productId);
  const RateEditorTexts* texts = editorTexts(productId);
  if (!rate || !texts) co_return std::nullopt;
  logInfo("RateBookTab: Updating product \"" + rate->name.value_or("") + "\" (" + productId + ")");
  RateEdit edit = rateEdit(*rate, *texts);
  // Comes before the test for empty changes: a bad price alone adds no change, and would otherwise
  // end as "nothing to save" without a message.
  if (edit.refusal) co_return ScreenNotice{UserNotificationSeverity::error, *edit.refusal};
  if (edit.changes.empty()) {
    logInfo("RateBookTab: No changes detected for product " + productId);
    co_return std::nullopt;
  }
  logInfo("RateBookTab: Sending update for product " + productId + ": " + edit.changes.dump());
  platform::Future<void> sending = saves_->putAndWait(productId, edit.changes);
  const std::exception_ptr error = co_await platform::failureOf(sending, platform::Cancellation::returned);
  const std::string failure = error ? describeException(error).text : "";
  if (!failure.empty()) {
    logError("RateBookTab: Failed to update product " + productId + ": " + failure);
    // An error that notConfirmed picks out becomes a warning with its text alone, so the user is
    // not told that the update failed.
    if (notConfirmed(error)) co_return ScreenNotice{UserNotificationSeverity::warning, failure};
    co_return ScreenNotice{UserNotificationSeverity::error, "Failed to update product: " + failure};
  }
  if (owner.isCancelled()) co_return std::nullopt;
  // The page may have been replaced meanwhile; the rate is merged only where it is still shown.
  if (Product* shown = product(productId)) {
    // The sent changes are merged into the rate on the page without a reload, so it keeps its
    // place in the list even when the edited field is the one sorted by.
    shown->updateFromJson(edit.changes);
    logInfo("RateBookTab: Product \"" + shown->name.value_or("") + "\" updated successfully");
  }
  changed();
  co_return ScreenNotice{UserNotificationSeverity::success, "Product updated successfully"};
}

// Does nothing when the rate already has this supplier id; the name alone is not compared. No id
// and no name send null for both, which removes the supplier. It shares the save queue with
// saveProduct.
platform::Future<std::optional<ScreenNotice>> RateBookListing::setProductSupplier(
    std::string productId, std::optional<std::string> supplierId, std::optional<std::string> supplierName) {
  const platform::CancellationToken owner = scope_.token();
  Product* rate = product(productId);
  if (!rate || rate->supplierId == supplierId) co_return std::nullopt;
  const Json changes{{"supplierId", supplierId ? Json(*supplierId) : Json(nullptr)},
                     {"supplierName", supplierName ? Json(*supplierName) : Json(nullptr)}};
  platform::Future<void> sending = saves_->putAndWait(productId, changes);
  const std::exception_ptr error = co_await platform::failureOf(sending, platform::Cancellation::returned);
  const std::string failure = error ? describeException(error).text : "";
  if (!failure.empty()) {
    logError("RateBookTab: Failed to set supplier for " + productId + ": " + failure);
    co_return ScreenNotice{UserNotificationSeverity::error, "Failed to set supplier: " + failure};
  }
  if (owner.isCancelled()) co_return std::nullopt;
  // Merged before the reload, so the page shows the new supplier even if that reload fails.
  if (Product* shown = product(productId)) shown->updateFromJson(changes);
  // The change can alter the summary and take the rate out of a filtered page, so both are read
  // again.
  co_await reloadAll();
  co_return ScreenNotice{UserNotificationSeverity::success,
                         supplierId ? "Attributed to " + supplierName.value_or("") : "Supplier removed"};
}

platform::Future<ScreenNotice> RateBookListing::deleteProduct(std::string productId) {
  const platform::CancellationToken owner = scope_.token();
  const Product* rate = product(productId);
  // The name is copied now because a load during the wait may replace the rates, leaving the
  // pointer unusable for the later log line.
  const std::string name = rate ? rate->name.value_or("") : "";
  logInfo("RateBookTab: Deleting product \"" + name + "\" (" + productId + ")");
  platform::Future<void> sending = service_.deleteUserProduct(productId);
  const std::exception_ptr error = co_await platform::failureOf(sending, platform::Cancellation::returned);
  const std::string failure = error ? describeException(error).text : "";
  if (!failure.empty()) {
    logError("RateBookTab: Failed to delete product " + productId + ": " + failure);
    co_return ScreenNotice{UserNotificationSeverity::error, "Failed to delete product: " + failure};
  }
  logInfo("RateBookTab: Product \"" + name + "\" deleted successfully");
  if (owner.isCancelled()) co_return ScreenNotice{};
  // Must precede the reload, which builds its query from currentPage_.
  currentPage_ = pageAfterDeleting(currentPage_, static_cast<std::int64_t>(products_.size()), 1);
  co_await reloadAll();
  co_return ScreenNotice{UserNotificationSeverity::success, "Product deleted successfully"};
}

// Deletes the ticked rates of the loaded page one after another; a failure is logged and the rest
// still go on. With three asked and one failing, the notice is a warning, "Deleted 2 of 3
// products".
platform::Future<ScreenNotice> RateBookListing::deleteSelected() {
  const platform::CancellationToken owner = scope_.token();
  std::vector<std::string> ids;
  for (const Product& rate : products_) {
    if (rate.id && selectedIds_.contains(*rate.id)) ids.push_back(*rate.id);
  }
  const auto asked = static_cast<std::int64_t>(ids.size());
  // Taken before the first await, since a load finishing during the deletions could change the
  // size of the page.
  const auto onPage = static_cast<std::int64_t>(products_.size());
  logInfo("RateBookTab: Deleting " + std::to_string(selectedIds_.size()) + " selected products");
  // With this copy and the list of ids the loop does not touch the listing, so it can run to its
  // end after the listing is gone.
  FileProcessService service = service_;
  std::int64_t deleted = 0;
  for (const std::string& id : ids) {
    try {
      co_await service.deleteUserProduct(id);
      ++deleted;
    } catch (...) {
      logError("RateBookTab: Failed to delete product " + id + ": " + describeException(std::current_exception()).text);
    }
  }
  const ScreenNotice notice{deleted == asked ? UserNotificationSeverity::success : UserNotificationSeverity::warning,
                            deletedSelectionText(deleted, asked)};
  if (owner.isCancelled()) co_return notice;
  // Cleared here as well as by a load, because a failed reload would leave the ticks standing.
  selectedIds_.clear();
  currentPage_ = pageAfterDeleting(currentPage_, onPage, asked);
  co_await reloadAll();
  co_return notice;
}

}  // namespace tessarel
