/*
 * Binds the issue's provider state to the page and turns each state into a spinner, a message or
 * the issue itself. The bound callback chooses the case, and showMessage and showIssue fill the
 * content area below the bar. body_, sprint_ and kind_ describe what that area holds at the
 * moment, so they change only together with it. An issue of the same page kind is updated in
 * place, while any other change clears the area and builds it anew.
 */
#include "hub/screens/issue_detail/issue_detail_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/scoped_issue_tabs.h"
#include "hub/screens/issue_detail/issue_detail_body.h"
#include "hub/screens/issue_detail/issue_detail_parts.h"
#include "hub/screens/issue_detail/sprint_overview_tab.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/async_value.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_type.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using Issue = IssueDetailNotifier::Issue;

// Names the plain frame that showIssue builds itself. The tabbed name is used too, when no page
// builder was given or the builder returned null.
std::string frameNameOf(IssuePageKind kind) {
  switch (kind) {
    case IssuePageKind::tabbedView:
      return "scoped_tabbed_detail_view";
    case IssuePageKind::sprintLeaf:
      return "sprint_leaf_scaffold";
    case IssuePageKind::body:
      break;
  }
  return "issue_detail_page";
}

}  // namespace

IssueDetailScreen::IssueDetailScreen(platform::ProviderContainer& container, std::string projectId, std::string issueId,
                                     ScopedPageBuilder scopedPage)
    : container_(container),
      projectId_(std::move(projectId)),
      issueId_(std::move(issueId)),
      scopedPage_(std::move(scopedPage)) {
  set_name("issue_detail_screen");
  bar_.set_border_width(6);
  // Shown by the state alone: there is no bar while the issue first loads.
  bar_.set_no_show_all(true);
  Gtk::Button* back = tessarel::makeIconButton(*tessarel::makeMaterialIcon("arrow_back", 22), "Back");
  back->set_name("issue_detail_back");
  // Back does nothing when this page is the only one on the navigator.
  back->signal_clicked().connect([this] {
    const platform::Navigator navigator = platform::Navigator::of(*this);
    if (navigator.canPop()) navigator.pop();
  });
  bar_.pack_start(*back, false, false);
  title_.set_name("issue_detail_title");
  title_.set_xalign(0);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  title_.get_style_context()->add_class("title");
  bar_.pack_start(title_, true, true);
  bar_.pack_end(barEnd_, false, false);
  // The bar is left out of the show_all below, so its children are made visible here; a later
  // bar_.show() would otherwise reveal an empty bar.
  bar_.show_all_children();
  page_.pack_start(bar_, false, false);
  page_.pack_start(content_, true, true);
  add(page_);
  show_all();
  // Bound last, since the callback writes to the title, bar and content, which are all in place by
  // now.
  platform::bindProvider(
      content_, container_, issueDetailProvider(issueId_), [this](const platform::AsyncValue<Issue>& state) {
        // A held issue is tested before loading and error, so it stays on screen while a refresh
        // runs or after one fails. The pointer tells whether there is a value at all, and the
        // value itself may be a null issue.
        if (const Issue* held = state.value()) {
          if (*held) {
            showIssue(*held);
            return;
          }
          // A null issue means "not found" only once loading has ended; until then it falls
          // through to the error or the spinner.
          if (!state.isLoading()) {
            auto* text =
                Gtk::make_managed<IssueText>("Issue not found", IssueText::Role::body, "issue_detail_not_found");
            text->set_halign(Gtk::ALIGN_CENTER);
            showMessage("Issue", *text);
            return;
          }
        }
        // Reached only without an issue to show, so a failed refresh never replaces one that is
        // already displayed.
        if (state.hasError()) {
          Gtk::Widget* failure = makeIssueLoadFailure(
              tessarel::describeException(state.error()->exception).text, "issue_detail_error_text",
              "issue_detail_retry",
              [this] { platform::spawn(scope_, container_.notifier(issueDetailProvider(issueId_)).refresh()); });
          showMessage("Issue", *failure);
          return;
        }
        // Neither an issue nor an error is left to show, so the page goes back to the bare
        // spinner, and the bar hides with its old title and buttons.
        clearContent();
        bar_.hide();
        auto* spinner = Gtk::make_managed<Gtk::Spinner>();
        spinner->set_name("issue_detail_loading");
        spinner->set_size_request(32, 32);
        spinner->start();
        content_.pack_start(*spinner, true, false);
        content_.show_all();
      });
}

IssueDetailScreen::~IssueDetailScreen() = default;

// Empties the content and the bar's end, which drops the Refresh button. The raw pointers refer to
// managed widgets inside the content, so they must be reset with it, or showIssue would update
// destroyed widgets. Resetting kind_ makes the next issue build a new page.
void IssueDetailScreen::clearContent() {
  clearIssueBox(content_);
  tessarel::discardChildren(barEnd_);
  body_ = nullptr;
  sprint_ = nullptr;
  kind_.reset();
}

// Takes a managed widget that has no parent yet and packs it after the old content is gone. The
// bar is shown so that Back can be reached from an error as well.
void IssueDetailScreen::showMessage(const std::string& title, Gtk::Widget& content) {
  clearContent();
  title_.set_text(title);
  bar_.show();
  content.set_valign(Gtk::ALIGN_CENTER);
  content_.pack_start(content, true, true);
  content_.show_all();
}

void IssueDetailScreen::showIssue(const Issue& issue) {
  const IssuePageKind kind = issuePageKindFor(*issue);
  title_.set_text(issuePageTitle(*issue, kind));
  bar_.show();
  // Same kind as before: the existing overview gets the new issue and its widgets stay. When a
  // childless sprint gains a child, the kind goes from sprintLeaf to tabbedView and the page is
  // rebuilt.
  if (kind_ == kind && (body_ || sprint_)) {
    if (body_) body_->update(issue);
    if (sprint_) sprint_->update(issue);
    return;
  }
  clearContent();
  kind_ = kind;
  const bool sprint = tessarel::LineItemType::fromString(issue->lineItemType) == tessarel::LineItemType::SPRINT;
  Gtk::Widget* overview = nullptr;
  // The kind is tested as well, so that the body kind is always given IssueDetailBody. A sprint
  // with children shows the sprint overview inside the tabbed page, and a task with children the
  // detail body.
  if (sprint && kind != IssuePageKind::body) {
    sprint_ = Gtk::make_managed<SprintOverviewTab>(container_, issue, projectId_);
    overview = sprint_;
  } else {
    body_ = Gtk::make_managed<IssueDetailBody>(container_, issue, issueId_, projectId_);
    overview = body_;
  }
  if (kind != IssuePageKind::body) {
    Gtk::Button* refresh = tessarel::makeIconButton(*tessarel::makeMaterialIcon("refresh", 20), "Refresh");
    // For issue "42" the button is "refresh_scoped_42" in the tabbed view and
    // "refresh_sprint_leaf_42" for a childless sprint.
    refresh->set_name((kind == IssuePageKind::tabbedView ? "refresh_scoped_" : "refresh_sprint_leaf_") + issueId_);
    refresh->signal_clicked().connect([this] { refreshScopedIssue(scope_, container_, issueId_, projectId_); });
    barEnd_.pack_start(*refresh, false, false);
    barEnd_.show_all();
  }
  Gtk::Widget* page = nullptr;
  if (kind == IssuePageKind::tabbedView && scopedPage_) page = scopedPage_(container_, issue, projectId_, *overview);
  // A builder that returns null must not have packed the overview, because a widget can have only
  // one parent and this frame takes it.
  if (!page) {
    auto* frame = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    frame->set_name(frameNameOf(kind));
    frame->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
    frame->pack_start(*overview, true, true);
    page = frame;
  }
  content_.pack_start(*page, true, true);
  content_.show_all();
}

}  // namespace cadix
