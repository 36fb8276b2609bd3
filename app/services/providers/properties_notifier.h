#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/change_hub.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/models/property_type.h"

namespace tessarel {

class ApiError;
class HttpClientWrapper;
class Property;
class S3Object;

// The fixed wording of the log lines and the recorded context, for the code and its tests alike.
inline constexpr const char* kPropertiesLoadFailedLog = "❌ Error loading properties: ";
inline constexpr const char* kPropertyDocumentAddFailedLog = "❌ Failed to add document to property: ";
inline constexpr const char* kPropertyOperationFailedContext = "Property operation failed";

// What an add or a change whose answer was lost tells; an add's is completed by what the read found out
// (notLandedText, notFoundOutText).
inline constexpr const char* kPropertyNotConfirmedText = "The new property was not confirmed";
inline constexpr const char* kPropertyUpdateNotConfirmedText =
    "The change to the property was not confirmed; it is read again to show what the server holds.";

using PropertyList = std::vector<std::shared_ptr<Property>>;

// What a new property is made of; the optional values are sent only when given.
struct NewProperty {
  std::string address;
  std::optional<std::string> country;
  std::optional<std::string> name;
  std::optional<std::string> propertyOwner;
  PropertyType propertyType = PropertyType::residential;
  std::optional<double> roomHeight;
  std::optional<std::int64_t> yearBuilt;
  std::optional<double> squareMeter;
  std::optional<std::int64_t> bedrooms;
  std::optional<std::int64_t> bathrooms;
  std::optional<std::string> insurer;
  std::optional<std::string> policyNumber;
  std::optional<std::string> description;

  // The create body: "name", "address", "insurer", "policyNumber", "yearBuilt", "propertyOwner", "propertyType",
  // "country", "roomHeight", "squareMeter", "bedrooms", "bathrooms", "description" in this order, absent ones left
  // out.
  [[nodiscard]] Json toBody() const;
};

// The signed-in user's properties, from the user's property memberships (a membership without a property is
// skipped, a property reached twice is listed twice); empty while nobody is signed in. A failed load is logged,
// recorded and an ApiError "Failed to load properties: <text>" ("PROPERTY_LOAD_ERROR").
//
// Every write that succeeded publishes what it changed to the change hub ("property", the record's id), which this
// list, the paged and the team lists and the property's detail follow; it does not wait for their reads, whose
// failure is theirs. A refused write publishes nothing, is recorded and throws its own ApiError, the text of the
// failure appended; a change whose answer was lost throws NotConfirmedError and has the record read again. Writes
// are not serialised with each other. Main loop only; a write that outlives the notifier still completes on the
// server.
class PropertiesNotifier : public platform::AsyncNotifier<PropertyList>,
                           public std::enable_shared_from_this<PropertiesNotifier> {
 public:
  [[nodiscard]] platform::Future<PropertyList> build() override;
  // Loading (the list kept meanwhile), then the list or the error. Never fails.
  [[nodiscard]] platform::Future<void> refresh();

  // The new property. Signed out: "User not logged in" ("NOT_AUTHENTICATED") inside "Failed to add property: "
  // ("PROPERTY_CREATION_ERROR"), nothing sent. When the answer was lost (or came without the record) the list is
  // read: the property found there is the record, else NotConfirmedError says whether it can be added again or
  // could not be checked (foundOutIfLost).
  [[nodiscard]] platform::Future<std::shared_ptr<Property>> addProperty(NewProperty property);
  // PATCHes `changes` as given; the caller's record is not changed. "PROPERTY_UPDATE_ERROR".
  [[nodiscard]] platform::Future<void> updateProperty(std::shared_ptr<Property> property, Json changes);
  // "PROPERTY_DELETE_ERROR".
  [[nodiscard]] platform::Future<void> deleteProperty(std::shared_ptr<Property> property);
  // Stores the PDF by its hash, enters it in the user's file library (a failed registration is logged there and
  // does not stop the add) and attaches it, unless the record already holds that stored object. The object joins
  // the record's documents only once the backend took it. "DOCUMENT_ADD_ERROR"; signed out "User not
  // authenticated" inside it.
  [[nodiscard]] platform::Future<void> addDocumentToProperty(PlatformFile file, std::shared_ptr<Property> property);
  // The record's documents are left as they are. "DOCUMENT_DELETE_ERROR".
  [[nodiscard]] platform::Future<void> deleteDocument(std::shared_ptr<S3Object> document,
                                                      std::shared_ptr<Property> property);

  // The role links' properties of one listing; no user gives an empty list and sends nothing.
  [[nodiscard]] static platform::Future<PropertyList> loadProperties(platform::Ref ref,
                                                                     std::optional<std::int64_t> first,
                                                                     std::optional<std::int64_t> offset);

 private:
  using Self = std::weak_ptr<PropertiesNotifier>;

  [[nodiscard]] static platform::Future<PropertyList> loadingAll(platform::Ref ref);
  [[nodiscard]] static platform::Future<void> refreshing(Self self, platform::Ref ref);
  [[nodiscard]] static platform::Future<std::shared_ptr<Property>> adding(Self self, platform::Ref ref,
                                                                          NewProperty property);
  [[nodiscard]] static platform::Future<void> addingDocument(platform::Ref ref, PlatformFile file,
                                                             std::shared_ptr<Property> property);
  // Reads the client, sends `write`, then publishes `change`; a failure is recorded and given as an ApiError of
  // `failureText` and the cause, with `code`.
  [[nodiscard]] static platform::Future<void> writing(
      platform::Ref ref, platform::RecordChange change,
      std::function<platform::Future<void>(std::shared_ptr<HttpClientWrapper>)> write, std::string failureText,
      const char* code);
  // The property the add `body` made, in the user's list but not among `known`.
  [[nodiscard]] static platform::Future<std::optional<std::shared_ptr<Property>>> findAdded(platform::Ref ref,
                                                                                            Json body,
                                                                                            PropertyList known);
};

// Logs `logLine` with the failure, records it and gives "Failed to load properties: <text>" ("PROPERTY_LOAD_ERROR").
[[nodiscard]] ApiError propertyLoadFailure(const std::exception_ptr& failure, const char* logLine);

extern const platform::AsyncNotifierProvider<PropertiesNotifier> propertiesProvider;

}  // namespace tessarel
