#pragma once

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>

#include <cstdint>
#include <string>

#include "shared/src/widgets/decorated_box.h"

// The budget-against-actual elements of the finance sections: one category line with its two bars and its variance
// column, and the frame and chip of contingency amounts. Each follows the screen's theme. Main loop only.
namespace cadix {

// The right-hand column of a category line: the actual in whole units and its variance against the quote, red
// when over, emerald otherwise, muted without a quote. Named "category_variance", its lines
// "category_variance_amount" and "category_variance_text".
class CategoryVarianceTrailing : public Gtk::Box {
 public:
  CategoryVarianceTrailing(std::int64_t actual, std::int64_t quote, std::string symbol, std::int64_t displayScale);
};

// The two bars of a category line, each its share of the list's longest bar: grey for the quote, ink for the actual,
// red for an actual that alone beats a quote above 0. Named "category_bars".
class CategoryBars : public Gtk::DrawingArea {
 public:
  CategoryBars(std::int64_t baseline, std::int64_t actual, std::int64_t scale);

  [[nodiscard]] double baselineFraction() const { return baselineFraction_; }
  [[nodiscard]] double actualFraction() const { return actualFraction_; }
  [[nodiscard]] bool actualOver() const { return actualOver_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  double baselineFraction_;
  double actualFraction_;
  bool actualOver_;
};

// One category of a budget-against-actual list: title and subtitle, the bars, then `trailing` (managed; the row
// takes it). Named "category_bar_row".
class CategoryBarRow : public Gtk::Box {
 public:
  CategoryBarRow(std::string title, std::string subtitle, std::int64_t baseline, std::int64_t actual,
                 std::int64_t scale, Gtk::Widget& trailing);
};

// The frame of contingency amounts: its content on the tertiary colour at 10 %, with a border in that colour.
// Named "cadix_contingency_box".
class CadixContingencyBox : public tessarel::DecoratedBox {
 public:
  // `content` is managed; the box takes it.
  explicit CadixContingencyBox(Gtk::Widget& content);
};

// "Finance only" on the tertiary colour at 12 %. Named "cadix_contingency_chip".
class CadixContingencyChip : public tessarel::DecoratedBox {
 public:
  static constexpr const char* kText = "Finance only";
  CadixContingencyChip();
};

}  // namespace cadix
