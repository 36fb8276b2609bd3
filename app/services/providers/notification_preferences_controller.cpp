/*
 * Loads the notification preferences over HTTP, keeps them as the controller's state and writes
 * one switch at a time. A call goes from the controller to the service, which hands the endpoint
 * to a body function built by the service provider; the text that comes back is parsed into
 * entries and replaces the list in the state. Loading and saving follow the same pattern: change
 * the state first, start a static coroutine with a token from scope_, and after the wait check
 * that token before the controller is touched. build must have run before load or setChannel,
 * because it sets service_.
 */
#include "app/services/providers/notification_preferences_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/json/format_error.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

namespace {

// A missing key, null, the number 1 and the text "true" all count as false, so an odd flag in a
// reply doesn't fail the parse.
bool isTrue(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

// Keeps the order and the duplicates of the reply. A missing or non-array "channels" gives an
// empty list, and an item that isn't text or maps to unknown is skipped without failing the entry.
std::vector<SystemNotificationChannel> channelsOf(const Json& object) {
  std::vector<SystemNotificationChannel> channels;
  const auto found = object.find("channels");
  if (found == object.end() || !found->is_array()) return channels;
  for (const Json& item : *found) {
    if (!item.is_string()) continue;
    const auto channel = SystemNotificationChannel::fromString(item.get_ref<const std::string&>());
    if (channel != SystemNotificationChannel::unknown) channels.push_back(channel);
  }
  return channels;
}

bool lists(const std::vector<SystemNotificationChannel>& channels, SystemNotificationChannel channel) {
  return std::ranges::find(channels, channel) != channels.end();
}

// Takes the future by value so that it lives in the coroutine's frame for as long as the wait
// lasts.
platform::Future<std::string> bodyOf(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return response.body();
}

// The client is resolved on each call, not kept by the service. The shared_ptr stays in this frame
// until the body has been read, so the client outlives its request.
platform::Future<std::string> getPreferences(platform::Ref ref, std::string endpoint) {
  auto clientLoad = ref.future(httpClientProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  auto reading = bodyOf(client->get(std::move(endpoint), "fetchNotificationPreferences"));
  co_return co_await reading;
}

platform::Future<std::string> putPreferences(platform::Ref ref, std::string endpoint, Json body) {
  auto clientLoad = ref.future(httpClientProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  // The reply passes through confirmedOrNot, then unlessRefused, and its body is read last; a
  // failure from one of these steps surfaces at the co_await below.
  auto writing = bodyOf(
      unlessRefused(confirmedOrNot(client->put(std::move(endpoint), "updateNotificationPreferences", std::move(body)),
                                   "Saving the preference was not confirmed")));
  co_return co_await writing;
}

// Parsing happens inside the coroutine, so a malformed body fails the returned future instead of
// throwing at the caller of fetch or update.
platform::Future<std::vector<NotificationPreferenceSource>> sourcesOf(platform::Future<std::string> reading) {
  const std::string body = co_await reading;
  co_return NotificationPreferencesService::parseSources(body);
}

// copyWith takes its arguments in the order inApp, push, email, and nullopt leaves a flag alone.
// For email and false, the entry keeps inApp and push and gets email false; unknown gives the
// entry back unchanged.
NotificationPreferenceSource withChannel(const NotificationPreferenceSource& entry, SystemNotificationChannel channel,
                                         bool value) {
  switch (channel) {
    case SystemNotificationChannel::inApp:
      return entry.copyWith(value, std::nullopt, std::nullopt);
    case SystemNotificationChannel::push:
      return entry.copyWith(std::nullopt, value, std::nullopt);
    case SystemNotificationChannel::email:
      return entry.copyWith(std::nullopt, std::nullopt, value);
    case SystemNotificationChannel::unknown:
      break;
  }
  return entry;
}

}  // namespace

bool NotificationPreferenceSource::supportsPush() const { return lists(channels, SystemNotificationChannel::push); }

bool NotificationPreferenceSource::supportsEmail() const { return lists(channels, SystemNotificationChannel::email); }

// A missing label or description becomes empty text, and the flags are read apart from the
// channels: an entry can have push on without listing push as supported.
NotificationPreferenceSource NotificationPreferenceSource::fromJson(const Json& object) {
  NotificationPreferenceSource entry;
  entry.source = SystemNotificationSource::fromString(readString(object, "source"));
  entry.label = readString(object, "label").value_or("");
  entry.description = readString(object, "description").value_or("");
  entry.channels = channelsOf(object);
  entry.inApp = isTrue(object, "inApp");
  entry.push = isTrue(object, "push");
  entry.email = isTrue(object, "email");
  entry.customized = isTrue(object, "customized");
  return entry;
}

Json NotificationPreferenceSource::toJson() const {
  Json json = Json::object();
  json["source"] = source.toJson();
  json["inApp"] = inApp;
  json["push"] = push;
  json["email"] = email;
  return json;
}

// The optional tells "set to false" from "leave as is". The parameters hide the fields of the same
// name, hence this-> for the old values.
NotificationPreferenceSource NotificationPreferenceSource::copyWith(std::optional<bool> inApp, std::optional<bool> push,
                                                                    std::optional<bool> email) const {
  NotificationPreferenceSource copy = *this;
  copy.inApp = inApp.value_or(this->inApp);
  copy.push = push.value_or(this->push);
  copy.email = email.value_or(this->email);
  return copy;
}

NotificationPreferencesService::NotificationPreferencesService(std::string endpoint, GetBody getBody, PutBody putBody)
    : endpoint_(std::move(endpoint)), getBody_(std::move(getBody)), putBody_(std::move(putBody)) {}

// An empty "sources" array is valid and gives an empty list, unlike a missing one. Entries are not
// skipped: one with a wrongly typed label throws, and the whole reply is lost with it.
std::vector<NotificationPreferenceSource> NotificationPreferencesService::parseSources(const std::string& body) {
  const Json reply = parseJson(body);
  expectObject(reply, "notification preferences");
  const auto found = reply.find("sources");
  if (found == reply.end() || !found->is_array()) throw FormatError(kMissingSources);
  std::vector<NotificationPreferenceSource> sources;
  for (const Json& item : *found) {
    sources.push_back(NotificationPreferenceSource::fromJson(expectObject(item, "notification preference")));
  }
  return sources;
}

platform::Future<std::vector<NotificationPreferenceSource>> NotificationPreferencesService::fetch() const {
  return sourcesOf(getBody_(endpoint_));
}

// The reply goes through the same parser as fetch, so a save brings back a full list that can
// replace the shown one.
platform::Future<std::vector<NotificationPreferenceSource>> NotificationPreferencesService::update(
    NotificationPreferenceSource source) const {
  Json body = Json::object();
  body["preferences"] = Json::array({source.toJson()});
  return sourcesOf(putBody_(endpoint_, std::move(body)));
}

// Returns an empty state and requests nothing; the list stays empty until load is called.
NotificationPreferencesState NotificationPreferencesController::build() {
  // A rebuild (a new service) drops what the old one still has on its way.
  scope_ = std::make_unique<platform::CancellationScope>();
  // Watched, not read, so that a new service runs build again.
  service_ = ref().watch(notificationPreferencesServiceProvider);
  return {};
}

platform::Future<void> NotificationPreferencesController::load() {
  if (!mounted()) return platform::Future<void>::ready();
  // Works on a copy of the state, so the sources already shown stay visible while the new ones
  // load.
  NotificationPreferencesState next = state();
  next.isLoading = true;
  next.errorMessage.reset();
  setState(std::move(next));
  return loading(this, service_, scope_->token());
}

platform::Future<void> NotificationPreferencesController::loading(
    NotificationPreferencesController* self, std::shared_ptr<NotificationPreferencesService> service,
    platform::CancellationToken token) {
  std::vector<NotificationPreferenceSource> sources;
  // The lambda captures nothing and gets the service as a parameter: the closure is gone after
  // this statement, while parameters live on in the coroutine's frame. The extra coroutine also
  // catches an exception thrown while the request is being started, so it ends up in attempt like
  // a later one.
  platform::Future<std::vector<NotificationPreferenceSource>> attempt =
      [](std::shared_ptr<NotificationPreferencesService> service)
      -> platform::Future<std::vector<NotificationPreferenceSource>> {
    auto fetching = service->fetch();
    co_return co_await fetching;
  }(std::move(service));
  // Cancellation::returned makes a cancellation come back as a failure value, which the code below
  // tells apart from a real error.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) sources = attempt.get();
  // The token is asked first, because self must not be touched once it is cancelled; the short
  // circuit skips mounted() then.
  if (token.isCancelled() || !self->mounted()) co_return;
  // The state is read anew after the wait, so changes made meanwhile to fields not set here are
  // kept.
  NotificationPreferencesState next = self->state();
  next.isLoading = false;
  if (failure) {
    if (platform::isCancellation(failure)) co_return;
    next.errorMessage = errorText(failure);
    logWarning("Notification preferences load failed: " + *next.errorMessage);
  } else {
    next.sources = std::move(sources);
    next.errorMessage.reset();
  }
  self->setState(std::move(next));
}

// Shows the switch before the backend has answered. With push off and a call for push and true,
// previous holds push false, the state and the request get push true, and a failure puts previous
// back.
platform::Future<void> NotificationPreferencesController::setChannel(SystemNotificationSource source,
                                                                     SystemNotificationChannel channel, bool value) {
  if (!mounted()) return platform::Future<void>::ready();
  NotificationPreferencesState next = state();
  const auto entry =
      std::ranges::find_if(next.sources, [source](const auto& listed) { return listed.source == source; });
  if (entry == next.sources.end()) return platform::Future<void>::ready();
  NotificationPreferenceSource previous = *entry;
  *entry = withChannel(previous, channel, value);
  // entry points into next.sources, so the changed entry is copied out before next is moved into
  // the state.
  NotificationPreferenceSource changed = *entry;
  next.isSaving = true;
  next.errorMessage.reset();
  setState(std::move(next));
  return saving(this, service_, std::move(previous), std::move(changed), scope_->token());
}

platform::Future<void> NotificationPreferencesController::saving(
    NotificationPreferencesController* self, std::shared_ptr<NotificationPreferencesService> service,
    NotificationPreferenceSource previous, NotificationPreferenceSource changed, platform::CancellationToken token) {
  std::vector<NotificationPreferenceSource> sources;
  // Parameters instead of captures, for the same lifetime reason as in loading.
  platform::Future<std::vector<NotificationPreferenceSource>> attempt =
      [](std::shared_ptr<NotificationPreferencesService> service,
         NotificationPreferenceSource changed) -> platform::Future<std::vector<NotificationPreferenceSource>> {
    auto updating = service->update(changed);
    co_return co_await updating;
  }(std::move(service), std::move(changed));
  // attempt is passed without being moved, as its result is still needed from get() when there was
  // no failure.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) sources = attempt.get();
  if (token.isCancelled() || !self->mounted()) co_return;
  if (failure && platform::isCancellation(failure)) co_return;
  NotificationPreferencesState next = self->state();
  next.isLoading = false;
  next.isSaving = false;
  if (failure) {
    next.errorMessage = errorText(failure);
    logWarning("Notification preference update failed: " + *next.errorMessage);
    // Only this change is undone: the list may already hold a later change that the backend accepted.
    const auto entry = std::ranges::find_if(
        next.sources, [&previous](const auto& listed) { return listed.source == previous.source; });
    // The entry may be gone if the list was replaced during the request; then there is nothing to
    // put back. Moving previous is fine here because the search that refers to it has finished.
    if (entry != next.sources.end()) *entry = std::move(previous);
  } else {
    next.sources = std::move(sources);
    next.errorMessage.reset();
  }
  self->setState(std::move(next));
}

const platform::Provider<std::string> notificationPreferencesEndpointProvider(
    "notificationPreferencesEndpointProvider",
    [](platform::Ref&) { return goApiUrl("/go-api/notifications/preferences"); });

const platform::Provider<std::shared_ptr<NotificationPreferencesService>> notificationPreferencesServiceProvider(
    "notificationPreferencesServiceProvider", [](platform::Ref& ref) {
      // The callback's ref is a reference to the caller's object, while the two lambdas run later,
      // on each request. They therefore capture a copy.
      platform::Ref held = ref;
      // The endpoint is watched, so a new one builds a new service, which in turn rebuilds the
      // controller with an empty state.
      return std::make_shared<NotificationPreferencesService>(
          ref.watch(notificationPreferencesEndpointProvider),
          [held](std::string endpoint) { return getPreferences(held, std::move(endpoint)); },
          [held](std::string endpoint, Json body) {
            return putPreferences(held, std::move(endpoint), std::move(body));
          });
    });

const platform::NotifierProvider<NotificationPreferencesController> notificationPreferencesControllerProvider =
    platform::NotifierProvider<NotificationPreferencesController>("notificationPreferencesControllerProvider");

}  // namespace tessarel
