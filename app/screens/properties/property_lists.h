#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Gtk {
class Widget;
}

namespace tessarel {

class Property;
class PropertySelection;
struct PaginatedPropertiesResult;

// What the lists hand back: open a property, its actions from the button `at`, add a property, move a page.
struct PropertyListActions {
  std::function<void(std::shared_ptr<Property>)> open;
  std::function<void(std::shared_ptr<Property>, Gtk::Widget& at)> showActions;
  std::function<void()> addProperty;
  std::function<void()> nextPage;
  std::function<void()> previousPage;
  // The list's ticked boxes, kept by the screen across redraws; none draws no boxes.
  PropertySelection* selection = nullptr;
};

// The tab pages of the properties screen, managed widgets that draw what they are given. Rows on wide layouts,
// cards on narrow ones. Names: "property_row_<id>", "property_card_<id>", "property_actions_<id>",
// "property_view_<id>", "property_select_<id>", "property_select_all" (wide only), "properties_empty",
// "properties_add_first", "properties_showing", "properties_previous", "properties_next", "properties_page",
// "properties_busy", "recent_properties_empty".
[[nodiscard]] Gtk::Widget* makePaginatedPropertiesList(const PaginatedPropertiesResult& result, bool narrow,
                                                       const PropertyListActions& actions);
[[nodiscard]] Gtk::Widget* makePropertiesList(const std::vector<std::shared_ptr<Property>>& properties, bool narrow,
                                              const PropertyListActions& actions);
[[nodiscard]] Gtk::Widget* makeRecentPropertiesList(const std::vector<std::shared_ptr<Property>>& properties,
                                                    const PropertyListActions& actions);
[[nodiscard]] Gtk::Widget* makePropertyCard(const std::shared_ptr<Property>& property,
                                            const PropertyListActions& actions);

}  // namespace tessarel
