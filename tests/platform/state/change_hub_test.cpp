/*
 * Checks which providers are built again when a record change is published. The providers count
 * their own builds in file-level counters; the fixture keeps them listened to, publishes a batch
 * of changes, runs the loop until idle and returns how far the counters moved. The last test
 * follows changes through a callback instead, where no rebuild is involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/state/change_hub.h"
#include "platform/state/provider.h"
#include "platform/state/provider_family.h"
#include "tests/support/run_loop.h"

namespace tessarel::platform {
namespace {

// Raised inside the builders below, so the difference between two readings is a number of
// rebuilds. They outlive a test, which is why SetUp zeroes them.
int listReads = 0;
int detailReads = 0;

inline const auto invoicesProvider = Provider<int>("invoicesProvider", [](Ref& ref) {
  // No id is given, so a change to any record of the kind rebuilds the list.
  rebuildOnChange(ref, "invoice");
  return ++listReads;
});
inline const ProviderFamily<int, std::string> invoiceProvider("invoiceProvider", [](Ref& ref, const std::string& id) {
  // Rebuilds for a change that carries this id, or an empty id, which stands for the whole kind.
  rebuildOnChange(ref, "invoice", id);
  return ++detailReads;
});
inline const auto contactsProvider = Provider<int>("contactsProvider", [](Ref& ref) {
  rebuildOnChange(ref, "contact");
  return 0;
});

class ChangeHubTest : public testing::Test {
 protected:
  void SetUp() override { listReads = detailReads = 0; }

  // Keeps the providers watched, as the views that show them do.
  void watch() {
    subscriptions_.push_back(container_.listen(invoicesProvider, [](const int*, const int&) {}));
    subscriptions_.push_back(container_.listen(invoiceProvider("inv-1"), [](const int*, const int&) {}));
    subscriptions_.push_back(container_.listen(invoiceProvider("inv-2"), [](const int*, const int&) {}));
    subscriptions_.push_back(container_.listen(contactsProvider, [](const int*, const int&) {}));
  }
  // The reads after publishing `changes` in one turn: the list's, then the details'.
  std::pair<int, int> readsAfter(const std::vector<RecordChange>& changes) {
    // Listening runs the first builds, so it comes before the counters are sampled; otherwise
    // those builds would count as rereads.
    watch();
    const int list = listReads;
    const int details = detailReads;
    for (const RecordChange& change : changes) publishChange(container_, change);
    test::runUntilIdle();
    return {listReads - list, detailReads - details};
  }

  ProviderContainer container_;
  std::vector<ProviderSubscription> subscriptions_;
};

TEST_F(ChangeHubTest, AChangeRereadsTheListsOfItsKindAndOnlyTheDetailOfItsRecord) {
  struct Case {
    const char* shows;
    std::vector<RecordChange> changes;
    std::pair<int, int> reads;
  };
  const Case cases[] = {
      {"one record: the list and that record's detail", {{"invoice", "inv-1"}}, {1, 1}},
      {"a removed record: the same", {{"invoice", "inv-2", true}}, {1, 1}},
      {"the whole kind: the list and every detail", {{"invoice", ""}}, {1, 2}},
      {"another kind: nothing", {{"contact", "c-1"}}, {0, 0}},
      {"three changes in one turn: one read each",
       {{"invoice", "inv-1"}, {"invoice", "inv-1"}, {"invoice", "inv-2"}},
       {1, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readsAfter(c.changes), c.reads) << c.shows;
    // Ends the listening so that the next case does not add a second set of subscriptions to this
    // one.
    subscriptions_.clear();
  }
}

TEST_F(ChangeHubTest, AFollowerThatAppliesAChangeHearsEachOfItsKindInOrder) {
  static std::vector<std::string> heard;
  heard.clear();
  static const auto applying = Provider<int>("applyingProvider", [](Ref& ref) {
    followChanges(ref, "invoice", [](const RecordChange& change) { heard.push_back(change.id); });
    return 0;
  });
  ProviderSubscription held = container_.listen(applying, [](const int*, const int&) {});
  // No loop runs before the expectation, so the callback must have run within publishChange. Equal
  // changes are not merged either: "a" is heard twice, where a rebuild would have happened once.
  publishChange(container_, {"invoice", "a"});
  publishChange(container_, {"contact", "b"});
  publishChange(container_, {"invoice", "a"});
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "a"}));
}

}  // namespace
}  // namespace tessarel::platform
