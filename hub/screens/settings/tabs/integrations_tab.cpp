/*
 * Builds a static frame of heading, lead text and card once, in the constructor, around the ledger
 * registry section, which alone is given the container.
 */
#include "hub/screens/settings/tabs/integrations_tab.h"

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "hub/features/redesign/finance/finance_ledger_registry.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/clamped_label.h"

namespace cadix {

IntegrationsTab::IntegrationsTab(tessarel::platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("IntegrationsTab");
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->pack_start(*tessarel::makeClampedLabel("Integrations", {.namedSize = "large", .weight = 700}, "", 1), false,
                     false);
  auto* lead = tessarel::makeClampedLabel(
      "Review the accounting ledgers connected to your projects, map their account and tracking references, and pull "
      "payments back into Cadix.",
      {}, "", 3);
  lead->set_opacity(0.8);
  column->pack_start(*lead, false, false);
  auto* registry = Gtk::make_managed<CadixFinanceLedgerRegistrySection>(container);
  // Adds to the column's spacing of 8, so the registry sits 8 + 12 = 20 below the lead text.
  registry->set_margin_top(12);
  column->pack_start(*registry, false, false);
  auto* card =
      Gtk::make_managed<tessarel::ContentCard>(*column, tessarel::ThemeStyleProvider::currentTheme(),
                                               tessarel::ContentCardOptions{.padding = tessarel::EdgeInsets::all(20)});
  // This box carries the outer margin inside the scrolled area, so the margin scrolls with the
  // card: content starts 16 + 20 = 36 from the edge, before any border. Packing without expand
  // keeps a short card from stretching to the window's height.
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page->property_margin() = 16;
  page->pack_start(*card, false, false);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*page);
  pack_start(*scroller, true, true);
  show_all();
}

}  // namespace cadix
