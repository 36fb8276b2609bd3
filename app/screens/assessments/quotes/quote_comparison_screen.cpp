/*
 * Loads a quote request and its assessment and shows them side by side as a comparison grid.
 * Provider results land in request_ and assessment_, and redraw then sets the title and replaces
 * the content of body_ with whatever body() picks for the current state: an error, a spinner, a
 * notice or the grid. A theme change takes the same path. An assessment handed to the constructor
 * is used as it is and no provider is bound for it.
 */
#include "app/screens/assessments/quotes/quote_comparison_screen.h"

#include <utility>

#include "app/core/route_paths.h"
#include "app/screens/assessments/quotes/quote_comparison_view.h"
#include "app/screens/assessments/quotes/quote_request_rules.h"
#include "app/screens/assessments/quotes/quote_screen_parts.h"
#include "app/services/providers/assessment_by_id_provider.h"
#include "app/services/providers/quote_requests_provider.h"
#include "app/widgets/layouts/page_app_bar.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

QuoteComparisonScreen::QuoteComparisonScreen(platform::ProviderContainer& container, std::string assessmentId,
                                             std::string quoteRequestId, std::shared_ptr<Assessment> assessment)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assessmentId_(std::move(assessmentId)),
      quoteRequestId_(std::move(quoteRequestId)),
      preloaded_(std::move(assessment)),
      state_(std::make_shared<QuoteComparisonState>()),
      theme_(ThemeStyleProvider::currentTheme()) {
  set_name("quote_comparison_screen");
  pageAppBar(*this, title_, "quote_comparison", quoteRequestLocation(assessmentId_, quoteRequestId_));
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  followScreenTheme(*this, [this](const ThemeData& theme) {
    theme_ = theme;
    redraw();
  });
  platform::bindProvider(title_, container_, quoteRequestDetailProvider(quoteRequestId_), [this](const Detail& detail) {
    // The page shows no loading mark: a reload of the request on screen leaves it as it is.
    const bool kept = quoteRequestReloadKeepsShown(request_, detail);
    request_ = detail;
    if (!kept) redraw();
  });
  if (!preloaded_) {
    platform::bindProvider(body_, container_, assessmentByIdProvider(assessmentId_), [this](const Found& found) {
      assessment_ = found;
      redraw();
    });
  }
}

QuoteComparisonScreen::~QuoteComparisonScreen() = default;

// Can run before any provider has reported: the title then falls back to "Quote comparison" and
// body() returns a spinner.
void QuoteComparisonScreen::redraw() {
  const QuoteRequest* request = request_ ? request_->value() : nullptr;
  title_.set_markup(styledText(request ? request->title : "Quote comparison", theme_.textTheme.titleLarge,
                               theme_.colorScheme.onSurface));
  discardChildren(body_);
  body_.pack_start(*body(), Gtk::PACK_EXPAND_WIDGET);
  body_.show_all();
}

// Settles the request first and the assessment second, so when both failed only the request's
// error is shown. It never returns null, which redraw relies on when it dereferences the result.
Gtk::Widget* QuoteComparisonScreen::body() {
  const QuoteRequest* request = request_ ? request_->value() : nullptr;
  if (!request) {
    // Reached only without a value, so a result holding both a value and an error still shows the
    // grid.
    if (request_ && request_->hasError()) {
      return quoteLoadError(theme_, "quote_comparison", "Failed to load quote request", request_->error()->message(),
                            [this] { container_.invalidate(quoteRequestDetailProvider(quoteRequestId_)); });
    }
    return quoteLoadSpinner("quote_comparison");
  }
  std::shared_ptr<Assessment> assessment = preloaded_;
  if (!assessment) {
    // Two kinds of null follow: a null found means no value has arrived yet, while a null pointer
    // inside it means the read completed and there is no such assessment.
    const std::shared_ptr<Assessment>* found = assessment_ ? assessment_->value() : nullptr;
    if (!found) {
      if (assessment_ && assessment_->hasError()) {
        return quoteLoadError(theme_, "quote_comparison_assessment", "Failed to load assessment",
                              assessment_->error()->message(),
                              [this] { container_.invalidate(assessmentByIdProvider(assessmentId_)); });
      }
      return quoteLoadSpinner("quote_comparison");
    }
    if (!*found) {
      Gtk::Label* missing = quoteLabel("Assessment not found.", theme_.textTheme.bodyMedium,
                                       theme_.colorScheme.onSurfaceVariant, "quote_comparison_assessment_missing");
      missing->set_halign(Gtk::ALIGN_CENTER);
      missing->set_valign(Gtk::ALIGN_CENTER);
      return missing;
    }
    assessment = *found;
  }
  // Moves only the local pointer; preloaded_ or assessment_ keeps its own reference for the next
  // redraw.
  return Gtk::make_managed<QuoteComparisonView>(container_, *request, std::move(assessment), state_);
}

}  // namespace tessarel
