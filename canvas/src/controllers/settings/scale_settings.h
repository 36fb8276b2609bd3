#pragma once

namespace tessarel {

// The canvas itself never pans or zooms; the measured image is zoomed outside it.
struct ScaleSettings {
  bool enabled = false;
};

}  // namespace tessarel
