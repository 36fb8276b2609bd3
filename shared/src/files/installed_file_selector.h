#pragma once

namespace tessarel {

namespace platform {
class FileSelectorClient;
}

// The process's file selection dialogs for views that open one on their own: installed by start-up once the
// platform's channels are registered, null before and where none was installed. Main loop only.
class InstalledFileSelector {
 public:
  static void install(platform::FileSelectorClient* selector);
  [[nodiscard]] static platform::FileSelectorClient* get();
};

}  // namespace tessarel
