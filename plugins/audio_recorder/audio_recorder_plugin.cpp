#include "plugins/audio_recorder/audio_recorder_plugin.h"

void audio_recorder_plugin_register_with_registrar(engine::PluginRegistrar* registrar) {
  // Its calls are answered "not implemented" until the subsystem that speaks to it is built.
  registrar->addChannel("tessarel/audio_recorder");
}
