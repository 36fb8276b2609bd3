/*
 * Checks quote requests by calling the replies by operation name, without a server. Each test
 * loads the seed into its own store, asks for an operation such as "detail" or "apply" with an id
 * and a JSON body, and reads the answer as JSON or through the application's model. Operations
 * that change something write to that store, so a later "detail" in the same test shows their
 * effect and the order of the calls matters.
 */
#include "tools/dev_backend/quote_request_replies.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shared/src/models/line_item.h"
#include "shared/src/models/quote_request.h"

namespace tessarel::devbackend::quote_request_replies_test {
namespace {

const std::filesystem::path kQuoteRequestRepliesSeed = TESSAREL_DEV_BACKEND_SEED;

class QuoteRequestRepliesTest : public testing::Test {
 protected:
  SeedStore store_ = SeedStore::load(kQuoteRequestRepliesSeed / "records");
  QuoteRequestReplies replies_{store_};

  QuoteRequest detail(const std::string& id) {
    // The body is dereferenced to build the model, so this helper is for requests that exist. The
    // 404 case calls the replies directly.
    const CustomerQuoteReply reply = replies_.reply("detail", id, Json::object());
    EXPECT_EQ(reply.status, 200u);
    return QuoteRequest::fromJson(*reply.body);
  }
};

TEST_F(QuoteRequestRepliesTest, TheSeedReadsAsTheRoofTheClosedBedroomAndThePaintingRequests) {
  const QuoteRequest roof = detail("qr-1001-roof");
  EXPECT_EQ(roof.title, "Roof repairs");
  EXPECT_EQ(roof.lineItems.size(), 5u);
  EXPECT_EQ(roof.files.size() + roof.images.size(), 3u);
  EXPECT_TRUE(roof.ableToStartDate);
  ASSERT_EQ(roof.contractorQuotes.size(), 3u);
  EXPECT_EQ(roof.contractorQuotes[0].totalAmount, roof.contractorQuotes[1].totalAmount) << "a tie";
  EXPECT_EQ(roof.contractorQuotes[2].status, ContractorQuoteStatus::open);
  const QuoteRequest bedroom = detail("qr-1001-bedroom");
  EXPECT_EQ(bedroom.status, QuoteRequestStatus::closed);
  EXPECT_EQ(bedroom.contractorQuotes[0].status, ContractorQuoteStatus::applied);

  const Json list = *replies_.reply("list", "asm-1001", Json::object()).body;
  ASSERT_EQ(list["quoteRequests"].size(), 3u);
  // Three contractors but two submitted quotes: the third is still open, as the detail above
  // shows.
  EXPECT_EQ(list["quoteRequests"][0]["contractorCount"], 3);
  EXPECT_EQ(list["quoteRequests"][0]["submittedCount"], 2);
  const Json quotes = *replies_.reply("contractorQuotes", "asm-1001", Json::object()).body;
  EXPECT_EQ(quotes["contractorQuotes"].size(), 9u);
  EXPECT_EQ(quotes["contractorQuotes"][0]["quoteRequest"]["title"], "Roof repairs");
}

TEST_F(QuoteRequestRepliesTest, ThePaintingScopeNestsItsItemsUnderTheirGroupsForThreeSubmittedPainters) {
  const QuoteRequest painting = detail("qr-1001-painting");
  EXPECT_EQ(painting.title, "Painting");
  ASSERT_EQ(painting.lineItems.size(), 2u) << "the hallway and the painting groups";
  EXPECT_EQ(painting.lineItems[0]->id, "li-1001-17");
  EXPECT_EQ(painting.lineItems[0]->childLineItems.size(), 1u);
  // The two groups at the top hold one and three items, so four items are nested and do not appear
  // at the top level.
  EXPECT_EQ(painting.lineItems[1]->childLineItems.size(), 3u);
  int submitted = 0;
  bool unitPriceOnly = false;
  for (const ContractorQuote& quote : painting.contractorQuotes) {
    if (quote.status == ContractorQuoteStatus::submitted) ++submitted;
    // Looks for a line priced by unit alone, with neither quantity nor total. One such line in any
    // of the quotes is enough.
    for (const QuoteLine& line : quote.quoteLines)
      unitPriceOnly |= line.unitPrice && !line.quantity && !line.totalPrice;
  }
  EXPECT_EQ(submitted, 3);
  EXPECT_TRUE(unitPriceOnly);
  EXPECT_EQ(detail("qr-1001-roof").lineItems.size(), 5u) << "items whose parent is not asked for stay at the top";
}

TEST_F(QuoteRequestRepliesTest, AddingInvitesHasNoMailboxAndApplyingRepricesTheScope) {
  // Three kinds of invitee in one batch: a known contact, a new person given by name and email,
  // and a contact that does not exist.
  const Json body =
      Json::parse(R"({"sendEmail":true,"contractors":[{"contactUID":"f3a5b7c9-1d2e-4f4a-8b6c-8d0e2f4a6b77"},)"
                  R"({"name":"Jo Handyman","email":"jo@handy.nz"},{"contactUID":"nobody"}]})");
  // The seed's general address is revoked, so removing the default identity leaves the company
  // with nothing to send from.
  ASSERT_NE(store_.update("sendingIdentities", "sid-office-smtp", Json{{"isDefault", false}}), nullptr);
  const Json results = replies_.reply("batch", "qr-1001-roof", body).body->at("results");
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0]["emailErrorCode"], "no_send_from_address");
  EXPECT_TRUE(results[1].contains("contractorQuoteUID"));
  EXPECT_TRUE(results[2].contains("error"));
  // Being unable to send the email does not undo the invite: three seeded quotes plus two new ones
  // make five, and the unknown contact adds none.
  EXPECT_EQ(detail("qr-1001-roof").contractorQuotes.size(), 5u);

  ASSERT_EQ(replies_.reply("apply", "cq-roof-summit", Json::object()).status, 200u);
  // Applying writes the contractor's price into the line item itself, not just into the quote's
  // status.
  EXPECT_EQ(readDouble(*store_.find("lineItems", "li-1001-06"), "unitPrice"), 65.0);
  EXPECT_EQ(detail("qr-1001-roof").contractorQuotes[1].status, ContractorQuoteStatus::applied);
  // With one quote applied, a second for the same request is refused.
  EXPECT_EQ(replies_.reply("apply", "cq-roof-coastline", Json::object()).status, 409u);

  ASSERT_EQ(replies_.reply("remove", "cq-roof-coastline", Json::object()).status, 200u);
  EXPECT_EQ(detail("qr-1001-roof").contractorQuotes.size(), 4u);
  ASSERT_EQ(replies_.reply("delete", "qr-1001-roof", Json::object()).status, 200u);
  EXPECT_EQ(replies_.reply("detail", "qr-1001-roof", Json::object()).status, 404u);
}

}  // namespace
}  // namespace tessarel::devbackend::quote_request_replies_test
