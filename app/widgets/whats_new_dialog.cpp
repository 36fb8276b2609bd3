/*
 * Builds the release notes card and shows it as an overlay dialog. The entry point takes the
 * current theme once and hands the overlay a builder, which makes the card; the card's constructor
 * lays out the heading, a block per version and the closing button. An entry's category picks its
 * icon and colour, and its markdown becomes label markup. The button calls the close callback, and
 * the dialog's result is then reduced to a plain completion.
 */
#include "app/widgets/whats_new_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>

#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/pango_markup.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

struct CategoryLook {
  const char* icon;
  Color color;
};

CategoryLook lookOf(ChangeCategory category) {
  switch (category) {
    case ChangeCategory::added:
      return {"list-add-symbolic", Color(0xFF4CAF50)};
    case ChangeCategory::improved:
      return {"starred-symbolic", Color(0xFF2196F3)};
    case ChangeCategory::fixed:
      return {"emblem-system-symbolic", Color(0xFFFF9800)};
    case ChangeCategory::update:
      return {"view-refresh-symbolic", Color(0xFF9C27B0)};
  }
  // Reached only by a value outside the enumerators, which then looks like an added entry.
  return {"list-add-symbolic", Color(0xFF4CAF50)};
}

// Symbolic icons are drawn in the widget's foreground colour, so overriding that colour tints
// them. The pixel size takes precedence over the button size, and the top alignment keeps the icon
// beside the first line of a wrapped entry. The image is managed: the container it is packed into
// owns it.
Gtk::Image* tintedIcon(const char* name, Color color, int size) {
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  icon->set_pixel_size(size);
  icon->override_color(Gdk::RGBA(color.css()));
  icon->set_valign(Gtk::ALIGN_START);
  return icon;
}

// The list's height follows its content up to the bound, then scrolls.
class ChangesList : public Gtk::ScrolledWindow {
 public:
  ChangesList() {
    set_name("whats_new_list");
    // Without horizontal scrolling, long entries have to wrap to the width they get.
    set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    set_propagate_natural_width(true);
    set_propagate_natural_height(true);
    set_max_content_height(WhatsNewDialog::kMaxListHeight);
  }
};

// Also subtracted from the column's requested width: 480 - 2 * 24 leaves 432 for the content.
constexpr int kPadding = 24;

class WhatsNewCard : public Gtk::Box {
 public:
  WhatsNewCard(const Changelog& changes, const ThemeData& theme, OverlayDialogComplete<bool> close)
      : column_(Gtk::ORIENTATION_VERTICAL, 16), card_(column_, theme, {.padding = EdgeInsets::all(kPadding)}) {
    set_name("whats_new_dialog");
    // Wrapped entries ask for little width; the card takes its full width so that they wrap late.
    column_.set_size_request(WhatsNewDialog::kMaxWidth - 2 * kPadding, -1);
    set_margin_start(24);
    set_margin_end(24);
    const ColorScheme& scheme = theme.colorScheme;

    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    header->pack_start(*tintedIcon("starred-symbolic", scheme.primary, 28), Gtk::PACK_SHRINK);
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_name("whats_new_title");
    title->set_markup(styledText("What's New", theme.textTheme.titleLarge, scheme.onSurface));
    header->pack_start(*title, Gtk::PACK_SHRINK);
    column_.pack_start(*header, Gtk::PACK_SHRINK);

    // With no changes the list stays unparented and the card holds just the title and the button.
    if (!changes.empty()) {
      auto* versions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
      const MarkdownMarkupStyle markdown{.linkColor = scheme.primary.withOpacity(1)};
      for (const auto& [version, entries] : changes) {
        auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
        auto* heading = Gtk::make_managed<Gtk::Label>();
        heading->set_name("whats_new_version");
        heading->set_xalign(0);
        heading->set_markup(styledText("Version " + version, theme.textTheme.titleSmall, scheme.onSurface));
        block->pack_start(*heading, Gtk::PACK_SHRINK);
        for (const ChangelogEntry& entry : entries) {
          const CategoryLook look = lookOf(entry.category);
          auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
          row->pack_start(*tintedIcon(look.icon, look.color, 18), Gtk::PACK_SHRINK);
          auto* text = Gtk::make_managed<Gtk::Label>();
          text->set_name("whats_new_entry");
          text->set_xalign(0);
          text->set_line_wrap(true);
          text->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
          // Limits the natural width only; the label is packed to expand, so its lines can run
          // longer than this.
          text->set_max_width_chars(48);
          // The markdown is converted first, and the text style then goes around the finished
          // markup.
          text->set_markup(
              styledSpan(markdownToPangoMarkup(entry.text, markdown), theme.textTheme.bodyMedium, scheme.onSurface));
          row->pack_start(*text, true, true);
          block->pack_start(*row, Gtk::PACK_SHRINK);
        }
        versions->pack_start(*block, Gtk::PACK_SHRINK);
      }
      list_.add(*versions);
      column_.pack_start(list_, Gtk::PACK_SHRINK);
    }

    auto* gotIt = Gtk::make_managed<Gtk::Button>("Got it");
    gotIt->set_name("whats_new_got_it");
    gotIt->get_style_context()->add_class("suggested-action");
    gotIt->set_halign(Gtk::ALIGN_END);
    // Captured by copy, because the click comes long after the constructor's parameter is gone.
    gotIt->signal_clicked().connect([close] { close(true); });
    column_.pack_start(*gotIt, Gtk::PACK_SHRINK);
    pack_start(card_, true, true);
    show_all();
  }

 protected:
  // Caps both widths at 480 + 24 + 24 = 528: a natural width of 700 becomes 528. The minimum is
  // capped first because std::clamp needs its lower limit to be no greater than its upper one.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    Gtk::Box::get_preferred_width_vfunc(minimum, natural);
    const int bound = WhatsNewDialog::kMaxWidth + get_margin_start() + get_margin_end();
    minimum = std::min(minimum, bound);
    natural = std::clamp(natural, minimum, bound);
  }

 private:
  // Must stay declared before the card, which is constructed around it.
  Gtk::Box column_;
  ChangesList list_;
  AppCard card_;
};

// Taking the future by value keeps it in the coroutine's frame until the dialog closes. The answer
// is dropped, while a failure still reaches the caller.
platform::Future<void> waitClosed(platform::Future<std::optional<bool>> shown) { (void)co_await shown; }

}  // namespace

platform::Future<void> WhatsNewDialog::show(Gtk::Widget& context, Changelog changes) {
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  // The builder owns its copies of the changes and the theme, so it does not depend on this call's
  // locals. A theme change while the dialog is open does not go through here again.
  OverlayDialogBuilder<bool> builder = [changes = std::move(changes), theme](OverlayDialogComplete<bool> close) {
    return std::unique_ptr<Gtk::Widget>(std::make_unique<WhatsNewCard>(changes, theme, std::move(close)));
  };
  return waitClosed(showOverlayDialog<bool>(context, std::move(builder)));
}

}  // namespace tessarel
