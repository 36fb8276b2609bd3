#pragma once

#include <set>
#include <string>
#include <vector>

namespace tessarel {

class Property;
struct PaginatedPropertiesResult;

// What the properties screen shows, decided without a window.

// The title of a row ("Unnamed" without name and address) or of a card ("Unnamed Property").
[[nodiscard]] std::string propertyTitle(const Property& property, bool onCard);
// The address under the title, only when both name and address are set; else empty.
[[nodiscard]] std::string propertySubtitle(const Property& property);
// "Residential", "Commercial" or "Industrial".
[[nodiscard]] std::string propertyTypeLabel(const Property& property);
// The owner, else "-" in a row and "N/A" on a card.
[[nodiscard]] std::string propertyOwnerText(const Property& property, bool onCard);
// The insurer, else "-" (a card leaves its insurer item out instead).
[[nodiscard]] std::string propertyInsurerText(const Property& property);

// The wide footer of the paged list: "Showing 21-40 of 41+ properties", or "Showing <n> properties" while the
// count is 0.
[[nodiscard]] std::string pagedShowingText(const PaginatedPropertiesResult& result);
// The narrow footer's range, "21-40".
[[nodiscard]] std::string pagedRangeText(const PaginatedPropertiesResult& result);
[[nodiscard]] bool canLoadPreviousPage(const PaginatedPropertiesResult& result);
[[nodiscard]] bool canLoadNextPage(const PaginatedPropertiesResult& result);

enum class PropertiesTab { all, residential, commercial, recent, team };

struct PropertiesTabLabel {
  PropertiesTab tab;
  std::string label;
};

// The tabs in order, with their wide or narrow labels; "Team" only while the team has properties.
[[nodiscard]] std::vector<PropertiesTabLabel> propertiesTabs(bool narrow, bool showTeam);
// The selected index once the tab count changed: kept while it is still there, else the first tab.
[[nodiscard]] int tabIndexAfterCountChange(int selected, int count);

// The ticked rows or cards of one list, kept across the list's redraws and used by nothing else. `shown` is the ids
// of the properties the list shows, in order.
class PropertySelection {
 public:
  // On every redraw: forgets the ids no longer shown, then ticks the header when every shown one is ticked.
  void keepShown(const std::vector<std::string>& shown);
  // A row's or card's box.
  void setTicked(const std::string& id, bool ticked, const std::vector<std::string>& shown);
  // The wide header's box: every shown property, or none.
  void setAllTicked(bool ticked, const std::vector<std::string>& shown);
  [[nodiscard]] bool isTicked(const std::string& id) const { return ticked_.contains(id); }
  [[nodiscard]] bool allTicked() const { return all_; }
  [[nodiscard]] std::size_t count() const { return ticked_.size(); }

 private:
  void recount(const std::vector<std::string>& shown);

  std::set<std::string> ticked_;
  bool all_ = false;
};

// "Are you sure you want to delete "<name or address>"? This action cannot be undone."
[[nodiscard]] std::string deletePropertyQuestion(const Property& property);

}  // namespace tessarel
