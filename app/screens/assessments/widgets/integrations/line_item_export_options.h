#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/json/json_reader.h"

namespace tessarel {

// The options of a CSV or XLSX download of the line items: the columns ("line_item_export_column_<name>", "Name"
// fixed), "Hide leaf items" and, with a tax rate, "Include total with <tax name>". Reports its options after its
// first frame and at once after every change. Named "line_item_export_options". Main loop only.
class LineItemExportOptions : public Gtk::Box {
 public:
  LineItemExportOptions(std::string formatLabel, std::optional<double> taxRate, std::string taxName,
                        std::function<void(const Json&)> onOptionsChanged);

 private:
  void report();

  bool taxAvailable_;
  std::set<std::string> selected_;
  bool hideLeafItems_ = false;
  bool includeTotalWithTax_;
  std::function<void(const Json&)> onOptionsChanged_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
