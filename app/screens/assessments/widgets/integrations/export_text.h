#pragma once

#include <string>

namespace Gtk {
class Label;
}

namespace tessarel {

// The text roles of the export dialogs.
enum class ExportTextRole {
  title,    // the dialog's title
  heading,  // a section heading
  body,     // running text
  label,    // a field's label, medium weight
  muted,    // small notes at 60 % opacity
  italic,   // the same, slanted
  error,    // small text in the error colour
  errorItalic,
  link,  // underlined in the primary colour
};

// `text` in its role's style and colour from the screen's theme, drawn again whenever that theme changes; wraps at
// its width and starts at the left. Named `name` when given. Main loop only; managed.
[[nodiscard]] Gtk::Label* makeExportText(const std::string& text, ExportTextRole role, const std::string& name = {});

}  // namespace tessarel
