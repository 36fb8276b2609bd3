#pragma once

#include "engine/view.h"

// Registers the desktop drag-and-drop of files and URIs and its channel "tessarel/desktop_drop".
ENGINE_PLUGIN_EXPORT void desktop_drop_plugin_register_with_registrar(engine::PluginRegistrar* registrar);
