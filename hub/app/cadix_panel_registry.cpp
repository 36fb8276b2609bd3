/*
 * Maps each panel kind to a fixed string key and, through a program-wide map, to the function that
 * builds the widget for that kind. The kind table supplies the key and the view name, and
 * ensureCadixPanelsRegistered fills the map, first with a plain card for every kind and then with
 * the real builders. That call has to come before panelBodyFor, which turns a request's kind into
 * its key, looks the builder up and runs it, and throws if it finds none. The map has no lock, so
 * registration and lookup belong on one thread.
 */
#include "hub/app/cadix_panel_registry.h"

#include <gtkmm/label.h>

#include <array>
#include <map>
#include <stdexcept>
#include <utility>

#include "hub/features/finance_hub/approvals/contact_panel_body.h"
#include "hub/features/finance_hub/approvals/invoice_panel_body.h"
#include "hub/features/finance_hub/receivables/payment_panel_body.h"
#include "hub/features/project_hub/capture/capture_sheet_body.h"
#include "hub/features/project_hub/flow/task_panel_body.h"
#include "hub/features/project_hub/intercept/intercept_sheet_body.h"
#include "hub/features/project_hub/invoices/money_record_panels.h"
#include "hub/features/project_hub/invoices/purchase_order_panel_body.h"
#include "hub/features/project_hub/log/daily_log_panel_body.h"
#include "hub/features/project_hub/overview/programme_context_pane_body.h"
#include "hub/features/project_hub/project_documents_body.h"
#include "hub/features/project_hub/variations/variation_panel_body.h"
#include "hub/shared/cadix/cadix_primitives.h"

namespace cadix {
namespace {

// One row ties a kind to its registry key and to the name of its view. Both strings are literals,
// so the pointers stay valid for the whole run and the table can be constexpr.
struct KindEntry {
  PanelKind kind;
  const char* key;
  const char* body;
};

// In the order the bodies are registered.
constexpr std::array<KindEntry, 13> kKinds{{
    {PanelKind::programme, "pane:programme", "ProgrammeContextPaneBody"},
    {PanelKind::task, "inspect:task", "TaskPanelBody"},
    {PanelKind::invoice, "inspect:invoice", "InvoiceInspectorBody"},
    {PanelKind::purchaseOrder, "inspect:po", "PurchaseOrderInspectorBody"},
    {PanelKind::variation, "inspect:variation", "VariationInspectorBody"},
    {PanelKind::claim, "inspect:claim", "ClaimInspectorBody"},
    {PanelKind::retention, "inspect:retention", "RetentionInspectorBody"},
    {PanelKind::payment, "inspect:payment", "PaymentInspectorBody"},
    {PanelKind::dailyLog, "inspect:daily-log", "DailyLogInspectorBody"},
    {PanelKind::contact, "inspect:contact", "ContactInspectorBody"},
    {PanelKind::documents, "inspect:documents", "ProjectDocumentsBody"},
    {PanelKind::intercept, "sheet:intercept", "InterceptSheetBody"},
    {PanelKind::capture, "sheet:capture", "CaptureSheetBody"},
}};

// Scans the table from the top and returns a reference into it, which never dangles because the
// table is static. A kind without a row gets the first entry, so it would answer to
// "pane:programme"; a new PanelKind therefore needs its own row here before its key or name is
// used.
const KindEntry& entryOf(PanelKind kind) {
  for (const KindEntry& entry : kKinds) {
    if (entry.kind == kind) return entry;
  }
  return kKinds.front();
}

// The map is a function-local static, built on the first call. Code that registers a body during
// static initialisation therefore still finds a constructed map, whatever the order of the
// translation units.
std::map<std::string, PanelBodyBuilder>& registry() {
  static std::map<std::string, PanelBodyBuilder> builders;
  return builders;
}

// Until the views of the project, money and finance sections arrive: a card naming the body and its request.
Gtk::Widget* standInBody(Gtk::Widget&, tessarel::platform::ProviderContainer&, const PanelRequestPtr& request) {
  // The view name serves twice, as the card's title and as its widget name, so a task request
  // gives a card titled and named "TaskPanelBody" with the request's URL token as its text.
  const std::string name = panelBodyName(request->kind());
  auto* text = Gtk::make_managed<Gtk::Label>(request->urlToken());
  text->set_xalign(0);
  text->set_selectable(true);
  auto* card = Gtk::make_managed<CadixCard>(*text, CadixCardOptions{.title = name});
  card->set_name(name);
  card->show_all();
  return card;
}

}  // namespace

std::string panelRegistryKey(PanelKind kind) { return entryOf(kind).key; }

std::string panelBodyName(PanelKind kind) { return entryOf(kind).body; }

// The subscript inserts a missing key and overwrites a present one. ensureCadixPanelsRegistered
// depends on the overwrite, since it registers keys twice.
void registerPanelBody(const std::string& key, PanelBodyBuilder builder) { registry()[key] = std::move(builder); }

Gtk::Widget* panelBodyFor(Gtk::Widget& context, tessarel::platform::ProviderContainer& container,
                          const PanelRequestPtr& request) {
  // The key comes from the request itself and not from the caller, which is what lets the builders
  // cast the request to the concrete type of their kind without a check.
  const std::string key = panelRegistryKey(request->kind());
  const auto found = registry().find(key);
  // A key registered with an empty std::function counts as missing too; calling it would otherwise
  // raise std::bad_function_call, which does not say which key is at fault.
  if (found == registry().end() || !found->second) throw std::logic_error("No panel body registered for " + key);
  return found->second(context, container, request);
}

void ensureCadixPanelsRegistered() {
  static bool registered = false;
  if (registered) return;
  // The flag is set before any work, so a nested call would return at once. The first call
  // overwrites whatever was registered earlier under the table's keys; a replacement made after it
  // stays, because later calls return above.
  registered = true;
  for (const KindEntry& entry : kKinds) registerPanelBody(entry.key, standInBody);
  registerPanelBody(panelRegistryKey(PanelKind::capture),
                    [](Gtk::Widget&, tessarel::platform::ProviderContainer& container,
                       const PanelRequestPtr& request) -> Gtk::Widget* {
                      // static_pointer_cast does no runtime check; it is valid only while requests
                      // of kind capture are CaptureSheet objects. The result shares ownership with
                      // the caller's pointer, so the body can keep the request alive by holding
                      // it.
                      return Gtk::make_managed<CaptureSheetBody>(container,
                                                                 std::static_pointer_cast<const CaptureSheet>(request));
                    });
  registerPanelBody(panelRegistryKey(PanelKind::variation),
                    [](Gtk::Widget&, tessarel::platform::ProviderContainer& container,
                       const PanelRequestPtr& request) -> Gtk::Widget* {
                      // This body takes a plain reference, so no shared ownership passes with the
                      // argument, unlike the builders that cast the pointer.
                      auto* body = Gtk::make_managed<VariationInspectorBody>(
                          container, static_cast<const VariationInspector&>(*request));
                      // GTK 3 widgets start hidden, and show_all reveals the body with its
                      // children, apart from those marked no-show-all.
                      body->show_all();
                      return body;
                    });
  registerPanelBody(panelRegistryKey(PanelKind::documents),
                    [](Gtk::Widget&, tessarel::platform::ProviderContainer& container, const PanelRequestPtr& request) {
                      auto* body = Gtk::make_managed<ProjectDocumentsBody>(
                          container, std::static_pointer_cast<const ProjectDocumentsInspector>(request));
                      body->show_all();
                      // The lambda states no return type, so the cast makes it Gtk::Widget*, as
                      // the other builders declare in their signatures.
                      return static_cast<Gtk::Widget*>(body);
                    });
  registerPanelBody(panelRegistryKey(PanelKind::dailyLog),
                    [](Gtk::Widget&, tessarel::platform::ProviderContainer& container, const PanelRequestPtr& request) {
                      auto* body = Gtk::make_managed<DailyLogInspectorBody>(
                          container, std::static_pointer_cast<const DailyLogInspector>(request));
                      body->show_all();
                      return static_cast<Gtk::Widget*>(body);
                    });
  registerPanelBody(panelRegistryKey(PanelKind::purchaseOrder),
                    [](Gtk::Widget&, tessarel::platform::ProviderContainer& container,
                       const PanelRequestPtr& request) -> Gtk::Widget* {
                      // The widget is returned without a show call here, so its visibility is left
                      // to the body or to whoever places it.
                      return Gtk::make_managed<PurchaseOrderInspectorBody>(
                          container, std::static_pointer_cast<const PurchaseOrderInspector>(request));
                    });
  registerPanelBody(panelRegistryKey(PanelKind::claim),
                    [](Gtk::Widget&, tessarel::platform::ProviderContainer& container,
                       const PanelRequestPtr& request) -> Gtk::Widget* {
                      return Gtk::make_managed<ClaimInspectorBody>(
                          container, std::static_pointer_cast<const ClaimInspector>(request));
                    });
  registerPanelBody(panelRegistryKey(PanelKind::retention),
                    [](Gtk::Widget&, tessarel::platform::ProviderContainer& container,
                       const PanelRequestPtr& request) -> Gtk::Widget* {
                      return Gtk::make_managed<RetentionInspectorBody>(
                          container, std::static_pointer_cast<const RetentionInspector>(request));
                    });
  registerPanelBody(panelRegistryKey(PanelKind::intercept),
                    [](Gtk::Widget&, tessarel::platform::ProviderContainer& container,
                       const PanelRequestPtr& request) -> Gtk::Widget* {
                      return Gtk::make_managed<InterceptSheetBody>(
                          container, std::static_pointer_cast<const InterceptSheet>(request));
                    });
  registerPanelBody(panelRegistryKey(PanelKind::payment),
                    [](Gtk::Widget&, tessarel::platform::ProviderContainer& container,
                       const PanelRequestPtr& request) -> Gtk::Widget* {
                      return Gtk::make_managed<PaymentInspectorBody>(
                          container, std::static_pointer_cast<const PaymentInspector>(request));
                    });
  registerPanelBody(panelRegistryKey(PanelKind::programme),
                    [](Gtk::Widget&, tessarel::platform::ProviderContainer& container,
                       const PanelRequestPtr& request) -> Gtk::Widget* {
                      auto* body = Gtk::make_managed<ProgrammeContextPaneBody>(
                          container, std::static_pointer_cast<const ProgrammeContextPane>(request));
                      // Shows the body alone and not its descendants, so children the body keeps
                      // hidden stay hidden. Changing this to show_all would reveal them.
                      body->show();
                      return body;
                    });
  registerPanelBody(panelRegistryKey(PanelKind::task),
                    [](Gtk::Widget&, tessarel::platform::ProviderContainer& container,
                       const PanelRequestPtr& request) -> Gtk::Widget* {
                      auto* body = Gtk::make_managed<TaskPanelBody>(container, static_cast<const TaskPanel&>(*request));
                      // Again only the outer widget is shown; the task body decides which of its
                      // own parts are visible.
                      body->show();
                      return body;
                    });
  registerPanelBody(panelRegistryKey(PanelKind::invoice),
                    [](Gtk::Widget&, tessarel::platform::ProviderContainer& container,
                       const PanelRequestPtr& request) -> Gtk::Widget* {
                      auto* body = Gtk::make_managed<InvoiceInspectorBody>(
                          container, static_cast<const InvoiceInspector&>(*request));
                      body->show();
                      return body;
                    });
  registerPanelBody(panelRegistryKey(PanelKind::contact),
                    [](Gtk::Widget&, tessarel::platform::ProviderContainer& container,
                       const PanelRequestPtr& request) -> Gtk::Widget* {
                      auto* body = Gtk::make_managed<ContactInspectorBody>(
                          container, static_cast<const ContactInspector&>(*request));
                      body->show();
                      return body;
                    });
}

}  // namespace cadix
