#pragma once

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "hub/models/cadix_scope.h"
#include "shared/src/theme/color.h"

namespace tessarel::platform {
class ProviderContainer;
}

// The module controls that the bars place: the module switch, the project picker, the two counters and the live
// dot. Each takes the location it navigates from when the embedded menu bar gives one, else the router's. Main loop
// only; the container outlives them.
namespace cadix {

// The location a control acts from: `given` when there is one, else the router's current one as `view` sees it.
[[nodiscard]] std::string controlLocation(Gtk::Widget& view, const std::optional<std::string>& given);

// Finance, then project; the selected one does nothing, the other switches (to the remembered project for the
// project module). Icons with tooltips in the mobile form. Named "cadix_module_switch".
class CadixModuleSwitch : public Gtk::Box {
 public:
  CadixModuleSwitch(tessarel::platform::ProviderContainer& container, CadixModule module,
                    std::optional<std::string> location, bool compact, bool mobile);

 private:
  tessarel::platform::ProviderContainer& container_;
  std::optional<std::string> location_;
};

// The project module's picker of the project in the URL: "All projects", then every project by name ("Untitled"
// without one); choosing keeps the section and drops "who". A 36 square when compact, else a chip. Named
// "project_picker".
class CadixProjectPicker : public Gtk::EventBox {
 public:
  CadixProjectPicker(tessarel::platform::ProviderContainer& container, CadixScope scope,
                     std::optional<std::string> location, bool compact);

  // The menu's entries as (text, value): the value "-" is no project.
  [[nodiscard]] std::vector<std::pair<std::string, std::string>> entries() const;
  void choose(const std::string& value);

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  void refresh();
  void openMenu();

  tessarel::platform::ProviderContainer& container_;
  CadixScope scope_;
  std::optional<std::string> location_;
  bool compact_;
};

// 1.0 at the start of the 2400 ms cycle, 0.25 at its middle, back to 1.0 at its end.
[[nodiscard]] double liveDotOpacity(double millisecondsIntoCycle);

// A 6 px dot that fades in the live rhythm on each frame, and stays still when the platform asks for no
// animations. Named "cadix_live_dot".
class CadixLiveDot : public Gtk::DrawingArea {
 public:
  static constexpr double kCycleMs = 2400;
  CadixLiveDot();
  ~CadixLiveDot() override;

  void setColor(tessarel::Color color);
  [[nodiscard]] bool animating() const { return tick_ != 0; }
  [[nodiscard]] double opacity() const { return opacity_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  guint tick_ = 0;
  double opacity_ = 1;
  tessarel::Color color_{0xFF000000};
};

// The active standing overrides: "1 override" or "2 overrides", hidden at 0 or while it loads or failed; a tap goes
// to the module's Intercept keeping the project. Named "override_counter".
class CadixOverrideCounter : public Gtk::EventBox {
 public:
  CadixOverrideCounter(tessarel::platform::ProviderContainer& container, std::optional<std::string> location);

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  void refresh();

  tessarel::platform::ProviderContainer& container_;
  std::optional<std::string> location_;
  std::int64_t count_ = 0;
};

// "N awaiting you" with the live dot; hidden while loading, failed, unavailable or at 0. Named "awaiting_counter".
class CadixAwaitingCounter : public Gtk::Box {
 public:
  explicit CadixAwaitingCounter(tessarel::platform::ProviderContainer& container);

 private:
  void refresh();

  tessarel::platform::ProviderContainer& container_;
};

}  // namespace cadix
