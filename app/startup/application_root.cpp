/*
 * Keeps the root containers in creation order and moves the view tree from one to the next.
 * createProviderContainer appends a container and makes it global without touching the screen;
 * runApp mounts a view on it and retires those created before it. Between the two calls the old
 * tree stays mounted while the global slot already names the new container.
 */
#include "app/startup/application_root.h"

#include <gtkmm/widget.h>

#include <algorithm>
#include <utility>

#include "platform/async/main_loop.h"
#include "platform/state/global_provider_container.h"
#include "shared/src/logging/provider_error_logging_observer.h"
#include "shared/src/services/brand_logos/rest_brand_logo_service.h"
#include "shared/src/telemetry/frontend_log_relay.h"
#include "shared/src/widgets/brand_logos_notifier.h"
#include "shared/src/widgets/error_view.h"

namespace tessarel {

struct ApplicationRoot::Root {
  // Declared before the container, which holds it until it goes.
  ProviderErrorLoggingObserver observer;
  platform::ProviderContainer container;
  // Declared last, so it is destroyed first, while the container it listens to still exists.
  platform::ProviderSubscription relay;
};

ApplicationRoot::ApplicationRoot(GtkContainer* view, RootViewFactory makeRootView)
    : host_(view), makeRootView_(std::move(makeRootView)) {}

ApplicationRoot::~ApplicationRoot() {
  for (const auto& root : roots_) {
    if (platform::globalProviderContainer() == &root->container) platform::clearGlobalProviderContainer();
  }
}

platform::ProviderContainer& ApplicationRoot::createProviderContainer() {
  auto root = std::make_unique<Root>();
  root->container.addObserver(root->observer);
  platform::setGlobalProviderContainer(root->container);
  root->relay = root->container.listen(frontendLogRelayProvider, [](const std::monostate*, const std::monostate&) {});
  root->container.notifier(brandLogoServiceProvider).setState(std::make_shared<RestBrandLogoService>());
  roots_.push_back(std::move(root));
  return roots_.back()->container;
}

void ApplicationRoot::runApp(platform::ProviderContainer& container) {
  if (view_) gtk_widget_destroy(view_->gobj());
  // Cleared at once, so that mountedView() does not give out the destroyed widget while the new
  // one is built.
  view_ = nullptr;
  mounted_ = &container;
  view_ = ErrorView::buildOrErrorView([this, &container] { return makeRootView_(container); });
  view_->show();
  gtk_container_add(host_, view_->gobj());

  // With containers A, B and C, mounting B retires A and keeps B and C; mounting A retires
  // nothing.
  const auto mountedAt = std::find_if(roots_.begin(), roots_.end(),
                                      [&container](const auto& root) { return &root->container == &container; });
  std::vector<std::unique_ptr<Root>> older(std::make_move_iterator(roots_.begin()), std::make_move_iterator(mountedAt));
  roots_.erase(roots_.begin(), mountedAt);
  for (const auto& root : older) {
    root->relay.close();
    root->container.dispose();
  }
  // Destroyed a turn later: a switch that ends here may still run inside work of the old container.
  if (!older.empty()) {
    // The shared_ptr makes the posted lambda copyable, which a captured vector of unique_ptr would
    // not allow.
    auto retired = std::make_shared<std::vector<std::unique_ptr<Root>>>(std::move(older));
    platform::postToMainLoop([retired] { retired->clear(); });
  }
}

}  // namespace tessarel
