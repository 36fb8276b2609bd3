#pragma once

#include <gtkmm/label.h>

#include <optional>
#include <string>

#include "shared/src/theme/color.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

struct DragFeedbackChipLook {
  std::string text;
  std::string icon;  // icon-font name
  // The icon's colour; none takes the primary colour.
  std::optional<Color> iconColor;
  int iconSize = 16;
  // Given: a card bordered in this colour (the accented card), the icon on a small tile tinted in it. None: the raised
  // card (elevation 6) with the bare icon.
  std::optional<Color> accent;
};

// The card that follows the pointer while a drag moves: at most 320 px wide, the icon and one ellipsised line of text.
// A drag handle paints it into its drag icon. Named "drag_feedback_chip".
class DragFeedbackChip : public DecoratedBox {
 public:
  explicit DragFeedbackChip(const DragFeedbackChipLook& look);

  [[nodiscard]] std::string text() const { return label_.get_text(); }

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;

 private:
  Gtk::Label label_;
};

}  // namespace tessarel
