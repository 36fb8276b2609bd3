#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>

#include "hub/models/cadix_scope.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The stand-alone module's top bar, at least 56 high: the brand, the module switch, the project picker (or the
// "Finance" tag), the two counters and the user's initials. Named "cadix_bar". Main loop only.
class CadixBar : public Gtk::Box {
 public:
  CadixBar(tessarel::platform::ProviderContainer& container, const CadixScope& scope);
};

// The module controls in the application's top bar under "/cadix": a configuration scope of "/cadix", embedded,
// above the row "cadix_embedded_menubar_controls": the module switch, in the project module the picker, and
// unless compact the two counters. `path` is the bar's path: the controls act from the router's location while its
// path is that one, else from the path alone. Named "cadix_embedded_menu_bar". Main loop only.
class CadixEmbeddedMenuBar : public Gtk::Box {
 public:
  CadixEmbeddedMenuBar(tessarel::platform::ProviderContainer& container, std::string path, bool compact, bool mobile);

 protected:
  void on_map() override;

 private:
  void build();

  tessarel::platform::ProviderContainer& container_;
  std::string path_;
  bool compact_;
  bool mobile_;
  bool built_ = false;
};

}  // namespace cadix
