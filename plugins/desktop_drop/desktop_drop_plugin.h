#pragma once

#include "engine/view.h"

// Makes the view a drop target for files and URIs and reports each drag over it on the channel
// "tessarel/desktop_drop", which the application handles: "entered" and "updated" with {"x", "y"}, "exited", and
// "dropped" with {"x", "y", "paths": local files and folders in the order dropped, "uris": the other URIs}.
ENGINE_PLUGIN_EXPORT void desktop_drop_plugin_register_with_registrar(engine::PluginRegistrar* registrar);
