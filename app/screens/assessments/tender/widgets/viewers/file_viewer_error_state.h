#pragma once

#include <functional>
#include <string>

namespace Gtk {
class Box;
class Button;
class Label;
class Widget;
}  // namespace Gtk

namespace tessarel {

struct FileViewerErrorStateParts {
  Gtk::Box& box;
  Gtk::Widget& icon;
  Gtk::Label& text;
  Gtk::Button& retry;
};

// A viewer's failure state in `parts.box`, centred: the icon, the text ("<namePrefix>_error_text", wrapped and
// centred when `wrapText`) and a centred "Retry" button with its refresh icon ("<namePrefix>_retry") that calls
// `onRetry`. The viewer sets the icon's and the text's content.
void buildFileViewerErrorState(FileViewerErrorStateParts parts, const std::string& namePrefix, bool wrapText,
                               std::function<void()> onRetry);

}  // namespace tessarel
