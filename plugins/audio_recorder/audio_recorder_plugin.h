#pragma once

#include "engine/view.h"

// Registers the audio recorder and its channel "tessarel/audio_recorder".
ENGINE_PLUGIN_EXPORT void audio_recorder_plugin_register_with_registrar(engine::PluginRegistrar* registrar);
