#pragma once

#include <glibmm/refptr.h>
#include <gtkmm/container.h>
#include <sigc++/signal.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Gtk {
class EventBox;
class GestureDrag;
}  // namespace Gtk

namespace tessarel {

class ResizableDivider;
struct ColorScheme;

// The dividers' width unless a controller names another.
inline constexpr int kSplitDividerThickness = 8;

// One area of a split: its share of the split's width and the least share it keeps while the user drags, both as
// fractions of the width left between the dividers, and bounds in pixels besides them (0: none). A drag never
// takes an area past its maximum; width the window gives goes to the last area.
struct SplitArea {
  double flex = 0;
  double minimum = 0;
  double minimumWidth = 0;
  double maximumWidth = 0;

  friend bool operator==(const SplitArea&, const SplitArea&) = default;
};

// The areas of one split, in order. The split view lays them out and writes the shares and the sizes back after every
// layout and drag, so that a split view built again on the same controller (after a rebuild of its screen) shows the
// same sizes, or at another width the sizes a resize of the old one would have given. A screen that wants other
// defaults makes a new controller. Main loop only.
class SplitViewController {
 public:
  explicit SplitViewController(std::vector<SplitArea> areas, int dividerThickness = kSplitDividerThickness)
      : areas_(std::move(areas)), dividerThickness_(dividerThickness) {}

  [[nodiscard]] const std::vector<SplitArea>& areas() const { return areas_; }
  // The shares in area order; a list of another length is ignored. The next split view lays out from the shares.
  void setFlexes(const std::vector<double>& flexes);
  // The sizes in pixels as a split view last laid them out, with their shares; empty before the first layout or after
  // setFlexes.
  [[nodiscard]] const std::vector<double>& laidOutSizes() const { return sizes_; }
  void rememberLayout(const std::vector<double>& sizes);
  // Changes no layout by itself: the split view reads the minimums when it next lays out (queue its resize once).
  // An index past the areas is ignored.
  void setMinimum(std::size_t area, double minimum);
  // The width of each divider of the split views laid out on it.
  [[nodiscard]] int dividerThickness() const { return dividerThickness_; }

 private:
  std::vector<SplitArea> areas_;
  std::vector<double> sizes_;
  int dividerThickness_;
};

// The sizes of a split's areas after its width changed from the sum of `previous` to `total`. Shrinking, the last
// area gives way first, down to its minimum, then the one before it, and so on; when all are at their minimum they
// go under it in the same order. Growing, areas under their minimum recover first, from the first to the last, and
// the last area takes what is left. Sizes and minimums in pixels; a `previous` of zeros (never laid out) is read as
// sizes of zero, so the first area recovers first.
[[nodiscard]] std::vector<double> layoutSplitSizes(const std::vector<double>& previous,
                                                   const std::vector<double>& minimums, double total);

// The sizes after the divider before area `divider` + 1 moved by `delta` pixels from where a drag started with
// `start`: the two areas beside it trade width, neither going under its minimum nor over its maximum (`maximums`
// empty, or an entry of 0: none).
[[nodiscard]] std::vector<double> dragSplitDivider(const std::vector<double>& start,
                                                   const std::vector<double>& minimums, std::size_t divider,
                                                   double delta, const std::vector<double>& maximums = {});

// A horizontal split of the widget `areas`, side by side, with a draggable divider between each two (drawn by
// buildResizableDivider, thick and tinted while dragged or hovered). Each area's content is clipped to its area.
// The first layout takes the controller's last laid-out sizes through layoutSplitSizes, else its shares (minimums
// recovered as layoutSplitSizes does); later width changes follow layoutSplitSizes. Named "split_view", its dividers
// "split_view_divider_<n>". Main loop only.
class SplitView : public Gtk::Container {
 public:
  static constexpr int kDividerThickness = kSplitDividerThickness;

  SplitView(std::shared_ptr<SplitViewController> controller, const std::vector<Gtk::Widget*>& areas,
            const ColorScheme& scheme);
  ~SplitView() override;

  [[nodiscard]] const std::shared_ptr<SplitViewController>& controller() const { return controller_; }
  // The areas' widths as last laid out; empty before the first layout.
  [[nodiscard]] const std::vector<double>& sizes() const { return sizes_; }
  // Moves divider `divider` (0-based) by `delta` pixels, as a drag would.
  void dragDivider(std::size_t divider, double delta);
  // Lays the areas out again from the controller's shares, as at the first layout.
  void applyControllerShares();
  // The widget name of divider `divider`, for an owner that names its own.
  void setDividerName(std::size_t divider, const std::string& name);
  // Emitted with the divider's index when the user starts dragging it.
  [[nodiscard]] sigc::signal<void(std::size_t)>& signalDragBegin() { return dragBegin_; }

 protected:
  GType child_type_vfunc() const override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer callbackData) override;
  void on_add(Gtk::Widget* child) override;
  void on_remove(Gtk::Widget* child) override;
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  struct Divider {
    Gtk::EventBox* handle = nullptr;
    ResizableDivider* bar = nullptr;
    Glib::RefPtr<Gtk::GestureDrag> drag;
    bool hovered = false;
    bool dragged = false;
  };

  [[nodiscard]] double contentWidth() const;
  [[nodiscard]] std::vector<double> minimumSizes(double width) const;
  [[nodiscard]] std::vector<double> maximumSizes() const;
  [[nodiscard]] int thickness() const { return controller_->dividerThickness(); }
  void storeFlexes();

  std::shared_ptr<SplitViewController> controller_;
  std::vector<Gtk::Widget*> areas_;
  std::vector<Divider> dividers_;
  std::vector<double> sizes_;
  std::vector<double> dragStart_;
  sigc::signal<void(std::size_t)> dragBegin_;
};

}  // namespace tessarel
