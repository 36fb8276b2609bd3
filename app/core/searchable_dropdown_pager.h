#pragma once

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"

namespace tessarel {

// The paging behind a searchable picker: one page at a time from the host's fetch, a search debounced by 500 ms on
// Clock::current(), the next page when the list nears its end. A page fetched for an earlier search never reaches
// the list: it is dropped, and the current search's first page is fetched instead. A first page that fails is not
// fetched again by itself: the next attempt comes from the user (a new search, the search key, retry() or opening
// the picker again), with one `onFailure` per failed attempt. Main loop only; held by shared_ptr, and a fetch under
// way is dropped once the pager is gone.
template <class T>
class SearchableDropdownPager {
 public:
  static constexpr std::chrono::milliseconds kDebounce{500};

  // Loads the items matching the search text (empty: no filter) after the first `offset` ones.
  using Fetch = std::function<platform::Future<std::vector<T>>(std::string search, std::size_t offset)>;

  struct Hooks {
    // After every change of what the list shows.
    std::function<void()> onChanged;
    // With the failure's text, once per failed fetch.
    std::function<void(const std::string&)> onFailure;
  };

  [[nodiscard]] static std::shared_ptr<SearchableDropdownPager> create(Fetch fetch, std::size_t pageSize, Hooks hooks) {
    return std::shared_ptr<SearchableDropdownPager>(
        new SearchableDropdownPager(std::move(fetch), pageSize, std::move(hooks)));
  }

  [[nodiscard]] const std::vector<T>& items() const { return items_; }
  [[nodiscard]] bool loading() const { return loading_; }
  [[nodiscard]] bool hasMore() const { return hasMore_; }
  [[nodiscard]] const std::string& search() const { return search_; }
  // The last fetch of the current search failed before any item came.
  [[nodiscard]] bool failed() const { return failed_; }

  // A fresh start (the picker opens): no items, empty search, paging from 0. A fetch under way is dropped.
  void reset() {
    debounce_.cancel();
    ++generation_;
    search_.clear();
    items_.clear();
    hasMore_ = true;
    failed_ = false;
    changed();
  }

  // Each change of the search text: the search runs 500 ms after the last one.
  void searchChanged(std::string text) {
    debounce_ = platform::Clock::current().timer(kDebounce, [this, text = std::move(text)] { executeSearch(text); });
  }

  // The search key: at once, with no pending search left. The same text again retries a failed first page.
  void searchSubmitted(std::string text) {
    debounce_.cancel();
    if (text == search_ && failed_) {
      retry();
      return;
    }
    executeSearch(std::move(text));
  }

  void executeSearch(std::string text) {
    if (text == search_) return;
    ++generation_;
    search_ = std::move(text);
    items_.clear();
    hasMore_ = true;
    failed_ = false;
    changed();
    loadMore();
  }

  // The first page when nothing is loaded, nothing is under way and no first page failed.
  void loadFirstPageIfNeeded() {
    if (items_.empty() && !failed_) loadMore();
  }

  // The user asks again after a failure.
  void retry() {
    failed_ = false;
    loadMore();
  }

  // The next page, unless one is under way or the paging has ended.
  void loadMore() {
    if (loading_ || !hasMore_) return;
    loading_ = true;
    changed();
    platform::spawn(scope_, runFetch(scope_.token(), this, fetch_, search_, items_.size(), generation_));
  }

  // The list's scroll position: 80 % of the way loads the next page.
  void scrolled(double offset, double maxExtent) {
    if (maxExtent > 0 && offset >= 0.8 * maxExtent) loadMore();
  }

 private:
  SearchableDropdownPager(Fetch fetch, std::size_t pageSize, Hooks hooks)
      : fetch_(std::move(fetch)), pageSize_(pageSize), hooks_(std::move(hooks)) {}

  void changed() {
    if (hooks_.onChanged) hooks_.onChanged();
  }

  static platform::Future<void> runFetch(platform::CancellationToken owner, SearchableDropdownPager* self, Fetch fetch,
                                         std::string search, std::size_t offset, std::uint64_t generation) {
    // A fetch that throws before its first await fails the page like one that fails later.
    platform::Future<std::vector<T>> paging = [](Fetch fetch, std::string search,
                                                 std::size_t offset) -> platform::Future<std::vector<T>> {
      platform::Future<std::vector<T>> fetching = fetch(std::move(search), offset);
      co_return co_await fetching;
    }(std::move(fetch), std::move(search), offset);
    const std::exception_ptr error = co_await platform::failureOf(paging, platform::Cancellation::returned);
    if (owner.isCancelled()) co_return;
    if (platform::isCancellation(error)) {
      self->finish(generation, {}, nullptr, true);
    } else {
      self->finish(generation, error ? std::vector<T>{} : paging.get(), error, false);
    }
  }

  void finish(std::uint64_t generation, std::vector<T> page, std::exception_ptr error, bool cancelled) {
    loading_ = false;
    if (generation != generation_) {
      // An earlier search's page: the current search starts over from its own first page.
      changed();
      loadFirstPageIfNeeded();
      return;
    }
    if (cancelled) {
      changed();
      return;
    }
    if (error) {
      if (items_.empty()) failed_ = true;
      changed();
      if (hooks_.onFailure) hooks_.onFailure(describeException(error).text);
      return;
    }
    hasMore_ = page.size() >= pageSize_;
    for (T& item : page) items_.push_back(std::move(item));
    changed();
  }

  Fetch fetch_;
  std::size_t pageSize_;
  Hooks hooks_;
  std::vector<T> items_;
  std::string search_;
  bool loading_ = false;
  bool hasMore_ = true;
  bool failed_ = false;
  std::uint64_t generation_ = 0;
  platform::Timer debounce_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
