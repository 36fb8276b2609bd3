/*
 * Answers whether an address may be opened and opens it in the desktop's default program through
 * GTK. Both methods share one scheme check, and launch repeats it itself, so callers need not ask
 * canLaunch first.
 */
#include "plugins/url_launcher/url_launcher_plugin.h"

#include <string>

namespace {

constexpr const char* kChannel = "tessarel/url_launcher";

// Only web and mail addresses leave the application; anything else could start a local program.
bool isLaunchable(const std::string& url) {
  // Null when the text has no scheme, as with a bare host name or an empty argument; otherwise a
  // new string that must be freed.
  char* scheme = g_uri_parse_scheme(url.c_str());
  if (!scheme) return false;
  // Schemes are case-insensitive, so "HTTPS" has to match too. The ASCII conversion does not
  // depend on the locale.
  const std::string lower = [&] {
    char* down = g_ascii_strdown(scheme, -1);
    std::string text(down);
    g_free(down);
    return text;
  }();
  g_free(scheme);
  return lower == "http" || lower == "https" || lower == "mailto";
}

std::string urlArgument(const engine::MethodCall& call) {
  if (call.arguments.is_object()) {
    auto url = call.arguments.find("url");
    if (url != call.arguments.end() && url->is_string()) return url->get<std::string>();
  }
  return {};
}

}  // namespace

void url_launcher_plugin_register_with_registrar(engine::PluginRegistrar* registrar) {
  GtkWidget* view = registrar->view();
  registrar->addChannel(kChannel).setMethodCallHandler([view](engine::MethodCall call, engine::MethodResult result) {
    const std::string url = urlArgument(call);
    if (call.method == "canLaunch") {
      result.success(isLaunchable(url));
    } else if (call.method == "launch") {
      if (!isLaunchable(url)) {
        result.error("invalid_url", "Only http, https and mailto addresses can be opened");
        return;
      }
      // Looked up at each launch, since the view's window can change after registration. For a
      // view outside a window GTK returns the topmost widget, hence the window check below.
      GtkWidget* toplevel = view ? gtk_widget_get_toplevel(view) : nullptr;
      GError* error = nullptr;
      if (gtk_show_uri_on_window(GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr, url.c_str(),
                                 GDK_CURRENT_TIME, &error)) {
        result.success(true);
      } else {
        result.error("launch_failed", error ? error->message : "The address could not be opened");
        g_clear_error(&error);
      }
    } else {
      result.notImplemented();
    }
  });
}
