#pragma once

#include "engine/view.h"

// Registers the local database of the storage client's transfer records and its channel "tessarel/local_database".
ENGINE_PLUGIN_EXPORT void local_database_plugin_register_with_registrar(engine::PluginRegistrar* registrar);
