#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// The two views that ask the image panel for a location; both only give a name, the panel applies it. Both fail as
// showOverlayDialog without an overlay above `context`. Main loop only.

// "Edit Location Name" ("edit_location_dialog"): "Update location for <n> image(s)" over the focused field
// "edit_location_dialog_field", filled with `currentLocation` (empty for "No Location"). "Update"
// ("edit_location_dialog_update") completes with the trimmed name, or shows "Location name cannot be empty" and
// stays; Enter completes likewise but ignores a blank field; "Cancel" ("edit_location_dialog_cancel") and a tap
// outside give none.
[[nodiscard]] platform::Future<std::optional<std::string>> showEditLocationDialog(Gtk::Widget& context,
                                                                                  const std::string& currentLocation,
                                                                                  std::size_t imageCount);

// The bottom sheet "Move <n> image(s)" ("move_images_sheet"): the field "move_images_sheet_field" with "Create and
// Move" ("move_images_sheet_create"), which give the trimmed name or show "Location name cannot be empty" and stay;
// then, when there are any, "Existing locations" and one row per name ("move_images_sheet_location_<name>") that
// gives the name as listed. A tap outside gives none.
[[nodiscard]] platform::Future<std::optional<std::string>> showMoveImagesLocationSheet(
    Gtk::Widget& context, std::vector<std::string> existingLocations, std::size_t imageCount);

}  // namespace tessarel
