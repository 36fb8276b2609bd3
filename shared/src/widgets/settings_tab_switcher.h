#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/color.h"
#include "shared/src/widgets/settings_tab_selection.h"

namespace Gtk {
class Label;
}

namespace tessarel {

class DecoratedBox;
struct ThemeData;

// The settings screen's tab switcher, made again whenever its tabs, its form or the theme change. Wide: a card with
// one row of equal buttons ("settings_tab_<title>"), the selected one on a tint of the primary colour, its title in
// that colour at weight 600, fading over 200 ms (at once with reduced motion). Narrow: a card with the selected
// tab's icon, title and an arrow ("settings_tab_selector") that opens the sheet "Select Tab". `onSelect` gets the
// chosen index. Main loop only.
class SettingsTabSwitcher : public Gtk::Box {
 public:
  struct Options {
    std::vector<SettingsTab> tabs;
    int selected = 0;
    bool narrow = false;
    bool reduceMotion = false;
    std::function<void(int)> onSelect;
  };

  static constexpr int kFadeMs = 200;

  SettingsTabSwitcher(Options options, const ThemeData& theme);
  ~SettingsTabSwitcher() override;

  // Moves the wide switcher's selection; the narrow one is made again by its owner.
  void setSelected(int index, bool reduceMotion);
  // Whether a change of selection is still fading in.
  [[nodiscard]] bool fading() const { return fadeTick_ != 0; }

 private:
  struct Button {
    DecoratedBox* surface = nullptr;
    Gtk::Label* label = nullptr;
    double shown = 0;
  };

  void buildWide(const ThemeData& theme);
  void buildNarrow(const ThemeData& theme);
  void openSheet();
  void paint(Button& button, int index);
  void fadeStep(double elapsedMs);

  Options options_;
  Color primary_;
  Color muted_;
  BoxDecoration selectedSurface_;
  std::vector<Button> buttons_;
  guint fadeTick_ = 0;
  gint64 fadeStart_ = 0;
  std::vector<double> fadeFrom_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
