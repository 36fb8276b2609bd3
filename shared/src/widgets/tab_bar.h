#pragma once

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>
#include <sigc++/connection.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/color.h"
#include "shared/src/theme/text_style.h"

namespace Gtk {
class Box;
class Button;
class Label;
}  // namespace Gtk

namespace tessarel {

class DecoratedBox;
class TabController;
struct ThemeData;

struct TabBarItem {
  std::string label;
  // An icon-font glyph name; drawn only by the icon-above-label form.
  std::string icon;
};

enum class TabBarForm {
  // Text tabs: the selected label semibold in the primary colour over a 3-pixel primary indicator, the others in
  // the on-surface-variant colour (a header's tabs).
  text,
  // A 16-pixel icon, a 1-pixel gap and an 11-pixel label in a tab 50 high; the selected tab on a tint of the
  // primary colour with its label semibold in the primary colour (a bottom bar).
  iconAboveLabel,
};

// The tabs of one tab set, driven by its controller: a horizontally scrollable row, start-aligned, with no divider
// under it; text tabs that overflow show their scrollbar, and the selected tab is kept on the strip as it changes and
// as the strip is resized. Text tabs that do not fit at their padding take a narrower one first. A tab's press animates
// the controller to it; every change of the controller restyles the tabs. Tab buttons are named `keyPrefix` + the label
// in snake case ("assessment_tab_material_list"). Colours come from `theme` when the bar is built. Main loop only; the
// bar shares the controller, so either may go first.
class TabBar : public Gtk::ScrolledWindow {
 public:
  TabBar(std::shared_ptr<TabController> controller, std::vector<TabBarItem> items, TabBarForm form,
         const ThemeData& theme, std::string keyPrefix);
  ~TabBar() override;

  [[nodiscard]] const std::shared_ptr<TabController>& controller() const { return controller_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  struct Tab {
    Gtk::Button* button = nullptr;
    Gtk::Label* label = nullptr;
    Gtk::Label* icon = nullptr;
    DecoratedBox* mark = nullptr;
  };

  void showSelection();
  // On the next frame, once this one has placed the tabs: a reveal during a resize would read the old places.
  void revealSelectedSoon();
  // Scrolls the strip just far enough that the selected tab is wholly on it.
  void revealSelected();

  std::shared_ptr<TabController> controller_;
  std::vector<TabBarItem> items_;
  TabBarForm form_;
  std::vector<Tab> tabs_;
  Color primary_;
  Color unselected_;
  TextStyle labelStyle_;
  BoxDecoration selectedMark_;
  sigc::connection changed_;
  sigc::connection resized_;
  guint revealTick_ = 0;
  Gtk::Box* row_ = nullptr;
  // Text tabs that would overflow at their full padding close up to the narrow one before the strip scrolls.
  bool closedUp_ = false;
  // The strip's width at its last allocation.
  int allocatedWidth_ = -1;
};

// The pages of one tab set, one per tab in tab order, showing the controller's page: pages change only through the
// controller (no swiping, no transition). The pages are managed widgets the view takes. Named "tab_page_view".
class TabPageView : public Gtk::Stack {
 public:
  TabPageView(std::shared_ptr<TabController> controller, const std::vector<Gtk::Widget*>& pages);
  ~TabPageView() override;

  [[nodiscard]] const std::shared_ptr<TabController>& controller() const { return controller_; }
  // The page of the controller's index.
  [[nodiscard]] Gtk::Widget* shownPage() { return get_visible_child(); }

 private:
  void showIndex();

  std::shared_ptr<TabController> controller_;
  std::vector<Gtk::Widget*> pages_;
  sigc::connection changed_;
};

// Takes the toolkit's padding and minimum height off a tab's button, so that the tab is as small as its content.
void applyTabButtonStyle(Gtk::Button& button);

// "Quote Requests" → "quote_requests".
[[nodiscard]] std::string snakeCaseKey(const std::string& label);

// A narrow layout's bottom bar (`name`): a divider over the icon-above-label tabs on the lowest surface colour. The
// window's bottom edge is the bar's: a desktop window has no system bar over it to keep clear of.
[[nodiscard]] Gtk::Widget* makeBottomTabBar(std::shared_ptr<TabController> controller, std::vector<TabBarItem> items,
                                            const ThemeData& theme, const std::string& keyPrefix,
                                            const std::string& name);

}  // namespace tessarel
