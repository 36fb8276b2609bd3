#pragma once

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_evidence_chips.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_parts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_environment.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_citation.h"

namespace tessarel {

// What the two row views share: their item, what they paint with (rebinding when it changes), the one tap target,
// the menu and action dispatch, binding only the layout shown, and placing the caller's trailing view and review
// control in it. Main loop only.
class LineItemRowView : public Gtk::EventBox {
 public:
  ~LineItemRowView() override;
  LineItemRowView(const LineItemRowView&) = delete;
  LineItemRowView& operator=(const LineItemRowView&) = delete;

  [[nodiscard]] const std::shared_ptr<LineItem>& item() const { return item_; }

 protected:
  LineItemRowView();

  [[nodiscard]] virtual const LineItemRowInputs& rowInputs() const = 0;
  // Binds the whole row from item_ and its inputs.
  virtual void rebind() = 0;
  // Binds the narrow or the wide layout.
  virtual void bindShown(bool wide) = 0;
  // A tap on the row outside its controls.
  virtual void tapped();

  // Forgets which layouts are bound (a new item or new inputs).
  void forgetLayouts();
  // Binds the layout a width selects, unless it is bound already.
  void bindLayout(bool wide);
  // Raises what a menu entry or action button stands for.
  void choose(const std::string& value);
  // The trailing view and review control into the shown layout's slots (none: out of both), the narrow review
  // slot shown only with a control.
  void placeHeldViews(bool wide, Gtk::Box* narrowTrailing, Gtk::Box* wideTrailing, Gtk::Box* narrowReview,
                      Gtk::Box* wideReview, bool placed = true);
  // The touch layout's drag handle into the shown layout's parts (none: out of all of them).
  void placeDragHandle(LineItemRowParts* shown, std::initializer_list<LineItemRowParts*> layouts);

  bool on_button_release_event(GdkEventButton* event) override;

  LineItemViewEnvironment environment_;
  std::shared_ptr<LineItem> item_;
  platform::CancellationScope scope_;

 private:
  bool narrowBound_ = false;
  bool wideBound_ = false;
};

}  // namespace tessarel
