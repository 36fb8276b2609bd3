/*
 * Shows the theme mode as three radio buttons that display only what the host has set. A click is
 * undone and passed on through onChanged_, and the selection moves once setCurrentMode brings the
 * new mode. The showing_ flag separates the selector's own button changes from the user's.
 */
#include "shared/src/widgets/theme_mode_selector.h"

#include "platform/async/owned_work.h"

namespace tessarel {
namespace {

// Modes, labels and buttons are matched by index, so a change of order must be made in both
// arrays.
constexpr std::array<ThemeMode, 3> kModes = {ThemeMode::light, ThemeMode::dark, ThemeMode::system};
constexpr std::array<const char*, 3> kLabels = {"Light", "Dark", "System"};

}  // namespace

ThemeModeSelector::ThemeModeSelector(ThemeMode currentMode, std::function<void(ThemeMode)> onChanged)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), currentMode_(currentMode), onChanged_(std::move(onChanged)) {
  set_name("theme_mode_selector");
  set_homogeneous(true);
  Gtk::RadioButton::Group group = options_[0].get_group();
  for (std::size_t i = 0; i < options_.size(); ++i) {
    Gtk::RadioButton& option = options_[i];
    if (i > 0) option.set_group(group);
    option.set_label(kLabels[i]);
    option.set_name("theme_mode_" + std::string(themeModeName(kModes[i])));
    option.signal_toggled().connect([this, i] {
      // Choosing a button toggles two of them, the old one off and the new one on; only the new
      // one gets past this test.
      if (showing_ || !options_[i].get_active() || kModes[i] == currentMode_) return;
      // The shown choice stays until the host publishes the new mode.
      showCurrent();
      if (onChanged_) onChanged_(kModes[i]);
    });
    pack_start(option, Gtk::PACK_EXPAND_WIDGET);
  }
  showCurrent();
}

ThemeModeSelector::~ThemeModeSelector() = default;

void ThemeModeSelector::setCurrentMode(ThemeMode mode) {
  currentMode_ = mode;
  showCurrent();
}

void ThemeModeSelector::showCurrent() {
  showing_ = true;
  for (std::size_t i = 0; i < options_.size(); ++i) {
    // Activating one button turns off the rest of its group.
    if (kModes[i] == currentMode_) options_[i].set_active(true);
  }
  showing_ = false;
}

void ThemeModeSelector::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const Gtk::Orientation wanted =
      allocation.get_width() >= kRowWidth ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL;
  // GTK does not take a new layout from inside an allocation; switch in the next turn, which allocates again.
  // The latest allocation decides.
  wantedOrientation_ = wanted;
  // One pending switch is enough, as it reads wantedOrientation_ when it runs: wide then narrow
  // again before that turn changes nothing.
  if (wanted == get_orientation() || layoutSwitchPending_) return;
  layoutSwitchPending_ = true;
  platform::runLater(scope_, [this] {
    layoutSwitchPending_ = false;
    if (wantedOrientation_ != get_orientation()) set_orientation(wantedOrientation_);
  });
}

}  // namespace tessarel
