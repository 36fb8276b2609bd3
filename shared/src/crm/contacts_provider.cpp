#include "shared/src/crm/contacts_provider.h"

#include <memory>

#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/record_rest.h"

namespace tessarel {

platform::Future<ContactPage> loadContacts(platform::Ref ref, ContactsFilters filters) {
  ref.watch(contactReadsVersionProvider);
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  auto sending = client->get(recordRestUrl("/go-api/marketing/contacts?" + filters.toQuery()), "listContacts");
  const HttpResponse response = co_await sending;
  co_return ContactPage::fromJson(replyObject(response, "contacts"));
}

void ContactsController::invalidateReads(const std::optional<std::string>& contactId) {
  (void)contactId;
  auto& version = container_.notifier(contactReadsVersionProvider);
  version.set(version.state() + 1);
}

}  // namespace tessarel
