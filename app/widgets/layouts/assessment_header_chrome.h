#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/theme/color.h"
#include "shared/src/widgets/tab_bar.h"

namespace tessarel {

class TabController;

// One entry of a header's mobile menu.
struct HeaderMenuEntry {
  std::string value;
  std::string label;
  std::string icon;
  bool enabled = true;
  // Absent: the on-surface colour.
  std::optional<Color> iconColor;
  // A divider under the entry, setting it apart from the commands.
  bool dividerAfter = false;

  friend bool operator==(const HeaderMenuEntry&, const HeaderMenuEntry&) = default;
};

struct AssessmentHeaderChromeOptions {
  // Absent: no tab bar.
  std::shared_ptr<TabController> tabController;
  std::vector<TabBarItem> tabs;
  std::function<void()> onBack;
  std::string backTooltip = "Back to Assessments";
  // Made only for the desktop form: the view shown before the actions, and the actions (managed widgets).
  std::function<Gtk::Widget*()> leading;
  std::function<std::vector<Gtk::Widget*>()> actions;
  std::function<std::vector<HeaderMenuEntry>()> mobileMenuBuilder;
  std::function<void(const std::string& value)> onMobileMenuSelected;
  // Drawn under the bar in both forms.
  Gtk::Widget* bottom = nullptr;
  // The mobile form; the screen decides it from the window's width.
  bool mobile = false;
};

// The header bar of the assessment, tender and report workspaces, a plain widget (the host owns the window's own
// header bar): on the lowest surface-container colour with a light shadow. Desktop: a row 48 high
// ("assessment_header_row") with 16 at the sides, the back button ("assessment_header_back", tooltip `backTooltip`)
// and the tabs ("assessment_header_tab_<label>") at the left, `leading` and the actions at the right.
// Mobile: a row 44 high with the back button (at least 36 by 36), a gap and the menu button
// ("assessment_header_menu"), whose entries ("assessment_header_menu_<value>", 48 high, a 16-pixel icon, 8 of gap and
// the label) come from the builder when it opens; no tabs, no actions. Named "assessment_header". Main loop only.
class AssessmentHeaderChrome : public Gtk::Box {
 public:
  static constexpr int kDesktopHeight = 48;
  static constexpr int kMobileHeight = 44;

  explicit AssessmentHeaderChrome(AssessmentHeaderChromeOptions options);

 private:
  void openMobileMenu();

  AssessmentHeaderChromeOptions options_;
  Gtk::Button* menuButton_ = nullptr;
};

}  // namespace tessarel
