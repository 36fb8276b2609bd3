#include "tools/dev_backend/generated_line_items.h"

#include <array>

namespace tessarel::devbackend {
namespace {

constexpr std::array kTrades = {"roofing", "plastering", "painting", "electrical", "plumbing"};
constexpr std::array kAreas = {"North wing", "South wing", "Common areas"};
constexpr std::array kStages = {"Strip out", "Reinstate"};
constexpr int kTradeGroups = 50;
constexpr int kLeavesPerStage = 15;

Json record(const std::string& id, const std::string& assessmentId, const std::string& name, int order) {
  return Json{{"id", id},
              {"name", name},
              {"isChecked", true},
              {"orderKey", order},
              {"assessment", {{"id", assessmentId}}},
              {"status", "SUCCEEDED"},
              {"createdAt", "2025-03-24T22:00:00.000Z"},
              {"updatedAt", "2025-03-24T22:00:00.000Z"}};
}

Json group(const std::string& id, const std::string& assessmentId, const std::string& name, int order,
           const std::string& parent) {
  Json item = record(id, assessmentId, name, order);
  item["lineItemType"] = "GROUP";
  if (!parent.empty()) item["parentLineItem"] = {{"id", parent}};
  return item;
}

}  // namespace

std::vector<Json> generatedLineItems(const std::string& assessmentId) {
  std::vector<Json> items;
  items.reserve(5000);
  int leaves = 0;
  for (int t = 0; t < kTradeGroups; ++t) {
    const std::string trade = kTrades[static_cast<std::size_t>(t) % kTrades.size()];
    const std::string tradeId = "gen-" + std::to_string(t);
    items.push_back(group(tradeId, assessmentId, "Block " + std::to_string(t + 1) + " — " + trade, t, ""));
    for (std::size_t a = 0; a < kAreas.size(); ++a) {
      const std::string areaId = tradeId + "-" + std::to_string(a);
      items.push_back(group(areaId, assessmentId, kAreas[a], static_cast<int>(a), tradeId));
      for (std::size_t s = 0; s < kStages.size(); ++s) {
        const std::string stageId = areaId + "-" + std::to_string(s);
        items.push_back(group(stageId, assessmentId, kStages[s], static_cast<int>(s), areaId));
        for (int l = 0; l < kLeavesPerStage; ++l) {
          Json leaf = record(stageId + "-" + std::to_string(l), assessmentId,
                             std::string(kStages[s]) + " item " + std::to_string(l + 1), l);
          leaf["lineItemType"] = l % 2 ? "MATERIAL" : "LABOUR";
          leaf["costType"] = l % 2 ? "MATERIAL" : "LABOUR";
          leaf["unit"] = l % 2 ? "m²" : "hr";
          leaf["quantity"] = 1 + l % 5;
          leaf["unitPrice"] = 20.0 + 5 * (l % 7);
          leaf["margin"] = 0.2;
          leaf["discount"] = 0.0;
          leaf["tags"] = trade;
          leaf["parentLineItem"] = {{"id", stageId}};
          if (++leaves % 7 == 0) leaf["warningMessage"] = "Quantity not confirmed on site";
          items.push_back(std::move(leaf));
        }
      }
    }
  }
  return items;
}

}  // namespace tessarel::devbackend
