#pragma once

#include <gtkmm/overlay.h>

#include <filesystem>

#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"

namespace tessarel {

class FloatingChatPanel;

// The application's pages with the one chat panel over them, for a conversation the screen on show announced
// without a shell to host it: drawn from 768 px wide, docked as the pages' right padding, as the bubble in a strip
// kept clear below the pages, hidden (kept with its session and draft) while no conversation is active. Main loop only;
// the container outlives the view.
class GlobalChatOverlay : public Gtk::Overlay {
 public:
  static constexpr int kMinWidth = 768;

  GlobalChatOverlay(platform::ProviderContainer& container, const std::filesystem::path& assetsDir);

  // The pages, as the overlay's main child (one shown before is discarded).
  void setContent(Gtk::Widget& content);
  [[nodiscard]] FloatingChatPanel& panel() { return *panel_; }

 protected:
  // The pages' least height at the width they are shown at, not at their least width, where every line wraps: a
  // window takes its least height from its content, and would otherwise be held taller than the screen.
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;

 private:
  void apply();

  platform::ProviderContainer& container_;
  FloatingChatPanel* panel_ = nullptr;
  int width_ = 0;
  bool applyPending_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
