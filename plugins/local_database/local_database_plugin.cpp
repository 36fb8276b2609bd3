#include "plugins/local_database/local_database_plugin.h"

void local_database_plugin_register_with_registrar(engine::PluginRegistrar* registrar) {
  // Its calls are answered "not implemented" until the subsystem that speaks to it is built.
  registrar->addChannel("tessarel/local_database");
}
