// The application library's one entry point, called by the engine's view on the GTK main loop.

#include <cstdio>
#include <string>
#include <vector>

#include <gtkmm.h>
#include <nlohmann/json.hpp>

#include "engine/entry_point.h"
#include "shared/src/config/deployment_file.h"

namespace {

std::vector<std::string>& entryArguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

// When TESSAREL_ENTRY_RECORD names a file, what the application was started with is written there:
// the start-up tests read it to see the arguments and the numeric locale the host left behind.
void writeEntryRecord() {
  const char* path = g_getenv("TESSAREL_ENTRY_RECORD");
  if (!path || !*path) return;
  char number[32];
  std::snprintf(number, sizeof number, "%.2f", 1.5);
  const std::string text = nlohmann::json{{"arguments", entryArguments()}, {"number", number}}.dump();
  g_file_set_contents(path, text.c_str(), static_cast<gssize>(text.size()), nullptr);
}

// The exit status of a start refused for its deployment file.
constexpr int kRefusedDeploymentStatus = 78;  // EX_CONFIG

}  // namespace

extern "C" __attribute__((visibility("default"))) int engine_app_main(const EngineEntryContext* context) {
  if (!context || context->abi_version != ENGINE_ENTRY_ABI_VERSION) return 1;
  // GTK already runs: gtkmm only needs its wrappers set up before the first widget.
  Gtk::Main::init_gtkmm_internals();

  auto& arguments = entryArguments();
  arguments.assign(context->argv, context->argv + context->argc);
  writeEntryRecord();

  // Before anything can talk to a backend: a refused file ends the process with its one line on stderr.
  try {
    tessarel::loadDeploymentFileFromEnvironment();
  } catch (const tessarel::DeploymentFileError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return kRefusedDeploymentStatus;
  }

  auto* root = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  root->set_name("app_root");
  root->show();
  gtk_container_add(GTK_CONTAINER(context->view), GTK_WIDGET(root->gobj()));
  return 0;
}
