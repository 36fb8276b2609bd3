/*
 * Checks three pieces used for showing outside HTML: telling a whole document from a fragment,
 * wrapping the HTML in a locked-down child page inside an outer page, and deciding which
 * navigations may go ahead. The first two are plain functions from text to text. The policy keeps
 * state between calls, so the order of the calls in its test is part of what is tested.
 */
#include "app/widgets/interactive_html_document.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel {
namespace {

TEST(InteractiveHtmlDocumentTest, StandaloneDocumentsStartWithADoctypeOrHtmlAfterPrologueAndComments) {
  // A byte order mark and a no-break space count as leading space. A comment that is never closed
  // swallows the doctype inside it, so that text is no document.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"\xEF\xBB\xBF \n<?xml version=\"1.0\"?>\n<!-- exported -->\n<!DOCTYPE html><html></html>", true},
      {"<!-- note --><!doctype html>", true},
      {"<HTML><body>x</body></HTML>", true},
      {"\xC2\xA0<html>", true},
      {"<!-- never closed <!DOCTYPE html>", false},
      {"<?xml never closed", false},
      {"<div>fragment</div>", false},
      {"", false},
      {"   ", false},
  };
  for (const auto& [text, standalone] : cases) {
    EXPECT_EQ(isStandaloneHtmlDocument(text), standalone) << text;
  }
}

TEST(InteractiveHtmlDocumentTest, TheChildPageForbidsScriptsAndRemoteLoadsAndTheOuterPageAllowsOnlyTheFrame) {
  const std::string url = interactiveHtmlChildDataUrl("<p>Caf\xC3\xA9</p>");
  const std::string prefix = "data:text/html;charset=utf-8;base64,";
  ASSERT_TRUE(url.starts_with(prefix));
  gsize size = 0;
  // GLib allocates the decoded bytes and reports their number in size; the string copies them
  // before g_free releases them.
  guchar* decoded = g_base64_decode(url.c_str() + prefix.size(), &size);
  const std::string page(reinterpret_cast<const char*>(decoded), size);
  g_free(decoded);
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<meta charset=\"utf-8\">\n"));
  EXPECT_NE(page.find("script-src 'none'"), std::string::npos);
  EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
  EXPECT_NE(page.find("img-src data: blob:;"), std::string::npos);
  // The HTML follows the last meta tag unchanged, with both bytes of the accented letter intact
  // after the base64 round trip.
  EXPECT_TRUE(page.ends_with("\">\n<p>Caf\xC3\xA9</p>"));

  const std::string outer = hardenInteractiveHtmlDocumentWithChildUrl(url);
  // An empty sandbox attribute applies every restriction; a token such as allow-scripts would lift
  // one.
  EXPECT_NE(outer.find("sandbox=\"\""), std::string::npos);
  EXPECT_EQ(outer.find("allow-scripts"), std::string::npos);
  EXPECT_NE(outer.find("src=\"" + url + "\""), std::string::npos);
  EXPECT_NE(outer.find("frame-src data:"), std::string::npos);
}

TEST(InteractiveHtmlDocumentTest, TheNavigationPolicyLetsThroughOnlyTheOuterPageTheChildOnceItsFragmentsAndNoMore) {
  std::vector<std::string> opened;
  InteractiveHtmlNavigationPolicy policy("data:text/html;base64,AAA",
                                         [&opened](const std::string& url) { opened.push_back(url); });
  EXPECT_TRUE(policy.handle("about:blank", true, false));
  EXPECT_FALSE(policy.handle("about:blank", true, false));
  // A fragment of the child is refused until the child itself has loaded; the same kind of address
  // passes three calls later.
  EXPECT_FALSE(policy.handle("data:text/html;base64,AAA#top", false, false));
  EXPECT_TRUE(policy.handle("data:text/html;base64,AAA", false, false));
  EXPECT_FALSE(policy.handle("data:text/html;base64,AAA", false, false));
  EXPECT_TRUE(policy.handle("data:text/html;base64,AAA#section", false, false));
  EXPECT_FALSE(policy.handle("https://example.com/tracker", false, false));
  EXPECT_TRUE(opened.empty());
  // With the third argument true an http or https address goes to the callback, whatever the case
  // of its scheme, and handle() still answers false, so the view stays where it is. Other schemes,
  // a missing host and an empty address are dropped.
  EXPECT_FALSE(policy.handle("https://example.com/spec", false, true));
  EXPECT_FALSE(policy.handle("HTTP://example.com/a", false, true));
  EXPECT_FALSE(policy.handle("mailto:a@b.c", false, true));
  EXPECT_FALSE(policy.handle("https:///nohost", false, true));
  EXPECT_FALSE(policy.handle("", true, true));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/spec", "HTTP://example.com/a"}));
}

}  // namespace
}  // namespace tessarel
