#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {
class CustomFieldDefinition;
class HttpClientWrapper;
}  // namespace tessarel

namespace cadix {

// A definition as the server answered a write: the record, and the reply's own members, which are what a held
// definition is merged with.
struct CustomFieldReply {
  std::shared_ptr<tessarel::CustomFieldDefinition> field;
  tessarel::Json json;
};

// The custom field definitions of one project under "/go-api/pm/projects/{pid}/custom-fields", ids as one encoded
// segment each. Holds only the HTTP client and the project id; failures are the client's errors unchanged, a reply
// that is not the expected JSON (an empty body included) the reader's. Main loop only.
class CadixCustomFieldApi {
 public:
  CadixCustomFieldApi(std::shared_ptr<tessarel::HttpClientWrapper> client, std::string projectId);

  // GET, "listPMCustomFields": a JSON array of definition objects, in the server's order.
  [[nodiscard]] tessarel::platform::Future<std::vector<std::shared_ptr<tessarel::CustomFieldDefinition>>> list() const;
  // POST, "createPMCustomField".
  [[nodiscard]] tessarel::platform::Future<CustomFieldReply> create(tessarel::Json body) const;
  // PUT "/{id}", "updatePMCustomField": the plain field map.
  [[nodiscard]] tessarel::platform::Future<CustomFieldReply> update(std::string fieldId, tessarel::Json fields) const;

 private:
  [[nodiscard]] std::string fieldsUrl(const std::string& tail) const;

  std::shared_ptr<tessarel::HttpClientWrapper> client_;
  std::string projectId_;
};

}  // namespace cadix
