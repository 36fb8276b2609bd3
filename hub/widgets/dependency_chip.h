#pragma once

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {
class LineItem;
}

// The depends-on chip of a task card and the list it opens. Main loop only.
namespace cadix {

using DependencyList = std::vector<std::shared_ptr<tessarel::LineItem>>;

// "Depends on " + the first name ("task" without one) + " +N" for the others; empty for none.
[[nodiscard]] std::string dependencyChipLabel(const DependencyList& dependencies);
// "Depends on 1 task", "Depends on 2 tasks".
[[nodiscard]] std::string dependencyListHeading(std::size_t count);

// The chip: nothing for no dependencies; a tap opens the list in the popover (320 wide, at most 360 high) and a row
// tap calls `onOpen` with that id. Named "dependency_chip".
class DependencyChip : public Gtk::EventBox {
 public:
  DependencyChip(DependencyList dependencies, std::function<void(std::string)> onOpen);

  // What a click does; for tests that open it without a pointer.
  void open();

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  DependencyList dependencies_;
  std::function<void(std::string)> onOpen_;
  std::unique_ptr<tessarel::DecoratedBox> chip_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Label icon_;
  Gtk::Label label_;
  tessarel::platform::CancellationScope scope_;
};

// The popover's list: the heading, a divider and one row per dependency ("Unnamed task") with its status badge; a
// row click gives its id. Named "dependency_list"; rows "dependency_row_" + id.
[[nodiscard]] std::unique_ptr<Gtk::Widget> buildDependencyList(const DependencyList& dependencies,
                                                               std::function<void(std::string)> onPick);

}  // namespace cadix
