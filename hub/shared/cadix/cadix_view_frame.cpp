/*
 * Builds the shared page layout of the section views: a themed heading, an optional trailing
 * widget and a body that either scrolls with the header or fills the space below it. Theme
 * callbacks write the label markup, so text and colours are set together. The frame watches its
 * own size allocation and moves the trailing widget beside or under the heading in a deferred
 * step. In the filling layout it also attaches a bottom reserve to its column, which views inside
 * look up through their parents.
 */
#include "hub/shared/cadix/cadix_view_frame.h"

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <utility>

#include "hub/shared/cadix/cadix_theme.h"
#include "platform/async/owned_work.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

// The key under which place stores the reserve and of finds it; both must use the same one.
constexpr const char* kReserveKey = "cadix-content-reserve";

std::string upperCased(std::string text) {
  // The lambda takes an unsigned char because std::toupper is undefined for negative values, which
  // the bytes of a character such as "—" can be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

Gtk::Label* frameLabel(const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_xalign(0);
  label->set_line_wrap(true);
  return label;
}

}  // namespace

// The strings are captured by value because the theme callback outlives this call. One callback,
// tied to the eyebrow, updates all three labels; they sit in the same box, so they should be kept
// together. The factor 0.75 turns the theme's font sizes into points: 16 becomes 12.
Gtk::Box* makeCadixHeading(const std::string& eyebrowText, const std::string& titleText, const std::string& ledeText) {
  auto* eyebrow = frameLabel("cadix_view_frame_eyebrow");
  auto* title = frameLabel("cadix_view_frame_title");
  auto* lede = frameLabel("cadix_view_frame_lede");
  tessarel::followScreenTheme(
      *eyebrow, [eyebrow, title, lede, eyebrowText, titleText, ledeText](const ThemeData& theme) {
        const tessarel::Color muted = theme.colorScheme.onSurfaceVariant;
        eyebrow->set_markup(
            tessarel::textSpan(upperCased(eyebrowText), {.color = muted,
                                                         .points = theme.textTheme.labelSmall.fontSize * 0.75,
                                                         .weight = 600,
                                                         .letterSpacingPoints = 1.05}));
        title->set_markup(tessarel::textSpan(titleText, {.color = theme.colorScheme.onSurface,
                                                         .points = theme.textTheme.headlineSmall.fontSize * 0.75,
                                                         .weight = 700,
                                                         .lineHeight = 1.1}));
        lede->set_markup(tessarel::textSpan(
            ledeText, {.color = muted, .points = theme.textTheme.bodyMedium.fontSize * 0.75, .lineHeight = 1.5}));
      });
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  text->pack_start(*eyebrow, false, false);
  title->set_margin_top(6);
  text->pack_start(*title, false, false);
  lede->set_margin_top(8);
  text->pack_start(*lede, false, false);
  return text;
}

// The header starts out horizontal with a spacing of 16, matching beside_ being true at first;
// on_size_allocate acts only on a difference from that state, so the two must agree.
CadixViewFrame::CadixViewFrame(CadixViewFrameOptions options) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("cadix_view_frame");
  text_ = makeCadixHeading(options.eyebrow, options.title, options.lede);
  header_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  header_->set_name("cadix_view_frame_header");
  header_->pack_start(*text_, true, true);
  header_->set_margin_bottom(20);
  trailing_ = options.trailing;
  if (trailing_) {
    trailing_->set_valign(Gtk::ALIGN_END);
    header_->pack_start(*trailing_, false, false);
  }

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->set_margin_start(options.padding.left);
  column->set_margin_end(options.padding.right);
  column->set_margin_top(options.padding.top);
  column->set_margin_bottom(options.padding.bottom);
  column->pack_start(*header_, false, false);
  // The fill flag serves as both expand and fill, so in a scrolling frame the body keeps its
  // natural height.
  if (options.child) column->pack_start(*options.child, options.fill, options.fill);
  if (options.fill) {
    // Only the filling layout stores a reserve, since its lists scroll on their own. In the other
    // one the column's bottom margin scrolls along with the content.
    CadixContentReserve::place(*column, options.contentReserve);
    pack_start(*column, true, true);
  } else {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_name("cadix_view_frame_scroller");
    // Without horizontal scrolling the column is held to the width of the view, so the heading
    // labels wrap instead of running off to the side.
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_overlay_scrolling(false);
    scroller->add(*column);
    pack_start(*scroller, true, true);
  }
  show_all();
}

// A placement may still be queued with a pointer to this frame; cancelling keeps it from running
// on a destroyed object.
CadixViewFrame::~CadixViewFrame() { lifetime_.cancel(); }

void CadixViewFrame::on_size_allocate(Gtk::Allocation& allocation) {
  // The base class goes first so that the header already has its new width when it is measured
  // below.
  Gtk::Box::on_size_allocate(allocation);
  // While a placement is queued, further allocations are ignored, so at most one is waiting at a
  // time.
  if (!trailing_ || placing_) return;
  // Measures the header, not the frame, so the side padding does not count: with the default 16 on
  // each side, a filling frame 552 wide has a header of exactly 520 and puts the trailing widget
  // beside the text.
  const bool beside = header_->get_allocated_width() >= kTrailingBesideWidth;
  if (beside == beside_) return;
  // Not inside the layout: after it.
  placing_ = true;
  tessarel::platform::runLater(lifetime_, [this, beside] {
    placing_ = false;
    placeTrailing(beside);
  });
}

// Turns the existing header box around instead of repacking its children. Recording beside_ lets
// the allocation that follows find nothing to change. Under the text the trailing widget is
// aligned to the start so that it keeps its own width instead of stretching across the header.
void CadixViewFrame::placeTrailing(bool beside) {
  beside_ = beside;
  header_->set_orientation(beside ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL);
  header_->set_spacing(beside ? 16 : 12);
  trailing_->set_halign(beside ? Gtk::ALIGN_FILL : Gtk::ALIGN_START);
}

CadixViewPending::CadixViewPending(const std::string& label) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("cadix_view_pending");
  auto* card = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  auto* heading = frameLabel("cadix_view_pending_label");
  auto* text = frameLabel("cadix_view_pending_text");
  heading->set_margin_start(24);
  heading->set_margin_end(24);
  heading->set_margin_top(24);
  text->set_margin_start(24);
  text->set_margin_end(24);
  text->set_margin_top(10);
  text->set_margin_bottom(24);
  card->pack_start(*heading, false, false);
  card->pack_start(*text, false, false);
  // The card is created with an empty decoration, and its fill, border and radius are set here
  // along with the texts. The label is copied into the callback, since the constructor's reference
  // may not last.
  tessarel::followScreenTheme(*card, [card, heading, text, label](const ThemeData& theme) {
    card->setDecoration({.color = theme.colorScheme.surfaceContainerLow,
                         .border = tessarel::BoxBorder{.color = theme.dividerColor, .width = 1},
                         .radius = cadixCardRadius(theme)});
    heading->set_markup(tessarel::textSpan(upperCased(label), {.color = theme.colorScheme.onSurface,
                                                               .points = theme.textTheme.labelSmall.fontSize * 0.75,
                                                               .weight = 600,
                                                               .letterSpacingPoints = 1.05}));
    text->set_markup(tessarel::textSpan(
        kText, {.color = theme.colorScheme.onSurfaceVariant, .points = theme.textTheme.bodyMedium.fontSize * 0.75}));
  });
  pack_start(*card, false, false);
  show_all();
}

// The value lives on the heap and belongs to the GObject: GLib calls the deleter when the holder
// is finalized or when a second call replaces the value.
void CadixContentReserve::place(Gtk::Widget& holder, double reserve) {
  g_object_set_data_full(G_OBJECT(holder.gobj()), kReserveKey, new double(reserve),
                         [](gpointer held) { delete static_cast<double*>(held); });
}

// The nearest value wins: a view in a holder of 40 that sits inside one of 96 gets 40. A stored 0
// also ends the search, because the test is on the pointer and not on the number.
double CadixContentReserve::of(const Gtk::Widget& view) {
  for (const Gtk::Widget* at = &view; at; at = at->get_parent()) {
    if (const auto* reserve = static_cast<const double*>(g_object_get_data(G_OBJECT(at->gobj()), kReserveKey))) {
      return *reserve;
    }
  }
  return 0;
}

}  // namespace cadix
