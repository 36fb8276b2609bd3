/*
 * Picks the tab's view by precedence: cards already shown win over loading, and loading wins over
 * an error.
 */
#include "app/screens/settings/tabs/integrations_tab_view.h"

namespace tessarel {

IntegrationsTabView integrationsTabViewFor(bool loading, bool hasError, bool cardsShown) {
  if (cardsShown) return IntegrationsTabView::cards;
  if (loading) return IntegrationsTabView::progress;
  if (hasError) return IntegrationsTabView::error;
  return IntegrationsTabView::cards;
}

}  // namespace tessarel
