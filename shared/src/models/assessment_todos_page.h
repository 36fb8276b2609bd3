#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {

class LineItem;

// One page of an assessment's todos (line items used as tasks) as the backend returns it.
struct AssessmentTodosPage {
  // "todos" must be a list of objects; counters take any number, truncated; flags must be booleans. A wrong type
  // throws JsonTypeError.
  [[nodiscard]] static AssessmentTodosPage fromJson(const Json& object);

  std::vector<std::shared_ptr<LineItem>> todos;
  std::int64_t page = 1;
  std::int64_t pageSize = 20;
  // The backend's count for this request.
  std::int64_t total = 0;
  std::int64_t allTotal = 0;
  std::int64_t completedTotal = 0;
  std::int64_t remainingTotal = 0;
  bool hasMore = false;
  bool includeCompleted = false;
};

// The paged todo list the todo panel shows. A value: changes make new states through fromPage and copyWith.
struct AssessmentTodosState {
  // Items default to the page's todos and `loadedPage` to its number; the rest comes from the page, not loading.
  [[nodiscard]] static AssessmentTodosState fromPage(const AssessmentTodosPage& page,
                                                     std::optional<std::vector<std::shared_ptr<LineItem>>> items = {},
                                                     std::optional<std::int64_t> loadedPage = {});
  // One entry per todo id, in first-seen order; a later todo replaces the earlier one with its id in its place.
  // Todos without an id are all kept.
  [[nodiscard]] static std::vector<std::shared_ptr<LineItem>> merge(
      const std::vector<std::shared_ptr<LineItem>>& current, const std::vector<std::shared_ptr<LineItem>>& incoming);

  [[nodiscard]] AssessmentTodosState copyWith(std::optional<std::vector<std::shared_ptr<LineItem>>> newItems = {},
                                              std::optional<bool> newIsLoadingMore = {}) const;

  std::vector<std::shared_ptr<LineItem>> items;
  std::int64_t loadedPage = 1;
  std::int64_t pageSize = 20;
  std::int64_t total = 0;
  std::int64_t allTotal = 0;
  std::int64_t completedTotal = 0;
  std::int64_t remainingTotal = 0;
  bool hasMore = false;
  bool includeCompleted = false;
  bool isLoadingMore = false;
};

}  // namespace tessarel
