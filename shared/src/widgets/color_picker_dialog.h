#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/theme/color.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

struct ColorPickerDialogOptions {
  std::string title = "Choose Color";
  std::string confirmLabel = "Select";
  Color initialColor = kBlack;
};

// A modal dialog over `anchor`'s window with the platform colour chooser (its editor, without alpha), starting
// at the initial colour and remembering each colour the user moves to. Completes with the remembered colour
// (the initial one when the user moved nothing) on the confirming action, or none on "Cancel" or when the
// dialog is closed. The dialog is named "color_picker_dialog". Main loop only.
[[nodiscard]] platform::Future<std::optional<Color>> showColorPickerDialog(Gtk::Widget& anchor,
                                                                           ColorPickerDialogOptions options);

// "#" and the red, green and blue channels as two upper-case hexadecimal digits each; alpha is not shown.
[[nodiscard]] std::string formatColorToHex(Color color);

}  // namespace tessarel
