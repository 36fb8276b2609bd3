/*
 * Prices a flat list of line items and nests it into a tree. TreeBuilder first indexes the items
 * by id and sorts the child positions under each parent; build then places the roots, and place
 * descends through their children, so that a group is summed after the items below it are priced.
 * Positions already used are tracked in placed_, which keeps an item from appearing twice, and the
 * totals are taken from the finished roots.
 */
#include "tools/dev_backend/line_item_tree_reply.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "shared/src/models/line_item_pricing.h"

namespace tessarel::devbackend {

namespace {

// Rounds to two decimals: 2.678 becomes 2.68.
double cents(double amount) { return std::round(amount * 100.0) / 100.0; }

std::optional<double> number(const Json& item, const char* key) { return readDouble(item, key); }

std::string textOf(const Json& item, const char* key) { return readString(item, key).value_or(""); }

std::string parentOf(const Json& item) {
  const Json* parent = readObject(item, "parentLineItem");
  return parent != nullptr ? readString(*parent, "id").value_or("") : std::string();
}

// Sums a group over its priced children.
void priceGroup(Json& item) {
  const Json& children = item["childLineItems"];
  double cost = 0;
  double beforeMargin = 0;
  for (const Json& child : children) {
    // Purchase lines stay in the tree but add nothing to the group's sums.
    if (isPurchaseLineType(readString(child, "lineItemType"))) continue;
    cost += number(child, "cost").value_or(0);
    beforeMargin += number(child, "costBeforeMargin").value_or(0);
  }
  item["cost"] = cents(cost);
  item["costBeforeMargin"] = cents(beforeMargin);
  // The margin comes from the unrounded sums and keeps four decimals; when none can be derived,
  // the one left from the stored item is erased.
  if (const std::optional<double> margin = marginOf(cost, beforeMargin)) {
    item["margin"] = std::round(*margin * 10000.0) / 10000.0;
  } else {
    item.erase("margin");
  }
  const double quantity = number(item, "quantity").value_or(0);
  const std::string unit = textOf(item, "unit");
  // A unit of spaces or tabs counts as none. With 100 before margin and a quantity of 8 the unit
  // price is 12.5; the quantity test also rules out a division by zero.
  if (quantity > 0 && unit.find_first_not_of(" \t") != std::string::npos) {
    item["pricingMode"] = "rateBased";
    item["unitPrice"] = cents(beforeMargin / quantity);
  } else {
    item["pricingMode"] = "aggregate";
    item.erase("unitPrice");
  }
}

class TreeBuilder {
 public:
  explicit TreeBuilder(std::vector<Json> items) : items_(std::move(items)) {
    for (std::size_t i = 0; i < items_.size(); ++i) indexById_[textOf(items_[i], "id")] = i;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const auto parent = indexById_.find(parentOf(items_[i]));
      // An item that names itself as parent is left out here, or it would be its own child; build
      // picks it up as a root afterwards.
      if (parent != indexById_.end() && parent->second != i) children_[parent->second].push_back(i);
    }
    for (auto& [parent, list] : children_) {
      std::stable_sort(list.begin(), list.end(), [this](std::size_t a, std::size_t b) {
        return readInt(items_[a], "orderKey").value_or(0) < readInt(items_[b], "orderKey").value_or(0);
      });
    }
  }

  Json build() {
    Json roots = Json::array();
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (!indexById_.contains(parentOf(items_[i]))) roots.push_back(place(i));
    }
    // What no root reached hangs in a cycle of parents.
    for (std::size_t i = 0; i < items_.size(); ++i) {
      // If A names B and B names A, neither is a root above; the one given first becomes the root
      // and the other its child.
      if (!placed_.contains(i)) roots.push_back(place(i));
    }
    double cost = 0;
    double beforeMargin = 0;
    for (const Json& root : roots) {
      cost += number(root, "cost").value_or(0);
      beforeMargin += number(root, "costBeforeMargin").value_or(0);
    }
    return Json{{"allItems", roots},
                {"totalCount", static_cast<std::int64_t>(placed_.size())},
                {"totalCost", cents(cost)},
                {"totalCostBeforeMargin", cents(beforeMargin)}};
  }

 private:
  Json place(std::size_t index) {
    // Marked before descending, so a cycle that leads back here finds the item placed and the
    // recursion ends.
    placed_.insert(index);
    Json item = items_[index];
    Json children = Json::array();
    for (std::size_t child : children_[index]) {
      if (!placed_.contains(child)) children.push_back(place(child));
    }
    // A GROUP without children passes through priceLeaf unchanged.
    if (children.empty()) {
      priceLeaf(item);
    } else {
      item["childLineItems"] = std::move(children);
      priceGroup(item);
    }
    return item;
  }

  std::vector<Json> items_;
  std::map<std::string, std::size_t> indexById_;
  std::map<std::size_t, std::vector<std::size_t>> children_;
  std::set<std::size_t> placed_;
};

}  // namespace

void priceLeaf(Json& item) {
  if (textOf(item, "lineItemType") == "GROUP") return;
  const std::optional<double> price = number(item, "unitPrice");
  const std::optional<double> quantity = number(item, "quantity");
  if (!price || !quantity) return;
  const double beforeMargin = costBeforeMarginOf(*price, *quantity, number(item, "discount").value_or(0));
  item["costBeforeMargin"] = cents(beforeMargin);
  // Both amounts start from the unrounded value, so the rounding of one does not carry into the
  // other.
  item["cost"] = cents(withMargin(beforeMargin, number(item, "margin").value_or(0)));
}

Json lineItemTree(std::vector<Json> items) { return TreeBuilder(std::move(items)).build(); }

}  // namespace tessarel::devbackend
