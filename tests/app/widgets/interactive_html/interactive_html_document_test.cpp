/*
 * Checks how a text is classified as a standalone or a summary document, and how an ordinary
 * document is wrapped for display. The wrapping has two layers: interactiveHtmlChildDataUrl puts a
 * policy in front of the text and encodes the result as a data URL, and
 * hardenInteractiveHtmlDocumentWithChildUrl builds an outer page that frames such a URL. Each
 * layer has its own policy, and both are compared character by character.
 */
#include "app/widgets/interactive_html/interactive_html_document.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

namespace tessarel {
namespace {

struct ShapeCase {
  const char* label;
  const char* text;
  bool standalone;
};

class StandaloneHtmlDocumentTest : public ::testing::TestWithParam<ShapeCase> {};

// The function has to skip any mix of byte order marks, white space, declarations and comments
// before it judges the first real markup.
TEST_P(StandaloneHtmlDocumentTest, RecognisesADoctypeOrHtmlElementAfterThePreamble) {
  EXPECT_EQ(isStandaloneHtmlDocument(GetParam().text), GetParam().standalone)
      << GetParam().label << ": " << GetParam().text;
}

// An unclosed comment or declaration swallows what follows, so the <html> inside it does not count
// and the answer is false. The last case sets the limit of white space: U+200A is skipped in the
// second case, but its neighbour U+200B is not, so the html element behind it is not found.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandaloneHtmlDocumentTest,
    ::testing::Values(ShapeCase{"byte order mark, spaces, declaration and comment",
                                "\xEF\xBB\xBF \n<?xml version=\"1.0\"?>\t<!-- c -->\r\n<!DOCTYPE html><p>", true},
                      ShapeCase{"unicode white space",
                                "\xC2\x85\xC2\xA0\xE1\x9A\x80\xE2\x80\x80\xE2\x80\x8A\xE2\x80\xA8\xE2\x80\xA9"
                                "\xE2\x80\xAF\xE2\x81\x9F\xE3\x80\x80\xEF\xBB\xBF\xEF\xBB\xBF<html>",
                                true},
                      ShapeCase{"upper case html tag", "<HTML lang=en>", true},
                      ShapeCase{"lower case doctype", "<!doctype html>", true},
                      ShapeCase{"two comments", "<!--a--><!--b--><html>", true},
                      ShapeCase{"unclosed comment", "<!-- never closed <html>", false},
                      ShapeCase{"unclosed declaration", "<?xml <html>", false},
                      ShapeCase{"a div", "<div>x</div>", false}, ShapeCase{"markdown", "# Title", false},
                      ShapeCase{"empty", "", false},
                      ShapeCase{"a zero width space is not white space", "\xE2\x80\x8B<html>", false}));

TEST(InteractiveHtmlDocumentTest, ASummaryDocumentIsAStandaloneOneWithTheShellFlag) {
  EXPECT_TRUE(isTessarelSummaryDocument("<!DOCTYPE html><html data-tessarel-summary-shell=\"1\"><body></body></html>"));
  EXPECT_FALSE(isTessarelSummaryDocument("<html data-tessarel-summary-shell=\"0\"></html>"));
  EXPECT_FALSE(isTessarelSummaryDocument("<html></html>"));
  // The flag counts only on the html element of a standalone document; on a div it means nothing.
  EXPECT_FALSE(isTessarelSummaryDocument("<div data-tessarel-summary-shell=\"1\"></div>"));
}

TEST(InteractiveHtmlDocumentTest, TheChildDataUrlCarriesThreeLinesAndTheTextInBase64) {
  // The é is two bytes in UTF-8, so the comparison also shows that the text is encoded byte for
  // byte.
  const std::string text = "<!DOCTYPE html><p>\xC3\xA9</p>";
  const std::string url = interactiveHtmlChildDataUrl(text);
  const std::string prefix = "data:text/html;charset=utf-8;base64,";
  ASSERT_TRUE(url.starts_with(prefix));
  gsize length = 0;
  // GLib allocates the decoded buffer, so it is copied into a string by its length and then
  // released with g_free.
  guchar* decoded = g_base64_decode(url.substr(prefix.size()).c_str(), &length);
  const std::string document(reinterpret_cast<const char*>(decoded), length);
  g_free(decoded);
  // The policy stands ahead of the text and so applies to all of it, and the text keeps its own
  // doctype. This policy is the sanitizer's static one with blob: added for images and media.
  EXPECT_EQ(document,
            "<!DOCTYPE html>\n<meta charset=\"utf-8\">\n<meta http-equiv=\"Content-Security-Policy\" content=\""
            "default-src 'none'; script-src 'none'; style-src 'unsafe-inline'; img-src data: blob:; media-src data: "
            "blob:; font-src data:; connect-src 'none'; form-action 'none'; frame-src 'none'; child-src 'none'; "
            "object-src 'none'; base-uri 'none'\">\n" +
                text);
}

// An empty sandbox attribute applies every sandbox restriction, scripts included. The outer policy
// allows little more than the frame and the page's own style element. The title matters beyond
// this test, since the view tests recognize the outer page by it.
TEST(InteractiveHtmlDocumentTest, TheOuterDocumentFramesTheChildInAnEmptySandbox) {
  EXPECT_EQ(
      hardenInteractiveHtmlDocumentWithChildUrl("data:text/html;base64,AA=="),
      "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><meta http-equiv=\"Content-Security-Policy\" "
      "content=\"default-src 'none'; base-uri 'none'; connect-src 'none'; font-src 'none'; form-action 'none'; "
      "frame-src data: http: https:; child-src data: http: https:; img-src 'none'; media-src 'none'; object-src "
      "'none'; script-src 'none'; "
      "style-src 'unsafe-inline'\"><meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
      "<title>Generated report snapshot</title><style>html,body{width:100%;height:100%;margin:0;overflow:hidden;}"
      "iframe{display:block;width:100%;height:100%;border:0;}</style></head><body><iframe title=\"Generated "
      "report snapshot\" sandbox=\"\" referrerpolicy=\"no-referrer\" src=\"data:text/html;base64,AA==\">"
      "</iframe></body></html>");
}

}  // namespace
}  // namespace tessarel
