#pragma once

#include "engine/view.h"

// Registers the file selection dialogs and its channel "tessarel/file_selector".
ENGINE_PLUGIN_EXPORT void file_selector_plugin_register_with_registrar(engine::PluginRegistrar* registrar);
