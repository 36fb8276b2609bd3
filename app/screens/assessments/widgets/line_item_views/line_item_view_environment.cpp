/*
 * Tells a view when the theme or currency symbol it was bound with has gone out of date. theme()
 * and currencySymbol() record what they hand out, and three signals lead to changedIfDifferent,
 * which compares the record with the current values. Only those two calls renew the record, so
 * onChange must read the values again or the next signal reports the same change once more.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_view_environment.h"

#include <gtkmm/widget.h>

#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/currency_scope.h"

namespace tessarel {

LineItemViewEnvironment::LineItemViewEnvironment(Gtk::Widget& widget, std::function<void()> onChange)
    : widget_(widget), onChange_(std::move(onChange)) {
  // Also emitted on state changes (hover, focus); the stamp keeps those from rebinding.
  styleUpdated_ = widget_.signal_style_updated().connect([this] { changedIfDifferent(); });
  hierarchyChanged_ = widget_.signal_hierarchy_changed().connect([this](Gtk::Widget*) {
    // The new scope is followed first, so that its later changes are heard too.
    followScope();
    changedIfDifferent();
  });
  followScope();
}

LineItemViewEnvironment::~LineItemViewEnvironment() {
  // The handlers capture this, so none may outlive the object.
  styleUpdated_.disconnect();
  hierarchyChanged_.disconnect();
  scopeChanged_.disconnect();
}

const ThemeData& LineItemViewEnvironment::theme() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  stamp_ = stampOf(theme);
  themeSeen_ = true;
  return theme;
}

const std::string& LineItemViewEnvironment::currencySymbol() {
  symbol_ = tessarel::currencySymbol(widget_);
  symbolSeen_ = true;
  return symbol_;
}

void LineItemViewEnvironment::followScope() {
  // Drops the earlier scope, so that it no longer calls and a scope found again is not connected
  // twice.
  scopeChanged_.disconnect();
  if (CurrencyScope* scope = CurrencyScope::maybeOf(widget_)) {
    scopeChanged_ = scope->signalChanged().connect([this] { changedIfDifferent(); });
  }
}

void LineItemViewEnvironment::changedIfDifferent() {
  // A value not yet read cannot be out of date, so a view that has read neither gets no call.
  const bool themeChanged = themeSeen_ && stampOf(ThemeStyleProvider::currentTheme()) != stamp_;
  const bool symbolChanged = symbolSeen_ && tessarel::currencySymbol(widget_) != symbol_;
  if ((themeChanged || symbolChanged) && onChange_) onChange_();
}

LineItemViewEnvironment::Stamp LineItemViewEnvironment::stampOf(const ThemeData& theme) {
  // The address tells another theme object, the fields a change within the same one.
  return {&theme,
          theme.brightness,
          theme.style,
          theme.colorScheme.primary,
          theme.colorScheme.secondary,
          theme.colorScheme.surface,
          theme.textTheme.bodyMedium.fontSize};
}

}  // namespace tessarel
