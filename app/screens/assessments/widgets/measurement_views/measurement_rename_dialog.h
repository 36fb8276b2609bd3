#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

struct MeasurementEntry;

// "Rename Measurement" over the nearest overlay of `context`: one field "Name", hinted with the entry's label and
// filled with its shown name, focused. Completes with the text without surrounding blanks on "Save" or Enter, and
// with none on "Cancel", a tap outside, when the window goes, or when nothing but blanks was typed. Fails as
// showOverlayDialog without an overlay. Main loop only.
//
// Widget names: the card "measurement_rename_dialog"; "measurement_rename_dialog_title",
// "measurement_rename_dialog_field_label", "measurement_rename_dialog_field", "measurement_rename_dialog_cancel",
// "measurement_rename_dialog_save".
[[nodiscard]] platform::Future<std::optional<std::string>> showMeasurementRenameDialog(Gtk::Widget& context,
                                                                                       const MeasurementEntry& entry);

}  // namespace tessarel
