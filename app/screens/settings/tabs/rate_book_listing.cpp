/*
 * Holds one page of rates together with the search, sort, supplier filter, selection and open rows
 * around it. The setters change this state and call loadProducts, which turns it into a query and
 * runs it as a coroutine. Page loads and supplier summaries are numbered by separate counters, and
 * an answer is applied only if its number is still the newest and the owner is not cancelled. A
 * slow answer to an older query therefore cannot replace a newer one.
 */
#include "app/screens/settings/tabs/rate_book_listing.h"

#include <algorithm>
#include <exception>

#include "app/screens/settings/tabs/rate_book_export.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

RateBookListing::RateBookListing(FileProcessService service, std::function<void()> onChanged)
    : service_(std::move(service)), onChanged_(std::move(onChanged)) {}

std::int64_t RateBookListing::totalPages() const { return rateBookTotalPages(totalCount_); }

RateEditorTexts* RateBookListing::editorTexts(const std::string& productId) {
  const auto found = editorTexts_.find(productId);
  return found == editorTexts_.end() ? nullptr : &found->second;
}

Product* RateBookListing::product(const std::string& productId) {
  const auto found =
      std::ranges::find_if(products_, [&productId](const Product& rate) { return rate.id == productId; });
  return found == products_.end() ? nullptr : &*found;
}

std::string RateBookListing::showingText() const {
  const std::int64_t first = currentPage_ * kRateBookPageSize + 1;
  // The upper bound is raised to first because std::clamp needs its bounds in order. A first page
  // with 20 of 45 rates reads 1–20 of 45.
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

// The request number is taken as an argument, before the coroutine's body runs, so loads are
// numbered in the order of their calls. The old rates stay in place meanwhile.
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

platform::Future<void> RateBookListing::runLoad(platform::CancellationToken owner, RateBookListing* self,
                                                FileProcessService service, UserProductQuery query,
                                                std::uint64_t request) {
  std::vector<Product> rates;
  std::int64_t total = 0;
  std::exception_ptr error;
  try {
    const UserProductPage page = co_await service.getUserProducts(std::move(query));
    for (const Json& product : page.products) rates.push_back(Product::fromJson(product));
    total = page.total;
  } catch (...) {
    // Kept for later instead of reported here, so that the check below also drops the failure of
    // an outdated request.
    error = std::current_exception();
  }
  // The token is asked first, because self may be gone once the owner is cancelled.
  if (owner.isCancelled() || request != self->newestRequest_) co_return;
  self->loading_ = false;
  if (error) {
    const std::string text = describeException(error).text;
    logError("RateBookTab: Failed to load products: " + text);
    self->errorMessage_ = "Failed to load products: " + text;
  } else {
    logInfo("RateBookTab: Loaded " + std::to_string(rates.size()) +
            " rate book products (total: " + std::to_string(total) + ")");
    self->products_ = std::move(rates);
    self->totalCount_ = total;
    // Selection and typed texts belong to the page just replaced, so a reload discards unsaved
    // edits. A rate without an id gets no editor texts.
    self->selectedIds_.clear();
    self->editorTexts_.clear();
    for (const Product& rate : self->products_) {
      if (rate.id) self->editorTexts_[*rate.id] = editorTextsFor(rate);
    }
  }
  self->changed();
}

void RateBookListing::loadSupplierSummary() { platform::spawn(scope_, runSummary(scope_.token(), this, service_)); }

platform::Future<void> RateBookListing::runSummary(platform::CancellationToken owner, RateBookListing* self,
                                                   FileProcessService service) {
  const std::uint64_t request = ++self->summaryRequest_;
  std::optional<RateBookSupplierSummary> summary;
  try {
    summary = co_await service.getSupplierSummary();
  } catch (...) {
    logError("RateBookTab: Failed to load supplier summary: " + describeException(std::current_exception()).text);
  }
  if (owner.isCancelled() || request != self->summaryRequest_) co_return;
  // After a failure this stores an empty summary, so the previous one does not linger.
  self->supplierSummary_ = std::move(summary);
  self->changed();
}

platform::Future<void> RateBookListing::reloadAll() {
  // Both run at once; neither fails, as each reports its own failure.
  platform::Future<void> page = startLoad();
  platform::Future<void> summary = runSummary(scope_.token(), this, service_);
  co_await page;
  co_await summary;
}

// Pages count from 0: with three pages, 5 becomes 2 and -1 becomes 0. The clamp needs totalPages()
// to be at least 1.
void RateBookListing::goToPage(std::int64_t page) {
  currentPage_ = std::clamp<std::int64_t>(page, 0, totalPages() - 1);
  loadProducts();
}

void RateBookListing::searchChanged(std::string text) {
  searchDebounce_ = platform::Clock::current().timer(kSearchDebounce, [this, text = std::move(text)] {
    searchQuery_ = text;
    currentPage_ = 0;
    loadProducts();
  });
}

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

// Unlike sortByColumn, picking the current field again changes nothing instead of flipping the
// direction.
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
  // Ids picked or opened under the old filter may not occur among the newly filtered rates.
  selectedIds_.clear();
  expandedIds_.clear();
  loadProducts();
}

// The timer is cancelled first, or a search typed before the reset would still fire. The sort
// order is kept, and no load is started here.
void RateBookListing::resetScope() {
  searchDebounce_.cancel();
  currentPage_ = 0;
  searchQuery_.clear();
  selectedIds_.clear();
  expandedIds_.clear();
  supplierFilter_.reset();
  supplierSummary_.reset();
  changed();
}

}  // namespace tessarel
