#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/separator.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_view_environment.h"
#include "app/services/line_items/line_item_list_actions.h"
#include "shared/src/widgets/frame_animation.h"

namespace tessarel {

class DecoratedBox;

// The strip a list shows while rows are ticked, on the primary container at 90 % with a divider along its bottom:
// "<n> selected" in bold, "Clear", and "Actions" ("line_item_bulk_actions", tooltip "Selected line item actions"),
// whose menu ("line_item_bulk_menu", entries "line_item_bulk_menu_<value>") is built from the bound entries when it
// opens. Rebound with each rebuild of its list; the callbacks run on the main loop.
class LineItemBulkActionBar : public Gtk::Box {
 public:
  static constexpr const char* kActionsTooltip = "Selected line item actions";

  LineItemBulkActionBar();
  ~LineItemBulkActionBar() override;

  void bind(std::size_t count, std::vector<LineItemBulkMenuEntry> entries, std::function<void()> onClear,
            std::function<void(std::string)> onChoose);

  // Riding over a scrolled page: the strip sits on the surface colour, so the page does not show through it, raised
  // to the theme's third elevation level over 200 ms each time it shows.
  void setSticky(bool sticky);
  [[nodiscard]] double elevation() const { return elevation_; }

  [[nodiscard]] Gtk::Button& clearButton() { return clear_; }
  [[nodiscard]] Gtk::Button& actionsButton() { return actions_; }
  [[nodiscard]] std::string countText() const { return count_.get_text(); }
  // The menu while it is open, else null.
  [[nodiscard]] Gtk::Menu* menu() { return menu_ && menu_->get_visible() ? menu_.get() : nullptr; }

 private:
  void rebind();
  void openMenu();
  void on_map() override;

  LineItemViewEnvironment environment_;
  std::size_t countValue_ = 0;
  bool sticky_ = false;
  double elevation_ = 0;
  FrameAnimation lift_;
  std::vector<LineItemBulkMenuEntry> entries_;
  std::function<void()> onClear_;
  std::function<void(std::string)> onChoose_;
  DecoratedBox* surface_;
  Gtk::Box row_;
  Gtk::Label count_;
  Gtk::Button clear_;
  Gtk::Button actions_;
  Gtk::Separator bottom_;
  Gtk::DrawingArea shadow_;  // under the sticky strip, over the page
  std::unique_ptr<Gtk::Menu> menu_;
};

}  // namespace tessarel
