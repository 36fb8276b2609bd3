/*
 * Turns the changing state of one assessment lookup into the content of a page. The binding made
 * in the constructor drives it: each notification ends in the progress, error or workspace method,
 * which replaces the box's children unless that page is already up. `built_` is what those methods
 * test to avoid rebuilding, and `shown_` is what callers read. Retry only invalidates the
 * provider, and the new outcome arrives through the same binding.
 */
#include "app/screens/assessments/assessment_route_resolver.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <utility>

#include "app/core/route_paths.h"
#include "app/screens/assessments/assessment_detail_screen.h"
#include "app/services/providers/assessment_by_id_provider.h"
#include "app/widgets/layouts/page_app_bar.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"

namespace tessarel {
namespace {

constexpr int kBarHeight = 56;
constexpr int kErrorIconSize = 48;
constexpr int kErrorGap = 12;

}  // namespace

AssessmentRouteResolver::AssessmentRouteResolver(platform::ProviderContainer& container, std::string id,
                                                 bool isSnapshot, std::optional<AssessmentChatIntent> chatIntent,
                                                 TenderWorkspaceBuilder tenderWorkspace,
                                                 MaterialListPageMaker materialList)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      id_(std::move(id)),
      isSnapshot_(isSnapshot),
      chatIntent_(std::move(chatIntent)),
      tenderWorkspace_(std::move(tenderWorkspace)),
      materialList_(std::move(materialList)) {
  set_name("assessment_route_resolver");
  platform::bindProvider(*this, container_, assessmentByIdProvider(id_),
                         [this](const platform::AsyncValue<std::shared_ptr<Assessment>>& state) {
                           // A new fetch re-arms the warning, so a second empty answer is logged
                           // again.
                           if (state.isLoading()) loggedNotFound_ = false;
                           // The error is tested before the value, so a state carrying an error
                           // keeps the error page up even while it is loading again.
                           if (const platform::AsyncError* error = state.error()) {
                             // exception_ptr equality means the same exception object, so a retry
                             // that fails with a new exception is logged even if its text is
                             // identical.
                             if (error->exception != loggedError_) {
                               loggedError_ = error->exception;
                               logError("[AssessmentRouteResolver] failed to load " + id_ + ": " + error->message());
                             }
                             showError("Could not open this assessment.", true);
                           } else if (const std::shared_ptr<Assessment>* assessment = state.value()) {
                             // A value holding a null pointer means the fetch answered with no
                             // record; having no value at all falls through to the spinner.
                             if (*assessment) {
                               showWorkspace(*assessment);
                             } else {
                               if (!state.isLoading() && !loggedNotFound_) {
                                 loggedNotFound_ = true;
                                 logWarning("[AssessmentRouteResolver] assessment " + id_ + " not found");
                               }
                               showError("Assessment not found.", false);
                             }
                           } else {
                             showProgress();
                           }
                         });
}

void AssessmentRouteResolver::on_parent_changed(Gtk::Widget* previousParent) {
  Gtk::Box::on_parent_changed(previousParent);
  // Passes only for a removal: a first placement has no previous parent, and a move between
  // parents still has a current one.
  if (!previousParent || get_parent()) return;
  // Unbinding comes first so that no notification can build a page again after clear(). The
  // constructor alone binds, so a page put back under a parent stays empty.
  platform::unbindProviders(*this);
  clear();
}

void AssessmentRouteResolver::clear() { discardChildren(*this); }

void AssessmentRouteResolver::showScaffold(Gtk::Widget& body) {
  // The old children are discarded first, so `body` must be a new widget and not one already in
  // this box.
  clear();
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  bar->set_name("assessment_route_bar");
  bar->set_size_request(-1, kBarHeight);
  bar->set_margin_start(8);
  auto* back = makeIconButton("assessment_route_back", "arrow_back", "Back");
  back->signal_clicked().connect([this] { navigateBack(*this, kDashboardLocation); });
  bar->pack_start(*back, false, false);
  pack_start(*bar, false, false);
  pack_start(body, true, true);
  show_all();
}

void AssessmentRouteResolver::showProgress() {
  // `built_` starts empty while `shown_` starts as progress; testing `shown_` here would skip the
  // very first spinner.
  if (built_ == Shown::progress) return;
  built_ = shown_ = Shown::progress;
  Gtk::Widget* spinner = makeCentredProgress("assessment_route_progress", kPageProgressSize);
  showScaffold(*spinner);
}

void AssessmentRouteResolver::showError(const std::string& message, bool retry) {
  // `retry` also picks the kind of page. A second call of the same kind returns early and keeps
  // the old message, which works because each kind is used with one fixed text.
  const Shown kind = retry ? Shown::error : Shown::notFound;
  if (built_ == kind) return;
  built_ = shown_ = kind;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = makeCentredColumn("assessment_route_error");
  column->set_spacing(kErrorGap);
  column->pack_start(*makeColoredIcon("error_outline", kErrorIconSize, theme.colorScheme.error), false, false);
  column->pack_start(*makeStyledLabel(message, theme.textTheme.bodyLarge, theme.colorScheme.onSurface,
                                      "assessment_route_error_message"),
                     false, false);
  if (retry) {
    auto* button = makeRaisedButton("assessment_route_retry", "Retry");
    button->signal_clicked().connect([this] { container_.invalidate(assessmentByIdProvider(id_)); });
    column->pack_start(*button, false, false);
  }
  showScaffold(*column);
}

void AssessmentRouteResolver::showWorkspace(const std::shared_ptr<Assessment>& assessment) {
  // The first workspace wins: a record fetched later is not passed on, even if its category has
  // changed.
  if (built_ == Shown::workspace || built_ == Shown::tenderWorkspace) return;
  // The match is exact and case-sensitive. An absent category compares unequal, so it opens the
  // detail screen.
  const bool tender = assessment->category == "TENDERASSESSMENT";
  Gtk::Widget* workspace = nullptr;
  if (tender) {
    if (tenderWorkspace_) workspace = tenderWorkspace_(assessment, isSnapshot_, chatIntent_);
  } else {
    workspace =
        Gtk::make_managed<AssessmentDetailScreen>(container_, assessment, isSnapshot_, chatIntent_, materialList_);
  }
  // With no tender builder, or one that returns null, the current page and `built_` stay as they
  // are, and the next notification with a record tries again.
  if (!workspace) return;
  built_ = shown_ = tender ? Shown::tenderWorkspace : Shown::workspace;
  clear();
  pack_start(*workspace, true, true);
  // show() rather than show_all(), so children the workspace keeps hidden stay hidden.
  workspace->show();
}

}  // namespace tessarel
