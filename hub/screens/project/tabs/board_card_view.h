#pragma once

#include <cairomm/surface.h>
#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/theme/color.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {
class LineItem;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

class IssueCardController;

// What a card tells the column that holds it.
struct BoardCardHooks {
  // A drag from the card started (true) or ended (false).
  std::function<void(bool dragging)> onDragging;
  // A tap on the card outside its controls.
  std::function<void(const std::string& issueId)> onOpen;
};

// A board card: a raised face with a 3 px left border in the type colour, the type badge, the name ("Unnamed task",
// two lines at most) with the assignees (tap: the user picker), and the status pill in the column's colour (tap: the
// status picker), the postpone menu and the due day ("Mar 5"). The pickers and the postpone menu write through the
// issue's IssueCardController, which the card binds; a control is off while its field's write runs. A drag starts only
// when the pointer moves sideways past the toolkit's threshold with the button down (a vertical move is left to the
// column's scroll): the card left behind shows at 30 %, the pointer carries the face drawn 264 px wide at 90 %, and the
// drag carries the issue's id. Recycled by its column's list and rebound there. Named "board_card_" + id; controls
// "board_card_status", "board_card_assignees", "board_card_due". Main loop only; `container` outlives it.
class BoardCardView : public Gtk::EventBox {
 public:
  static constexpr int kDragImageWidth = 264;
  static constexpr double kDragImageOpacity = 0.9;
  static constexpr double kLeftBehindOpacity = 0.3;

  explicit BoardCardView(tessarel::platform::ProviderContainer& container);
  ~BoardCardView() override;

  void bind(std::shared_ptr<tessarel::LineItem> issue, std::string projectId, tessarel::Color columnColor,
            BoardCardHooks hooks);

  [[nodiscard]] const std::shared_ptr<tessarel::LineItem>& issue() const { return issue_; }
  [[nodiscard]] bool dragging() const { return dragging_; }
  // The left border's colour: the issue type's.
  [[nodiscard]] tessarel::Color edgeColor() const { return edgeColor_; }
  // The face as the pointer carries it: drawn 264 px wide at 90 % on a transparent surface.
  [[nodiscard]] Cairo::RefPtr<Cairo::ImageSurface> dragImage() const;

 protected:
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  void on_drag_begin(const Glib::RefPtr<Gdk::DragContext>& context) override;
  void on_drag_end(const Glib::RefPtr<Gdk::DragContext>& context) override;
  void on_drag_data_get(const Glib::RefPtr<Gdk::DragContext>& context, Gtk::SelectionData& selection, guint info,
                        guint time) override;

 private:
  void build();
  [[nodiscard]] static tessarel::platform::Future<void> pickStatus(BoardCardView* self,
                                                                   tessarel::platform::CancellationToken alive);
  [[nodiscard]] static tessarel::platform::Future<void> pickAssignees(BoardCardView* self,
                                                                      tessarel::platform::CancellationToken alive);

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<tessarel::LineItem> issue_;
  std::string projectId_;
  tessarel::Color columnColor_;
  BoardCardHooks hooks_;
  // The bound issue's, in the container; it outlives the card.
  IssueCardController* controller_ = nullptr;
  tessarel::DecoratedBox face_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 0};
  tessarel::Color edgeColor_;
  Gtk::Box inner_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Widget* statusAnchor_ = nullptr;
  Gtk::Widget* assigneeAnchor_ = nullptr;
  // The press that may become a tap or a drag.
  bool pressed_ = false;
  bool moved_ = false;
  double pressX_ = 0;
  double pressY_ = 0;
  bool dragging_ = false;
  tessarel::platform::CancellationScope scope_;
};

// The board card's pill: the label in semi-bold small text of `color`, one line, on the colour at α 30 with the small
// corner radius, 6 px by 2 px inside. Named "board_status_pill".
class BoardStatusPill : public tessarel::DecoratedBox {
 public:
  BoardStatusPill(const std::string& label, tessarel::Color color);

 private:
  Gtk::Label label_;
};

}  // namespace cadix
