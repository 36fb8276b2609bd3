/*
 * Reports when the wrapped child becomes covered or uncovered within its window. Realizing hooks
 * the window's frame clock, and after a paint evaluate clips the wrapper's box to its ancestors,
 * spreads sample points over what is left and asks which widget lies front-most at them. One point
 * that belongs to another widget, or to none, makes the child count as covered. The callback runs
 * only when the answer differs from the stored one.
 */
#include "shared/src/widgets/html_frame_occlusion.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

namespace tessarel {
namespace {

constexpr double kSampleSpacing = 48;
constexpr int kMinSamples = 2;
constexpr int kMaxSamples = 8;

// The widget's allocation in the toplevel's coordinates; none when it cannot be placed there.
std::optional<OcclusionRect> boxIn(Gtk::Widget& widget, Gtk::Widget& toplevel) {
  int x = 0, y = 0;
  if (!widget.translate_coordinates(toplevel, 0, 0, x, y)) return std::nullopt;
  return OcclusionRect{static_cast<double>(x), static_cast<double>(y),
                       static_cast<double>(x + widget.get_allocated_width()),
                       static_cast<double>(y + widget.get_allocated_height())};
}

std::vector<Gtk::Widget*> childrenOf(Gtk::Widget& widget) {
  std::vector<Gtk::Widget*> children;
  if (!GTK_IS_CONTAINER(widget.gobj())) return children;
  // The forall variant also visits a container's internal children, which gtk_container_foreach
  // leaves out.
  gtk_container_forall(
      GTK_CONTAINER(widget.gobj()),
      [](GtkWidget* child, gpointer out) {
        static_cast<std::vector<Gtk::Widget*>*>(out)->push_back(Glib::wrap(child));
      },
      &children);
  return children;
}

// The front-most widget at the point below `widget`, or null. Containers without a window of their own are
// transparent where none of their children is; children drawn later lie over earlier ones.
Gtk::Widget* hitAt(Gtk::Widget& widget, Gtk::Widget& toplevel, double x, double y, const Gtk::Widget& opaque) {
  // Hidden or unmapped widgets cover nothing, and their children are not searched.
  if (!widget.get_is_drawable()) return nullptr;
  const std::optional<OcclusionRect> box = boxIn(widget, toplevel);
  // The right and bottom edges are excluded, so a point on the border between two neighbours
  // belongs to one of them. A child is not found where it sticks out of its parent's box.
  if (!box || x < box->left || x >= box->right || y < box->top || y >= box->bottom) return nullptr;
  std::vector<Gtk::Widget*> children = childrenOf(widget);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (Gtk::Widget* hit = hitAt(**it, toplevel, x, y, opaque)) return hit;
  }
  // `opaque` is the occlusion wrapper itself: it has no visible window, yet a point on it that no
  // child claims must still count as a hit on it.
  const bool paints = !GTK_IS_CONTAINER(widget.gobj()) || widget.get_has_window() || &widget == &opaque;
  return paints ? &widget : nullptr;
}

}  // namespace

HtmlFrameOcclusion::HtmlFrameOcclusion(Gtk::Widget& child, std::function<void(bool)> onOcclusionChanged)
    : child_(child), onOcclusionChanged_(std::move(onOcclusionChanged)) {
  set_name("html_frame_occlusion");
  // The wrapper paints no background of its own and leaves the look to the child.
  set_visible_window(false);
  add(child_);
}

HtmlFrameOcclusion::~HtmlFrameOcclusion() {
  if (clock_) g_signal_handler_disconnect(clock_, afterPaintHandler_);
  // Takes the child out first, since destroying a GTK container destroys the children still in it.
  remove();
}

int HtmlFrameOcclusion::sampleCount(double length) {
  // The extra one counts the far end: a length of 100 gives 3 intervals and 4 points. Above 336
  // the cap of 8 holds and the points lie further than 48 apart.
  const int count = static_cast<int>(std::ceil(length / kSampleSpacing)) + 1;
  return std::clamp(count, kMinSamples, kMaxSamples);
}

std::vector<std::pair<double, double>> HtmlFrameOcclusion::samplePoints(const OcclusionRect& visible) {
  // Drawn in by 1 because hitAt excludes the right and bottom edges; a point exactly there would
  // miss the frame and count as covered.
  const OcclusionRect inner{visible.left + 1, visible.top + 1, visible.right - 1, visible.bottom - 1};
  std::vector<std::pair<double, double>> points;
  if (inner.isEmpty()) return points;
  const int columns = sampleCount(inner.width());
  const int rows = sampleCount(inner.height());
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      // Spreads the points from edge to edge: a width of 96 gives 3 columns at 0, 48 and 96. The
      // minimum of 2 samples keeps both divisors above zero.
      points.emplace_back(inner.left + static_cast<double>(j) / (columns - 1) * inner.width(),
                          inner.top + static_cast<double>(i) / (rows - 1) * inner.height());
    }
  }
  return points;
}

void HtmlFrameOcclusion::on_realize() {
  Gtk::EventBox::on_realize();
  // The window's frame clock runs only when GTK has something to draw; hooking its end of frame adds no wake-up.
  clock_ = gtk_widget_get_frame_clock(GTK_WIDGET(gobj()));
  if (clock_) {
    // The reference keeps the clock alive until on_unrealize has disconnected the handler from it.
    g_object_ref(clock_);
    afterPaintHandler_ = g_signal_connect(clock_, "after-paint", G_CALLBACK(&HtmlFrameOcclusion::afterPaint), this);
  }
}

void HtmlFrameOcclusion::on_unrealize() {
  // Runs before the base class unrealizes, while the window is still there. Clearing the pointer
  // keeps the destructor from disconnecting a second time.
  if (clock_) {
    g_signal_handler_disconnect(clock_, afterPaintHandler_);
    g_object_unref(clock_);
    clock_ = nullptr;
  }
  Gtk::EventBox::on_unrealize();
}

void HtmlFrameOcclusion::afterPaint(GdkFrameClock*, gpointer self) {
  static_cast<HtmlFrameOcclusion*>(self)->evaluate();
}

void HtmlFrameOcclusion::evaluate() {
  Gtk::Widget* toplevel = get_toplevel();
  if (!toplevel || !toplevel->get_is_toplevel() || !get_mapped()) return;
  // Such an early frame is ignored altogether, so a child that has yet to be laid out is not
  // reported as covered.
  if (get_allocated_width() <= 1 && get_allocated_height() <= 1) return;  // GTK's placeholder size: not laid out
  ++evaluations_;
  const OcclusionRect visible = visibleRect(*toplevel);
  bool covered = visible.isEmpty();
  if (!covered) {
    const std::vector<std::pair<double, double>> points = samplePoints(visible);
    // An area too small to hold a point counts as covered; otherwise the search stops at the first
    // point that is not the frame's.
    covered = points.empty() || std::any_of(points.begin(), points.end(), [&](const auto& point) {
                return !frameIsTopMostAt(*toplevel, point.first, point.second);
              });
  }
  if (covered_ == covered) return;
  // Stored before the call, so an evaluation started from within the callback does not report the
  // same change again.
  covered_ = covered;
  if (onOcclusionChanged_) onOcclusionChanged_(covered);
}

OcclusionRect HtmlFrameOcclusion::visibleRect(Gtk::Widget& toplevel) {
  std::optional<OcclusionRect> visible = boxIn(*this, toplevel);
  if (!visible) return {};
  // Every ancestor clips what it shows of its children to its own box, roughly.
  for (Gtk::Widget* ancestor = get_parent(); ancestor; ancestor = ancestor->get_parent()) {
    const std::optional<OcclusionRect> clip = boxIn(*ancestor, toplevel);
    if (!clip) return {};
    // Intersects the two boxes: a frame from 0 to 300 inside a scroller from 0 to 200 keeps 0 to
    // 200.
    visible->left = std::max(visible->left, clip->left);
    visible->top = std::max(visible->top, clip->top);
    visible->right = std::min(visible->right, clip->right);
    visible->bottom = std::min(visible->bottom, clip->bottom);
    if (visible->isEmpty()) return {};
  }
  return *visible;
}

bool HtmlFrameOcclusion::frameIsTopMostAt(Gtk::Widget& toplevel, double x, double y) {
  // The hit may be the child or something deep inside it, so the walk climbs the parents until it
  // meets this wrapper; passing the toplevel without meeting it means another widget is in front.
  for (Gtk::Widget* at = hitAt(toplevel, toplevel, x, y, *this); at; at = at->get_parent()) {
    if (at == this) return true;
  }
  return false;
}

}  // namespace tessarel
