#pragma once

#include <gtkmm/box.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/gesturemultipress.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "app/services/measurement/measurement_entry.h"

namespace tessarel {

struct MeasurementEntriesBarOptions {
  std::vector<MeasurementEntry> entries;
  std::optional<std::size_t> selectedIndex;
  // A tap on a chip.
  std::function<void(std::size_t)> onSelect;
  // A long press on a chip.
  std::function<void(std::size_t)> onRename;
};

// The mobile layout's strip of measurements: 44 pixels high with a divider on top, one chip per entry in entry
// order, scrolling sideways. A chip shows the shown name and, when there is one, the summary; the selected chip is
// in the primary colours. Stateless: the host builds a new bar when the entries or the selection change. Chips are
// named "measurement_entry_chip_" + their index.
class MeasurementEntriesBar : public Gtk::Box {
 public:
  static constexpr int kHeight = 44;

  explicit MeasurementEntriesBar(MeasurementEntriesBarOptions options);
  ~MeasurementEntriesBar() override;

  // The chip's gestures, for the tests that press them.
  [[nodiscard]] Gtk::GestureMultiPress* tapGesture(std::size_t index) const;
  [[nodiscard]] Gtk::GestureLongPress* longPressGesture(std::size_t index) const;

 private:
  struct Chip {
    Glib::RefPtr<Gtk::GestureMultiPress> tap;
    Glib::RefPtr<Gtk::GestureLongPress> longPress;
    bool longPressed = false;
  };

  Gtk::Widget& chip(std::size_t index);

  MeasurementEntriesBarOptions options_;
  std::vector<std::unique_ptr<Chip>> chips_;
};

}  // namespace tessarel
