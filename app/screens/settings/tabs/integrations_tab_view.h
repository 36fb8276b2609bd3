#pragma once

namespace tessarel {

// Which of its three views the Integrations tab shows.
enum class IntegrationsTabView { progress, error, cards };

// The progress view stands only while nothing has been shown yet (the first load, or a retry after an error): once
// the cards are up, reloads keep them and the state inside them, so their toasts and a connect's polling live on.
[[nodiscard]] IntegrationsTabView integrationsTabViewFor(bool loading, bool hasError, bool cardsShown);

}  // namespace tessarel
