#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// One row of a create dialog: a heading (no field) or a labelled text field.
struct FergusCreateRow {
  std::string label;
  std::string hint;
  bool heading = false;
  bool multiLine = false;
  // A line of small text; `error` draws it in the error colour, `italic` slanted.
  bool note = false;
  bool error = false;
  bool italic = false;
};

// A small modal form over the nearest overlay ("fergus_create_dialog", its fields "fergus_create_field_<n>" in row
// order of the fields, "fergus_create_cancel", "fergus_create_confirm"): the texts as typed on "Create", none on
// "Cancel" or a tap outside. The first field has the focus. Nothing is checked while it is open.
[[nodiscard]] platform::Future<std::optional<std::vector<std::string>>> showFergusCreateDialog(
    Gtk::Widget& context, std::string title, std::vector<FergusCreateRow> rows);

}  // namespace tessarel
