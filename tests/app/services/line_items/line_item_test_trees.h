#pragma once

// Line-item trees for the tests, written as the backend sends them.

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/line_item.h"

namespace tessarel::test {

inline std::shared_ptr<LineItem> itemFrom(const std::string& json) {
  return std::make_shared<LineItem>(LineItem::fromJson(Json::parse(json)));
}

inline std::vector<std::shared_ptr<LineItem>> itemsFrom(const std::string& jsonArray) {
  std::vector<std::shared_ptr<LineItem>> items;
  for (const Json& element : Json::parse(jsonArray))
    items.push_back(std::make_shared<LineItem>(LineItem::fromJson(element)));
  return items;
}

inline std::vector<std::string> idsOf(const std::vector<std::shared_ptr<LineItem>>& items) {
  std::vector<std::string> ids;
  for (const auto& item : items) ids.push_back(item ? item->id.value_or("") : "<null>");
  return ids;
}

// Links `from` back to `to` through its children or dependencies for the test's life, then unlinks them, so
// the shared pointers do not keep each other alive.
class CycleLink {
 public:
  CycleLink(std::vector<std::shared_ptr<LineItem>>& list, std::shared_ptr<LineItem> to) : list_(&list) {
    list.push_back(std::move(to));
  }
  ~CycleLink() { list_->pop_back(); }
  CycleLink(const CycleLink&) = delete;
  CycleLink& operator=(const CycleLink&) = delete;

 private:
  std::vector<std::shared_ptr<LineItem>>* list_;
};

}  // namespace tessarel::test
