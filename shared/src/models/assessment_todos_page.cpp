#include "shared/src/models/assessment_todos_page.h"

#include <string>
#include <unordered_map>

#include "platform/json/json_rules.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

namespace {

// The fallbacks 1 and 20 equal the in-class defaults of `page` and `pageSize`; change both places
// together. Counters are truncated, so 2.7 is read as 2.
constexpr auto kPageFields =
    recordFields(field("todos", &AssessmentTodosPage::todos, recordList<LineItem>),
                 field("page", &AssessmentTodosPage::page, truncatedInteger.orElse(1)),
                 field("pageSize", &AssessmentTodosPage::pageSize, truncatedInteger.orElse(20)),
                 field("total", &AssessmentTodosPage::total, truncatedInteger),
                 field("allTotal", &AssessmentTodosPage::allTotal, truncatedInteger),
                 field("completedTotal", &AssessmentTodosPage::completedTotal, truncatedInteger),
                 field("remainingTotal", &AssessmentTodosPage::remainingTotal, truncatedInteger),
                 field("hasMore", &AssessmentTodosPage::hasMore, flag),
                 field("includeCompleted", &AssessmentTodosPage::includeCompleted, flag));

}  // namespace

AssessmentTodosPage AssessmentTodosPage::fromJson(const Json& object) {
  AssessmentTodosPage page;
  readFields<kPageFields>(page, object);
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

// Walks the current list and then the incoming one, noting where each id was placed. With current
// [a, b] and incoming [b2, c], where b2 has the id of b, the result is [a, b2, c].
std::vector<std::shared_ptr<LineItem>> AssessmentTodosState::merge(
    const std::vector<std::shared_ptr<LineItem>>& current, const std::vector<std::shared_ptr<LineItem>>& incoming) {
  std::vector<std::shared_ptr<LineItem>> merged;
  std::unordered_map<std::string, std::size_t> placeOf;
  for (const auto* list : {&current, &incoming}) {
    for (const auto& todo : *list) {
      if (todo && todo->id) {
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

// No value means "keep", so an empty list clears the items and false ends the loading mark, while
// leaving an argument out changes nothing. The line items themselves stay shared with the original
// state.
AssessmentTodosState AssessmentTodosState::copyWith(std::optional<std::vector<std::shared_ptr<LineItem>>> newItems,
                                                    std::optional<bool> newIsLoadingMore) const {
  AssessmentTodosState copy = *this;
  if (newItems) copy.items = std::move(*newItems);
  if (newIsLoadingMore) copy.isLoadingMore = *newIsLoadingMore;
  return copy;
}

}  // namespace tessarel
