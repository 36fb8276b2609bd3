#pragma once

#include "engine/view.h"

// Registers the embedded web view and its channel "tessarel/web_view".
ENGINE_PLUGIN_EXPORT void web_view_plugin_register_with_registrar(engine::PluginRegistrar* registrar);
