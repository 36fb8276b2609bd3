#include "app/services/providers/properties_notifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/errors/api_error.h"
#include "shared/src/models/property.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel {
namespace {

constexpr const char* kRoles = R"({"userRoles":[{"id":"r1","role":"OWNER","property":{"id":"p1","name":"Hill St"}},)"
                               R"({"id":"r2","role":"OWNER"}]})";

class PropertiesNotifierTest : public test::ProvidersTest {
 protected:
  std::vector<std::shared_ptr<Property>> properties() {
    return test::runUntilComplete(container_.future(propertiesProvider));
  }
  std::shared_ptr<Property> add(NewProperty property) {
    return test::runUntilComplete(container_.notifier(propertiesProvider).addProperty(std::move(property)));
  }
};

TEST_F(PropertiesNotifierTest, TheListHoldsTheUsersPropertiesAndEmptyWhenSignedOut) {
  backend_.respond("GET", "/go-api/properties", 200, kRoles);
  const auto mine = properties();
  ASSERT_EQ(mine.size(), 1U);
  EXPECT_EQ(mine.front()->name, "Hill St");
  signOutUser();
  EXPECT_TRUE(properties().empty());
}

TEST_F(PropertiesNotifierTest, AddingSendsOnlyTheGivenKeysAndReloadsTheList) {
  const auto subscription = watch(propertiesProvider);
  backend_.respond("GET", "/go-api/properties", 200, kRoles);
  (void)properties();
  backend_.respond("POST", "/go-api/properties", 200, R"({"id":"r3","role":"OWNER","property":{"id":"p3"}})");
  struct Case {
    NewProperty property;
    std::string body;
  };
  NewProperty full;
  full.address = "1 Bay Rd";
  full.country = "NZ";
  full.name = "Bay";
  full.propertyOwner = "Kim";
  full.propertyType = PropertyType::commercial;
  full.roomHeight = 2.7;
  full.yearBuilt = 1975;
  full.squareMeter = 120.5;
  full.bedrooms = 3;
  full.bathrooms = 2;
  NewProperty bare;
  bare.address = "2 Bay Rd";
  const std::vector<Case> cases = {
      {full, R"({"name":"Bay","address":"1 Bay Rd","yearBuilt":1975,"propertyOwner":"Kim","propertyType":"COMMERCIAL",)"
             R"("country":"NZ","roomHeight":2.7,"squareMeter":120.5,"bedrooms":3,"bathrooms":2})"},
      {bare, R"({"address":"2 Bay Rd","propertyType":"RESIDENTIAL"})"},
  };
  for (const Case& c : cases) {
    backend_.clearRequests();
    EXPECT_EQ(add(c.property)->id, "p3");
    EXPECT_EQ(backend_.requests().front().body, c.body);
    test::runLoopUntil([&] { return backend_.requestCount("GET", "/go-api/properties") == 1U; });
  }
}

TEST_F(PropertiesNotifierTest, AFailedAddIsAPropertyCreationError) {
  backend_.respond("POST", "/go-api/properties", 500, R"({"error":"down"})");
  NewProperty property;
  property.address = "1 Bay Rd";
  const ApiError error = test::failureOf<ApiError>(container_.notifier(propertiesProvider).addProperty(property));
  EXPECT_TRUE(error.message().starts_with("Failed to add property: ")) << error.message();
  EXPECT_EQ(error.code(), "PROPERTY_CREATION_ERROR");
  signOutUser();
  const ApiError signedOut = test::failureOf<ApiError>(container_.notifier(propertiesProvider).addProperty(property));
  EXPECT_EQ(signedOut.message(), "User not logged in");
  EXPECT_EQ(signedOut.code(), "NOT_AUTHENTICATED");
}

}  // namespace
}  // namespace tessarel
