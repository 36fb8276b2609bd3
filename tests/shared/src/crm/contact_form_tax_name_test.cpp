// The contact form's tax label against a loopback backend: the country's configuration first, the user's own name
// when the configuration is missing or fails, and one look-up at most.

#include "shared/src/crm/contact_form_tax_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/src/crm/contact_form_rules.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel {
namespace {

// Loads the tax name for a country and turns it into the label the form would show, counting the
// requests it took. The fixture adds nothing to the signed-in backend, as a single table of cases
// covers the rules: `status` sets how the backend answers for AU, and `requests` shows whether it
// was asked at all.
class ContactFormTaxNameTest : public test::SignedInBackendTest {};

TEST_F(ContactFormTaxNameTest, TheCountrysConfigurationNamesTheTaxElseTheUsersOwnName) {
  struct Case {
    const char* label;
    std::optional<std::string> country;
    unsigned status;
    std::optional<std::string> userTaxName;
    std::string shown;
    std::size_t requests;
  };
  const std::vector<Case> cases{
      {"configured for AU", "AU", 200, std::string("VAT"), "GST Number", 1},
      {"a 404 without a name of the user's", "AU", 404, std::nullopt, "Tax Number", 1},
      {"a 404 with the user's name", "AU", 404, std::string("VAT"), "VAT Number", 1},
      {"a refused look-up falls back", "AU", 403, std::nullopt, "Tax Number", 1},
      {"no country asks nothing", std::nullopt, 200, std::nullopt, "Tax Number", 0},
      {"a blank country asks nothing", std::string("  "), 200, std::string("VAT"), "VAT Number", 0},
  };
  for (const Case& each : cases) {
    // The backend is shared by all cases, so the count has to start again from zero for each.
    backend_.clearRequests();
    // The route is set even for the cases without a country, where an answer of GST is ready; the
    // label then shows that it was not fetched.
    backend_.respond("GET", "/go-api/default-configs/AU", each.status,
                     each.status == 200 ? R"({"id":"dc-au","country":"AU","taxName":"GST"})" : "");
    // A refused look-up still completes with a name or nothing, so no case expects an exception
    // here.
    const std::optional<std::string> name =
        test::runUntilComplete(loadContactFormTaxName(each.country, each.userTaxName, {}));
    EXPECT_EQ(contactTaxLabel(name), each.shown) << each.label;
    EXPECT_EQ(backend_.requests().size(), each.requests) << each.label;
  }
}

}  // namespace
}  // namespace tessarel
