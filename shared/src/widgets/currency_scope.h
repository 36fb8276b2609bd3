#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/currency_format.h"

namespace tessarel {

class User;

// Tells every widget below it which currency amounts are shown in. The application's root holds one for the signed-in
// user, an assessment's screens one for the assessment. Main loop only.
class CurrencyScope : public Gtk::Box {
 public:
  using PageBuilder = std::function<std::unique_ptr<Gtk::Widget>()>;

  explicit CurrencyScope(CurrencyFormat format = {});

  // Dependants hear of it only when code or symbol differ.
  void update(CurrencyFormat format);
  [[nodiscard]] const CurrencyFormat& format() const { return format_; }
  // Changes only; dependants connect through maybeOf and read the new format.
  [[nodiscard]] sigc::signal<void()>& signalChanged() { return changed_; }

  // The nearest scope above `widget` (itself included), or null.
  [[nodiscard]] static CurrencyScope* maybeOf(Gtk::Widget& widget);
  // The nearest scope's format, or the default (no code, "$").
  [[nodiscard]] static CurrencyFormat of(Gtk::Widget& widget);

  // For pages and dialogs built away from the caller's part of the tree: reads the caller's format now, once, and
  // returns a builder whose page sits in a scope of that format (the scope owns the page).
  [[nodiscard]] static PageBuilder wrapRoute(Gtk::Widget& context, PageBuilder builder);

 private:
  CurrencyFormat format_;
  sigc::signal<void()> changed_;
};

// The symbol of CurrencyScope::of(widget).
[[nodiscard]] std::string currencySymbol(Gtk::Widget& widget);

// The scope of the signed-in user's currency: the user's own, else their company's, else "$".
class UserCurrencyScope : public CurrencyScope {
 public:
  UserCurrencyScope();

  // None while nobody is signed in or the user is not known yet.
  void setUser(const User* user);
};

// Keeps `scope` on the user that `provider` holds (`userOf(value)` gives it, or null) for as long as the scope
// lives.
template <class P, class UserOf>
void bindUserCurrencyScope(UserCurrencyScope& scope, platform::ProviderContainer& container, const P& provider,
                           UserOf userOf) {
  UserCurrencyScope* shown = &scope;
  platform::bindProvider(
      scope, container, provider,
      [shown, userOf = std::move(userOf)](const typename P::Value& value) { shown->setUser(userOf(value)); });
}

}  // namespace tessarel
