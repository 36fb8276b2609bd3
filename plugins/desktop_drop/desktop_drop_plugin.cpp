#include "plugins/desktop_drop/desktop_drop_plugin.h"

void desktop_drop_plugin_register_with_registrar(engine::PluginRegistrar* registrar) {
  // Its calls are answered "not implemented" until the subsystem that speaks to it is built.
  registrar->addChannel("tessarel/desktop_drop");
}
