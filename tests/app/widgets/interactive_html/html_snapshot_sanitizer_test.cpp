/*
 * Feeds small HTML strings to the sanitizer and checks the text or the parsed tree that comes
 * back. staticInteractiveHtmlSnapshot yields a document that carries the static policy and no
 * script, and most tests compare its output exactly. interactiveHtmlSnapshotDocument chooses
 * between that result and a summary snapshot, which keeps one script, the tab program, admitted by
 * hash. Expected strings are in the serializer's form, with quoted attributes and explicit end
 * tags, so a change in serialization breaks them as surely as a change in the cleaning rules.
 */
#include "app/widgets/interactive_html/html_snapshot_sanitizer.h"

#include "platform/html/html_document.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarel {
namespace {

using platform::HtmlDocument;

// The head element is left open here so that a test can append whatever head content should
// survive before it closes the tag. The policy text comes from the constant, so these expectations
// follow an edit of the policy.
const std::string kStaticHead =
    "<head><meta http-equiv=\"Content-Security-Policy\" content=\"" + std::string(kStaticSnapshotPolicy) +
    "\"><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">";

// Parses the snapshot again and serializes only the children of body, which frees the table cases
// from repeating the head. The snapshot must have a body, because the pointer is dereferenced
// without a check.
std::string bodyOf(const std::string& snapshot) {
  const HtmlDocument document = HtmlDocument::parse(snapshot);
  return HtmlDocument::serializeChildren(*document.documentChild("body"));
}

// The other tests build their expectations from the constant itself, so this literal is what makes
// a changed directive fail.
TEST(HtmlSnapshotSanitizerTest, TheStaticPolicyIsTheFixedOne) {
  EXPECT_EQ(kStaticSnapshotPolicy,
            "default-src 'none'; script-src 'none'; style-src 'unsafe-inline'; img-src data:; media-src data:; "
            "font-src data:; connect-src 'none'; form-action 'none'; frame-src 'none'; child-src 'none'; "
            "object-src 'none'; base-uri 'none'");
}

TEST(HtmlSnapshotSanitizerTest, StripsLinksRemoteImagesSvgShapesAndScripts) {
  // The script element is never closed, so the parser takes the rest of the input as its text and
  // it goes as a whole. The svg element stays although its rect is dropped.
  const std::string snapshot =
      staticInteractiveHtmlSnapshot("<a href=x onclick=y>t</a><img src=http://x><svg><rect/></svg><script>");
  EXPECT_EQ(snapshot, "<html>" + kStaticHead + "</head><body><a>t</a><img><svg></svg></body></html>");
}

// One input and the body markup expected from it; the label serves only the failure message.
struct SanitizeCase {
  const char* label;
  const char* input;
  const char* body;
};

class HtmlSnapshotBodyTest : public ::testing::TestWithParam<SanitizeCase> {};

// Only the body is compared here; the head has tests of its own.
TEST_P(HtmlSnapshotBodyTest, KeepsOnlyWhatCannotRunLoadSubmitOrNavigate) {
  EXPECT_EQ(bodyOf(staticInteractiveHtmlSnapshot(GetParam().input)), GetParam().body)
      << GetParam().label << ": " << GetParam().input;
}

// The cases pin rules that depend on both element and attribute. A data: source survives on img
// only when it names an image type, and it is then written back unchanged, with its spaces and
// upper case: the test for it ignores both, but the value is not normalized. The same source on a
// div goes. Removed elements take their content along, so the long list of them leaves just "ok".
// In the misnested case the parser moves the link out in front of the table, hence a before table
// in the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlSnapshotBodyTest,
    ::testing::Values(
        SanitizeCase{"a link keeps its text and loses its href", "<a href='https://x.test'>go</a>", "<a>go</a>"},
        SanitizeCase{"a remote image loses its src", "<img src='https://x.test/a.png' alt=a>", "<img alt=\"a\">"},
        SanitizeCase{"an inline png keeps its src", "<img src='data:image/png;base64,AA=='>",
                     "<img src=\"data:image/png;base64,AA==\">"},
        SanitizeCase{"leading spaces and upper case still count as inline", "<img src='  DATA:IMAGE/PNG;base64,AA=='>",
                     "<img src=\"  DATA:IMAGE/PNG;base64,AA==\">"},
        SanitizeCase{"an inline html source is not an embedded one", "<img src='data:text/html,x'>", "<img>"},
        SanitizeCase{"a div loses src", "<div src='data:image/png;base64,AA=='></div>", "<div></div>"},
        SanitizeCase{"handlers go, style stays", "<div onclick=x ONMOUSEOVER=y style='color:red'>a</div>",
                     "<div style=\"color:red\">a</div>"},
        SanitizeCase{"data attributes stay, data goes", "<object data=x></object><div data=x data-k=v></div>",
                     "<div data-k=\"v\"></div>"},
        SanitizeCase{"navigation and submission attributes go",
                     "<button formaction=x formtarget=y>b</button><area target=t ping=p>", "<button>b</button><area>"},
        SanitizeCase{"a foreignObject goes with its content",
                     "<svg><foreignObject><div>x</div></foreignObject><g></g></svg>", "<svg><g></g></svg>"},
        SanitizeCase{"a fill through url() goes", "<svg><path fill='url(#g)' d='M0 0'/></svg>",
                     "<svg><path d=\"M0 0\"></path></svg>"},
        SanitizeCase{"a class on a path goes", "<svg><path class=c stroke=red></path></svg>",
                     "<svg><path stroke=\"red\"></path></svg>"},
        SanitizeCase{"svg attributes match in any case",
                     "<svg viewBox='0 0 2 2' preserveAspectRatio=none onload=x><circle r=1 transform=t /></svg>",
                     "<svg viewBox=\"0 0 2 2\" preserveAspectRatio=\"none\"><circle r=\"1\"></circle></svg>"},
        SanitizeCase{"comments and backslashes in svg values go", "<svg><g fill='re/*x*/d' stroke='\\72'></g></svg>",
                     "<svg><g></g></svg>"},
        SanitizeCase{"script style and link in svg go",
                     "<svg><script>x</script><style>y</style><a xlink:href=z></a></svg>", "<svg></svg>"},
        SanitizeCase{"every removed element goes with its content",
                     "<iframe srcdoc=x></iframe><form><input></form><math><mi>x</mi></math><noscript>n</noscript>"
                     "<embed><object></object><applet></applet><portal></portal><fencedframe></fencedframe>ok",
                     "ok"},
        SanitizeCase{"xlink href outside svg goes", "<p xlink:href=x>p</p>", "<p>p</p>"},
        SanitizeCase{"misnested markup is cleaned as the browser reads it", "<table><a href=x><script>y</script>",
                     "<a></a><table></table>"}));

TEST(HtmlSnapshotSanitizerTest, TheHeadStartsWithExactlyTheInstalledMetaElements) {
  // The input brings a refresh, a base and a stylesheet link, each of which could navigate or load
  // something. They go, while the title stays and follows the three installed meta elements.
  const std::string snapshot = staticInteractiveHtmlSnapshot(
      "<html><head><meta http-equiv=refresh content='0;url=x'><base href=x><link rel=stylesheet href=y>"
      "<title>T</title></head><body></body></html>");
  EXPECT_EQ(snapshot, "<html>" + kStaticHead + "<title>T</title></head><body></body></html>");
}

TEST(HtmlSnapshotSanitizerTest, ADocumentWithoutHeadOrBodyGainsThem) {
  // Even empty input must yield a full document, since the policy needs a head to sit in. The
  // three children are the policy, charset and viewport meta elements.
  const HtmlDocument document = HtmlDocument::parse(staticInteractiveHtmlSnapshot(""));
  ASSERT_NE(document.documentChild("head"), nullptr);
  EXPECT_NE(document.documentChild("body"), nullptr);
  EXPECT_EQ(document.documentChild("head")->children().size(), 3u);
}

// Covers the summary branch: the document's two scripts must go, the tab program must come in, and
// the controls outside the tabs must disappear.
TEST(HtmlSnapshotSanitizerTest, ASummaryShellKeepsOnlyTheTabProgramUnderTheSummaryPolicy) {
  // Two masthead-tools blocks are given on purpose: only the first is removed, so t1 goes and t2
  // stays.
  const InteractiveHtmlSnapshotDocument snapshot = interactiveHtmlSnapshotDocument(
      "<!DOCTYPE html><html data-tessarel-summary-shell=1 data-theme=dark><head><script>evil()</script></head>"
      "<body><div class=masthead-tools id=t1></div><div class=masthead-tools id=t2></div>"
      "<button id=theme-toggle></button><button id=print-summary></button>"
      "<button class=tab data-panel=a>A</button><section class=panel id=a></section><script>more()</script>"
      "</body></html>");
  EXPECT_TRUE(snapshot.summaryShell);
  const HtmlDocument document = HtmlDocument::parse(snapshot.html);
  // The input asks for dark, so this shows that an existing theme is overwritten and not merely
  // filled in when absent.
  EXPECT_EQ(*document.documentElement()->attribute("data-theme"), "light");
  EXPECT_EQ(document.root().querySelector("#t1"), nullptr);
  EXPECT_NE(document.root().querySelector("#t2"), nullptr);
  EXPECT_EQ(document.root().querySelector("#theme-toggle"), nullptr);
  EXPECT_EQ(document.root().querySelector("#print-summary"), nullptr);
  const auto scripts = document.root().querySelectorAll("script");
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(scripts[0]->textContent(), summaryTabProgram());
  EXPECT_EQ(scripts[0]->parent(), document.documentChild("body"));
  // As the last child of body, the program comes after the tabs and panels in the markup, so they
  // are already parsed when the browser reaches it.
  EXPECT_EQ(document.documentChild("body")->children().back()->tag(), "script");
  // The policy must be the first child of head because a policy in a meta element does not govern
  // content that precedes it.
  const std::string* policy = document.documentChild("head")->children()[0]->attribute("content");
  ASSERT_NE(policy, nullptr);
  EXPECT_EQ(*policy, summarySnapshotPolicy());
  // Without the doctype the browser would lay the page out in quirks mode.
  EXPECT_TRUE(snapshot.html.starts_with("<!DOCTYPE html>"));
}

// The browser runs an inline script under this policy only if its SHA-256 digest matches, so the
// program and the policy have to change together.
TEST(HtmlSnapshotSanitizerTest, TheSummaryPolicyPinsTheTabProgramByItsHash) {
  const std::string& policy = summarySnapshotPolicy();
  // In the static policy style-src comes straight after script-src, so this match would mean that
  // scripts had been given unsafe-inline.
  EXPECT_EQ(policy.find("unsafe-inline'; style-src"), std::string::npos);
  // The text searched for is 19 characters long, which is where the 19 in the offsets below comes
  // from.
  const std::size_t at = policy.find("script-src 'sha256-");
  ASSERT_NE(at, std::string::npos);
  // 32 bytes are 44 base64 characters.
  EXPECT_EQ(policy.substr(at + 19 + 44, 2), "';");
  std::string rest = policy;
  // Cuts 19 + 44 + 1 = 64 characters, the last being the closing quote, and leaves the semicolon
  // in place. Once the hash source is back to 'none', the rest must equal the static policy, so
  // the two differ in script-src alone.
  rest.replace(at, 19 + 44 + 1, "script-src 'none'");
  EXPECT_EQ(rest, kStaticSnapshotPolicy);
}

TEST(HtmlSnapshotSanitizerTest, OtherDocumentsCarryTheStaticPolicyAndNoScript) {
  // The first input has the shell attribute with the value 0, which must not count as a shell; the
  // second has no html element at all.
  for (const char* input : {"<html data-tessarel-summary-shell=0><body class=tab></body></html>", "<p>x</p>"}) {
    const InteractiveHtmlSnapshotDocument snapshot = interactiveHtmlSnapshotDocument(input);
    EXPECT_FALSE(snapshot.summaryShell) << input;
    // A document that is not a shell must come out of both entry points identical to the byte.
    EXPECT_EQ(snapshot.html, staticInteractiveHtmlSnapshot(input)) << input;
    EXPECT_EQ(snapshot.html.find("<script"), std::string::npos) << input;
  }
}

// Guards against work that recurses once for each level: parsing, cleaning and serializing all
// have to cope with a tree 100000 elements deep without exhausting the stack.
TEST(HtmlSnapshotSanitizerTest, AHundredThousandNestedDivsComplete) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<div onclick=x>";
  const std::string snapshot = staticInteractiveHtmlSnapshot(deep);
  EXPECT_EQ(snapshot.find("onclick"), std::string::npos);
  // Two adjacent bare tags show that the nesting was kept and the attributes were removed, and
  // that the document was not simply dropped.
  EXPECT_NE(snapshot.find("<div><div>"), std::string::npos);
}

}  // namespace
}  // namespace tessarel
