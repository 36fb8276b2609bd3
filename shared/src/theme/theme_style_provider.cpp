#include "shared/src/theme/theme_style_provider.h"

#include <gtkmm/icontheme.h>
#include <gtkmm/settings.h>
#include <gtkmm/stylecontext.h>

#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_css.h"
#include "shared/src/utils/bundle_asset.h"

namespace tessarel {
namespace {

// The sheet applied last, and the provider that applied it.
struct LastApplied {
  const ThemeStyleProvider* by = nullptr;
  std::shared_ptr<const ThemeSheet> sheet;
};

LastApplied& lastApplied() {
  static LastApplied last;
  return last;
}

// The views' rules of the sheet applied last, just above every sheet, so that they win over it. One for the process,
// made with the first sheet and never destroyed, as the screen keeps it.
void applyViewRules(const Glib::RefPtr<Gdk::Screen>& screen, const ThemeData& theme) {
  static Glib::RefPtr<Gtk::CssProvider>* rules = nullptr;
  if (!rules) {
    rules = new Glib::RefPtr<Gtk::CssProvider>(Gtk::CssProvider::create());
    Gtk::StyleContext::add_provider_for_screen(screen, *rules, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  }
  (*rules)->load_from_data(generateScreenCss(theme));
}

// The sheet's spinner icon is a symbolic PNG of the bundle: the desktop theme's is an SVG, and the SVG library it
// loads was 6.3 MB of resident memory at the first frame, which shows a spinner.
void addBundleIconsToTheIconTheme() {
  static bool added = false;
  if (added) return;
  added = true;
  const std::filesystem::path icons = bundleAssetPath("assets/icons");
  if (!icons.empty()) Gtk::IconTheme::get_default()->append_search_path(icons.string());
}

}  // namespace

ThemeStyleProvider::ThemeStyleProvider(const Glib::RefPtr<Gdk::Screen>& screen)
    : screen_(screen), provider_(Gtk::CssProvider::create()) {
  addBundleIconsToTheIconTheme();
  Gtk::StyleContext::add_provider_for_screen(screen_, provider_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

ThemeStyleProvider::~ThemeStyleProvider() {
  Gtk::StyleContext::remove_provider_for_screen(screen_, provider_);
  if (lastApplied().by == this) lastApplied() = {};
}

const ThemeSheet& ThemeStyleProvider::apply(const ThemeInputs& inputs) {
  std::shared_ptr<const ThemeSheet> sheet = cache_.get(inputs);
  if (sheet != current_) {
    provider_->load_from_data(sheet->css);
    current_ = std::move(sheet);
  }
  if (lastApplied().sheet != current_) applyViewRules(screen_, current_->theme);
  lastApplied() = {this, current_};
  return *current_;
}

namespace {

// Never destroyed: the screen keeps its sheet until the process ends.
ThemeStyleProvider*& screenProvider() {
  static ThemeStyleProvider* provider = nullptr;
  return provider;
}

}  // namespace

const ThemeSheet& ThemeStyleProvider::applyToScreen(const ThemeInputs& inputs) {
  if (!screenProvider()) screenProvider() = new ThemeStyleProvider(Gdk::Screen::get_default());
  const std::shared_ptr<const ThemeSheet> before = screenProvider()->current();
  const ThemeSheet& applied = screenProvider()->apply(inputs);
  if (screenProvider()->current() != before) signalScreenThemeChanged().emit(applied.theme);
  return applied;
}

sigc::signal<void(const ThemeData&)>& ThemeStyleProvider::signalScreenThemeChanged() {
  // Never destroyed: widgets still connected at exit disconnect from it.
  static auto* changed = new sigc::signal<void(const ThemeData&)>();
  return *changed;
}

const ThemeSheet* ThemeStyleProvider::screenSheet() {
  return screenProvider() ? screenProvider()->current().get() : nullptr;
}

Brightness ThemeStyleProvider::systemBrightness() {
  const Glib::RefPtr<Gtk::Settings> settings = Gtk::Settings::get_default();
  if (!settings) return Brightness::light;
  const Glib::ustring theme = settings->property_gtk_theme_name().get_value();
  const bool dark = settings->property_gtk_application_prefer_dark_theme().get_value() ||
                    (theme.size() >= 5 && theme.substr(theme.size() - 5) == "-dark");
  return dark ? Brightness::dark : Brightness::light;
}

const ThemeData& ThemeStyleProvider::currentTheme() {
  static const ThemeData fallback = AppTheme::build(std::nullopt, Brightness::light, kDefaultAppStyle, 1.0);
  return lastApplied().sheet ? lastApplied().sheet->theme : fallback;
}

}  // namespace tessarel
