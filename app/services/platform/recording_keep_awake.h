#pragma once

#include <functional>

namespace tessarel {

// Keeps the machine from sleeping while a recording runs. Start-up installs the desktop's inhibitor; until then (and
// in tests) it does nothing. Main loop only.
class RecordingKeepAwake {
 public:
  // Called with true to hold the machine awake and false to let it go; may throw.
  using Inhibit = std::function<void(bool)>;

  static void install(Inhibit inhibit);
  // Holds or lets go; the same value twice does nothing. Failures reach the caller.
  static void set(bool on);
};

}  // namespace tessarel
