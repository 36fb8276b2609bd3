#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace tessarel::platform {

// libmpv could not be opened, so nothing can be played.
class AudioPlaybackUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The back end of the audio players: libmpv, opened by name at run time. Opened once, by initialize() or, after
// openOnFirstUse(), when a player first asks for it: loading libmpv and what it brings takes longer than the whole
// first frame of the window, which never plays anything. When it cannot be opened the application runs without
// playback and each player asks requireLibrary(), which says why. Main loop only.
class AudioPlaybackBackend {
 public:
  static constexpr const char* kLibraryPathVariable = "LIBMPV_LIBRARY_PATH";
  static constexpr const char* kMissingLibrary =
      "Cannot find libmpv at the usual places. Depending upon your distribution, you can install the libmpv package "
      "to make shared library available globally. On Debian or Ubuntu based systems, you can install it with: apt "
      "install libmpv-dev.";

  // Opens a library by file name; null when it does not open.
  using Opener = std::function<void*(const std::string& file)>;

  // Opens the file named by LIBMPV_LIBRARY_PATH when set and it opens, else "libmpv.so", "libmpv.so.2" and
  // "libmpv.so.1" in that order. When none opens, prints an installation hint on standard output and throws
  // AudioPlaybackUnavailable(kMissingLibrary); the back end then stays unavailable. The handle is never closed.
  static void initialize(const Opener& open = dlopenNow);
  // Forgets any library opened before and leaves the opening to the first isAvailable() or requireLibrary(), which
  // then runs initialize(open) once.
  static void openOnFirstUse(Opener open);

  // Both open the library first when openOnFirstUse() left it to them.
  [[nodiscard]] static bool isAvailable();
  // The open library; AudioPlaybackUnavailable with the reason when there is none.
  [[nodiscard]] static void* requireLibrary();

  // dlopen with RTLD_NOW.
  [[nodiscard]] static void* dlopenNow(const std::string& file);
};

}  // namespace tessarel::platform
