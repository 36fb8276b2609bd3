#include "shared/src/crm/contacts_provider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using Page = platform::AsyncValue<ContactPage>;

constexpr const char* kPath = "/go-api/marketing/contacts";

struct QueryCase {
  std::string label;
  ContactsFilters filters;
  std::string query;
};

TEST(ContactsFiltersTest, TheQueryJoinsListsByCommasAndAlwaysCarriesTheWindow) {
  const std::vector<QueryCase> cases = {
      {"nothing set", {}, "offset=0&limit=200"},
      {"categories and tags",
       {.tags = {"roofing", "a b"}, .categories = {"SUPPLIER", "SUBCONTRACTOR"}},
       "category=SUPPLIER%2CSUBCONTRACTOR&tags=roofing%2Ca+b&offset=0&limit=200"},
      {"stage, status and a window",
       {.stage = "LEAD", .status = "NEW", .offset = 20, .limit = 10},
       "stage=LEAD&status=NEW&offset=20&limit=10"},
  };
  for (const QueryCase& row : cases) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(row.filters.toQuery(), row.query);
  }
  EXPECT_EQ(contactsProvider(ContactsFilters{}).name(), "contactsProvider(offset=0&limit=200)");
}

TEST(ContactTest, AContactReadsItsIdFromUidElseIdAndItsCategoryInAnyCase) {
  const Contact contact = Contact::fromJson(Json::parse(
      R"({"id":"c1","displayName":"Ace Roofing","email":"ace@x.nz","companyName":"Ace Ltd","category":"subcontractor",)"
      R"("tags":["roofing"],"supplierPreferenceRank":2})"));
  EXPECT_EQ(contact.uid, "c1");
  EXPECT_EQ(contact.category, ContactCategory::subcontractor);
  EXPECT_EQ(contact.tags, std::vector<std::string>{"roofing"});
  EXPECT_EQ(contact.supplierPreferenceRank, 2);
  EXPECT_TRUE(contact.supplierPreferenceScope.empty());
  EXPECT_EQ(Contact::fromJson(Json::parse(R"({"uid":"u","id":"i"})")).uid, "u");
  EXPECT_EQ(Contact::fromJson(Json::parse("{}")).displayName, "");
  EXPECT_THROW((void)Contact::fromJson(Json::parse(R"({"email":3})")), JsonTypeError);
  EXPECT_TRUE(ContactPage::fromJson(Json::parse("{}")).items.empty());
  EXPECT_THROW((void)ContactPage::fromJson(Json::parse(R"({"items":[1]})")), JsonTypeError);
  EXPECT_EQ(contactTagDisplayLabel("preferred_supplier"), "Preferred supplier");
}

class ContactsProviderTest : public test::SignedInBackendTest {};

TEST_F(ContactsProviderTest, TheListIsReadByItsFilterAndReadAgainWhenTheControllerInvalidates) {
  backend_.respond("GET", kPath, 200, R"({"items":[{"uid":"c1","displayName":"Ace"}],"total":1})");
  const ContactsFilters filters{.categories = {"SUBCONTRACTOR"}};
  auto watching = container_.listen(contactsProvider(filters), [](const Page*, const Page&) {});
  test::runLoopUntil([&] { return !container_.read(contactsProvider(filters)).isLoading(); });
  ASSERT_TRUE(container_.read(contactsProvider(filters)).value());
  EXPECT_EQ(container_.read(contactsProvider(filters)).value()->items.at(0).displayName, "Ace");
  EXPECT_EQ(backend_.requests().back().query, "category=SUBCONTRACTOR&offset=0&limit=200");

  ContactsController(container_).invalidateReads("c1");
  test::runLoopUntil([this] { return backend_.requestCount("GET", kPath) == 2; });
  EXPECT_EQ(backend_.requestCount("GET", kPath), 2U);
}

}  // namespace
}  // namespace tessarel
