#pragma once

#include <gtkmm/button.h>
#include <gtkmm/menu.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/src/theme/color.h"

namespace tessarel {

// One entry of an image panel menu: its widget name, its text (in the error colour when destructive) and what it
// does.
struct ImageMenuEntry {
  std::string name;
  std::string label;
  std::function<void()> action;
  bool destructive = false;
};

// A flat icon button that pops its entries up as a menu under itself; the entry's action runs after the menu is
// gone. The menu lives as long as the button. Main loop only.
class ImageActionMenuButton : public Gtk::Button {
 public:
  ImageActionMenuButton(const std::string& name, const std::string& icon, const std::string& tooltip, Color color,
                        std::vector<ImageMenuEntry> entries, Color errorColor);
  ~ImageActionMenuButton() override;

  // The menu last popped up, or null.
  [[nodiscard]] Gtk::Menu* menu() const { return menu_.get(); }

 protected:
  void on_clicked() override;

 private:
  std::vector<ImageMenuEntry> entries_;
  Color errorColor_;
  std::unique_ptr<Gtk::Menu> menu_;
};

}  // namespace tessarel
