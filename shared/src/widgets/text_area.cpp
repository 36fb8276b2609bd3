/*
 * Keeps a wrapped text view's height in step with its content. Buffer changes, new widths and
 * style changes all lead to fitToText, which counts display lines and sets the scroller's minimum
 * height from lineHeight_ and margins_. Those two come from sizeToLines, which has to run before
 * any fitting can work.
 */
#include "shared/src/widgets/text_area.h"

#include <gtkmm/label.h>
#include <pangomm/fontmetrics.h>

#include <algorithm>
#include <utility>

#include "shared/src/widgets/overlay_pass_through.h"

namespace tessarel {
namespace {

constexpr int kInset = 8;

}  // namespace

TextArea::TextArea(const std::string& name, int minLines, int maxLines, std::function<void(std::string)> changed,
                   std::function<void()> submitted)
    : minLines_(minLines), maxLines_(maxLines), changed_(std::move(changed)), submitted_(std::move(submitted)) {
  view_.set_name(name);
  view_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  view_.set_left_margin(kInset);
  view_.set_right_margin(kInset);
  view_.set_top_margin(6);
  view_.set_bottom_margin(6);
  view_.set_accepts_tab(false);
  // Without horizontal scrolling the view keeps to the scroller's width, so long lines wrap and
  // add to the height.
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_shadow_type(Gtk::SHADOW_IN);
  scroller_.set_propagate_natural_height(true);
  scroller_.add(view_);
  add(scroller_);
  hint_ = Gtk::make_managed<Gtk::Label>();
  hint_->set_name(name + "_hint");
  hint_->set_opacity(0.5);
  hint_->set_halign(Gtk::ALIGN_START);
  hint_->set_valign(Gtk::ALIGN_START);
  hint_->set_margin_start(kInset + 2);
  hint_->set_margin_top(7);
  addPassThroughOverlay(*this, *hint_);
  view_.get_buffer()->signal_changed().connect([this] {
    const std::string current = text();
    hint_->set_visible(current.empty());
    fitToText();
    // During setText the hint and height still follow the text, but the owner is not told of its
    // own change.
    if (!setting_ && changed_) changed_(current);
  });
  view_.signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    // Fitting can change the height and so cause another allocation; stopping at an unchanged
    // width ends that cycle.
    if (allocation.get_width() == width_) return;
    width_ = allocation.get_width();
    fitToText();
  });
  view_.signal_key_press_event().connect(
      [this](GdkEventKey* event) {
        const bool enter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter;
        // Connected ahead of the view's own key handling, which would put in a line break;
        // returning true keeps the key from it. Plain Enter still goes through.
        if (!enter || !(event->state & GDK_CONTROL_MASK) || !submitted_) return false;
        submitted_();
        return true;
      },
      false);
  view_.signal_style_updated().connect([this] { sizeToLines(); });
  sizeToLines();
}

void TextArea::sizeToLines() {
  const Pango::FontMetrics metrics = view_.get_pango_context()->get_metrics(view_.get_style_context()->get_font());
  // Pango measures in 1/1024 units: an ascent of 14336 and a descent of 4096 give 18 pixels. With
  // margins_ at 6 + 6 + 2 = 14, three lines need 18 * 3 + 14 = 68.
  lineHeight_ = (metrics.get_ascent() + metrics.get_descent()) / Pango::SCALE;
  margins_ = view_.get_top_margin() + view_.get_bottom_margin() + 2;
  scroller_.set_min_content_height(lineHeight_ * minLines_ + margins_);
  scroller_.set_max_content_height(lineHeight_ * maxLines_ + margins_);
  fitToText();
}

void TextArea::fitToText() {
  if (lineHeight_ == 0) return;
  // Counting stops at maxLines_, so a long text costs no more than a full field.
  int lines = 1;
  Gtk::TextIter at = view_.get_buffer()->begin();
  while (lines < maxLines_ && view_.forward_display_line(at)) ++lines;
  // std::clamp needs minLines_ to be no greater than maxLines_.
  const int height = lineHeight_ * std::clamp(lines, minLines_, maxLines_) + margins_;
  if (height != scroller_.get_min_content_height()) scroller_.set_min_content_height(height);
}

void TextArea::setText(const std::string& text) {
  // The buffer emits its change signal inside set_text, so the flag covers just this call.
  setting_ = true;
  view_.get_buffer()->set_text(text);
  setting_ = false;
}

std::string TextArea::text() const { return view_.get_buffer()->get_text(); }

void TextArea::setHint(const std::string& hint) { hint_->set_text(hint); }

}  // namespace tessarel
