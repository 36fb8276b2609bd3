#include "shared/src/widgets/api_error_snack_bar.h"

#include <gtkmm.h>

#include <memory>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/main_loop.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/color_scheme.h"

namespace tessarel {
namespace {

constexpr const char* kBarName = "api_error_snack_bar";

class SnackBar : public Gtk::Box {
 public:
  explicit SnackBar(const std::string& message) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), text_(message) {
    set_name(kBarName);
    text_.set_name("api_error_snack_bar_text");
    text_.set_line_wrap(true);
    text_.set_xalign(0);
    dismiss_.set_label("Dismiss");
    dismiss_.set_name("api_error_snack_bar_dismiss");
    dismiss_.set_relief(Gtk::RELIEF_NONE);
    pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
    pack_end(dismiss_, Gtk::PACK_SHRINK);
    set_valign(Gtk::ALIGN_END);
    set_halign(Gtk::ALIGN_FILL);
    set_margin_start(16);
    set_margin_end(16);
    set_margin_bottom(16);
    applyColors();
    dismiss_.signal_clicked().connect([this] { dismissLater(); });
    hideTimer_ = platform::Clock::current().timer(ApiErrorSnackBar::kDisplayDuration, [this] { dismissLater(); });
  }

 private:
  // The error colours of the theme's scheme for the brightness GTK is set to.
  void applyColors() {
    const bool dark =
        Gtk::Settings::get_default() && Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme();
    const ColorScheme scheme =
        ColorScheme::tonalSpot(AppTheme::kDefaultSeed, dark ? Brightness::dark : Brightness::light);
    auto css = Gtk::CssProvider::create();
    css->load_from_data("#api_error_snack_bar { background-color: " + scheme.error.css() +
                        "; border-radius: 4px; padding: 6px 8px 6px 16px; }\n"
                        "#api_error_snack_bar_text { color: " +
                        scheme.onError.css() +
                        "; }\n#api_error_snack_bar_dismiss, #api_error_snack_bar_dismiss label { color: " +
                        scheme.onError.css() + "; }\n");
    for (Gtk::Widget* widget :
         {static_cast<Gtk::Widget*>(this), static_cast<Gtk::Widget*>(&text_), static_cast<Gtk::Widget*>(&dismiss_)}) {
      widget->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    }
    if (Gtk::Widget* label = dismiss_.get_child()) {
      label->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    }
  }

  // Removing the bar from inside its own click or timer callback would destroy it mid-call.
  void dismissLater() {
    hideTimer_.cancel();
    platform::postToMainLoop([gone = scope_.token(), this] {
      if (gone.isCancelled()) return;
      if (auto* parent = dynamic_cast<Gtk::Container*>(get_parent())) parent->remove(*this);
    });
  }

  Gtk::Label text_;
  Gtk::Button dismiss_;
  platform::Timer hideTimer_;
  // Work queued on the loop by the bar ends with it.
  platform::CancellationScope scope_;
};

Gtk::Overlay* messengerOf(Gtk::Widget& viewContext) {
  for (Gtk::Widget* widget = &viewContext; widget; widget = widget->get_parent()) {
    if (auto* overlay = dynamic_cast<Gtk::Overlay*>(widget)) return overlay;
  }
  return nullptr;
}

}  // namespace

bool ApiErrorSnackBar::show(Gtk::Widget& viewContext, const std::string& message) {
  Gtk::Overlay* overlay = messengerOf(viewContext);
  if (!overlay) return false;
  for (Gtk::Widget* child : overlay->get_children()) {
    if (child->get_name() == kBarName) static_cast<Gtk::Container*>(overlay)->remove(*child);
  }
  auto* bar = Gtk::manage(new SnackBar(message));
  overlay->add_overlay(*bar);
  bar->show_all();
  return true;
}

void ApiErrorSnackBar::install() {
  CentralizedErrorHandler::instance().setPresenter(
      [](ViewContext& where, const std::string& message) { (void)show(widgetOf(where), message); });
}

// A view context is the widget itself, seen through an opaque type by the layers below the views.
ViewContext& viewContextOf(Gtk::Widget& widget) { return *reinterpret_cast<ViewContext*>(&widget); }

Gtk::Widget& widgetOf(ViewContext& context) { return *reinterpret_cast<Gtk::Widget*>(&context); }

void CentralizedErrorHandlingContextExtension::handleError(Gtk::Widget& viewContext, const std::exception_ptr& error,
                                                           std::string_view context) noexcept {
  CentralizedErrorHandler::instance().handleException(
      error, context,
      ErrorHandlingOptions{.showToUser = true, .viewContext = &viewContextOf(viewContext), .canRetry = false});
}

}  // namespace tessarel
