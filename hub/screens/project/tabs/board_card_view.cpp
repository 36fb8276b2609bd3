/*
 * Shows one issue as a card on a project board and turns pointer input on it into a tap, an edit
 * or a drag. bind() ties the card to an issue and its controller; later controller callbacks and
 * theme changes lead to build(), which remakes the content from the current issue, colours and
 * write state. Picker edits run as coroutines on scope_ and end in a controller write. Press,
 * motion and release share pressed_, moved_ and the press point, which tell a tap from a drag; the
 * press point also anchors the drag image.
 */
#include "hub/screens/project/tabs/board_card_view.h"

#include <gtk/gtk.h>
#include <gtkmm/offscreenwindow.h>

#include <cmath>
#include <optional>
#include <utility>

#include "hub/providers/issue_card_controller.h"
#include "hub/utils/format_updated_at.h"
#include "hub/widgets/assignee_avatars.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_pickers.h"
#include "hub/widgets/issue_row_views.h"
#include "hub/widgets/issue_tree_views.h"
#include "hub/widgets/issue_type_style.h"
#include "hub/widgets/postpone_menu_button.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/clamped_label.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;

// Both paints the strip and insets the content, so a change here keeps the two apart.
constexpr int kEdgeWidth = 3;

// The point of `widget` under the root coordinates (x, y).
std::pair<double, double> pointInWidget(Gtk::Widget& widget, double rootX, double rootY) {
  int originX = 0;
  int originY = 0;
  // An unrealized widget has no window yet; the origin then stays at 0, 0.
  if (const Glib::RefPtr<Gdk::Window> window = widget.get_window()) window->get_origin(originX, originY);
  double x = rootX - originX;
  double y = rootY - originY;
  // A widget without a window of its own reports its parent's, so its place inside that window
  // comes off too: root x 150, window origin 100 and allocation x 20 give 30.
  if (!widget.get_has_window()) {
    x -= widget.get_allocation().get_x();
    y -= widget.get_allocation().get_y();
  }
  return {x, y};
}

}  // namespace

// Theme values are read once, here; a pill follows a theme change only because the card's build()
// makes a new one.
BoardStatusPill::BoardStatusPill(const std::string& label, tessarel::Color color)
    : DecoratedBox(tessarel::BoxDecoration{.color = withAlpha(color, 30), .radius = tessarel::AppShape::xsBorder}) {
  set_name("board_status_pill");
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  label_.set_name("board_status_pill_label");
  // A long label is cut with an ellipsis instead of forcing the card wider.
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  label_.set_single_line_mode(true);
  label_.set_margin_start(6);
  label_.set_margin_end(6);
  label_.set_margin_top(2);
  label_.set_margin_bottom(2);
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  tessarel::TextStyle style = theme.textTheme.labelSmall;
  style.fontWeight = 600;
  label_.set_markup(tessarel::styledText(label, style, color));
  pack_start(label_, Gtk::PACK_SHRINK);
}

BoardCardView::BoardCardView(platform::ProviderContainer& container)
    : container_(container), face_(tessarel::BoxDecoration{}) {
  // With no visible window the event box paints no background, and pointInWidget() has to subtract
  // its allocation.
  set_visible_window(false);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON1_MOTION_MASK);
  // The 3 px left border in the type colour, under the content and over the face's fill; the face clips its
  // children to its rounded shape, this strip with them.
  row_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    // At the left of the face's painted rectangle, in the row's own coordinates.
    const tessarel::PaintRect rect = face_.decoratedRect();
    // The allocations turn the face's rectangle into row coordinates: with the row 2 px right of
    // the face, a rect.x of 0 becomes -2.
    const double x = rect.x - (row_.get_allocation().get_x() - face_.get_allocation().get_x());
    const double y = rect.y - (row_.get_allocation().get_y() - face_.get_allocation().get_y());
    cr->set_source_rgba(edgeColor_.red() / 255.0, edgeColor_.green() / 255.0, edgeColor_.blue() / 255.0,
                        edgeColor_.opacity());
    cr->rectangle(x, y, kEdgeWidth, rect.height);
    cr->fill();
    return false;
  });
  // 3 + 8 = 11 px, which leaves the same 8 px gap beside the strip as on the other sides.
  inner_.set_margin_start(kEdgeWidth + 8);
  inner_.set_margin_end(8);
  inner_.set_margin_top(8);
  inner_.set_margin_bottom(8);
  row_.pack_start(inner_, true, true);
  face_.pack_start(row_, true, true);
  // The cards of a column stand 4 px apart.
  face_.set_margin_bottom(4);
  add(face_);
  tessarel::followScreenTheme(*this, [this](const tessarel::ThemeData&) {
    // A theme change may come before the first bind(), when build() would have no issue or
    // controller to dereference.
    if (issue_) build();
  });
}

BoardCardView::~BoardCardView() = default;

// `issue` must not be null; a missing id is taken as an empty string in the widget name and the
// controller key.
void BoardCardView::bind(std::shared_ptr<tessarel::LineItem> issue, std::string projectId, tessarel::Color columnColor,
                         BoardCardHooks hooks) {
  issue_ = std::move(issue);
  projectId_ = std::move(projectId);
  columnColor_ = columnColor;
  hooks_ = std::move(hooks);
  set_name("board_card_" + issue_->id.value_or(""));
  // A recycled card leaves the issue it showed before.
  platform::unbindProviders(*this);
  // Null marks the binding as unfinished: a callback that runs inside bindController() still shows
  // its notices but skips build(), which needs controller_. The build() at the end covers that
  // case.
  controller_ = nullptr;
  controller_ = &platform::bindController(
      *this, container_, issueCardControllerProvider(ProjectIssueKey{projectId_, issue_->id.value_or("")}),
      [this](IssueCardController& card) {
        for (const ControllerNotice& notice : card.takeNotices()) {
          Gtk::Widget* place = tessarel::detail::outermostOverlay(*this);
          (void)tessarel::showToast(place ? *place : *this, notice.text, {.severity = notice.severity});
        }
        if (controller_) build();
      });
  build();
}

// Needs issue_ and controller_ set. The face, row and inner box stay; only the inner box's
// children are replaced, so both anchors are assigned again on each run.
void BoardCardView::build() {
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  const tessarel::LineItem& issue = *issue_;
  // Elevation 1: one soft shadow a pixel down, close enough that the column's cards keep its width.
  face_.setDecoration(tessarel::BoxDecoration{
      .color = theme.colorScheme.surface,
      .radius = tessarel::AppShape::smBorder,
      .shadows = {
          tessarel::BoxShadow{.color = theme.colorScheme.shadow.withOpacity(0.14), .offsetY = 1, .blurRadius = 3}}});
  edgeColor_ = IssueTypeStyle::colorFor(issue.lineItemType.value_or(""));
  // The strip is painted by the row's draw handler, so a new edgeColor_ shows only after a redraw.
  row_.queue_draw();

  tessarel::discardChildren(inner_);
  auto* badge = Gtk::make_managed<TypeBadge>(tessarel::LineItemType::fromString(issue.lineItemType));
  badge->set_halign(Gtk::ALIGN_START);
  inner_.pack_start(*badge, Gtk::PACK_SHRINK);

  auto* second = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  const std::string text = issue.name && !issue.name->empty() ? *issue.name : "Unnamed task";
  auto* name = tessarel::makeClampedLabel(
      text,
      tessarel::SpanStyle{
          .color = theme.colorScheme.onSurface, .points = pointsOf(theme.textTheme.bodySmall.fontSize), .weight = 500},
      "board_card_name", 2);
  second->pack_start(*name, true, true);
  auto* avatars = Gtk::make_managed<AssigneeAvatarStack>(issue.assignedUser, 10, 3);
  using Field = IssueCardController::Field;
  assigneeAnchor_ = issueTapTarget(*avatars, "board_card_assignees",
                                   [this] { platform::spawn(scope_, pickAssignees(this, scope_.token())); });
  // The write state is read only while building, so the control comes back on through the build()
  // that a controller callback triggers.
  assigneeAnchor_->set_sensitive(!controller_->writing(Field::assignees));
  second->pack_start(*assigneeAnchor_, Gtk::PACK_SHRINK);
  inner_.pack_start(*second, Gtk::PACK_SHRINK);

  auto* third = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* pill = Gtk::make_managed<BoardStatusPill>(StatusPill::labelFor(issue.status), columnColor_);
  statusAnchor_ =
      issueTapTarget(*pill, "board_card_status", [this] { platform::spawn(scope_, pickStatus(this, scope_.token())); });
  statusAnchor_->set_sensitive(!controller_->writing(Field::status));
  third->pack_start(*statusAnchor_, Gtk::PACK_SHRINK);
  // No picker coroutine is needed here: the button hands over the number of days and the write
  // starts at once.
  auto* postpone = Gtk::make_managed<PostponeMenuButton>(
      [this](int days) { platform::spawn(scope_, controller_->postpone(issue_, days)); });
  postpone->set_sensitive(!controller_->writing(Field::dates));
  third->pack_start(*postpone, Gtk::PACK_SHRINK);
  if (issue.timeEnd) {
    auto* due = Gtk::make_managed<Gtk::Label>();
    due->set_name("board_card_due");
    due->set_markup(tessarel::styledText(formatMonthDay(*issue.timeEnd), theme.textTheme.labelSmall,
                                         theme.colorScheme.onSurfaceVariant));
    third->pack_end(*due, Gtk::PACK_SHRINK);
  }
  inner_.pack_start(*third, Gtk::PACK_SHRINK);
  // The children are new, and GTK 3 widgets start hidden.
  inner_.show_all();
  face_.show_all();
}

// Static, with the card passed as a pointer, because the wait for the picker can outlast the card:
// after co_await, `alive` is checked before `self` is touched. An empty result ends it without a
// write.
platform::Future<void> BoardCardView::pickStatus(BoardCardView* self, platform::CancellationToken alive) {
  platform::Future<std::optional<tessarel::ProcessingStatus>> picking =
      showStatusPicker(*self->statusAnchor_, self->issue_->status);
  const std::optional<tessarel::ProcessingStatus> status = co_await picking;
  if (alive.isCancelled() || !status) co_return;
  platform::spawn(self->scope_, self->controller_->setStatus(self->issue_, *status));
}

// Follows the same order as pickStatus(). Only a missing pick is dropped; a pick with an empty
// user list is still written.
platform::Future<void> BoardCardView::pickAssignees(BoardCardView* self, platform::CancellationToken alive) {
  platform::Future<std::optional<PickedUsers>> picking =
      showUserPicker(*self->assigneeAnchor_, self->container_, self->issue_->assignedUser);
  const std::optional<PickedUsers> picked = co_await picking;
  if (alive.isCancelled() || !picked) co_return;
  platform::spawn(self->scope_, self->controller_->setAssignees(self->issue_, picked->users));
}

bool BoardCardView::on_button_press_event(GdkEventButton* event) {
  // GTK sends double and triple clicks as extra event types, which do not restart the press.
  if (event->button == 1 && event->type == GDK_BUTTON_PRESS) {
    // Root coordinates: the press may come up from one of the card's controls, in that control's window.
    const auto [x, y] = pointInWidget(*this, event->x_root, event->y_root);
    pressed_ = true;
    moved_ = false;
    pressX_ = x;
    pressY_ = y;
  }
  return Gtk::EventBox::on_button_press_event(event);
}

bool BoardCardView::on_motion_notify_event(GdkEventMotion* event) {
  // Motion without button 1 held means the release was not seen here, so the old press is
  // forgotten.
  if (!pressed_ || !(event->state & GDK_BUTTON1_MASK)) {
    pressed_ = false;
    return Gtk::EventBox::on_motion_notify_event(event);
  }
  const auto [x, y] = pointInWidget(*this, event->x_root, event->y_root);
  // Below the threshold the press stays a possible tap.
  if (moved_ || !gtk_drag_check_threshold(GTK_WIDGET(gobj()), static_cast<int>(pressX_), static_cast<int>(pressY_),
                                          static_cast<int>(x), static_cast<int>(y))) {
    return Gtk::EventBox::on_motion_notify_event(event);
  }
  // The choice is made once per press: from here the release is no tap, and further motion cannot
  // start a drag until the next press.
  moved_ = true;
  pressed_ = false;
  // Only a sideways move drags: an upright one belongs to the column's scroll.
  if (std::abs(x - pressX_) <= std::abs(y - pressY_)) return false;
  const Glib::RefPtr<Gtk::TargetList> targets =
      Gtk::TargetList::create({Gtk::TargetEntry(kIssueDragTarget, Gtk::TARGET_SAME_APP)});
  // Starts from the press point, not the current one, which already lies past the threshold.
  gtk_drag_begin_with_coordinates(GTK_WIDGET(gobj()), targets->gobj(), GDK_ACTION_MOVE, 1,
                                  reinterpret_cast<GdkEvent*>(event), static_cast<int>(pressX_),
                                  static_cast<int>(pressY_));
  return true;
}

bool BoardCardView::on_button_release_event(GdkEventButton* event) {
  // Worked out before pressed_ is cleared on the next line.
  const bool tap = event->button == 1 && pressed_ && !moved_;
  pressed_ = false;
  if (!tap || !issue_) return Gtk::EventBox::on_button_release_event(event);
  if (hooks_.onOpen) hooks_.onOpen(issue_->id.value_or(""));
  return true;
}

// Drawn once, off screen: GTK's icon window would first lay a widget out at its own small size.
Cairo::RefPtr<Cairo::ImageSurface> BoardCardView::dragImage() const {
  // A second card bound to the same issue, with empty hooks so that it reports nothing to the
  // column. Being separate, it does not take on the fading on_drag_begin() gives this card.
  BoardCardView copy(container_);
  copy.bind(issue_, projectId_, columnColor_, {});
  copy.set_size_request(kDragImageWidth, -1);
  Gtk::OffscreenWindow offscreen;
  offscreen.add(copy);
  offscreen.show_all();
  // Forces the layout now, since the sizes are read before the main loop runs again.
  offscreen.check_resize();
  const int width = std::max(1, offscreen.get_allocated_width());
  const int height = std::max(1, offscreen.get_allocated_height());
  const auto face = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  gtk_widget_draw(GTK_WIDGET(offscreen.gobj()), Cairo::Context::create(face)->cobj());
  // Detaches the copy while both objects live; the window, declared later, is destroyed first.
  offscreen.remove();
  // The card is drawn opaque first and faded as one picture, so overlapping parts do not show
  // through each other.
  const auto image = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  const auto cr = Cairo::Context::create(image);
  cr->set_source(face, 0, 0);
  cr->paint_with_alpha(kDragImageOpacity);
  return image;
}

void BoardCardView::on_drag_begin(const Glib::RefPtr<Gdk::DragContext>& context) {
  dragging_ = true;
  set_opacity(kLeftBehindOpacity);
  if (hooks_.onDragging) hooks_.onDragging(true);
  const Cairo::RefPtr<Cairo::ImageSurface> image = dragImage();
  // Anchored where the card was pressed, scaled to the image's width.
  const double scale = static_cast<double>(image->get_width()) / std::max(1, get_allocated_width());
  cairo_surface_set_device_offset(image->cobj(), -pressX_ * scale, -pressY_ * scale);
  gtk_drag_set_icon_surface(context->gobj(), image->cobj());
}

// GTK ends a drag this way after a drop and after a cancel alike, so the opacity and the column's
// state are restored in both cases.
void BoardCardView::on_drag_end(const Glib::RefPtr<Gdk::DragContext>&) {
  dragging_ = false;
  set_opacity(1);
  if (hooks_.onDragging) hooks_.onDragging(false);
}

void BoardCardView::on_drag_data_get(const Glib::RefPtr<Gdk::DragContext>&, Gtk::SelectionData& selection, guint,
                                     guint) {
  // An issue without an id sends an empty string.
  selection.set(kIssueDragTarget, issue_ && issue_->id ? *issue_->id : std::string());
}

}  // namespace cadix
