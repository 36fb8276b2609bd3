/*
 * Checks the panel requests, their text tokens, and the stack that carries them in a page address.
 * A request writes itself as a kind followed by colon-separated fields, and parsing needs both the
 * token and the layer it was found in. The stack reads three query keys, pane, inspect and sheet,
 * into a context, a list of inspectors and a sheet, and writes them back beside unrelated keys.
 * Round trips matter most here, because an address is the form in which open panels are restored.
 */
#include "hub/models/panel_request.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "hub/models/panel_stack.h"

namespace cadix {
namespace {

TEST(PanelRequestTest, EachKindHasItsLayerTitleAndToken) {
  // Each expected text joins layer, title and token. A capture sheet drops empty fields from the
  // end of its token but keeps those in between, so a day without a parent gives
  // "capture:p1::2025-03-04".
  const std::vector<std::pair<PanelRequestPtr, std::string>> cases{
      {std::make_shared<ProgrammeContextPane>("p1"), "context Programme baseline programme:p1"},
      {std::make_shared<TaskPanel>("p1", "t1"), "inspector Task task:p1:t1"},
      {std::make_shared<InvoiceInspector>("i1", "p1"), "inspector Invoice invoice:i1:p1"},
      {std::make_shared<PurchaseOrderInspector>("o1", "p1"), "inspector Purchase order po:o1:p1"},
      {std::make_shared<VariationInspector>("v1", "p1"), "inspector Variation variation:v1:p1"},
      {std::make_shared<ClaimInspector>("c1", "p1"), "inspector Progress claim claim:c1:p1"},
      {std::make_shared<RetentionInspector>("r1", "p1"), "inspector Retention retention:r1:p1"},
      {std::make_shared<PaymentInspector>("y1", ""), "inspector Payment payment:y1:"},
      {std::make_shared<DailyLogInspector>("d1", "p1"), "inspector Daily log daily-log:d1:p1"},
      {std::make_shared<ContactInspector>("c9"), "inspector Contact contact:c9"},
      {std::make_shared<ProjectDocumentsInspector>("p1"), "inspector Project documents documents:p1"},
      {std::make_shared<InterceptSheet>("x1", "p1"), "sheet Intercept intercept:x1:p1"},
      {std::make_shared<CaptureSheet>("p1"), "sheet Add a task capture:p1"},
      {std::make_shared<CaptureSheet>("p1", "", "2025-03-04"), "sheet Add a task capture:p1::2025-03-04"},
      {std::make_shared<CaptureSheet>("p1", "", "", "IN_PROGRESS"), "sheet Add a task capture:p1:::IN_PROGRESS"},
      {std::make_shared<CaptureSheet>("", "", "", ""), "sheet Add a task capture:"},
  };
  // Indexed by the numeric value of the layer, so the names must stay in the order of the enum's
  // values.
  constexpr const char* kLayers[] = {"context", "inspector", "sheet"};
  for (const auto& [request, expected] : cases) {
    EXPECT_EQ(std::string(kLayers[static_cast<int>(request->layer())]) + " " + std::string(request->title()) + " " +
                  request->urlToken(),
              expected);
    // Parsing the request's own token in its own layer should give back an equal request with an
    // equal hash.
    const PanelRequestPtr back = PanelRequest::parse(request->layer(), request->urlToken());
    // An empty first id does not come back.
    if (expected == "sheet Add a task capture:") {
      EXPECT_FALSE(back);
    } else {
      // Must be an ASSERT, since the next lines dereference the pointer.
      ASSERT_TRUE(back) << expected;
      EXPECT_EQ(*back, *request) << expected;
      EXPECT_EQ(back->hash(), request->hash()) << expected;
    }
  }
}

struct TokenCase {
  PanelLayer layer;
  const char* token;
  const char* expected;  // the parsed request's token, or "none"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TokenCase; failures then show the token and layer instead of raw bytes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.token << " in layer " << static_cast<int>(c.layer); }

class ParsedToken : public testing::TestWithParam<TokenCase> {};

TEST_P(ParsedToken, GivesTheRequestOrNone) {
  const PanelRequestPtr request = PanelRequest::parse(GetParam().layer, GetParam().token);
  // A null result is mapped to "none", so accepted and rejected tokens fit in one table.
  EXPECT_EQ(request ? request->urlToken() : "none", GetParam().expected);
}

// The rules differ by kind. A task and an intercept need both fields filled; an invoice needs its
// second field present but lets it be empty, so "invoice:i1:" parses and "invoice:i1" does not.
// Extra fields, another case or a kind from another layer give none. A capture takes up to four
// fields, and "capture:p1:::" comes back in its short form "capture:p1".
INSTANTIATE_TEST_SUITE_P(Cases, ParsedToken,
                         testing::Values(TokenCase{PanelLayer::inspector, "task:p1:", "none"},
                                         TokenCase{PanelLayer::inspector, "task::t1", "none"},
                                         TokenCase{PanelLayer::inspector, "task:p1:t1:x", "none"},
                                         TokenCase{PanelLayer::inspector, "invoice:i1:", "invoice:i1:"},
                                         TokenCase{PanelLayer::inspector, "invoice:i1", "none"},
                                         TokenCase{PanelLayer::inspector, "contact:c1:x", "none"},
                                         TokenCase{PanelLayer::inspector, "contact:c1", "contact:c1"},
                                         TokenCase{PanelLayer::inspector, "programme:p1", "none"},
                                         TokenCase{PanelLayer::inspector, "Contact:c1", "none"},
                                         TokenCase{PanelLayer::inspector, "bogus", "none"},
                                         TokenCase{PanelLayer::inspector, "", "none"},
                                         TokenCase{PanelLayer::context, "programme:p1", "programme:p1"},
                                         TokenCase{PanelLayer::context, "programme:", "none"},
                                         TokenCase{PanelLayer::context, "task:p1:t1", "none"},
                                         TokenCase{PanelLayer::sheet, "capture:p1", "capture:p1"},
                                         TokenCase{PanelLayer::sheet, "capture:p1:a:b:c", "capture:p1:a:b:c"},
                                         TokenCase{PanelLayer::sheet, "capture:p1:a:b:c:d", "none"},
                                         TokenCase{PanelLayer::sheet, "capture:p1:::", "capture:p1"},
                                         TokenCase{PanelLayer::sheet, "intercept:x1:p1", "intercept:x1:p1"},
                                         TokenCase{PanelLayer::sheet, "intercept:x1:", "none"},
                                         TokenCase{PanelLayer::sheet, "contact:c1", "none"}));

TEST(PanelRequestTest, ACaptureSheetFromAShortTokenHasEmptyDefaults) {
  // The parser returns the base type, so a cast is needed to reach the sheet's own fields; it
  // gives null if another kind was parsed.
  const auto sheet = std::dynamic_pointer_cast<const CaptureSheet>(PanelRequest::sheetFromToken("capture:p1"));
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->projectId, "p1");
  EXPECT_TRUE(sheet->parentId.empty() && sheet->day.empty() && sheet->status.empty());
}

TEST(PanelRequestTest, RequestsOfOneKindAreEqualByTokenOnly) {
  // Compares separate objects, so equality has to rest on their contents and not on their
  // addresses.
  EXPECT_EQ(InvoiceInspector("i1", "p1"), InvoiceInspector("i1", "p1"));
  EXPECT_FALSE(InvoiceInspector("i1", "p1") == InvoiceInspector("i1", "p2"));
  // Same fields, another kind.
  EXPECT_FALSE(VariationInspector("i1", "p1") == ClaimInspector("i1", "p1"));
}

TEST(PanelStackTest, ReadsTheQueryKeepingEveryParsedInspectorInOrder) {
  // Between the commas lie an empty entry and an unknown one. Both are skipped without losing the
  // contact after them, and an empty pane value leaves the context unset.
  const PanelStack stack =
      PanelStack::fromQuery(CadixLocation::parse("/cadix/projects/p1?inspect=task:p1:t1,,bogus,contact:c9&pane="));
  ASSERT_EQ(stack.inspector.size(), 2u);
  EXPECT_EQ(stack.inspector[0]->urlToken(), "task:p1:t1");
  EXPECT_EQ(stack.inspector[1]->urlToken(), "contact:c9");
  EXPECT_FALSE(stack.context);
  EXPECT_FALSE(stack.sheet);

  // Escapes are decoded before the list is split: %2C separates two contacts just as a plain comma
  // does, which makes four inspectors in all.
  const PanelStack many = PanelStack::fromQuery(CadixLocation::parse(
      "/x?pane=programme%3Ap1&inspect=contact%3Ac1%2Ccontact:c2,contact:c3,contact:c4&sheet=capture:p1::2025-03-04"));
  EXPECT_EQ(many.inspector.size(), 4u);
  ASSERT_TRUE(many.context);
  EXPECT_EQ(many.context->urlToken(), "programme:p1");
  EXPECT_EQ(many.sheet->urlToken(), "capture:p1::2025-03-04");
}

TEST(PanelStackTest, WritesItsThreeKeysAndKeepsTheOthersInPlace) {
  PanelStack stack;
  // The blank in "c 9" is deliberate, as it shows how a field is escaped when written.
  stack.inspector = {std::make_shared<TaskPanel>("p1", "t1"), std::make_shared<ContactInspector>("c 9")};
  stack.sheet = std::make_shared<CaptureSheet>("p1", "", "2025-03-04");
  // The address starts with a pane, but the stack has no context, so writing must remove that key.
  // The keys who and z keep their order, and the stack's own keys follow them.
  const CadixLocation written =
      stack.writtenInto(CadixLocation::parse("/cadix/projects/p1?who=team&pane=programme:p1&z=2"));
  EXPECT_EQ(written.text(),
            "/cadix/projects/p1?who=team&z=2&inspect=task:p1:t1,contact:c+9&sheet=capture:p1::2025-03-04");
  // Reading the written text back turns the plus sign into a blank again, so the stack compares
  // equal.
  EXPECT_EQ(PanelStack::fromQuery(CadixLocation::parse(written.text())), stack);
  // Writing an empty stack is how all panels are closed: its keys go and the others stay.
  EXPECT_EQ(PanelStack{}.writtenInto(written).text(), "/cadix/projects/p1?who=team&z=2");
}

TEST(PanelStackTest, EqualStacksHashAlikeAndCopyWithClearsALayer) {
  PanelStack a;
  // Both stacks get their own request objects, so equality and hash must look through the
  // pointers.
  a.context = std::make_shared<ProgrammeContextPane>("p1");
  a.inspector = {std::make_shared<ContactInspector>("c1")};
  PanelStack b;
  b.context = std::make_shared<ProgrammeContextPane>("p1");
  b.inspector = {std::make_shared<ContactInspector>("c1")};
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  // The new context is passed as a function, so one that returns null means "clear this layer",
  // while a field left unset, like the inspector here, keeps its value.
  const PanelStack cleared = a.copyWith({.context = [] { return PanelRequestPtr(); }});
  EXPECT_FALSE(cleared.context);
  EXPECT_EQ(cleared.inspector.size(), 1u);
  EXPECT_FALSE(cleared == a);
  EXPECT_TRUE(PanelStack{}.isEmpty());
  EXPECT_FALSE(cleared.isEmpty());
}

}  // namespace
}  // namespace cadix
