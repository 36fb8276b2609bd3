#pragma once

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>

#include <string>

#include "hub/utils/issue_rollup.h"
#include "shared/src/widgets/decorated_box.h"

namespace cadix {

// "2/5", or "—" with nothing to count.
[[nodiscard]] std::string progressChipText(const IssueRollup& rollup);
// done ÷ total, 0 with nothing to count.
[[nodiscard]] double progressChipFraction(const IssueRollup& rollup);

// A small primary ring filled to the fraction and the text, on a pill tinted with the highest surface container.
// Named "progress_chip"; the text "progress_chip_text". Main loop only.
class ProgressChip : public tessarel::DecoratedBox {
 public:
  explicit ProgressChip(IssueRollup rollup);

 private:
  class Ring : public Gtk::DrawingArea {
   public:
    explicit Ring(double fraction);

   protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

   private:
    double fraction_;
  };

  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 5};
  Ring ring_;
  Gtk::Label text_;
};

}  // namespace cadix
