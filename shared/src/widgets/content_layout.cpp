/*
 * Pads one child through the child's own margins, either with fixed insets or with a spacing
 * derived from the window's width. Each size allocation compares the margins in force with the
 * wanted spacing and posts a deferred update when they differ.
 */
#include "shared/src/widgets/content_layout.h"

#include "platform/async/owned_work.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

ContentLayout::ContentLayout(Gtk::Widget& child, std::optional<ContentInsets> insets)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), child_(child), given_(insets) {
  set_name("content_layout");
  get_style_context()->add_class("background");
  pack_start(child_, true, true);
  const int spacing = static_cast<int>(responsiveSpacing(*this));
  // No window holds the widget yet, so the width reads as 0 and the automatic spacing starts at
  // 16; a later allocation corrects it.
  apply(given_.value_or(ContentInsets{spacing, spacing, spacing, spacing}));
}

ContentLayout::~ContentLayout() = default;

ContentInsets ContentLayout::insets() const {
  return {child_.get_margin_start(), child_.get_margin_top(), child_.get_margin_end(), child_.get_margin_bottom()};
}

void ContentLayout::apply(const ContentInsets& insets) {
  child_.set_margin_start(insets.left);
  child_.set_margin_top(insets.top);
  child_.set_margin_end(insets.right);
  child_.set_margin_bottom(insets.bottom);
}

void ContentLayout::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  if (given_ || pending_) return;
  const int spacing = static_cast<int>(responsiveSpacing(*this));
  // Automatic insets are equal on all four sides, so two stand for the rest. Equality also ends
  // the cycle, since new margins bring another allocation.
  if (insets().left == spacing && insets().top == spacing) return;
  // Margins set inside a layout would lay out again within it.
  pending_ = true;
  platform::runLater(scope_, [this] {
    pending_ = false;
    // Measured again, as the window may have been resized since this was queued.
    const int now = static_cast<int>(responsiveSpacing(*this));
    apply({now, now, now, now});
  });
}

KeepAliveTabPage::KeepAliveTabPage(Gtk::Widget& child) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("keep_alive_tab_page");
  pack_start(child, true, true);
}

}  // namespace tessarel
