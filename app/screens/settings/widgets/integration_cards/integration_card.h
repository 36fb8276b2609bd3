#pragma once

#include <gtkmm/box.h>
#include <sigc++/connection.h>

#include <cstddef>
#include <optional>
#include <string>

#include "platform/state/provider_container.h"

namespace Gtk {
class Label;
}

namespace tessarel {

class ContentCard;
class DecoratedBox;

// The badge of an integration card: none while no account is enabled, "Active" for one account, "<count> Active"
// from two accounts on (enabled or not).
[[nodiscard]] std::optional<std::string> integrationBadgeText(bool active, std::size_t instanceCount);

// One integration on the Integrations tab: the header ("integration_card_header_<id>", a tap toggles) with the icon
// tile, the name, the badge ("integration_card_badge"), the description and the chevron; expanded, a divider and the
// integration's settings card, made afresh at every expansion and dropped at the collapse. Follows the integrations
// state and the theme live. Named "integration_card_<id>"; draws nothing for an unknown id. Main loop only.
class IntegrationCard : public Gtk::Box {
 public:
  IntegrationCard(platform::ProviderContainer& container, std::string integrationId);
  ~IntegrationCard() override;

  [[nodiscard]] bool expanded() const { return expanded_; }
  void setExpanded(bool expanded);
  // The settings card shown while expanded, else none.
  [[nodiscard]] Gtk::Widget* settingsCard() const { return settings_; }

 private:
  void rebuildHeader();
  void applyPadding();

  platform::ProviderContainer& container_;
  std::string integrationId_;
  bool expanded_ = false;
  bool narrow_ = false;
  Gtk::Box* column_ = nullptr;
  ContentCard* card_ = nullptr;
  Gtk::Box* header_ = nullptr;
  Gtk::Box* body_ = nullptr;
  Gtk::Widget* settings_ = nullptr;
  platform::ProviderSubscription integrations_;
  platform::ProviderSubscription integration_;
  sigc::connection theme_;
};

}  // namespace tessarel
