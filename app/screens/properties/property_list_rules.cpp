/*
 * Turns a property record or a page of results into the words, tab labels and button states the
 * lists show, and keeps the ticked ids of a selection. The text functions hold no state;
 * PropertySelection does, and works out its header flag by comparing the ticked ids with the shown
 * ones its callers pass in.
 */
#include "app/screens/properties/property_list_rules.h"

#include "app/services/providers/paginated_properties_notifier.h"
#include "app/services/providers/property_detail_rows.h"
#include "shared/src/models/property.h"

namespace tessarel {

std::string propertyTitle(const Property& property, bool onCard) {
  if (property.name) return *property.name;
  if (property.address) return *property.address;
  return onCard ? "Unnamed Property" : "Unnamed";
}

// Without a name the address already serves as the title, so returning it here would show it
// twice.
std::string propertySubtitle(const Property& property) {
  return property.name && property.address ? *property.address : std::string();
}

std::string propertyTypeLabel(const Property& property) {
  return editableFieldShownText(property, EditableFieldType::propertyType);
}

std::string propertyOwnerText(const Property& property, bool onCard) {
  if (property.propertyOwner) return *property.propertyOwner;
  return onCard ? "N/A" : "-";
}

std::string propertyInsurerText(const Property& property) { return property.insurer.value_or("-"); }

std::string pagedShowingText(const PaginatedPropertiesResult& result) {
  if (result.pagination.total < 1) return "Showing " + std::to_string(result.properties.size()) + " properties";
  return "Showing " + pagedRangeText(result) + " of " + std::to_string(result.pagination.total) + "+ properties";
}

std::string pagedRangeText(const PaginatedPropertiesResult& result) {
  // Positions count from 1 while the offset counts from 0: an offset of 20 with 20 properties
  // gives 21 and 40.
  const int first = result.pagination.offset() + 1;
  const int last = result.pagination.offset() + static_cast<int>(result.properties.size());
  return std::to_string(first) + "-" + std::to_string(last);
}

bool canLoadPreviousPage(const PaginatedPropertiesResult& result) {
  // Pages count from 0, so page 0 has nothing before it; a load in progress blocks both
  // directions.
  return result.pagination.page >= 1 && !result.isLoading;
}

bool canLoadNextPage(const PaginatedPropertiesResult& result) { return result.pagination.hasMore && !result.isLoading; }

std::vector<PropertiesTabLabel> propertiesTabs(bool narrow, bool showTeam) {
  std::vector<PropertiesTabLabel> tabs = {
      {PropertiesTab::all, narrow ? "All" : "All Properties"},
      {PropertiesTab::residential, narrow ? "Home" : "Residential"},
      {PropertiesTab::commercial, narrow ? "Business" : "Commercial"},
      {PropertiesTab::recent, narrow ? "New" : "Recently Added"},
  };
  // Team goes last, so that its coming and going leaves the other tabs' indexes as they were.
  if (showTeam) tabs.push_back({PropertiesTab::team, "Team"});
  return tabs;
}

int tabIndexAfterCountChange(int selected, int count) { return selected < count ? selected : 0; }

std::string deletePropertyQuestion(const Property& property) {
  const std::string named = property.name ? *property.name : property.address.value_or("");
  return "Are you sure you want to delete \"" + named + "\"? This action cannot be undone.";
}

void PropertySelection::keepShown(const std::vector<std::string>& shown) {
  const std::set<std::string> still(shown.begin(), shown.end());
  std::erase_if(ticked_, [&still](const std::string& id) { return !still.contains(id); });
  recount(shown);
}

void PropertySelection::setTicked(const std::string& id, bool ticked, const std::vector<std::string>& shown) {
  if (ticked) {
    ticked_.insert(id);
  } else {
    ticked_.erase(id);
  }
  recount(shown);
}

void PropertySelection::setAllTicked(bool ticked, const std::vector<std::string>& shown) {
  all_ = ticked;
  if (ticked) {
    ticked_.insert(shown.begin(), shown.end());
  } else {
    ticked_.clear();
  }
}

void PropertySelection::recount(const std::vector<std::string>& shown) {
  // Comparing sizes is enough while the ticked ids are a subset of `shown`: with a, b and c ticked
  // and c gone, keepShown() leaves two of two and the header ticks.
  all_ = !shown.empty() && ticked_.size() == shown.size();
}

}  // namespace tessarel
