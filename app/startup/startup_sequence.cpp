#include "app/startup/startup_sequence.h"

#include <gtkmm/main.h>
#include <pango/pangocairo.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "app/core/auth_controller_provider_seam.h"
#include "app/core/backend_environment_runtime_switcher.h"
#include "app/core/cloud_clients.h"
#include "app/core/cloud_object_storage.h"
#include "app/core/package_info.h"
#include "app/core/store_directory.h"
#include "app/startup/tessarel_app.h"
#include "platform/async/owned_work.h"
#include "platform/boxes/box_home.h"
#include "platform/pdf/pdf_engine.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/app_logging_initializer.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/storage/file_cache_service.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/api_error_snack_bar.h"
#include "shared/src/widgets/error_view.h"

namespace tessarel {

using platform::Future;

namespace {

// Never destroyed: the process ends with the window, and its containers must not be torn down by static destruction.
std::unique_ptr<ApplicationRoot>& applicationRoot() {
  static auto* root = new std::unique_ptr<ApplicationRoot>;
  return *root;
}

const char* flag(bool value) { return value ? "true" : "false"; }

std::string startupLine() {
  const std::optional<ConfigEnvironment> chosen = Config::backendOverride();
  return "[Startup] goRestUrl=" + Config::goRestUrl() + " isProduction=" + flag(Config::isProduction()) +
         " isTest=" + flag(Config::isTest()) + " backendOverride=" + std::string(chosen ? chosen->value() : "default");
}

// The services the core reaches through seams, each following the current container and cloud clients.
void wireServices() {
  AuthControllerProviderSeam::install();
  ObjectStorage::install(std::make_shared<CloudObjectStorage>());
}

Future<void> initFileCache(std::filesystem::path directory) {
  Future<void> attempt = [](std::filesystem::path directory) -> Future<void> {
    Future<void> opening = FileCacheService::init(directory);
    co_await opening;
  }(std::move(directory));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure) {
    // C++ exceptions carry no stack trace: the line break is followed by none.
    logError("[FileCacheService] INIT FAILED: " + describeException(failure).text + "\n");
  } else if (!FileCacheService::isEnabled()) {
    logWarning(kFileCacheDisabledLog);
  } else {
    logInfo("[FileCacheService] initialized OK, " + std::to_string(FileCacheService::count()) + " files cached (" +
            std::to_string(FileCacheService::totalBytes()) + " bytes)");
  }
}

Future<void> switchBackendEnvironment() {
  ApplicationRoot* root = applicationRoot().get();
  platform::ProviderContainer& container = root->createProviderContainer();
  Future<void> reconfiguring = reconfigureCloudClientsForCurrentEnvironment();
  co_await reconfiguring;
  root->runApp(container);
}

Future<void> runBody(StartupOptions options) {
  // The toolkit runs already; gtkmm needs its wrappers before the first widget. The platform's channels were
  // registered before the body.
  Gtk::Main::init_gtkmm_internals();
  // Pango reads the font configuration on a thread of its own once the font map exists, and the first screen's
  // text waits for it: it starts here, beside the rest of the start-up.
  static_cast<void>(pango_cairo_font_map_get_default());
  wireServices();

  Future<void> initializingLogging = AppLoggingInitializer::initialize();
  co_await initializingLogging;

  Future<void> loadingOverride = Config::loadBackendOverride();
  co_await loadingOverride;

  logInfo(startupLine());

  // The error view takes the theme on the screen when a view fails.
  ErrorView::install([] { return ThemeStyleProvider::currentTheme(); });
  // Failures the error handler is asked to show appear as its snack bar.
  ApiErrorSnackBar::install();

  // libmpv and what it loads cost more than the whole first frame, which plays nothing: it is opened when something
  // first plays, right after its pre-load. Without it the application runs on and each player says why.
  platform::AudioPlaybackBackend::openOnFirstUse(
      [loader = options.loader, open = options.openAudioLibrary, preloaded = false](const std::string& file) mutable {
        if (!std::exchange(preloaded, true)) preloadLibmpv(loader);
        return open(file);
      });

  const std::filesystem::path storeDirectory =
      options.documentsDirectory ? chooseStoreDirectory(options.documentsDirectory) : chooseStoreDirectory();

  platform::BoxHome::init(storeDirectory);

  // Not awaited: the cache stays disabled until its boxes are open (their files are opened on a worker), and nothing
  // on the way to the first screen reads it.
  static_cast<void>(initFileCache(storeDirectory));

  // The PDF engine's cache goes in a private folder below TMPDIR (else /tmp); documents open when shown.
  platform::PdfEngine::initialise(g_get_tmp_dir());

  AppLoggingInitializer::setApplicationVersion(PackageInfo::version());

  Future<void> configuring = configureCloudClientsForCurrentEnvironment();
  co_await configuring;

  platform::ProviderContainer& container = applicationRoot()->createProviderContainer();

  BackendEnvironmentRuntimeSwitcher::registerSwitcher(switchBackendEnvironment);

  applicationRoot()->runApp(container);
}

}  // namespace

void StartupSequence::main(StartupOptions options) {
  AppLoggingInitializer::enableCrashReporting([options = std::move(options)] { return run(options); });
}

Future<void> StartupSequence::run(StartupOptions options) {
  ApplicationRoot::RootViewFactory makeRootView = options.makeRootView;
  if (!makeRootView) {
    makeRootView = [](platform::ProviderContainer& container) { return Gtk::make_managed<TessarelApp>(container); };
  }
  applicationRoot() = std::make_unique<ApplicationRoot>(options.view, std::move(makeRootView));
  return runBody(std::move(options));
}

ApplicationRoot* StartupSequence::root() { return applicationRoot().get(); }

}  // namespace tessarel
