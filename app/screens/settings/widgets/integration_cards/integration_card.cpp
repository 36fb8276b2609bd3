/*
 * Builds one integration's card: a clickable header and a body that holds the settings form only
 * while the card is open. The constructor lays out the fixed frame once; after that rebuildHeader
 * replaces the header's content and setExpanded fills or empties the body. Integration state
 * changes, theme changes and toggles all lead to rebuildHeader, which reads the current state from
 * the container instead of taking it from the event. An id without a descriptor leaves header_ and
 * body_ null, and the methods that can run later test for that before they touch a widget.
 */
#include "app/screens/settings/widgets/integration_cards/integration_card.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <memory>
#include <utility>

#include "app/screens/assessments/widgets/integrations/export_text.h"
#include "app/screens/settings/widgets/integration_cards/accounting_integration_settings.h"
#include "app/screens/settings/widgets/integration_cards/fergus_integration_settings.h"
#include "shared/src/providers/integrations/integrations_controller.h"
#include "shared/src/services/integrations/integration_registry.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/utf8_append.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {

namespace {

// Asks the provider first and falls back to a registry build with a null second argument, so the
// header can still be drawn when the provider has nothing for this id. Null means that the
// container is disposed or that neither source gave a descriptor.
std::shared_ptr<const Integration> descriptorOf(platform::ProviderContainer& container, const std::string& id) {
  if (container.isDisposed()) return nullptr;
  if (std::shared_ptr<const Integration> found = container.read(integrationProvider(id))) return found;
  return IntegrationRegistry::build(id, nullptr);
}

// Chooses the form by id. The result is a managed widget, so the box it is packed into takes it
// over. An id without a form of its own gets a muted line of text, so setExpanded has a widget to
// pack there too.
Gtk::Widget* settingsCardFor(platform::ProviderContainer& container, const std::string& id) {
  if (id == "fergus") return Gtk::make_managed<FergusIntegrationSettings>(container);
  if (id == "xero") return Gtk::make_managed<AccountingIntegrationSettings>(container, AccountingExportKind::xero);
  if (id == "quickbooks") {
    return Gtk::make_managed<AccountingIntegrationSettings>(container, AccountingExportKind::quickBooks);
  }
  if (id == "myob") return Gtk::make_managed<AccountingIntegrationSettings>(container, AccountingExportKind::myob);
  return makeExportText("Settings for this integration are not yet available.", ExportTextRole::muted);
}

}  // namespace

std::optional<std::string> integrationBadgeText(bool active, std::size_t instanceCount) {
  if (!active) return std::nullopt;
  // A count of 0 or 1 reads "Active" as long as active is true; with a count of 3 the text is "3
  // Active".
  if (instanceCount < 2) return "Active";
  return std::to_string(instanceCount) + " Active";
}

IntegrationCard::IntegrationCard(platform::ProviderContainer& container, std::string integrationId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), integrationId_(std::move(integrationId)) {
  set_name("integration_card_" + integrationId_);
  // Returning here leaves header_ and body_ null and connects no listeners, so the card stays an
  // empty box and setExpanded does nothing on it.
  if (!descriptorOf(container_, integrationId_)) return;
  column_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* tap = Gtk::make_managed<Gtk::EventBox>();
  tap->set_name("integration_card_header_" + integrationId_);
  header_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  tap->add(*header_);
  // Toggling replaces the children of header_, but the event box itself stays, so it survives the
  // rebuild it starts from its own handler. Returning true ends the handling of the event here.
  tap->signal_button_release_event().connect([this](GdkEventButton*) {
    setExpanded(!expanded_);
    return true;
  });
  column_->pack_start(*tap, false, false);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column_->pack_start(*body_, false, false);
  card_ = Gtk::make_managed<ContentCard>(*column_, ThemeStyleProvider::currentTheme());
  pack_start(*card_, false, false);
  rebuildHeader();
  show_all();
  // Set after the show_all above, then hidden: from here on only setExpanded shows the body, and a
  // show_all from a parent cannot open a collapsed card.
  body_->set_no_show_all(true);
  body_->hide();
  integrations_ = container_.listen(integrationsControllerProvider,
                                    [this](const IntegrationsState*, const IntegrationsState&) { rebuildHeader(); });
  using Found = std::shared_ptr<const Integration>;
  // The header is not redrawn from here; rebuildHeader reads this provider through descriptorOf
  // whenever it runs.
  integration_ = container_.listen(integrationProvider(integrationId_), [this](const Found*, const Found&) {});
  // The card's decoration and the header's colours are computed from the theme when they are
  // built, so both are made again for a new one.
  theme_ = ThemeStyleProvider::signalScreenThemeChanged().connect([this](const ThemeData& theme) {
    card_->setDecoration(ContentCard::decorationFor(theme));
    rebuildHeader();
  });
  // The breakpoint is checked at each allocation, but the margins are written only when it is
  // crossed; writing margins asks for another layout, which would otherwise repeat.
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    if (ResponsiveBreakpoints::isMobile(*this) != narrow_) applyPadding();
  });
  applyPadding();
}

// The theme signal does not belong to this card and the slot captures this, so it must be
// disconnected before the card goes.
IntegrationCard::~IntegrationCard() { theme_.disconnect(); }

void IntegrationCard::applyPadding() {
  narrow_ = ResponsiveBreakpoints::isMobile(*this);
  const int spacing = narrow_ ? 16 : 20;
  header_->property_margin() = spacing;
  body_->property_margin_start() = spacing;
  body_->property_margin_end() = spacing;
  body_->property_margin_bottom() = spacing;
}

void IntegrationCard::setExpanded(bool expanded) {
  // Asking for the state the card already has changes nothing, so an open form keeps what has been
  // typed into it.
  if (!body_ || expanded == expanded_) return;
  expanded_ = expanded;
  discardChildren(*body_);
  // Cleared together with the children, so that settingsCard() does not hand out a widget that has
  // left the body.
  settings_ = nullptr;
  if (expanded_) {
    auto* divider = Gtk::make_managed<Gtk::Separator>();
    body_->pack_start(*divider, false, false);
    settings_ = settingsCardFor(container_, integrationId_);
    body_->pack_start(*settings_, false, false);
    // The body is left out of its ancestors' show_all, so its children are shown here.
    divider->show();
    settings_->show_all();
    body_->show();
  } else {
    body_->hide();
  }
  // Runs after expanded_ has changed, because the chevron is chosen from it.
  rebuildHeader();
}

void IntegrationCard::rebuildHeader() {
  if (!header_ || container_.isDisposed()) return;
  const std::shared_ptr<const Integration> descriptor = descriptorOf(container_, integrationId_);
  // Tested before the old children are discarded: without a descriptor the header keeps what it
  // last showed.
  if (!descriptor) return;
  const IntegrationsState& state = container_.read(integrationsControllerProvider);
  const bool active = state.hasEnabledInstance(integrationId_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  discardChildren(*header_);

  auto* tile = Gtk::make_managed<DecoratedBox>(BoxDecoration{
      .color = active ? theme.colorScheme.primary.withOpacity(0.1) : theme.colorScheme.surfaceContainerHighest,
      .radius = BorderRadius::circular(8)});
  tile->set_name("integration_card_tile");
  tile->set_size_request(48, 48);
  tile->set_valign(Gtk::ALIGN_CENTER);
  // The Material icon is a character of the icon font, so the descriptor's value is encoded as
  // UTF-8 text before it goes into the label's markup.
  std::string glyph;
  appendUtf8(glyph, descriptor->icon());
  auto* icon = Gtk::make_managed<Gtk::Label>();
  icon->set_markup(
      materialIconMarkup(glyph, 24, active ? theme.colorScheme.primary : theme.colorScheme.onSurface.withOpacity(0.5)));
  tile->pack_start(*icon, true, true);
  header_->pack_start(*tile, false, false);

  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* titleRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  titleRow->pack_start(
      *makeExportText(std::string(descriptor->name()), ExportTextRole::heading, "integration_card_name"), false, false);
  // No badge is built while no account is enabled; the title then stands alone in its row.
  if (const std::optional<std::string> badge = integrationBadgeText(active, state.getInstanceCount(integrationId_))) {
    const Color green = semanticColors(theme).success;
    auto* pill = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = green.withOpacity(0.12), .radius = BorderRadius::circular(12)});
    pill->set_name("integration_card_badge");
    pill->set_valign(Gtk::ALIGN_CENTER);
    auto* inside = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    inside->property_margin_start() = 8;
    inside->property_margin_end() = 8;
    inside->property_margin_top() = 2;
    inside->property_margin_bottom() = 2;
    inside->pack_start(*makeColoredIcon("check_circle", 12, green), false, false);
    inside->pack_start(*makeStyledLabel(*badge, theme.textTheme.labelSmall, green, "integration_card_badge_text"),
                       false, false);
    pill->pack_start(*inside, false, false);
    titleRow->pack_start(*pill, false, false);
  }
  texts->pack_start(*titleRow, false, false);
  texts->pack_start(*makeExportText(std::string(descriptor->description()), ExportTextRole::muted), false, false);
  header_->pack_start(*texts, true, true);
  header_->pack_end(*makeColoredIcon(expanded_ ? "expand_less" : "expand_more", 24, theme.colorScheme.onSurface), false,
                    false);
  // New GTK 3 widgets start hidden, and a rebuild after construction has no other show_all to
  // reveal them.
  header_->show_all();
}

}  // namespace tessarel
