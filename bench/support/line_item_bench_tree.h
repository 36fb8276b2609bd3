#pragma once

// The 5,000-item tree the line-item views' benchmarks show: 50 blocks of three areas of two stages of 15 priced
// leaves (500 groups and 4,500 leaves), every seventh leaf warning.

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/line_item.h"

namespace tessarel::bench {

struct LineItemBenchTreeOptions {
  // Cards of mixed heights: every fourth leaf's name wraps onto a second line, and each block carries a trade tag.
  bool mixedCards = false;
  // Added to the first leaf's unit price, so that two revisions differ in that one item.
  int revision = 0;
};

inline std::vector<std::shared_ptr<LineItem>> lineItemBenchTree(LineItemBenchTreeOptions options = {}) {
  static const char* const trades[] = {"roofing", "plastering", "painting", "electrical", "plumbing"};
  Json roots = Json::array();
  for (int b = 0; b < 50; ++b) {
    Json areas = Json::array();
    for (int a = 0; a < 3; ++a) {
      Json stages = Json::array();
      for (int s = 0; s < 2; ++s) {
        Json leaves = Json::array();
        for (int l = 0; l < 15; ++l) {
          const std::string id =
              "g" + std::to_string(b) + "-" + std::to_string(a) + "-" + std::to_string(s) + "-" + std::to_string(l);
          std::string name = "Item " + id;
          if (options.mixedCards) {
            name = l % 4 ? "Item " + std::to_string(l)
                         : "A longer item name that wraps onto a second line of the card " + id;
          }
          Json leaf = {{"id", id},
                       {"name", name},
                       {"lineItemType", l % 2 ? "MATERIAL" : "LABOUR"},
                       {"quantity", 1 + l % 5},
                       {"unit", "m2"},
                       {"unitPrice", 20 + 5 * (l % 7) + (b == 0 && l == 0 ? options.revision : 0)},
                       {"margin", 0.2},
                       {"orderKey", l}};
          if (options.mixedCards) leaf["tags"] = trades[b % 5];
          if (l % 7 == 0) leaf["warningMessage"] = "Quantity not confirmed on site";
          leaves.push_back(leaf);
        }
        stages.push_back({{"id", "g" + std::to_string(b) + "-" + std::to_string(a) + "-" + std::to_string(s)},
                          {"lineItemType", "GROUP"},
                          {"name", s ? "Reinstate" : "Strip out"},
                          {"orderKey", s},
                          {"childLineItems", leaves}});
      }
      areas.push_back({{"id", "g" + std::to_string(b) + "-" + std::to_string(a)},
                       {"lineItemType", "GROUP"},
                       {"name", "Area " + std::to_string(a + 1)},
                       {"orderKey", a},
                       {"childLineItems", stages}});
    }
    roots.push_back({{"id", "g" + std::to_string(b)},
                     {"lineItemType", "GROUP"},
                     {"name", "Block " + std::to_string(b + 1)},
                     {"orderKey", b},
                     {"childLineItems", areas}});
  }
  std::vector<std::shared_ptr<LineItem>> items;
  for (const Json& root : roots) items.push_back(std::make_shared<LineItem>(LineItem::fromJson(root)));
  return items;
}

}  // namespace tessarel::bench
