#pragma once

// The frame of the hub list notifiers' tests: a signed-in user's container against the fake backend, the answers
// of a list that creates and deletes, and the ids a list holds.

#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "platform/state/provider_container.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace cadix::test {

class HubNotifierTest : public tessarel::test::SignedInBackendTest {
 protected:
  // A POST to `path` answers 201 with the sent body and the id `id`; a DELETE of anything under it answers 204.
  void answerCreatesAndDeletes(const std::string& path, const std::string& id) {
    using tessarel::test::FakeRequest;
    using tessarel::test::FakeResponse;
    backend_.on("POST", path, [id](const FakeRequest& request) {
      tessarel::Json created = tessarel::Json::parse(request.body);
      created["id"] = id;
      return FakeResponse{.status = 201, .body = created.dump()};
    });
    backend_.onPrefix("DELETE", path + "/", [](const FakeRequest&) { return FakeResponse{.status = 204}; });
  }

  // The ids of the records that `provider` holds, in order ("-" for a record without one); none while it holds no
  // list.
  template <class P>
  std::vector<std::string> heldIds(const P& provider) {
    std::vector<std::string> ids;
    if (const auto* list = container_.read(provider).value()) {
      for (const auto& record : *list) ids.push_back(record->id.value_or("-"));
    }
    return ids;
  }
};

}  // namespace cadix::test
