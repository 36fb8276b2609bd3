#pragma once

#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <cstdint>
#include <string>

#include "app/services/records/voice_recording_state.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// What the recorder bar shows for a state at a route location.
struct MiniRecorderBarLook {
  enum class Mark { blinkingDot, saveIcon, pauseIcon };
  // No space at all when false.
  bool shown = false;
  Mark mark = Mark::blinkingDot;
  std::string label;  // "Recording", "Paused" or "Ready to save"
  std::string time;

  bool operator==(const MiniRecorderBarLook&) const = default;
};

// Shown while recording or paused, and for a stopped take that is ready to save (idle, over 0 s, savable), except
// on the recorder's own screen.
[[nodiscard]] MiniRecorderBarLook miniRecorderBarLookFor(VoiceRecordingStatus status, std::int64_t durationSec,
                                                         bool canSave, const std::string& location);

// The one-line bar above every shell page while a recording runs, is paused or waits to be saved: 38 px on the
// error-container colour, the mark (a blinking 8 px dot while recording), the label, the time and a chevron; a tap
// anywhere opens the recorder. Follows the recording's state and the shown route. Main loop only; the container
// outlives the bar. Widget names: "mini_recorder_bar", "mini_recorder_bar_label", "mini_recorder_bar_time",
// "mini_recorder_bar_dot", "mini_recorder_bar_icon".
class MiniRecorderBar : public Gtk::EventBox {
 public:
  static constexpr int kHeight = 38;
  static constexpr int kDotSize = 8;

  explicit MiniRecorderBar(platform::ProviderContainer& container);
  ~MiniRecorderBar() override;

  [[nodiscard]] const MiniRecorderBarLook& look() const { return look_; }

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  void refresh();
  void applyTheme();
  bool drawBackground(const Cairo::RefPtr<Cairo::Context>& cr);
  bool drawDot(const Cairo::RefPtr<Cairo::Context>& cr);

  platform::ProviderContainer& container_;
  MiniRecorderBarLook look_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::DrawingArea dot_;
  Gtk::Image icon_;
  Gtk::Label label_;
  Gtk::Label time_;
  Gtk::Image chevron_;
  guint blink_ = 0;
};

}  // namespace tessarel
