/*
 * Holds the module's configuration in the widget tree and finds it again by walking up the
 * parents.
 */
#include "hub/shared/cadix/cadix_config_scope.h"

#include <utility>

namespace cadix {

// Null becomes a default configuration, and setConfig ignores null, so `config_` can be
// dereferenced unchecked.
CadixConfigScope::CadixConfigScope(std::shared_ptr<const CadixConfig> config)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), config_(config ? std::move(config) : std::make_shared<const CadixConfig>()) {
  set_name("cadix_config_scope");
}

void CadixConfigScope::setConfig(std::shared_ptr<const CadixConfig> config) {
  if (!config || config == config_) return;
  config_ = std::move(config);
  changed_.emit();
}

const CadixConfig& CadixConfigScope::of(const Gtk::Widget& view) {
  static const CadixConfig kDefault;
  for (const Gtk::Widget* at = &view; at; at = at->get_parent()) {
    if (const auto* scope = dynamic_cast<const CadixConfigScope*>(at)) return scope->config();
  }
  return kDefault;
}

}  // namespace cadix
