/*
 * Builds the app bar as one row that is thrown away and made again when the theme provider
 * reports, with a strip of page actions inside it that its own provider refills separately. The
 * width in the options selects the layout: mobile, a middle range with the utility and account
 * cluster, or one with a sidebar. The gradient has a third binding and changes without touching
 * the row. Content of variable width goes into clipping holders, so the bar can still shrink.
 */
#include "app/widgets/layouts/unified_app_bar.h"

#include <gdkmm/general.h>
#include <gdkmm/pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <cmath>

#include "app/core/route_paths.h"
#include "app/router/page_actions_provider.h"
#include "app/widgets/layouts/account_menu_button.h"
#include "app/widgets/layouts/global_utility_actions.h"
#include "app/widgets/layouts/page_app_bar.h"
#include "app/widgets/layouts/system_notification_menu_button.h"
#include "app/widgets/navigation/navigation_bar_items.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_controller.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

Gtk::Box* gap(int width) {
  auto* space = Gtk::make_managed<Gtk::Box>();
  space->set_size_request(width, -1);
  return space;
}

// `content` at its natural width while it fits, clipped when it does not: what a layout shows must never hold the
// window wider than the narrower layout it is being resized to, or a resize in one step stops short of it.
Gtk::ScrolledWindow* clipped(Gtk::Widget& content, const std::string& name) {
  auto* clip = Gtk::make_managed<Gtk::ScrolledWindow>();
  clip->set_name(name);
  // EXTERNAL lets the holder become narrower than its content without showing a scrollbar; NEVER
  // on the horizontal axis would make the content's width a minimum. Vertically NEVER is wanted,
  // so the holder takes the content's height.
  clip->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_NEVER);
  // Without this the holder would not ask for the content's natural width, and the content would
  // be cut even where there is room.
  clip->set_propagate_natural_width(true);
  clip->set_shadow_type(Gtk::SHADOW_NONE);
  clip->set_valign(Gtk::ALIGN_CENTER);
  clip->add(content);
  return clip;
}

Gtk::Button* iconButton(const std::string& name, const std::string& icon, const std::string& tooltip) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  nameIconControl(*button, tooltip);
  button->get_style_context()->add_class("chrome-button");
  button->set_size_request(40, 40);
  button->set_valign(Gtk::ALIGN_CENTER);
  button->add(*makeMaterialIcon(icon, 20));
  return button;
}

// A page action as the bar shows it: an icon button in the foreground colour at icon size 16.
Gtk::Widget* wrapActionInWhiteIcon(Gtk::Widget* action) {
  // Only buttons are restyled, and only an image that is the button's direct child is resized;
  // other widgets pass through as they are.
  if (auto* button = dynamic_cast<Gtk::Button*>(action)) {
    button->get_style_context()->add_class("chrome-button");
    button->get_style_context()->add_class("chrome-foreground");
    if (auto* image = dynamic_cast<Gtk::Image*>(button->get_child())) image->set_pixel_size(16);
  }
  return action;
}

// Decoded once per process: every app bar shows it, and a rebuild of the bar must not read the file again.
const Glib::RefPtr<Gdk::Pixbuf>& tessarelLogoImage() {
  // The static also keeps a failed load: a missing path or a decoding error leaves an empty
  // reference for the rest of the process, and the mark then draws its circle alone.
  static const Glib::RefPtr<Gdk::Pixbuf> image = []() -> Glib::RefPtr<Gdk::Pixbuf> {
    const auto path = bundleAssetPath("assets/images/logo_small.png");
    try {
      if (!path.empty()) return Gdk::Pixbuf::create_from_file(path.string(), 24, 24, false);
    } catch (const Glib::Error&) {
    }
    return {};
  }();
  return image;
}

// The mark: a circle of the foreground colour holding the logo image clipped to an oval, inset 4.
class LogoMark : public Gtk::DrawingArea {
 public:
  LogoMark() {
    set_size_request(32, 32);
    set_valign(Gtk::ALIGN_CENTER);
    image_ = tessarelLogoImage();
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    // The colour is read at each draw, so the circle follows the widget's current style and state.
    const Gdk::RGBA fg = get_style_context()->get_color(get_state_flags());
    cr->set_source_rgba(fg.get_red(), fg.get_green(), fg.get_blue(), fg.get_alpha());
    cr->arc(16, 16, 16, 0, 2 * M_PI);
    cr->fill();
    if (image_) {
      cr->save();
      // Radius 12 around 16 spans 4 to 28, exactly the 24 px image painted at offset 4. The save
      // and restore around it keep the clip from outliving the image.
      cr->arc(16, 16, 12, 0, 2 * M_PI);
      cr->clip();
      Gdk::Cairo::set_source_pixbuf(cr, image_, 4, 4);
      cr->paint();
      cr->restore();
    }
    return true;
  }

 private:
  Glib::RefPtr<Gdk::Pixbuf> image_;
};

}  // namespace

// Called ahead of the first bar, this moves the file read and the decoding there; the static keeps
// the result, so the return value can be dropped.
void preloadTessarelLogo() { static_cast<void>(tessarelLogoImage()); }

bool isHubPath(const std::string& path) {
  // The added slash keeps out paths that merely begin with the same letters: were the location
  // "/hub", "/hub/a" would match and "/hubs" would not.
  return path == kHubLocation || path.starts_with(std::string(kHubLocation) + "/");
}

Gtk::Widget* makeTessarelLogo() {
  auto* logo = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  logo->set_name("tessarel_logo");
  logo->pack_start(*Gtk::make_managed<LogoMark>(), false, false);
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_markup(textSpan("Tessarel", {.points = 15, .weight = 700}));
  logo->pack_start(*text, false, false);
  return logo;
}

UnifiedAppBar::UnifiedAppBar(platform::ProviderContainer& container, UnifiedAppBarOptions options)
    : ChromeGradientSurface(AppUIPreferences{}.getActiveGradient(), Gtk::ORIENTATION_HORIZONTAL),
      container_(container),
      options_(std::move(options)) {
  set_name("unified_app_bar");
  set_size_request(-1, kHeight);
  get_style_context()->add_class("chrome-foreground");
  platform::bindProvider(*this, container_, uIPreferencesControllerProvider,
                         [this](const platform::AsyncValue<AppUIPreferences>& next) {
                           // While the preferences have no value, the default ones supply the
                           // gradient.
                           setGradient((next.value() ? *next.value() : AppUIPreferences{}).getActiveGradient());
                         });
  platform::bindProvider(*this, container_, themeControllerProvider,
                         [this](const platform::AsyncValue<ThemeSettings>&) { rebuild(); });
}

UnifiedAppBar::~UnifiedAppBar() = default;

void UnifiedAppBar::rebuild() {
  // The strip lives inside the row and goes with it, so both pointers are cleared before the early
  // return below, which can leave the bar without a row.
  if (row_) discardChild(*this, *row_);
  row_ = nullptr;
  actions_ = nullptr;
  const auto& theme = container_.read(themeControllerProvider);
  if (!theme.value() || theme.hasError()) return;

  const double width = options_.width;
  const bool mobile = isMobileWidth(width);
  const bool desktop = isDesktopWidth(width);
  const bool sidebar = hasSidebarNavWidth(width);
  // The cluster belongs to the widths between mobile and sidebar; it also decides the wider end
  // margin.
  const bool cluster = !mobile && !sidebar;
  const bool hub = options_.hub;
  row_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  row_->set_margin_start(mobile ? 8 : 24);
  row_->set_margin_end(cluster ? 24 : 8);

  if (options_.backButton) {
    auto* button = iconButton("app_bar_back", "arrow_back", "Back");
    button->signal_clicked().connect([this] { navigateBack(*this, kDashboardLocation); });
    row_->pack_start(*button, false, false);
  }
  // The drawer is the only way to the other places on a phone: its menu stays beside a back button.
  if (mobile) {
    auto* button = iconButton("app_bar_menu", "menu", "Menu");
    button->signal_clicked().connect([this] {
      if (options_.openDrawer) options_.openDrawer();
    });
    row_->pack_start(*button, false, false);
  }
  // On mobile the logo gives way to a back button or the hub; at other widths it is always there,
  // set 8 px off a back button if there is one.
  if (!(mobile && (options_.backButton || hub))) {
    if (!mobile && options_.backButton) row_->pack_start(*gap(8), false, false);
    row_->pack_start(*makeTessarelLogo(), false, false);
  }
  if (desktop && !sidebar) {
    row_->pack_start(*gap(32), false, false);
    auto* entries = Gtk::make_managed<NavigationBarItems>(options_.location);
    entries->set_valign(Gtk::ALIGN_CENTER);
    row_->pack_start(*clipped(*entries, "navigation_bar_items_clip"), false, false);
  }
  if (options_.hubMenuBar && isHubPath(options_.location)) {
    // The builder may return null, and then neither the gap nor the holder is added. The inner
    // name hides the outer flag within this block.
    if (Gtk::Widget* hub = options_.hubMenuBar(options_.location, width < 1400, mobile)) {
      row_->pack_start(*gap(16), false, false);
      hub->set_valign(Gtk::ALIGN_CENTER);
      row_->pack_start(*clipped(*hub, "hub_menu_bar_clip"), false, false);
    }
  }
  // This empty box takes all spare width and so pushes what follows to the far end.
  row_->pack_start(*Gtk::make_managed<Gtk::Box>(), true, true);
  actions_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  actions_->set_name("app_bar_page_actions");
  actions_->set_valign(Gtk::ALIGN_CENTER);
  row_->pack_start(*clipped(*actions_, "app_bar_page_actions_clip"), false, false);
  actionsGap_ = gap(8);
  // Keeps the show_all on the row from revealing the gap; rebuildActions decides its visibility.
  actionsGap_->set_no_show_all(true);
  row_->pack_start(*actionsGap_, false, false);
  if (mobile) {
    // The flag makes the bell open a dialog instead of a popover.
    auto* bell = Gtk::make_managed<SystemNotificationMenuButton>(container_, true);
    bell->set_valign(Gtk::ALIGN_CENTER);
    row_->pack_start(*bell, false, false);
  }
  if (cluster) {
    auto* utilities = Gtk::make_managed<GlobalUtilityActions>(container_, Gtk::ORIENTATION_HORIZONTAL);
    utilities->set_valign(Gtk::ALIGN_CENTER);
    row_->pack_start(*utilities, false, false);
    row_->pack_start(*gap(8), false, false);
    auto* account = Gtk::make_managed<AccountMenuButton>(container_, false, options_.openProfile);
    account->set_valign(Gtk::ALIGN_CENTER);
    row_->pack_start(*account, false, false);
  }
  pack_start(*row_, true, true);
  row_->show_all();
  // The binding is given the strip, not the bar, because each rebuild makes a new strip and binds
  // again. It comes last, when the strip and its gap, both used by rebuildActions, exist.
  platform::bindProvider(*actions_, container_, pageActionsProvider(options_.location),
                         [this](const std::vector<PageAction>&) { rebuildActions(); });
}

void UnifiedAppBar::rebuildActions() {
  discardChildren(*actions_);
  const std::vector<PageAction>& actions = container_.read(pageActionsProvider(options_.location));
  const bool mobile = isMobileWidth(options_.width);
  const bool cluster = !mobile && !hasSidebarNavWidth(options_.width);
  // Mobile shows at most the first action: of three it shows one, while other widths show all
  // three.
  const std::size_t shown = mobile ? std::min<std::size_t>(actions.size(), 1) : actions.size();
  if (shown > 0) actions_->pack_start(*gap(16), false, false);
  for (std::size_t index = 0; index < shown; ++index) {
    // An entry without a function, or one whose function returns null, is skipped.
    if (Gtk::Widget* action = actions[index] ? actions[index]() : nullptr) {
      actions_->pack_start(*wrapActionInWhiteIcon(action), false, false);
    }
  }
  actions_->show_all();
  // The gap separates the actions from the bell or the cluster; with a sidebar nothing follows the
  // strip, so it stays hidden.
  actionsGap_->set_visible(shown > 0 && (cluster || mobile));
}

}  // namespace tessarel
