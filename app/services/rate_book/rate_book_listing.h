#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/services/api/file_process_service.h"
#include "app/services/rate_book/rate_book_edits.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/save_queue.h"
#include "shared/src/logging/log_level.h"
#include "shared/src/logging/screen_notice.h"
#include "shared/src/models/product.h"
#include "shared/src/models/rate_book_supplier_summary.h"

namespace tessarel {

// What the rate book shows: one page of 50 rates under a search, a sort and a supplier filter, the supplier summary,
// the editor texts, the ticked rows and the open editors. A page reply older than the newest request is dropped, so
// quick paging or typing never shows a stale page. Main loop only; work under way is dropped when it goes.
class RateBookListing {
 public:
  static constexpr std::chrono::milliseconds kSearchDebounce{300};

  RateBookListing(FileProcessService service, std::function<void()> onChanged);
  RateBookListing(const RateBookListing&) = delete;
  RateBookListing& operator=(const RateBookListing&) = delete;

  [[nodiscard]] const std::vector<Product>& products() const { return products_; }
  [[nodiscard]] std::int64_t totalCount() const { return totalCount_; }
  [[nodiscard]] std::int64_t currentPage() const { return currentPage_; }
  [[nodiscard]] std::int64_t totalPages() const;
  [[nodiscard]] bool loading() const { return loading_; }
  [[nodiscard]] const std::optional<std::string>& errorMessage() const { return errorMessage_; }
  [[nodiscard]] const std::string& searchQuery() const { return searchQuery_; }
  // The search box's text as typed, before its debounce applies it.
  [[nodiscard]] const std::string& searchText() const { return searchText_; }
  [[nodiscard]] const std::string& sortBy() const { return sortBy_; }
  [[nodiscard]] bool sortAscending() const { return sortAscending_; }
  [[nodiscard]] const std::optional<std::string>& supplierFilter() const { return supplierFilter_; }
  [[nodiscard]] const std::optional<RateBookSupplierSummary>& supplierSummary() const { return supplierSummary_; }
  [[nodiscard]] std::set<std::string>& selectedIds() { return selectedIds_; }
  [[nodiscard]] std::set<std::string>& expandedIds() { return expandedIds_; }
  // The editor texts of a rate on the page; filled from the rates by every page that arrives, but for an open editor
  // whose texts were typed into, which keeps them.
  [[nodiscard]] RateEditorTexts* editorTexts(const std::string& productId);
  [[nodiscard]] Product* product(const std::string& productId);

  // "Showing 1–50 of 120" and "Page 1 of 3".
  [[nodiscard]] std::string showingText() const;
  [[nodiscard]] std::string pageText() const;

  void loadProducts();
  void loadSupplierSummary();
  // The page and the summary together; done when both have settled.
  [[nodiscard]] platform::Future<void> reloadAll();
  // After the book changed as a whole (an upload, a new rate, emptied): page 0 and the summary.
  [[nodiscard]] platform::Future<void> reloadFromFirstPage();
  void goToPage(std::int64_t page);
  // Each change of the search box; the search runs 300 ms after the last one, from page 0.
  void searchChanged(std::string text);
  // A column header: the same field again flips the direction.
  void sortByColumn(const std::string& field);
  // The "Sort by" list: another field, ascending.
  void chooseSortField(const std::string& field);
  void toggleSortDirection();
  // A supplier id, "none" for unattributed rates, or none for all; closes every editor.
  void setSupplierFilter(std::optional<std::string> filter);
  // A new scope (personal or company book): page, search, filter, selection, editors and summary start over.
  void resetScope();

  // Saves the changed fields of a rate's editor through the save queue, and merges them into the rate once stored.
  // None when nothing changed; the editor texts stay as typed.
  [[nodiscard]] platform::Future<std::optional<ScreenNotice>> saveProduct(std::string productId);
  // Stores the supplier chosen in the picker (none: "No supplier") and reloads; none when it did not change.
  [[nodiscard]] platform::Future<std::optional<ScreenNotice>> setProductSupplier(
      std::string productId, std::optional<std::string> supplierId, std::optional<std::string> supplierName);
  // After the user confirmed: deletes one rate, or the ticked rates one after the other, and reloads.
  [[nodiscard]] platform::Future<ScreenNotice> deleteProduct(std::string productId);
  [[nodiscard]] platform::Future<ScreenNotice> deleteSelected();

 private:
  [[nodiscard]] platform::Future<void> startLoad();
  static platform::Future<void> runLoad(platform::CancellationToken owner, RateBookListing* self,
                                        FileProcessService service, UserProductQuery query, std::uint64_t request);
  static platform::Future<void> runSummary(platform::CancellationToken owner, RateBookListing* self,
                                           FileProcessService service);
  void changed();

  FileProcessService service_;
  std::function<void()> onChanged_;
  std::vector<Product> products_;
  std::map<std::string, RateEditorTexts> editorTexts_;
  std::int64_t totalCount_ = 0;
  std::int64_t currentPage_ = 0;
  bool loading_ = false;
  std::optional<std::string> errorMessage_;
  std::string searchQuery_;
  std::string searchText_;
  std::string sortBy_ = "name";
  bool sortAscending_ = true;
  std::optional<std::string> supplierFilter_;
  std::optional<RateBookSupplierSummary> supplierSummary_;
  std::set<std::string> selectedIds_;
  std::set<std::string> expandedIds_;
  std::uint64_t newestRequest_ = 0;
  std::uint64_t summaryRequest_ = 0;
  platform::Timer searchDebounce_;
  std::shared_ptr<platform::SaveQueue<std::string, Json>> saves_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
