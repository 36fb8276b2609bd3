#pragma once

#include <gtkmm/box.h>
#include <sigc++/signal.h>

#include <memory>

#include "hub/models/cadix_config.h"

namespace cadix {

// Carries one CadixConfig to the module's views below it (the module shell and the host's embedded menu bar place
// one). Its dependants hear of a change only when another configuration object is given. Main loop only.
class CadixConfigScope : public Gtk::Box {
 public:
  explicit CadixConfigScope(std::shared_ptr<const CadixConfig> config);

  [[nodiscard]] const CadixConfig& config() const { return *config_; }
  // Compared by identity: the same object again signals nothing.
  void setConfig(std::shared_ptr<const CadixConfig> config);
  [[nodiscard]] sigc::signal<void()>& signalChanged() { return changed_; }

  // The configuration of the nearest scope above `view` (itself included), else the default one (no base path,
  // not embedded, no gradient).
  [[nodiscard]] static const CadixConfig& of(const Gtk::Widget& view);

 private:
  std::shared_ptr<const CadixConfig> config_;
  sigc::signal<void()> changed_;
};

}  // namespace cadix
