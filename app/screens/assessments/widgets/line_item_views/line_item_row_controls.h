#pragma once

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/menu.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_row_rules.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/frame_animation.h"

namespace tessarel {

// The controls the card and the group header share. Each is made once per row and rebound with new values; the
// callbacks they raise are set once and read the row's current inputs.

// A flat button holding one icon-font glyph, `size` wide and high at least.
class LineItemIconButton : public Gtk::Button {
 public:
  LineItemIconButton(const std::string& icon, int iconSize, int size);

  void bind(const std::string& icon, Color color, double opacity, const std::string& tooltip);

 private:
  Gtk::Label* glyph_ = nullptr;
  std::string icon_;
  int iconSize_;
  // As last bound: a recycled row binds the same look again, and each change restyles the glyph.
  std::optional<Color> color_;
  double opacity_ = -1;
  std::optional<std::string> tooltip_;
};

// A compact 24 px check box. `bind` shows the state (a three-state box shows none as partly ticked; a two-state box
// shows none as `fallback`); a change by the user raises the value lineItemSelectionToRaise gives and shows the
// bound state again until the owner binds the new one.
class LineItemSelectionBox : public Gtk::CheckButton {
 public:
  LineItemSelectionBox();

  void bind(std::optional<bool> state, bool tristate, bool fallback, std::function<void(bool)> onChanged);

 protected:
  void on_toggled() override;

 private:
  void show(bool active, bool inconsistent);

  std::optional<bool> state_;
  bool tristate_ = false;
  bool fallback_ = false;
  std::function<void(bool)> onChanged_;
  bool binding_ = false;
};

// The menus of the line-item views: an entry's label in the error colour, one entry appended (named `name`, its label
// of Pango markup, `choose` run when it is activated), and the menu attached to `anchor` and opened below its end
// edge for the event that asked for it.
struct LineItemMenuEntryLook {
  std::string name;
  std::string markup;
  bool enabled = true;
  bool ellipsize = false;
  int height = -1;  // none: the menu's own
};
[[nodiscard]] std::string lineItemErrorMenuMarkup(const std::string& label, Color error);
void appendLineItemMenuEntry(Gtk::Menu& menu, const LineItemMenuEntryLook& look, std::function<void()> choose);
void popupLineItemMenu(Gtk::Menu& menu, Gtk::Widget& anchor);

// The narrow rows' overflow button: a menu of `lineItemRowMenu` entries built when it opens ("UID: " entries in
// 11 px monospace, "Delete" in the error colour); choosing one raises its value. The menu's items are named
// "line_item_row_menu_<value>".
class LineItemRowMenuButton : public LineItemIconButton {
 public:
  LineItemRowMenuButton();
  ~LineItemRowMenuButton() override;

  void bind(std::vector<LineItemRowAction> entries, const ThemeData& theme, std::function<void(std::string)> onChoose);
  // The menu as last opened; null before.
  [[nodiscard]] Gtk::Menu* menu() { return menu_.get(); }

 protected:
  void on_clicked() override;

 private:
  std::vector<LineItemRowAction> entries_;
  Color errorColor_;
  std::function<void(std::string)> onChoose_;
  std::unique_ptr<Gtk::Menu> menu_;
};

// A row of small icon buttons, one per action, each with its label as tooltip: edit, add a child, details and cost
// explanation in the primary colour, delete in the error colour. Buttons are named "<prefix><value>".
class LineItemRowActionButtons : public Gtk::Box {
 public:
  LineItemRowActionButtons(int iconSize, double opacity, std::string namePrefix);

  void bind(const std::vector<LineItemRowAction>& actions, const ThemeData& theme,
            std::function<void(std::string)> onChoose);
  // The tooltips of the shown buttons, in order.
  [[nodiscard]] std::vector<std::string> labels() const;

 private:
  int iconSize_;
  double opacity_;
  std::string namePrefix_;
  std::vector<LineItemIconButton*> buttons_;
  std::vector<std::string> values_;
  std::function<void(std::string)> onChoose_;
};

// The card's expansion toggle: a 26 px button named "line_item_expand_<id>", a downward chevron with "Collapse line
// item" when expanded, else a rightward one with "Expand line item".
class LineItemExpandToggle : public LineItemIconButton {
 public:
  LineItemExpandToggle();

  void bind(const std::string& id, bool expanded, const ThemeData& theme);
};

// The group header's toggle: a 26 × 26 button whose chevron, in the accent colour, turns a quarter turn while
// expanded, over 200 ms; "Collapse group" when expanded, "Expand group" when collapsed.
class LineItemGroupToggle : public Gtk::Button {
 public:
  static constexpr platform::Clock::Duration kTurn{200};

  LineItemGroupToggle();

  // A first bind, and a bind of another item, show the state at once; a change of the same item turns.
  void bind(const std::string& id, bool expanded, Color accent);
  // The chevron's turn now, 0 (pointing right) to 0.25 (pointing down).
  [[nodiscard]] double turns() const;
  [[nodiscard]] double targetTurns() const { return to_; }

 private:
  class Chevron : public Gtk::DrawingArea {
   public:
    explicit Chevron(LineItemGroupToggle& toggle);

   protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

   private:
    LineItemGroupToggle& toggle_;
  };

  Chevron chevron_;
  Color accent_;
  std::string id_;
  double from_ = 0;
  double to_ = 0;
  bool bound_ = false;
  FrameAnimation turn_;
};

}  // namespace tessarel
