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
  std::string icon;
  std::function<void(Gtk::Widget& context)> onSelected;
};

}  // namespace tessarel
