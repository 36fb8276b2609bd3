#include "plugins/web_view/web_view_plugin.h"

void web_view_plugin_register_with_registrar(engine::PluginRegistrar* registrar) {
  // Its calls are answered "not implemented" until the subsystem that speaks to it is built.
  registrar->addChannel("tessarel/web_view");
}
