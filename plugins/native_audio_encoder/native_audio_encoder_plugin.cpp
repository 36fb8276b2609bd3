#include "plugins/native_audio_encoder/native_audio_encoder_plugin.h"

void native_audio_encoder_plugin_register_with_registrar(engine::PluginRegistrar* registrar) {
  // Its calls are answered "not implemented" until the subsystem that speaks to it is built.
  registrar->addChannel("com.tessarel.native_audio_encoder");
}
