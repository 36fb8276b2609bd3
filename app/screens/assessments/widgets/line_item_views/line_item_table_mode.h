#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_table.h"

namespace tessarel {

// What the hierarchical list hands its table mode on each rebuild.
struct LineItemTableModeInputs {
  bool tableMode = false;  // the display preference is the table
  std::vector<std::shared_ptr<LineItem>> roots;
  const std::vector<LineItemVisibleRow>* rows = nullptr;
  HierarchicalLineItemsListState* state = nullptr;
  // Options that make a new table when they change (the row wrapper by its presence).
  LineItemTableOptions options;
  // Each row's approval button in review mode.
  std::function<std::optional<ReviewApprovalButtonInputs>(const LineItemVisibleRow&)> reviewActionFor;
};

// The hierarchical list's table mode: the grid in the list's body in place of the cards, made when the mode is
// available (items present, and an update to save with) and chosen, and made again when its options change.
class LineItemTableMode {
 public:
  explicit LineItemTableMode(Gtk::Box& body) : body_(body) {}
  ~LineItemTableMode();
  LineItemTableMode(const LineItemTableMode&) = delete;
  LineItemTableMode& operator=(const LineItemTableMode&) = delete;

  // True while the grid is shown.
  bool bind(LineItemTableModeInputs inputs);
  [[nodiscard]] LineItemTable* table() const { return table_.get(); }

 private:
  Gtk::Box& body_;
  std::unique_ptr<LineItemTable> table_;
  std::string signature_;
};

}  // namespace tessarel
