/*
 * Sizes a bottom sheet as a fraction of the height of the overlay around it, and draws its surface
 * and grip. A drag of the grip goes through dragFrom to setFraction, which clamps the fraction and
 * queues a resize; GTK then asks for the height, which is the fraction times the reference height.
 * A change of that reference, or of the sheet's place in the widget tree, leads to the same
 * measurement.
 */
#include "shared/src/widgets/modal_bottom_sheet.h"

#include <gtkmm/drawingarea.h>

#include <algorithm>
#include <cmath>

#include "platform/async/owned_work.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/gradient_painting.h"

namespace tessarel {
namespace {

constexpr int kGripHeight = 20;

// The sheet's surface: the bottom-sheet tokens, else the scheme's surface, rounded at the top.
BoxDecoration sheetDecoration(const ThemeData& theme) {
  const SurfaceThemeData& sheet = theme.bottomSheetTheme;
  // A fully transparent token counts as not set.
  const Color fill = sheet.backgroundColor.alpha() > 0 ? sheet.backgroundColor : theme.colorScheme.surface;
  return BoxDecoration{.color = fill, .radius = BorderRadius{16, 16, 0, 0}};
}

// The grip's bar: 36 × 4, centred, in the scheme's outline variant.
class GripBar : public Gtk::DrawingArea {
 public:
  explicit GripBar(Color color) : color_(color) { set_size_request(-1, kGripHeight); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double width = 36;
    const double height = 4;
    roundedRectanglePath(cr,
                         {(get_allocated_width() - width) / 2, (get_allocated_height() - height) / 2, width, height},
                         BorderRadius::circular(2));
    setColorSource(cr, color_);
    cr->fill();
    return true;
  }

 private:
  Color color_;
};

}  // namespace

ModalBottomSheetFrame::ModalBottomSheetFrame(const ModalBottomSheetOptions& options,
                                             std::unique_ptr<Gtk::Widget> content)
    : DecoratedBox(sheetDecoration(options.theme ? *options.theme : ThemeStyleProvider::currentTheme())),
      options_(options),
      fraction_(std::clamp(options.initialFraction, options.minFraction, options.maxFraction)),
      content_(std::move(content)) {
  const ThemeData& theme = options.theme ? *options.theme : ThemeStyleProvider::currentTheme();
  set_name(options_.name);
  grip_.set_name(options_.name + "_grip");
  grip_.set_visible_window(false);
  grip_.add(*Gtk::make_managed<GripBar>(theme.colorScheme.outlineVariant));
  pack_start(grip_, Gtk::PACK_SHRINK);
  if (content_) {
    content_->set_vexpand(true);
    pack_start(*content_, Gtk::PACK_EXPAND_WIDGET);
  }
  drag_ = Gtk::GestureDrag::create(grip_);
  // GTK reports dy from where the drag began, so each update starts from the fraction stored here;
  // adding dy to the current fraction would count earlier movement again.
  drag_->signal_drag_begin().connect([this](double, double) { dragStart_ = fraction_; });
  drag_->signal_drag_update().connect([this](double, double dy) { dragFrom(dragStart_, dy); });
  show_all();
}

// The signal belongs to another widget and its handler captures this, so it is cut first. The
// content then leaves the box before content_ deletes it.
ModalBottomSheetFrame::~ModalBottomSheetFrame() {
  referenceResized_.disconnect();
  if (content_ && content_->get_parent()) remove(*content_);
}

void ModalBottomSheetFrame::setFraction(double fraction) {
  const double clamped = std::clamp(fraction, options_.minFraction, options_.maxFraction);
  if (clamped == fraction_) return;
  fraction_ = clamped;
  queue_resize();
}

// Dragging up gives a negative dy and a taller sheet: from 0.5 with a reference of 800, a dy of
// -200 gives 0.5 + 0.25 = 0.75. Without a height there is nothing to divide by, so the drag is
// ignored.
void ModalBottomSheetFrame::dragFrom(double startFraction, double dy) {
  const int reference = referenceHeight();
  if (reference <= 0) return;
  setFraction(startFraction - dy / reference);
}

Gtk::Widget* ModalBottomSheetFrame::referenceWidget() const {
  Gtk::Widget* parent = const_cast<ModalBottomSheetFrame*>(this)->get_parent();
  if (parent && parent->get_parent()) return parent->get_parent();
  return parent;
}

int ModalBottomSheetFrame::referenceHeight() const {
  const Gtk::Widget* widget = referenceWidget();
  return widget ? widget->get_allocated_height() : 0;
}

void ModalBottomSheetFrame::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  DecoratedBox::on_hierarchy_changed(previousToplevel);
  referenceResized_.disconnect();
  if (Gtk::Widget* widget = referenceWidget()) {
    // A window that only changes its height keeps the sheet's measured height: measure again at the new one, once
    // the overlay's allocation is done (GTK drops a resize queued inside it).
    referenceResized_ = widget->signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
      // Without this check each allocation would queue a resize that leads to another allocation.
      if (allocation.get_height() == measuredReference_) return;
      platform::runLater(scope_, [this] { queue_resize(); });
    });
  }
  queue_resize();
}

Gtk::SizeRequestMode ModalBottomSheetFrame::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

// Records the reference it measured with, for the size handler to compare with later allocations.
// The result is rounded to whole pixels, so 0.5 of 801 is 401, and is 0 while the sheet has no
// parent.
void ModalBottomSheetFrame::get_preferred_height_vfunc(int& minimum, int& natural) const {
  const int reference = referenceHeight();
  measuredReference_ = reference;
  minimum = natural = static_cast<int>(std::lround(fraction_ * reference));
}

void ModalBottomSheetFrame::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
  get_preferred_height_vfunc(minimum, natural);
}

}  // namespace tessarel
