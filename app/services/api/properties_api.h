#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class Event;
class HttpClientWrapper;
class Property;
class UserRole;

// The backend's properties, reached through the memberships (UserRole) whose property they are. Holds only the HTTP
// client. Main loop only.
class PropertiesApi {
 public:
  static constexpr int kTeamPageSize = 100;

  explicit PropertiesApi(std::shared_ptr<HttpClientWrapper> client);

  // The current user's memberships; "first" and "offset" are sent only when given.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<UserRole>>> listCurrentUserPropertyRoles(
      std::optional<std::int64_t> first = std::nullopt, std::optional<std::int64_t> offset = std::nullopt);
  // The first 100 memberships of the user's team.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<UserRole>>> listTeamPropertyRoles();
  [[nodiscard]] platform::Future<Property> get(std::string propertyId);
  // The new membership; its property is the new property. The body is sent as given.
  [[nodiscard]] platform::Future<UserRole> create(Json body);
  // The property as stored after the change. The body is sent as given.
  [[nodiscard]] platform::Future<Property> update(std::string propertyId, Json body);
  // DELETE with the client's retries and time limit; any success status counts.
  [[nodiscard]] platform::Future<void> remove(std::string propertyId);
  // Attaches an uploaded, registered stored file; the reply is not read.
  [[nodiscard]] platform::Future<void> addDocument(std::string propertyId, std::string fileId);
  [[nodiscard]] platform::Future<void> deleteDocument(std::string propertyId, std::string documentId);
  // Creates a contact of the property from {"email", "name", "role"} and an optional "telephone"; the reply is not
  // read.
  [[nodiscard]] platform::Future<void> createContact(std::string propertyId, Json body);
  [[nodiscard]] platform::Future<void> deleteImage(std::string propertyId, std::string imageId);
  // The reply's "cost" as a real number; absent or null give 0.
  [[nodiscard]] platform::Future<double> getCost(std::string propertyId);
  // The property's claims: the object elements of the reply's "events" (absent or null: none). Sent without an
  // operation name, under the client's default retries and time limit; an empty body fails.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<Event>>> listEvents(std::string propertyId);
  // The property's role links: the object elements of the reply's "userRoles" (absent or null: none); an empty
  // body fails.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<UserRole>>> listUserRoles(std::string propertyId);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
