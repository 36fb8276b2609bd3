// The application library's one entry point, called by the engine's view on the GTK main loop.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

#include "app/routes/route_table.h"
#include "app/screens/assessments/widgets/image_views/desktop_image_drop_router.h"
#include "app/startup/application_quit.h"
#include "app/startup/platform_services.h"
#include "app/startup/startup_sequence.h"
#include "engine/entry_point.h"
#include "platform/router/location.h"
#include "shared/src/config/deployment_file.h"
#include "shared/src/logging/app_logging_service.h"

namespace {

std::vector<std::string>& entryArguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

// When TESSAREL_ENTRY_RECORD names a file, what the application was started with is written there:
// the start-up tests read it to see the arguments, the numeric locale and the GL choice the host left behind.
void writeEntryRecord() {
  const char* path = g_getenv("TESSAREL_ENTRY_RECORD");
  if (!path || !*path) return;
  char number[32];
  std::snprintf(number, sizeof number, "%.2f", 1.5);
  const char* gl = g_getenv("GDK_GL");
  const std::string text =
      nlohmann::json{{"arguments", entryArguments()}, {"number", number}, {"gdkGl", gl ? nlohmann::json(gl) : nullptr}}
          .dump();
  g_file_set_contents(path, text.c_str(), static_cast<gssize>(text.size()), nullptr);
}

// When TESSAREL_LOG_RECORD names a file, every telemetry record is appended to it as one JSON line, readable by its
// owner only: the running program's log for the tests that start it. Records never carry secrets.
void mirrorLogRecords() {
  const char* path = g_getenv("TESSAREL_LOG_RECORD");
  if (!path || !*path) return;
  const int file = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (file < 0) return;
  tessarel::AppLoggingService::instance().setRecordListener([file](const tessarel::Json& record) {
    const std::string line = record.dump(-1, ' ', false, tessarel::Json::error_handler_t::replace) + "\n";
    (void)!write(file, line.data(), line.size());
  });
}

// The exit status of a start refused for its deployment file.
constexpr int kRefusedDeploymentStatus = 78;  // EX_CONFIG

}  // namespace

extern "C" __attribute__((visibility("default"))) int engine_app_main(const EngineEntryContext* context) {
  if (!context || context->abi_version != ENGINE_ENTRY_ABI_VERSION || !context->host) return 1;

  auto& arguments = entryArguments();
  arguments.assign(context->argv, context->argv + context->argc);
  writeEntryRecord();
  tessarel::setCadixStandalone(std::ranges::find(arguments, std::string("--cadix")) != arguments.end());
  if (std::optional<std::string> start = tessarel::platform::startLocationArgument(arguments)) {
    tessarel::platform::setLaunchLocation(std::move(*start));
  }

  // Before anything can talk to a backend: a refused file ends the process with its one line on stderr.
  try {
    tessarel::loadDeploymentFileFromEnvironment();
  } catch (const tessarel::DeploymentFileError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return kRefusedDeploymentStatus;
  }

  mirrorLogRecords();
  tessarel::PlatformServices::registerApplicationServices(*context->host);
  // Files dragged from the desktop onto the view reach the image view under the pointer.
  (void)tessarel::PlatformServices::registerAll(
      {{"desktop drops onto images", [context] {
          tessarel::routeDesktopImageDrops(tessarel::PlatformServices::desktopDrop(), GTK_WIDGET(context->view));
        }}});
  tessarel::StartupSequence::main({.view = GTK_CONTAINER(context->view)});
  // Closing the window lets the saves under way reach the backend before the application ends.
  if (GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(context->view)); GTK_IS_WINDOW(toplevel)) {
    tessarel::ApplicationQuit::install(GTK_WINDOW(toplevel));
  }
  return 0;
}
