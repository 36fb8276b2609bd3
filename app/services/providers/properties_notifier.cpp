/*
 * Loads the property list through the user's role links and carries out the writes on properties
 * and their documents. `build` subscribes to the change notices for property records, and a
 * successful write publishes one, so the list reloads without the write touching its state.
 * Updates, property deletions and document deletions go through `writing`; adding a property or a
 * document has its own coroutine because several steps depend on each other. The coroutines are
 * static and reach the notifier, where they need it at all, through a weak pointer that is locked
 * again after each wait. An unconfirmed write is kept apart from a refused one, since the server
 * may have carried it out.
 */
#include "app/services/providers/properties_notifier.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/services/api/properties_api.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/property.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/user_role.h"
#include "shared/src/storage/document_upload_service.h"
#include "shared/src/storage/user_files_api.h"

namespace tessarel {
namespace {

using platform::Future;
using PropertiesClient = std::shared_ptr<HttpClientWrapper>;
using PropertyListValue = platform::AsyncValue<PropertyList>;

Future<PropertiesClient> readPropertiesClient(platform::Ref ref) {
  Future<PropertiesClient> reading = ref.future(httpClientControllerProvider);
  PropertiesClient client = co_await reading;
  co_return client;
}

// Records a failed write and gives the operation's own error, the failure inside it.
ApiError writeFailure(const std::exception_ptr& failure, const std::string& message, const char* code) {
  CentralizedErrorHandler::instance().handleException(failure, kPropertyOperationFailedContext);
  // The original exception travels along as the cause. A cause with the text "timeout" and the
  // message "Failed to delete property: " reads "Failed to delete property: timeout".
  return ApiError(message + describeException(failure).text, code, failure);
}

std::string propertyIdOf(const std::shared_ptr<Property>& property) {
  // A null record or one without an id gives an empty string, for request paths and change notices
  // alike.
  return property && property->id ? *property->id : "";
}

// The patch answers the stored record, which the reload after it reads again.
Future<void> patchProperty(PropertiesClient client, std::string id, Json changes) {
  Future<Property> patching = PropertiesApi(std::move(client)).update(std::move(id), std::move(changes));
  (void)co_await patching;
}

// A failed registration is logged by the client; the document is still attached.
Future<void> registerPropertyDocument(PropertiesClient client, UserFileRegistration file) {
  // Anything other than an ApiError is let through and ends `addingDocument` before the document
  // is attached.
  try {
    Future<std::optional<std::string>> registering = UserFilesApi(std::move(client)).registerUserFile(std::move(file));
    (void)co_await registering;
  } catch (const ApiError&) {
  }
}

}  // namespace

Json NewProperty::toBody() const {
  // Address and property type are written even when left at their defaults. An unset optional
  // leaves its key out instead of sending null, while one that holds an empty string is sent.
  // `findAdded` reads "address" and "name" back from this body, so those keys must change in both
  // places.
  Json body = Json::object();
  if (name) body["name"] = *name;
  body["address"] = address;
  if (insurer) body["insurer"] = *insurer;
  if (policyNumber) body["policyNumber"] = *policyNumber;
  if (yearBuilt) body["yearBuilt"] = *yearBuilt;
  if (propertyOwner) body["propertyOwner"] = *propertyOwner;
  body["propertyType"] = propertyType;
  if (country) body["country"] = *country;
  if (roomHeight) body["roomHeight"] = *roomHeight;
  if (squareMeter) body["squareMeter"] = *squareMeter;
  if (bedrooms) body["bedrooms"] = *bedrooms;
  if (bathrooms) body["bathrooms"] = *bathrooms;
  if (description) body["description"] = *description;
  return body;
}

ApiError propertyLoadFailure(const std::exception_ptr& failure, const char* logLine) {
  // Nothing is put between the two texts, so `logLine` has to bring its own separator, as the
  // constants in the header do. The error is returned, not thrown, and the caller throws it.
  logError(logLine + describeException(failure).text);
  CentralizedErrorHandler::instance().handleException(failure, kPropertyOperationFailedContext);
  return ApiError("Failed to load properties: " + describeException(failure).text, "PROPERTY_LOAD_ERROR", failure);
}

Future<PropertyList> PropertiesNotifier::build() {
  (void)ref().watch(signedInUserProvider);
  // This is the receiving end of `publishChange`: without it the list would stay as it was after a
  // write. The user is watched above only for the subscription, as `loadProperties` checks for a
  // user itself.
  platform::rebuildOnChange(ref(), record_kinds::property);
  return loadingAll(ref());
}

Future<PropertyList> PropertiesNotifier::loadingAll(platform::Ref ref) {
  // No bounds are passed, so this is the whole listing. `loadProperties` lets raw errors out, and
  // they are logged, recorded and wrapped here.
  Future<PropertyList> loading = loadProperties(ref, std::nullopt, std::nullopt);
  const std::exception_ptr failure = co_await platform::failureOf(loading);
  if (!failure) co_return loading.get();
  throw propertyLoadFailure(failure, kPropertiesLoadFailedLog);
}

Future<PropertyList> PropertiesNotifier::loadProperties(platform::Ref ref, std::optional<std::int64_t> first,
                                                        std::optional<std::int64_t> offset) {
  // Uses `read`, not `watch`: this also runs from refreshes and lookups, which must not add
  // subscriptions.
  if (!ref.read(signedInUserProvider)) co_return PropertyList{};
  Future<PropertiesClient> reading = readPropertiesClient(ref);
  const PropertiesClient client = co_await reading;
  // `first` and `offset` count role links, not properties. If 20 links come back and 3 have no
  // property, 17 entries result, so a short page does not prove that the listing has ended.
  Future<std::vector<std::shared_ptr<UserRole>>> listing =
      PropertiesApi(client).listCurrentUserPropertyRoles(first, offset);
  const std::vector<std::shared_ptr<UserRole>> roles = co_await listing;
  PropertyList properties;
  for (const auto& role : roles) {
    if (role && role->property) properties.push_back(role->property);
  }
  co_return properties;
}

Future<void> PropertiesNotifier::refresh() {
  // Set before the coroutine starts, so the loading state is in place when this call returns.
  setState(state().asLoading());
  return refreshing(weak_from_this(), ref());
}

Future<void> PropertiesNotifier::refreshing(Self self, platform::Ref ref) {
  Future<void> attempt = [](Self self, platform::Ref ref) -> Future<void> {
    Future<PropertyList> loading = loadingAll(ref);
    PropertyList loaded = co_await loading;
    // The notifier may have gone during the load, so it is locked only now and the result is
    // dropped if that fails. Setting the state inside the attempt means that an exception from it
    // is handled below too.
    if (const auto notifier = self.lock()) notifier->setState(PropertyListValue::data(std::move(loaded)));
  }(self, std::move(ref));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // A cancelled load is not turned into an error state; other failures end in the state, not in
  // the returned future.
  if (!failure || platform::isCancellation(failure)) co_return;
  if (const auto notifier = self.lock()) notifier->setState(notifier->state().asError({failure, {}}));
}

Future<std::shared_ptr<Property>> PropertiesNotifier::addProperty(NewProperty property) {
  return adding(weak_from_this(), ref(), std::move(property));
}

Future<std::shared_ptr<Property>> PropertiesNotifier::adding(Self self, platform::Ref ref, NewProperty property) {
  Future<std::shared_ptr<Property>> attempt = [](Self self, platform::Ref ref,
                                                 NewProperty property) -> Future<std::shared_ptr<Property>> {
    if (!ref.read(signedInUserProvider)) throw ApiError("User not logged in", "NOT_AUTHENTICATED");
    // Taken before the first wait, since the notice goes out only after several of them. The
    // pointer owns nothing, so the container must outlive the write.
    platform::ProviderContainer* container = &ref.container();
    PropertyList known;
    // A snapshot of the list from before the request, so that a later lookup can tell the new
    // record from those already there. Without a loaded list it stays empty and excludes nothing.
    if (const auto notifier = self.lock(); notifier && notifier->mounted() && notifier->state().value()) {
      known = *notifier->state().value();
    }
    Future<PropertiesClient> reading = readPropertiesClient(ref);
    const PropertiesClient client = co_await reading;
    const Json body = property.toBody();
    // The request and the check for a missing record share one future, so a lost answer and an
    // answer without the record reach the lookup as the same kind of failure.
    Future<std::shared_ptr<Property>> sending = [](PropertiesClient client,
                                                   Json body) -> Future<std::shared_ptr<Property>> {
      Future<UserRole> creating =
          confirmedOrNot(PropertiesApi(std::move(client)).create(std::move(body)), kPropertyNotConfirmedText);
      const UserRole role = co_await creating;
      // A 2xx without the record: it may have been made all the same.
      if (!role.property) throw NotConfirmedError(kPropertyNotConfirmedText);
      co_return role.property;
    }(client, body);
    // The server may hold it although its answer was lost: the list says, before the add is offered again.
    Future<std::shared_ptr<Property>> creating = foundOutIfLost<std::shared_ptr<Property>>(
        std::move(sending), [ref, body, known] { return findAdded(ref, body, known); });
    const std::shared_ptr<Property> created = co_await creating;
    // Reached only with a record in hand, whether it came from the answer or was found in the
    // list.
    publishChange(*container, {record_kinds::property, propertyIdOf(created)});
    co_return created;
  }(std::move(self), std::move(ref), std::move(property));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  // Rethrown unchanged so that the caller can tell "may exist already" from "was not made";
  // wrapping it would hide that behind the general creation error.
  if (notConfirmed(failure)) std::rethrow_exception(failure);
  throw writeFailure(failure, "Failed to add property: ", "PROPERTY_CREATION_ERROR");
}

Future<void> PropertiesNotifier::updateProperty(std::shared_ptr<Property> property, Json changes) {
  const std::string id = propertyIdOf(property);
  // The lambda keeps the id and the changes by value and not the record, so later edits to the
  // caller's property do not alter the request.
  return writing(
      ref(), {record_kinds::property, id},
      [id, changes = std::move(changes)](PropertiesClient client) {
        return confirmedOrNot(patchProperty(std::move(client), id, changes), kPropertyUpdateNotConfirmedText);
      },
      "Failed to update property: ", "PROPERTY_UPDATE_ERROR");
}

Future<void> PropertiesNotifier::deleteProperty(std::shared_ptr<Property> property) {
  const std::string id = propertyIdOf(property);
  // `true` marks the record as removed for those who follow the notice; `writing` takes the mark
  // back if the deletion is not confirmed.
  return writing(
      ref(), {record_kinds::property, id, true},
      [id](PropertiesClient client) { return PropertiesApi(std::move(client)).remove(id); },
      "Failed to delete property: ", "PROPERTY_DELETE_ERROR");
}

Future<void> PropertiesNotifier::addDocumentToProperty(PlatformFile file, std::shared_ptr<Property> property) {
  return addingDocument(ref(), std::move(file), std::move(property));
}

Future<void> PropertiesNotifier::addingDocument(platform::Ref ref, PlatformFile file,
                                                std::shared_ptr<Property> property) {
  Future<void> attempt = [](platform::Ref ref, PlatformFile file, std::shared_ptr<Property> property) -> Future<void> {
    if (!ref.read(signedInUserProvider)) throw ApiError("User not authenticated", "NOT_AUTHENTICATED");
    platform::ProviderContainer* container = &ref.container();
    Future<std::shared_ptr<S3Object>> uploading = DocumentUploadService::uploadPdf(file);
    const std::shared_ptr<S3Object> stored = co_await uploading;
    // Refreshes an expired token before the registration needs it.
    Future<std::string> token = authControllerSeam().readAuthController(ref).getAccessToken(false, false);
    (void)co_await token;
    Future<PropertiesClient> reading = readPropertiesClient(ref);
    const PropertiesClient client = co_await reading;
    std::int64_t size = 0;
    // The size reported by the store is preferred, and the file is measured only when there is
    // none. A reported size of 0 is kept.
    if (stored->size) {
      size = *stored->size;
    } else {
      Future<std::int64_t> measuring = file.length();
      size = co_await measuring;
    }
    UserFileRegistration registration{
        .name = file.name(),
        .bucket = stored->bucket,
        .key = stored->key,
        .contentType = stored->contentType.value_or("application/pdf"),
        .size = size,
        .folder = std::nullopt,
    };
    // Comes before the check for an existing attachment, so a document the property already holds
    // is still sent to the file library.
    Future<void> registering = registerPropertyDocument(client, std::move(registration));
    co_await registering;
    // `property` must not be null: `propertyIdOf` tolerates that, but its documents are read
    // directly here.
    const bool known = std::any_of(property->documents.begin(), property->documents.end(),
                                   [&stored](const auto& document) { return document && document->id == stored->id; });
    // A document already attached is not an error: the attach request is skipped, the notice below
    // still goes out and the call succeeds.
    if (known) {
      logWarning("Document already exists in property " + propertyIdOf(property));
    } else {
      Future<void> attaching = PropertiesApi(client).addDocument(propertyIdOf(property), stored->id.value_or(""));
      co_await attaching;
      // Changes the caller's shared record, so other holders of the same object see the new
      // document before any reload.
      property->documents.push_back(stored);
    }
    publishChange(*container, {record_kinds::property, propertyIdOf(property)});
  }(std::move(ref), std::move(file), std::move(property));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return;
  // Unlike in `adding` and `writing`, there is no separate route for unconfirmed failures: what
  // fails here is logged, recorded and wrapped.
  logError(kPropertyDocumentAddFailedLog + describeException(failure).text);
  throw writeFailure(failure, "Failed to add document to property: ", "DOCUMENT_ADD_ERROR");
}

Future<void> PropertiesNotifier::deleteDocument(std::shared_ptr<S3Object> document,
                                                std::shared_ptr<Property> property) {
  // The notice names the property, not the document, because the lists and views that follow it
  // are told of changes by property.
  return writing(
      ref(), {record_kinds::property, propertyIdOf(property)},
      [id = propertyIdOf(property), documentId = document && document->id ? *document->id : std::string()](
          PropertiesClient client) { return PropertiesApi(std::move(client)).deleteDocument(id, documentId); },
      "Failed to delete document: ", "DOCUMENT_DELETE_ERROR");
}

Future<void> PropertiesNotifier::writing(platform::Ref ref, platform::RecordChange change,
                                         std::function<Future<void>(PropertiesClient)> write, std::string failureText,
                                         const char* code) {
  // Must come before `ref` is moved into the attempt below, as the moved-from Ref could no longer
  // be relied on to give the container.
  platform::ProviderContainer* container = &ref.container();
  Future<void> attempt = [](platform::Ref ref, std::function<Future<void>(PropertiesClient)> write) -> Future<void> {
    Future<PropertiesClient> reading = readPropertiesClient(ref);
    const PropertiesClient client = co_await reading;
    // `write` is a parameter of this coroutine, so the function and what it captured stay alive
    // until the request has finished.
    Future<void> sending = write(client);
    co_await sending;
  }(std::move(ref), std::move(write));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) {
    // Every list and view of the property follows; a failure of their reads is theirs, not the write's.
    publishChange(*container, std::move(change));
    co_return;
  }
  // The removal mark is cleared because an unconfirmed deletion may have left the record in place:
  // followers should read it again, not drop it. The error still reaches the caller as it is.
  if (notConfirmed(failure)) {
    // The server may have taken it: what it holds is read again.
    change.removed = false;
    publishChange(*container, std::move(change));
    std::rethrow_exception(failure);
  }
  // A refused write changed nothing, so no notice is published and no reload is caused.
  throw writeFailure(failure, failureText, code);
}

Future<std::optional<std::shared_ptr<Property>>> PropertiesNotifier::findAdded(platform::Ref ref, Json body,
                                                                               PropertyList known) {
  // Calls `loadProperties` rather than `loadingAll`, so a failed lookup is not logged and recorded
  // as a failed list load. It throws instead, which differs from finding nothing.
  Future<PropertyList> listing = loadProperties(ref, std::nullopt, std::nullopt);
  const PropertyList properties = co_await listing;
  // A key that is absent or not a string reads as empty, just as a missing value in the record
  // does below. A property added without a name therefore matches a record with no name.
  const auto text = [&body](const char* key) {
    const Json* value = findValue(body, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
  };
  // Entries are not null here, since `loadProperties` leaves out links without a property. Suppose
  // "Elm 1" was added while `known` held id 4, also at "Elm 1", and the list now has 4 and 9 with
  // equal names: 4 is skipped as known and 9 is returned. If several new records match, the first
  // in the list is taken.
  for (const std::shared_ptr<Property>& property : properties) {
    const bool held = std::any_of(known.begin(), known.end(), [&property](const std::shared_ptr<Property>& listed) {
      return listed && listed->id == property->id;
    });
    if (held || property->address.value_or("") != text("address") || property->name.value_or("") != text("name")) {
      continue;
    }
    co_return property;
  }
  co_return std::nullopt;
}

// The notifier may be disposed while a write is still running, which is why the coroutines above
// hold a weak pointer to it or none.
const platform::AsyncNotifierProvider<PropertiesNotifier> propertiesProvider =
    platform::AsyncNotifierProvider<PropertiesNotifier>("propertiesProvider").autoDispose();

}  // namespace tessarel
