#pragma once

#include "engine/view.h"

// Registers the URL launcher and its channel "tessarel/url_launcher".
ENGINE_PLUGIN_EXPORT void url_launcher_plugin_register_with_registrar(engine::PluginRegistrar* registrar);
