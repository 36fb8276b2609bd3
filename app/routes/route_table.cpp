#include "app/routes/route_table.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>
#include <utility>

#include "app/core/auth_controller.h"
#include "app/core/route_paths.h"
#include "app/router/auth_router.h"
#include "app/router/pending_deep_link_notifier.h"
#include "app/screens/analytics/analytics_screen.h"
#include "app/screens/assessments/assessment_detail_screen.h"
#include "app/screens/assessments/assessment_route_resolver.h"
#include "app/screens/assessments/quotes/customer_quote_detail_screen.h"
#include "app/screens/assessments/quotes/quote_comparison_screen.h"
#include "app/screens/assessments/quotes/quote_request_detail_screen.h"
#include "app/screens/assessments/tender/material_list_tab.h"
#include "app/screens/assessments/tender/tender_assessment_detail_screen.h"
#include "app/screens/auth/login_screen.h"
#include "app/screens/auth/oauth_callback_handler.h"
#include "app/screens/auth/profile_dialog.h"
#include "app/screens/auth/sign_in_landing_screen.h"
#include "app/screens/auth/signup_screen.h"
#include "app/screens/claims/claims_screen.h"
#include "app/screens/claims/event_detail_screen.h"
#include "app/screens/contacts/contact_quote_history_screen.h"
#include "app/screens/contacts/contact_supplier_rates_screen.h"
#include "app/screens/contacts/contacts_screen.h"
#include "app/screens/dashboard/dashboard_screen.h"
#include "app/screens/email/email_inbox_screen.h"
#include "app/screens/email/email_settings_screen.h"
#include "app/screens/files/file_preview_screen.h"
#include "app/screens/files/global_files_screen.h"
#include "app/screens/properties/properties_screen.h"
#include "app/screens/properties/property_detail_screen.h"
#include "app/screens/records/record_detail_screen.h"
#include "app/screens/records/records_screen.h"
#include "app/screens/reports/global_reports_screen.h"
#include "app/screens/reports/report_detail_screen.h"
#include "app/screens/schedule/schedule_screen.h"
#include "app/screens/settings/policy_detail_screen.h"
#include "app/screens/settings/profile_screen.h"
#include "app/screens/settings/settings_screen.h"
#include "app/screens/settings/tabs/custom_prompts_screen.h"
#include "app/screens/settings/tabs/security_settings.h"
#include "app/screens/settings/tabs/user_settings.h"
#include "app/screens/settings/triggers_settings_screen.h"
#include "app/screens/share/public_record_screen.h"
#include "app/screens/share/public_report_screen.h"
#include "app/screens/share/share_resolver_screen.h"
#include "app/screens/tickets/ticket_detail_screen.h"
#include "app/screens/tickets/tickets_screen.h"
#include "app/screens/voice_recording/voice_recording_screen.h"
#include "app/widgets/layouts/page_app_bar.h"
#include "app/widgets/layouts/shell_layout.h"
#include "app/widgets/navigation/sign_out.h"
#include "hub/app/cadix_bar.h"
#include "hub/app/cadix_routes.h"
#include "hub/providers/cadix_company_notifier.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "platform/router/location.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/config/config.h"
#include "shared/src/crm/contact.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/event.h"
#include "shared/src/models/property.h"
#include "shared/src/models/report.h"
#include "shared/src/services/files/file_viewer_item.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/widgets/error_view.h"
#include "shared/src/widgets/route_placeholder.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

using platform::PageKind;
using platform::Route;
using platform::RouteState;

namespace {

const platform::NavigatorKey dashboardNavigatorKey("dashboard");
const platform::NavigatorKey cadixNavigatorKey("cadix");
const platform::NavigatorKey contactsNavigatorKey("contacts");
const platform::NavigatorKey propertiesNavigatorKey("properties");
const platform::NavigatorKey filesNavigatorKey("files");
const platform::NavigatorKey recordsNavigatorKey("records");
const platform::NavigatorKey claimsNavigatorKey("claims");
const platform::NavigatorKey scheduleNavigatorKey("schedule");
const platform::NavigatorKey analyticsNavigatorKey("analytics");
const platform::NavigatorKey settingsNavigatorKey("settings");
const platform::NavigatorKey ticketsNavigatorKey("tickets");
const platform::NavigatorKey reportsNavigatorKey("reports");

using Given = std::vector<std::pair<std::string, std::string>>;

template <class T>
std::shared_ptr<T> payloadAs(const std::any& payload) {
  const auto* held = std::any_cast<std::shared_ptr<T>>(&payload);
  return held ? *held : nullptr;
}

// The contact a contacts route was pushed with; a deep link names only its id, shown as "Contact".
Contact routeContact(const RouteState& state) {
  if (const auto pushed = payloadAs<Contact>(state.payload)) return *pushed;
  Contact placeholder;
  const auto id = state.pathParameters.find("contactId");
  placeholder.uid = id == state.pathParameters.end() ? std::string() : id->second;
  placeholder.displayName = "Contact";
  return placeholder;
}

template <class T>
std::shared_ptr<T> payloadEntry(const RouteState& state, const std::string& key) {
  const auto* map = std::any_cast<platform::RoutePayloadMap>(&state.payload);
  if (!map) return nullptr;
  const auto found = map->find(key);
  return found == map->end() ? nullptr : payloadAs<T>(found->second);
}

template <class T>
std::string idOrNone(const std::shared_ptr<T>& record) {
  return record ? record->id.value_or("") : "none";
}

Route plain(std::string path, platform::PageBuilder page, std::vector<Route> children = {}) {
  Route route;
  route.path = std::move(path);
  route.page = std::move(page);
  route.children = std::move(children);
  return route;
}

Route standard(std::string path, platform::PageBuilder page) {
  Route route = plain(std::move(path), std::move(page));
  route.kind = PageKind::transition;
  return route;
}

Route aboveShell(Route route) {
  route.aboveShell = true;
  return route;
}

constexpr platform::RouteFlags kBack{.backButton = true};
constexpr platform::RouteFlags kOwnHeader{.ownHeader = true};
constexpr platform::RouteFlags kHub{.hub = true};

Route flagged(Route route, platform::RouteFlags flags) {
  route.flags = flags;
  return route;
}

Route redirectOnly(std::string path, platform::Redirect redirect) {
  Route route;
  route.path = std::move(path);
  route.redirect = std::move(redirect);
  return route;
}

platform::PageBuilder placeholder(std::string screen) {
  return [screen = std::move(screen)](const RouteState& state) { return makeRoutePlaceholder(screen, state); };
}

// A placeholder that also names the record of type T the payload carries, as `name`.
template <class T>
platform::PageBuilder placeholderWithRecord(std::string screen, std::string name) {
  return [screen = std::move(screen), name = std::move(name)](const RouteState& state) {
    return makeRoutePlaceholder(screen, state, {{name, idOrNone(payloadAs<T>(state.payload))}});
  };
}

// The report workspace of either report route, showing the report the navigation carried while it loads.
Gtk::Widget* reportWorkspacePage(platform::ProviderContainer& container, const RouteState& state) {
  return Gtk::make_managed<ReportDetailScreen>(container, state.pathParameter("reportId").value_or(""),
                                               payloadAs<Report>(state.payload));
}

platform::Redirect always(std::string location) {
  return [location = std::move(location)](const RouteState&) { return std::optional<std::string>(location); };
}

// The payload of the assessment routes: a map with "assessment" and "isSnapshot", or the assessment itself.
struct AssessmentPayload {
  std::shared_ptr<Assessment> assessment;
  bool isSnapshot = false;
};

AssessmentPayload assessmentPayload(const RouteState& state) {
  AssessmentPayload read;
  if (const auto* map = std::any_cast<platform::RoutePayloadMap>(&state.payload)) {
    read.assessment = payloadEntry<Assessment>(state, "assessment");
    if (const auto snapshot = map->find("isSnapshot"); snapshot != map->end()) {
      if (const bool* flag = std::any_cast<bool>(&snapshot->second)) read.isSnapshot = *flag;
    }
  } else {
    read.assessment = payloadAs<Assessment>(state.payload);
  }
  return read;
}

}  // namespace

Gtk::Widget* makeAssessmentWorkspacePage(platform::ProviderContainer& container, const RouteState& state,
                                         bool tenderRoute) {
  MaterialListPageMaker materialList = [&container](const std::string& assessmentId) -> std::unique_ptr<Gtk::Widget> {
    return std::make_unique<MaterialListTab>(container, assessmentId);
  };
  const AssessmentPayload payload = assessmentPayload(state);
  const std::optional<AssessmentChatIntent> intent = AssessmentChatIntent::fromQueryParameters(state.queryParameters);
  if (payload.assessment) {
    if (tenderRoute || payload.assessment->category == "TENDERASSESSMENT") {
      return Gtk::make_managed<TenderAssessmentDetailScreen>(container, payload.assessment, payload.isSnapshot, intent);
    }
    return Gtk::make_managed<AssessmentDetailScreen>(container, payload.assessment, payload.isSnapshot, intent,
                                                     std::move(materialList));
  }
  const std::string id = state.pathParameter("id").value_or("");
  if (id.empty()) {
    logWarning(tenderRoute ? "[Router] /assessments/tender/:id — NO assessment in extra and no id param; cannot load"
                           : "[Router] /assessments/:id — NO assessment in extra and no id param; cannot load");
    return makeCentredMessagePage("Assessment not found");
  }
  // The tender controller loads the assessment by its id.
  if (tenderRoute) {
    return Gtk::make_managed<TenderAssessmentDetailScreen>(container, std::make_shared<Assessment>(id),
                                                           payload.isSnapshot, intent);
  }
  TenderWorkspaceBuilder tender = [&container](std::shared_ptr<Assessment> assessment, bool isSnapshot,
                                               std::optional<AssessmentChatIntent> chatIntent) -> Gtk::Widget* {
    return Gtk::make_managed<TenderAssessmentDetailScreen>(container, std::move(assessment), isSnapshot,
                                                           std::move(chatIntent));
  };
  return Gtk::make_managed<AssessmentRouteResolver>(container, id, payload.isSnapshot, intent, std::move(tender),
                                                    std::move(materialList));
}

namespace {

Gtk::Widget* sharePage(platform::ProviderContainer& container, const RouteState& state) {
  const std::string ref = state.pathParameter("ref").value_or("");
  if (ref.starts_with("recordpub_")) return Gtk::make_managed<PublicRecordScreen>(container, ref);
  if (ref.starts_with("reportpub_")) return Gtk::make_managed<PublicReportScreen>(container, ref);
  return Gtk::make_managed<ShareResolverScreen>(ref);
}

Gtk::Widget* notFoundPage(const RouteState& state) {
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  page->set_name("not_found_page");
  page->set_valign(Gtk::ALIGN_CENTER);
  auto* code = Gtk::make_managed<Gtk::Label>();
  code->set_name("not_found_code");
  code->set_markup(textSpan("404", {.namedSize = "xx-large", .weight = 700}));
  auto* text = Gtk::make_managed<Gtk::Label>("Page not found: " + state.path);
  text->set_name("not_found_text");
  auto* home = Gtk::make_managed<Gtk::Button>("Go to Dashboard");
  home->set_name("not_found_dashboard");
  home->set_halign(Gtk::ALIGN_CENTER);
  home->get_style_context()->add_class("suggested-action");
  home->signal_clicked().connect([home] { platform::Navigator::of(*home).go(kDashboardLocation); });
  page->pack_start(*code, false, false);
  page->pack_start(*text, false, false);
  page->pack_start(*home, false, false);
  page->show_all();
  return page;
}

// A page whose build failed, as every failed view shows: the error view in the theme on the screen.
Gtk::Widget* errorPage(const RouteState&, const std::string& error) {
  return Gtk::make_managed<ErrorView>(ThemeStyleProvider::currentTheme(), error);
}

// The page of "/file-preview": the preview of a file viewer item, given as the payload or as a map's "item" (with
// its "assessmentId"); any other payload has nothing to preview.
Gtk::Widget* filePreviewPage(const RouteState& state) {
  std::shared_ptr<FileViewerItem> item = payloadAs<FileViewerItem>(state.payload);
  std::string assessmentId;
  if (!item) {
    item = payloadEntry<FileViewerItem>(state, "item");
    if (const auto* map = std::any_cast<platform::RoutePayloadMap>(&state.payload)) {
      if (const auto given = map->find("assessmentId"); given != map->end()) {
        if (const auto* id = std::any_cast<std::string>(&given->second)) assessmentId = *id;
      }
    }
  }
  if (!item) {
    auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    page->set_name("file_preview_page");
    auto* title = Gtk::make_managed<Gtk::Label>("File preview");
    pageAppBar(*page, *title, "file_preview", kDashboardLocation);
    Gtk::Widget* body = makeCentredMessagePage("File preview not available");
    page->pack_start(*body, true, true);
    body->show_all();
    return page;
  }
  auto* screen = Gtk::make_managed<FilePreviewScreen>(*item, assessmentId);
  screen->show_all();
  return screen;
}

std::vector<Route> topLevelRoutes(platform::Ref ref) {
  std::vector<Route> routes;
  routes.push_back(redirectOnly("/", always(kDashboardLocation)));
  routes.push_back(plain(kSignInCallbackLocation, [ref](const RouteState&) -> Gtk::Widget* {
    return Gtk::make_managed<OAuthCallbackHandler>(ref);
  }));
  routes.push_back(plain(kLoginLocation, [ref](const RouteState&) -> Gtk::Widget* {
    return Gtk::make_managed<LoginScreen>(ref.container());
  }));
  routes.push_back(
      plain(kSignupLocation, [](const RouteState&) -> Gtk::Widget* { return Gtk::make_managed<SignupScreen>(); }));
  routes.push_back(plain(kSignInLandingLocation, [ref](const RouteState&) -> Gtk::Widget* {
    return Gtk::make_managed<SignInLandingScreen>(ref.container());
  }));
  routes.push_back(plain(kVoiceRecordingLocation, [ref](const RouteState&) -> Gtk::Widget* {
    return Gtk::make_managed<VoiceRecordingScreen>(ref.container());
  }));
  routes.push_back(
      plain("/s/:ref", [ref](const RouteState& state) -> Gtk::Widget* { return sharePage(ref.container(), state); }));
  routes.push_back(aboveShell(redirectOnly(kAssessmentsLocation, always(kDashboardLocation))));
  routes.push_back(aboveShell(standard(kFilePreviewLocation, filePreviewPage)));
  routes.push_back(aboveShell(standard(kCustomPromptsLocation, [ref](const RouteState&) {
    return Gtk::make_managed<CustomPromptsScreen>(ref.container());
  })));
  routes.push_back(standard("/assessments/:id", [ref](const RouteState& state) {
    return makeAssessmentWorkspacePage(ref.container(), state, false);
  }));
  routes.push_back(standard("/assessments/tender/:id", [ref](const RouteState& state) {
    return makeAssessmentWorkspacePage(ref.container(), state, true);
  }));
  routes.push_back(standard("/assessments/:assessmentId/quotes/:quoteRequestId", [ref](const RouteState& state) {
    return Gtk::make_managed<QuoteRequestDetailScreen>(
        ref.container(), state.pathParameter("assessmentId").value_or(""),
        state.pathParameter("quoteRequestId").value_or(""), payloadEntry<Assessment>(state, "assessment"),
        payloadEntry<QuoteRequestSummary>(state, "summary"));
  }));
  routes.push_back(
      standard("/assessments/:assessmentId/quotes/:quoteRequestId/comparison", [ref](const RouteState& state) {
        return Gtk::make_managed<QuoteComparisonScreen>(
            ref.container(), state.pathParameter("assessmentId").value_or(""),
            state.pathParameter("quoteRequestId").value_or(""), payloadEntry<Assessment>(state, "assessment"));
      }));
  routes.push_back(standard("/assessments/:assessmentId/reports/:reportId",
                            [ref](const RouteState& state) { return reportWorkspacePage(ref.container(), state); }));
  routes.push_back(
      standard("/assessments/:assessmentId/customer-quotes/:customerQuoteId", [ref](const RouteState& state) {
        return Gtk::make_managed<CustomerQuoteDetailScreen>(
            ref.container(), state.pathParameter("assessmentId").value_or(""),
            state.pathParameter("customerQuoteId").value_or(""), payloadEntry<CustomerQuoteSummary>(state, "summary"));
      }));
  return routes;
}

platform::ShellBranch branch(const platform::NavigatorKey& key, std::vector<Route> routes,
                             std::optional<std::string> initialLocation = std::nullopt) {
  platform::ShellBranch made;
  made.navigatorKey = &key;
  made.routes = std::move(routes);
  made.initialLocation = std::move(initialLocation);
  return made;
}

// The mailbox, opened at the route's "alias" when it names one.
platform::PageBuilder emailInboxPage(platform::Ref ref) {
  return [ref](const RouteState& state) -> Gtk::Widget* {
    return Gtk::make_managed<EmailInboxScreen>(ref.container(), state.queryParameter("alias"));
  };
}

// Every route of the tree, children included, as one of the hub's pages.
Route flaggedHub(Route route) {
  route.flags = kHub;
  for (Route& child : route.children) child = flaggedHub(std::move(child));
  return route;
}

// The hub mounted embedded under "/cadix", its backdrop the user's active gradient.
std::vector<Route> cadixRoutes(platform::Ref ref) {
  auto config = std::make_shared<const cadix::CadixConfig>(
      cadix::CadixConfig{.basePath = kHubLocation,
                         .embedded = true,
                         .backgroundGradient = [](Gtk::Widget&, platform::ProviderContainer& container) {
                           const auto& state = container.read(uIPreferencesControllerProvider);
                           return (state.value() ? *state.value() : AppUIPreferences{}).getActiveGradient();
                         }});
  std::vector<Route> routes = cadix::buildCadixRoutes(std::move(config), ref.container());
  for (Route& route : routes) route = flaggedHub(std::move(route));
  return routes;
}

platform::ShellRoute shellRoute(platform::Ref ref) {
  platform::ShellRoute shell;
  shell.page = [ref](platform::BranchContainer& branches) -> Gtk::Widget* {
    platform::ProviderContainer* container = &ref.container();
    return Gtk::make_managed<ShellLayout>(
        branches, ref,
        [container](Gtk::Widget& context) {
          platform::spawn(platform::widgetScope(context),
                          ProfileDialog::show(context, *container, ProfileDialog::Closing::dismissible));
        },
        [container](const std::string& path, bool compact, bool mobile) -> Gtk::Widget* {
          return Gtk::make_managed<cadix::CadixEmbeddedMenuBar>(*container, path, compact, mobile);
        });
  };
  Route settings = plain(kSettingsLocation,
                         [ref](const RouteState& state) -> Gtk::Widget* {
                           return Gtk::make_managed<SettingsScreen>(ref.container(), state.queryParameter("tab"),
                                                                    state.queryParameter("sub"),
                                                                    state.queryParameter("onboarding") == "1");
                         },
                         {redirectOnly("templates", reportTemplatesLegacyRedirect),
                          aboveShell(standard("triggers",
                                              [ref](const RouteState& state) -> Gtk::Widget* {
                                                return Gtk::make_managed<TriggersSettingsScreen>(
                                                    ref.container(), state.queryParameter("assessment").value_or(""),
                                                    triggerSettingsTabFromSlug(state.queryParameter("tab")));
                                              })),
                          flagged(plain("policies/:policyId",
                                        [ref](const RouteState& state) -> Gtk::Widget* {
                                          return Gtk::make_managed<PolicyDetailScreen>(
                                              ref.container(), state.pathParameter("policyId").value_or(""));
                                        }),
                                  kBack),
                          flagged(plain("email", emailInboxPage(ref),
                                        {aboveShell(standard("preferences",
                                                             [ref](const RouteState& state) -> Gtk::Widget* {
                                                               return Gtk::make_managed<EmailSettingsScreen>(
                                                                   ref.container(), state.queryParameter("tab"));
                                                             }))}),
                                  kBack)});
  settings.redirect = reportTemplatesLegacyRedirect;
  shell.branches = {
      branch(dashboardNavigatorKey, {plain(kDashboardLocation,
                                           [ref](const RouteState&) -> Gtk::Widget* {
                                             return Gtk::make_managed<DashboardScreen>(ref.container());
                                           })}),
      branch(cadixNavigatorKey, cadixRoutes(ref), kHubProjectsLocation),
      branch(contactsNavigatorKey,
             {plain(kContactsLocation,
                    [ref](const RouteState&) -> Gtk::Widget* {
                      return Gtk::make_managed<GlobalContactsScreen>(ref.container());
                    },
                    {plain(":contactId/quote-history",
                           [ref](const RouteState& state) -> Gtk::Widget* {
                             return Gtk::make_managed<ContactQuoteHistoryScreen>(ref.container(), routeContact(state));
                           }),
                     plain(":contactId/rates",
                           [ref](const RouteState& state) -> Gtk::Widget* {
                             return Gtk::make_managed<ContactSupplierRatesScreen>(ref.container(), routeContact(state));
                           })})}),
      branch(propertiesNavigatorKey,
             {plain(kPropertiesLocation,
                    [ref](const RouteState&) -> Gtk::Widget* {
                      return Gtk::make_managed<PropertiesScreen>(ref.container());
                    },
                    {flagged(plain(":propertyId",
                                   [ref](const RouteState& state) -> Gtk::Widget* {
                                     const auto property = payloadAs<Property>(state.payload);
                                     if (!property) {
                                       return Gtk::make_managed<PropertiesScreen>(ref.container());
                                     }
                                     return Gtk::make_managed<PropertyDetailScreen>(ref.container(), property);
                                   }),
                             kBack)})}),
      branch(filesNavigatorKey, {flagged(plain(kFilesLocation,
                                               [ref](const RouteState&) -> Gtk::Widget* {
                                                 return Gtk::make_managed<GlobalFilesScreen>(ref.container());
                                               }),
                                         {.backButtonWhenCanPop = true})}),
      branch(
          recordsNavigatorKey,
          {plain(kRecordsLocation,
                 [ref](const RouteState&) -> Gtk::Widget* { return Gtk::make_managed<RecordsScreen>(ref.container()); },
                 {flagged(plain(":recordId",
                                [ref](const RouteState& state) -> Gtk::Widget* {
                                  const auto* record = std::any_cast<RecordItem>(&state.payload);
                                  return Gtk::make_managed<RecordDetailScreen>(
                                      ref.container(), state.pathParameter("recordId").value_or(""),
                                      record ? std::optional<RecordItem>(*record) : std::nullopt);
                                }),
                          kBack)})}),
      branch(claimsNavigatorKey, {plain(kClaimsLocation,
                                        [ref](const RouteState&) -> Gtk::Widget* {
                                          return Gtk::make_managed<ClaimsScreen>(ref.container());
                                        },
                                        {flagged(plain(":eventId",
                                                       [ref](const RouteState& state) -> Gtk::Widget* {
                                                         return Gtk::make_managed<EventDetailScreen>(
                                                             ref.container(), payloadAs<Event>(state.payload));
                                                       }),
                                                 kOwnHeader)})}),
      branch(scheduleNavigatorKey, {plain(kScheduleLocation,
                                          [ref](const RouteState&) -> Gtk::Widget* {
                                            return Gtk::make_managed<ScheduleScreen>(ref.container());
                                          })}),
      branch(analyticsNavigatorKey, {plain(kAnalyticsLocation,
                                           [ref](const RouteState&) -> Gtk::Widget* {
                                             return Gtk::make_managed<AnalyticsScreen>(ref.container());
                                           })}),
      branch(settingsNavigatorKey, {flagged(plain(kProfileLocation,
                                                  [ref](const RouteState&) -> Gtk::Widget* {
                                                    return Gtk::make_managed<ProfileScreen>(ref.container());
                                                  }),
                                            kBack),
                                    settings}),
      branch(ticketsNavigatorKey, {plain(kTicketsLocation,
                                         [ref](const RouteState&) -> Gtk::Widget* {
                                           return Gtk::make_managed<TicketsScreen>(ref.container());
                                         })}),
      branch(reportsNavigatorKey, {plain(kReportsLocation,
                                         [ref](const RouteState& state) -> Gtk::Widget* {
                                           return Gtk::make_managed<GlobalReportsScreen>(
                                               ref.container(), reportsHubViewFromQuery(state.queryParameter("view")));
                                         },
                                         {flagged(plain(":reportId",
                                                        [ref](const RouteState& state) -> Gtk::Widget* {
                                                          return reportWorkspacePage(ref.container(), state);
                                                        }),
                                                  kOwnHeader)})}),
  };
  return shell;
}

// The module on its own (the application started with "--cadix"): its routes at the root, not embedded, so
// "/login", "/settings" and "/profile" are its own; a signed-out user is held on "/login", a signed-in one leaves it
// for "/projects".
std::shared_ptr<platform::Router> cadixStandaloneRouter(platform::Ref& ref, bool signedIn) {
  platform::RouterConfig config;
  config.rootNavigatorKey = &rootNavigatorKey;
  auto mount = std::make_shared<const cadix::CadixConfig>(cadix::CadixConfig{
      .basePath = "",
      .embedded = false,
      .signOut = [](Gtk::Widget& context, platform::ProviderContainer& container) { signOutFrom(context, container); },
      .userSettings = [](platform::ProviderContainer& container) -> Gtk::Widget* {
        // The members tab lists the module's company, read at the moment of use.
        return Gtk::make_managed<UserSettings>(container, [](platform::ProviderContainer& at) {
          const auto* held = at.read(cadix::companyProvider).value();
          return held ? *held : nullptr;
        });
      },
      .securitySettings = [](platform::ProviderContainer& container) -> Gtk::Widget* {
        return Gtk::make_managed<SecuritySettings>(container, false);
      }});
  for (Route& route : cadix::buildCadixRoutes(std::move(mount), ref.container())) {
    config.routes.emplace_back(std::move(route));
  }
  config.redirect = [ref, signedIn](const RouteState& state) -> std::optional<std::string> {
    if (!ref.mounted()) return std::nullopt;
    if (!signedIn && state.path != kLoginLocation) return std::string(kLoginLocation);
    if (signedIn && state.path == kLoginLocation) return std::string("/projects");
    return std::nullopt;
  };
  config.notFound = notFoundPage;
  config.errorPage = errorPage;
  return platform::Router::create(std::move(config));
}

bool& cadixStandaloneFlag() {
  static bool standalone = false;
  return standalone;
}

}  // namespace

void setCadixStandalone(bool standalone) { cadixStandaloneFlag() = standalone; }

bool cadixStandalone() { return cadixStandaloneFlag(); }

std::shared_ptr<platform::Router> authRouter(platform::Ref& ref) {
  const bool signedIn = isSignedIn(ref.watch(authControllerProvider));
  if (cadixStandalone()) return cadixStandaloneRouter(ref, signedIn);
  platform::RouterConfig config;
  config.rootNavigatorKey = &rootNavigatorKey;
  config.routes.reserve(18);
  for (Route& route : topLevelRoutes(ref)) config.routes.emplace_back(std::move(route));
  config.routes.emplace_back(shellRoute(ref));
  config.routes.emplace_back(aboveShell(plain("/tickets/:ticketId", [ref](const RouteState& state) -> Gtk::Widget* {
    return Gtk::make_managed<TicketDetailScreen>(ref.container(), state.pathParameter("ticketId").value_or(""));
  })));
  config.redirect = [ref, signedIn](const RouteState& state) -> std::optional<std::string> {
    if (!ref.mounted()) return std::nullopt;
    return authRedirect(state, signedIn, Config::isTest(), ref.container().notifier(pendingDeepLinkProvider));
  };
  config.notFound = notFoundPage;
  config.errorPage = errorPage;
  return platform::Router::create(std::move(config));
}

std::shared_ptr<platform::Router> AuthRouterNotifier::build() {
  std::shared_ptr<platform::Router> router = authRouter(ref());
  if (previous_) {
    router->takeOver(*previous_);
  } else {
    const std::string start = platform::launchLocation();
    keepStartLocationForSignIn(start, isSignedIn(ref().read(authControllerProvider)),
                               ref().container().notifier(pendingDeepLinkProvider));
    router->start(start);
  }
  previous_ = router;
  return router;
}

const platform::NotifierProvider<AuthRouterNotifier> authRouterProvider =
    platform::NotifierProvider<AuthRouterNotifier>("authRouterProvider").forApplication();

}  // namespace tessarel
