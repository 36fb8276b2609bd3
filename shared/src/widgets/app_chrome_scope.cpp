/*
 * Holds a gradient and a header height for the widgets below it, which look the scope up through
 * their parents. Both values are stored before the signal fires, so a listener reads the new pair.
 */
#include "shared/src/widgets/app_chrome_scope.h"

namespace tessarel {

AppChromeScope::AppChromeScope(LinearGradient gradient, double headerHeight)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), gradient_(std::move(gradient)), headerHeight_(headerHeight) {
  set_name("app_chrome_scope");
}

void AppChromeScope::update(LinearGradient gradient, double headerHeight) {
  if (gradient == gradient_ && headerHeight == headerHeight_) return;
  gradient_ = std::move(gradient);
  headerHeight_ = headerHeight;
  changed_.emit();
}

AppChromeScope* AppChromeScope::maybeOf(Gtk::Widget& widget) {
  // Starts at the parent, so a scope passed in finds the one around it.
  for (Gtk::Widget* ancestor = widget.get_parent(); ancestor; ancestor = ancestor->get_parent()) {
    if (auto* scope = dynamic_cast<AppChromeScope*>(ancestor)) return scope;
  }
  return nullptr;
}

}  // namespace tessarel
