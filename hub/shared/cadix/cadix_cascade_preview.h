#pragma once

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>

#include <memory>
#include <vector>

#include "hub/models/cadix_cascade_effect.h"
#include "shared/src/theme/color.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {
struct ThemeData;
}

namespace cadix {

// A severity's colour and tint: ok and warn their chip colours at 12%, bad the error colour at 10%, info the ai chip
// colour at 8%.
struct CadixCascadeSeverityColors {
  tessarel::Color color;
  tessarel::Color tint;
};
[[nodiscard]] CadixCascadeSeverityColors cadixCascadeSeverityColors(const tessarel::ThemeData& theme,
                                                                    CadixCascadeSeverity severity);

// "What changes if you do this": one row per effect, in order, on the low surface container. With no effects it is
// an empty box of no size, without the heading. Named "cadix_cascade_preview"; each row "cadix_cascade_row", its
// tag box "cadix_cascade_tag". Main loop only.
class CadixCascadePreview : public Gtk::Box {
 public:
  explicit CadixCascadePreview(std::vector<CadixCascadeEffect> effects);
  ~CadixCascadePreview() override;

  [[nodiscard]] const std::vector<CadixCascadeEffect>& effects() const { return effects_; }

 private:
  class Row;

  std::vector<CadixCascadeEffect> effects_;
  std::unique_ptr<tessarel::DecoratedBox> panel_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Label heading_;
  std::vector<std::unique_ptr<Row>> rows_;
};

}  // namespace cadix
