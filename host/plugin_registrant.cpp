/*
 * Passes each plugin's entry point a registrar made for that plugin's name, in the order of one
 * local table.
 */
#include "host/plugin_registrant.h"

#include "engine/view.h"
#include "plugins/audio_recorder/audio_recorder_plugin.h"
#include "plugins/desktop_drop/desktop_drop_plugin.h"
#include "plugins/file_selector/file_selector_plugin.h"
#include "plugins/local_database/local_database_plugin.h"
#include "plugins/native_audio_encoder/native_audio_encoder_plugin.h"
#include "plugins/url_launcher/url_launcher_plugin.h"
#include "plugins/web_view/web_view_plugin.h"

void fl_register_plugins(GtkWidget* view) {
  engine::PluginRegistry* registry = engine::viewPluginRegistry(view);
  // The lookup answers null for a widget that is no engine view; nothing is registered then.
  if (!registry) return;
  const struct {
    const char* name;
    void (*registerWithRegistrar)(engine::PluginRegistrar*);
  } plugins[] = {
      {"LocalDatabasePlugin", local_database_plugin_register_with_registrar},
      {"DesktopDropPlugin", desktop_drop_plugin_register_with_registrar},
      {"FileSelectorPlugin", file_selector_plugin_register_with_registrar},
      {"WebViewPlugin", web_view_plugin_register_with_registrar},
      {"NativeAudioEncoderPlugin", native_audio_encoder_plugin_register_with_registrar},
      {"AudioRecorderPlugin", audio_recorder_plugin_register_with_registrar},
      {"UrlLauncherPlugin", url_launcher_plugin_register_with_registrar},
  };
  for (const auto& plugin : plugins) {
    // This reference lasts for one iteration and the entry point gets a bare pointer, so state a
    // plugin needs later has to be handed to the registrar's keep().
    auto registrar = registry->registrarFor(plugin.name);
    plugin.registerWithRegistrar(registrar.get());
  }  // each registrar reference is released here
}
