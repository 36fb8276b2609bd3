#include "app/services/api/assessment_todos_page.h"

#include <string>
#include <unordered_map>

#include "app/services/api/api_reply.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

AssessmentTodosPage AssessmentTodosPage::fromJson(const Json& object) {
  AssessmentTodosPage page;
  if (const Json* todos = readArray(object, "todos")) page.todos = decodeStrictList<LineItem>(*todos, "todos");
  // Missing values fall back to an empty first page: page 1 of size 20, zero totals and nothing
  // more to load.
  page.page = readTruncatedInt(object, "page").value_or(1);
  page.pageSize = readTruncatedInt(object, "pageSize").value_or(20);
  page.total = readTruncatedInt(object, "total").value_or(0);
  page.allTotal = readTruncatedInt(object, "allTotal").value_or(0);
  page.completedTotal = readTruncatedInt(object, "completedTotal").value_or(0);
  page.remainingTotal = readTruncatedInt(object, "remainingTotal").value_or(0);
  page.hasMore = readBool(object, "hasMore").value_or(false);
  page.includeCompleted = readBool(object, "includeCompleted").value_or(false);
  return page;
}

AssessmentTodosState AssessmentTodosState::fromPage(const AssessmentTodosPage& page,
                                                    std::optional<std::vector<std::shared_ptr<LineItem>>> items,
                                                    std::optional<std::int64_t> loadedPage) {
  return AssessmentTodosState{
      .items = items ? std::move(*items) : page.todos,
      .loadedPage = loadedPage.value_or(page.page),
      .pageSize = page.pageSize,
      .total = page.total,
      .allTotal = page.allTotal,
      .completedTotal = page.completedTotal,
      .remainingTotal = page.remainingTotal,
      .hasMore = page.hasMore,
      .includeCompleted = page.includeCompleted,
      .isLoadingMore = false,
  };
}

// An id keeps the place where it first appeared and takes the newest copy: current [a1, b1] with
// incoming [b2, c1] gives [a1, b2, c1].
std::vector<std::shared_ptr<LineItem>> AssessmentTodosState::merge(
    const std::vector<std::shared_ptr<LineItem>>& current, const std::vector<std::shared_ptr<LineItem>>& incoming) {
  std::vector<std::shared_ptr<LineItem>> merged;
  std::unordered_map<std::string, std::size_t> placeOf;
  for (const auto* list : {&current, &incoming}) {
    for (const auto& todo : *list) {
      if (todo && todo->id) {
        // merged.size() is the index the push_back below will fill, so it has to be read before
        // the push.
        const auto [place, added] = placeOf.emplace(*todo->id, merged.size());
        if (!added) {
          merged[place->second] = todo;
          continue;
        }
      }
      merged.push_back(todo);
    }
  }
  return merged;
}

AssessmentTodosState AssessmentTodosState::copyWith(std::optional<std::vector<std::shared_ptr<LineItem>>> newItems,
                                                    std::optional<bool> newIsLoadingMore) const {
  AssessmentTodosState copy = *this;
  if (newItems) copy.items = std::move(*newItems);
  if (newIsLoadingMore) copy.isLoadingMore = *newIsLoadingMore;
  return copy;
}

}  // namespace tessarel
