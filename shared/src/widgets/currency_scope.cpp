/*
 * Finds the currency format for a widget by walking up its parents to the nearest scope, and falls
 * back to a default-built format when there is none. update stores the new format before it emits,
 * so a handler that calls format() reads the new value. The user scope only turns a user into a
 * format and passes it to update.
 */
#include "shared/src/widgets/currency_scope.h"

#include "shared/src/models/user.h"

namespace tessarel {

CurrencyScope::CurrencyScope(CurrencyFormat format) : Gtk::Box(Gtk::ORIENTATION_VERTICAL), format_(std::move(format)) {
  set_name("currency_scope");
}

void CurrencyScope::update(CurrencyFormat format) {
  if (format == format_) return;
  format_ = std::move(format);
  changed_.emit();
}

CurrencyScope* CurrencyScope::maybeOf(Gtk::Widget& widget) {
  for (Gtk::Widget* at = &widget; at; at = at->get_parent()) {
    if (auto* scope = dynamic_cast<CurrencyScope*>(at)) return scope;
  }
  return nullptr;
}

CurrencyFormat CurrencyScope::of(Gtk::Widget& widget) {
  const CurrencyScope* scope = maybeOf(widget);
  return scope ? scope->format() : CurrencyFormat{};
}

// The lambda holds a copy of the format, so later updates of the caller's scope don't reach the
// page. `builder` must return a page, as the result is dereferenced.
CurrencyScope::PageBuilder CurrencyScope::wrapRoute(Gtk::Widget& context, PageBuilder builder) {
  return [format = of(context), builder = std::move(builder)]() -> std::unique_ptr<Gtk::Widget> {
    auto scope = std::make_unique<CurrencyScope>(format);
    std::unique_ptr<Gtk::Widget> page = builder();
    Gtk::Widget* held = Gtk::manage(page.release());
    scope->pack_start(*held, Gtk::PACK_EXPAND_WIDGET);
    held->show();
    return scope;
  };
}

std::string currencySymbol(Gtk::Widget& widget) { return CurrencyScope::of(widget).symbol; }

UserCurrencyScope::UserCurrencyScope() : CurrencyScope(resolveCurrencyFormat(nullptr)) {
  set_name("user_currency_scope");
}

void UserCurrencyScope::setUser(const User* user) { update(resolveCurrencyFormat(user)); }

}  // namespace tessarel
