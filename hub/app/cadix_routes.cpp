/*
 * Builds the module's route table from small factories, each of which fills one Route record.
 * `shellRoute` gathers the section pages as children of one nested shell, and `buildCadixRoutes`
 * puts the pages outside that shell ahead of it. A page builder makes the widget, while a page key
 * tells the router whether two locations are the same page, so routes meant to share a page must
 * give equal keys. The builders run long after this code has returned, hence they hold the
 * configuration by shared pointer and the container by reference.
 */
#include "hub/app/cadix_routes.h"

#include <any>
#include <memory>
#include <utility>

#include "hub/app/cadix_shell.h"
#include "hub/features/finance_hub/finance_tab.h"
#include "hub/features/project_hub/project_tab.h"
#include "hub/models/file_preview_item.h"
#include "hub/screens/cadix_crm_screen.h"
#include "hub/screens/cadix_login_screen.h"
#include "hub/screens/cadix_profile_screen.h"
#include "hub/screens/cadix_settings_screen.h"
#include "hub/screens/file_preview_screen.h"
#include "hub/screens/issue_detail/issue_detail_screen.h"
#include "hub/screens/project/tabs/scoped_tabbed_detail_view.h"
#include "hub/screens/user_files_screen.h"
#include "hub/shared/cadix/cadix_config_scope.h"
#include "platform/router/router_view.h"
#include "shared/src/widgets/route_placeholder.h"

namespace cadix {
namespace {

using tessarel::platform::Route;
using tessarel::platform::RouteState;

// Ignores the route state, so every route given the same text shares one page: "/finance" and
// "/finance/:section" both answer "FinanceTab" and keep one tab.
tessarel::platform::PageKeyOf fixedKey(std::string key) {
  return [key = std::move(key)](const RouteState&) { return key; };
}

Route page(std::string path, tessarel::platform::PageBuilder builder, tessarel::platform::PageKeyOf key) {
  Route route;
  route.path = std::move(path);
  route.page = std::move(builder);
  route.pageKey = std::move(key);
  return route;
}

// The target is used exactly as given: neither the parameters nor the query of the incoming
// location are carried over.
Route redirect(std::string path, std::string target) {
  Route route;
  route.path = std::move(path);
  route.redirect = [target = std::move(target)](const RouteState&) { return std::optional<std::string>(target); };
  return route;
}

// A tab whose one page stays across its module's locations ("/projects" and "/projects/-/<section>", or the
// finance sections): it reads the route again after each move of the module shell it is shown in.
template <class Tab>
tessarel::platform::PageBuilder shellFollowingTab(tessarel::platform::ProviderContainer& container,
                                                  void (Tab::*reread)()) {
  // The member pointer is captured by value, so one template serves tabs whose reread methods have
  // different names.
  return [&container, reread](const RouteState&) -> Gtk::Widget* {
    auto* tab = Gtk::make_managed<Tab>(container);
    // Shared by all copies of the slot, and changeable although the lambda is const. Mapping
    // happens each time the tab is shown again; without the flag each time would add another
    // connection and the tab would reread several times for one move.
    auto following = std::make_shared<bool>(false);
    tab->signal_map().connect([tab, following, reread] {
      if (*following) return;
      // The shell is looked up on map and not on creation, because a new tab has no parent to
      // search through. When none is found the flag stays false and the next map tries again.
      if (CadixShell* shell = CadixShell::of(*tab)) {
        *following = true;
        // A slot of the trackable tab: it goes with the page.
        shell->signalLocationChanged().connect(sigc::mem_fun(*tab, reread));
      }
    });
    return tab;
  };
}

tessarel::platform::PageBuilder projectTab(tessarel::platform::ProviderContainer& container) {
  return shellFollowingTab<ProjectTab>(container, &ProjectTab::locationChanged);
}

tessarel::platform::PageBuilder financeTab(tessarel::platform::ProviderContainer& container) {
  return shellFollowingTab<FinanceTab>(container, &FinanceTab::reread);
}

tessarel::platform::PageBuilder screen(std::string name) {
  return [name = std::move(name)](const RouteState& state) { return tessarel::makeRoutePlaceholder(name, state); };
}

// The item a file's view pushed the preview with; a reload or a typed URL carries none.
std::shared_ptr<FilePreviewItem> previewItemOf(const RouteState& state) {
  // The pointer form of any_cast gives null for an empty payload or one of another type, where the
  // reference form would throw.
  const auto* held = std::any_cast<std::shared_ptr<FilePreviewItem>>(&state.payload);
  return held ? *held : nullptr;
}

// Without an item the preview is the portfolio's tab, the same page as "/projects".
Route filePreview(std::string path, tessarel::platform::ProviderContainer& container) {
  auto portfolio = projectTab(container);
  // The builder and the key both ask `previewItemOf`, so widget and key agree: with an item a
  // preview screen under "FilePreviewScreen", without one the portfolio tab under "ProjectTab". A
  // new case must be added to both.
  return page(
      std::move(path),
      [portfolio](const RouteState& state) -> Gtk::Widget* {
        const std::shared_ptr<FilePreviewItem> item = previewItemOf(state);
        if (!item) return portfolio(state);
        return Gtk::make_managed<FilePreviewScreen>(*item);
      },
      [](const RouteState& state) -> std::string { return previewItemOf(state) ? "FilePreviewScreen" : "ProjectTab"; });
}

// The segments of a resolved path under the shell's own path: "/cadix/projects" under "/cadix" is "projects".
std::string under(const CadixConfig& config, const std::string& path) {
  // The path must lie below the base. For "/cadix/projects" the base has 6 characters and the cut
  // starts at 7, past the slash; the base path itself would put the cut beyond its end, and substr
  // would throw.
  const std::string base = config.resolve("/");
  const std::string full = config.resolve(path);
  // A root base already ends in the slash, so only one character goes; the general cut at 2 would
  // turn "/projects" into "rojects".
  if (base == "/") return full.substr(1);
  return full.substr(base.size() + 1);
}

Route shellRoute(const std::shared_ptr<const CadixConfig>& config, tessarel::platform::ProviderContainer& container) {
  // Used only during this call. Lambdas that outlive it capture the shared pointer or their own
  // strings, never this reference.
  const CadixConfig& at = *config;
  Route shell;
  shell.path = at.resolve("/");
  shell.pageKey = fixedKey("cadix_shell");
  shell.nestedShell = [config, &container](const RouteState&,
                                           tessarel::platform::NestedContainer& children) -> Gtk::Widget* {
    return Gtk::make_managed<CadixShell>(container, config, children);
  };
  // The bare base path is the module's landing path.
  shell.redirect = [landing = at.resolve("/today"), base = shell.path](const RouteState& state) {
    // Accepts the base with and without a trailing slash. "/cadix" goes to "/cadix/today", which
    // the first child redirects on to "/cadix/projects". Any other location, the landing path
    // included, gets no redirect here, so the shell does not send its own children back.
    const bool bare = state.path == base || state.path == base + "/";
    return bare ? std::optional<std::string>(landing) : std::nullopt;
  };
  // Redirect targets are full paths, unlike the child paths below, which are relative to the
  // shell.
  const std::string projects = at.resolve("/projects");
  // Each project has its own key, so moving from "p1" to "p2" changes "project_tab_p1" to
  // "project_tab_p2" and makes a new page, where the portfolio keeps one page for all its
  // sections.
  Route project = page(under(at, "/projects/:projectId"), projectTab(container), [](const RouteState& state) {
    return "project_tab_" + state.pathParameter("projectId").value_or("");
  });
  // Relative to the project, so it covers "/projects/p1/flow". It must be attached before the list
  // below, which copies `project`; a child added later would not reach the shell.
  project.children.push_back(page(":section", projectTab(container), [](const RouteState& state) {
    return "project_tab_" + state.pathParameter("projectId").value_or("") + "_" +
           state.pathParameter("section").value_or("");
  }));
  // The "/projects/-/:section" form is listed ahead of `project`, whose ":projectId" pattern would
  // fit "-" as well. It shares the key "ProjectTab" with "/projects", so the portfolio tab stays
  // and follows the shell's moves instead of being rebuilt.
  shell.children = {
      redirect(under(at, "/today"), projects),
      redirect(under(at, "/my-tasks"), projects + "?who=mine"),
      page(under(at, "/finance"), financeTab(container), fixedKey("FinanceTab")),
      page(under(at, "/finance/:section"), financeTab(container), fixedKey("FinanceTab")),
      page(under(at, "/projects"), projectTab(container), fixedKey("ProjectTab")),
      page(under(at, "/projects/-/:section"), projectTab(container), fixedKey("ProjectTab")),
      project,
      page(
          under(at, "/files"),
          [&container](const RouteState&) -> Gtk::Widget* { return Gtk::make_managed<UserFilesScreen>(container); },
          fixedKey("UserFilesScreen")),
      page(
          under(at, "/crm"),
          [&container](const RouteState&) -> Gtk::Widget* { return Gtk::make_managed<CrmScreen>(container); },
          fixedKey("CrmScreen")),
      filePreview(under(at, "/file-preview"), container),
  };
  // An embedded module has no settings or profile route of its own, just as it has no login page
  // in `buildCadixRoutes`.
  if (!at.embedded) {
    shell.children.push_back(page(
        under(at, "/settings"),
        [&container, config](const RouteState&) -> Gtk::Widget* {
          return Gtk::make_managed<SettingsScreen>(container, config);
        },
        fixedKey("SettingsScreen")));
    shell.children.push_back(page(
        under(at, "/profile"),
        [&container](const RouteState&) -> Gtk::Widget* { return Gtk::make_managed<CadixProfileScreen>(container); },
        fixedKey("ProfileScreen")));
  }
  return shell;
}

}  // namespace

std::vector<Route> buildCadixRoutes(std::shared_ptr<const CadixConfig> config,
                                    tessarel::platform::ProviderContainer& container) {
  std::vector<Route> routes;
  if (!config->embedded) {
    // The path is a literal and not resolved through the configuration. The empty braces leave the
    // page key unset.
    routes.push_back(page(
        "/login", [&container](const RouteState&) -> Gtk::Widget* { return Gtk::make_managed<LoginScreen>(container); },
        {}));
  }
  routes.push_back(page(
      config->resolve("/projects/:projectId/issues/:issueId"),
      [&container, config](const RouteState& state) -> Gtk::Widget* {
        // Outside the shell, so the page carries the module's configuration for the issues it opens.
        auto* scope = Gtk::make_managed<CadixConfigScope>(config);
        // The scope widget is the page's root and the screen its child, so a search up the parents
        // from the screen can reach the configuration. A missing path parameter arrives as empty
        // text.
        scope->pack_start(*Gtk::make_managed<IssueDetailScreen>(
                              container, state.pathParameter("projectId").value_or(""),
                              state.pathParameter("issueId").value_or(""), makeScopedTabbedDetailView),
                          true, true);
        return scope;
      },
      [](const RouteState& state) { return "issue_" + state.pathParameter("issueId").value_or(""); }));
  routes.push_back(shellRoute(config, container));
  return routes;
}

}  // namespace cadix
