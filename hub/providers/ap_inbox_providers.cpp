/*
 * Fetches invoice lists from the backend for two providers that share one coroutine. When a
 * provider builds, it subscribes to invoice changes and then starts loadInvoices, which awaits the
 * shared client, sends a single GET and turns the JSON reply into records. The two differ in path,
 * in operation name and in whether a list wrapped in an object is accepted.
 */
#include "hub/providers/ap_inbox_providers.h"

#include <memory>
#include <optional>
#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "platform/http/url_encoding.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using platform::Ref;
using tessarel::HttpClientWrapper;
using tessarel::HttpResponse;
using tessarel::Json;

enum class Envelope { accepted, refused };

// The strings are taken by value because the coroutine keeps them in its frame across its
// suspensions, after the provider's builder has returned.
Future<std::vector<ApInboxMatch>> loadInvoices(Ref ref, std::string path, std::string operationName,
                                               Envelope envelope) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = ref.watchFuture(tessarel::httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Future<HttpResponse> sending = client->get(tessarel::goApiUrl(path), std::move(operationName));
  const HttpResponse response = co_await sending;
  const std::optional<Json> reply = response.json();
  if (!reply) co_return std::vector<ApInboxMatch>{};
  // Points into `reply`, which lives in this frame until the co_return, so no JSON is copied. For
  // {"items": [...]} with Envelope::accepted it moves on to the inner list; with Envelope::refused
  // the object itself is passed on.
  const Json* list = &*reply;
  if (reply->is_object() && envelope == Envelope::accepted) list = tessarel::findValue(*reply, "items");
  co_return apInboxMatchesOf(list);
}

}  // namespace

const platform::FutureProvider<std::vector<ApInboxMatch>> cadixApInboxMatchProvider(
    "cadixApInboxMatchProvider", [](Ref& ref) {
      platform::rebuildOnChange(ref, record_kind::invoice);
      return loadInvoices(ref, "/go-api/pm/ap-inbox", "cadixApInboxMatchQueue", Envelope::accepted);
    });

const platform::FutureProviderFamily<std::vector<ApInboxMatch>, std::string> cadixProjectInvoicesRichProvider =
    platform::FutureProviderFamily<std::vector<ApInboxMatch>, std::string>(
        "cadixProjectInvoicesRichProvider",
        [](Ref& ref, const std::string& projectId) {
          platform::rebuildOnChange(ref, record_kind::invoice);
          return loadInvoices(ref, "/go-api/pm/projects/" + platform::encodePathSegment(projectId) + "/invoices",
                              "cadixProjectInvoicesRich", Envelope::refused);
        })
        .autoDispose(false);

}  // namespace cadix
