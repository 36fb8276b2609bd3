#pragma once

#include <gtkmm/box.h>
#include <sigc++/connection.h>

#include <string>

#include "app/screens/settings/tabs/integrations_tab_view.h"
#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"

namespace tessarel {

class ContentCard;

// The settings screen's "Integrations" tab: a centred progress indicator ("integrations_loading") until the first
// load has answered, the error view ("integrations_error", "Retry" as "integrations_retry") when it failed, else the
// header card and one IntegrationCard per registry id, kept across later reloads. Each tab made starts one load after
// its first frame. Named "integrations_settings". Main loop only.
class IntegrationsSettings : public Gtk::Box {
 public:
  explicit IntegrationsSettings(platform::ProviderContainer& container);
  ~IntegrationsSettings() override;

  [[nodiscard]] IntegrationsTabView view() const { return view_; }

 private:
  void rebuild();
  void showProgress();
  void showError(const std::string& text);
  void showCards();

  platform::ProviderContainer& container_;
  IntegrationsTabView view_ = IntegrationsTabView::progress;
  bool awaitingStart_ = true;
  bool cardsShown_ = false;
  Gtk::Widget* shown_ = nullptr;
  ContentCard* header_ = nullptr;
  sigc::connection theme_;
  platform::ProviderSubscription integrations_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
