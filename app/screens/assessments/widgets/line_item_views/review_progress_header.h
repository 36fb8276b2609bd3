#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <cstddef>
#include <functional>
#include <string>

#include "app/screens/assessments/widgets/line_item_views/line_item_view_environment.h"
#include "app/services/review_mode/review_step.h"

namespace tessarel {

class DecoratedBox;

struct ReviewProgressHeaderInputs {
  ReviewStep step;
  std::size_t stepIndex = 0;
  std::size_t stepCount = 0;
  bool hasPrevious = false;
  bool hasNext = false;
  std::function<void()> onPrevious;
  std::function<void()> onNext;
  std::function<void()> onMarkReviewedAndNext;
  std::function<void()> onUnmark;  // none: the step cannot be unmarked
};

// The bar above the rows in review mode ("review_progress_header"): "Step 2 of 7" between "Previous step"
// ("review_prev") and "Next step" ("review_next"), the step's path ("Roof › ") and title, then "Mark all reviewed &
// next"
// ("review_mark_next") while an item is open or "Unmark all" ("review_unmark") once all are approved; below, how
// many are reviewed, the step's amount and "⚠ <n>" for its items with warnings. Holds nothing beyond its inputs; every
// change goes through them.
class ReviewProgressHeader : public Gtk::Box {
 public:
  ReviewProgressHeader();

  void bind(ReviewProgressHeaderInputs inputs);

  [[nodiscard]] std::string stepText() const { return position_.get_text(); }
  [[nodiscard]] std::string infoText() const { return info_.get_text(); }
  [[nodiscard]] std::string titleText() const { return title_.get_text(); }

 private:
  void rebind();

  LineItemViewEnvironment environment_;
  ReviewProgressHeaderInputs inputs_;
  DecoratedBox* surface_;
  Gtk::Box rows_;
  Gtk::Box top_;
  Gtk::Button previous_;
  Gtk::Label position_;
  Gtk::Button next_;
  Gtk::Label title_;
  Gtk::Label* reviewedIcon_;
  Gtk::Button markNext_;
  Gtk::Button unmark_;
  Gtk::Label info_;
  Gtk::Separator bottom_;
};

}  // namespace tessarel
