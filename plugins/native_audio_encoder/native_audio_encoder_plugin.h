#pragma once

#include "engine/view.h"

// Registers the native audio encoder and its channel "com.tessarel.native_audio_encoder".
ENGINE_PLUGIN_EXPORT void native_audio_encoder_plugin_register_with_registrar(engine::PluginRegistrar* registrar);
