#pragma once

#include <functional>
#include <string>

namespace Gtk {
class Widget;
}

namespace tessarel {

// A further way of adding files, shown beside the upload action; the handler gets the widget it was chosen on.
struct FilesSourceAction {
  std::string label;
  // A glyph of the line-icon font; 0 draws none.
  char32_t glyph = 0;
  std::function<void(Gtk::Widget& context)> onSelected;
};

}  // namespace tessarel
