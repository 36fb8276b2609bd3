/*
 * Checks two text functions by table: one finds a logo reference in report HTML, the other builds
 * the instruction for an appearance change. The expected instructions are put together from the
 * constants below, joined by blank lines, so a change of wording in the prompt has to be repeated
 * here. No container or backend is needed.
 */
#include "app/services/report_agent/report_appearance_prompt.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/src/utils/split_text.h"

namespace tessarel {
namespace {

// A reference counts when a logo scheme opens an attribute value or a css url, whatever its case,
// quoting or leading blanks.
TEST(ReportHtmlHasLogoRefTest, ALogoReferenceInAnAttributeOrAStyleCountsAndPlainTextDoesNot) {
  struct Case {
    const char* label;
    std::optional<std::string> html;
    bool holds;
  };
  // The first css row uses a raw string with its own delimiter because its text holds a closing
  // parenthesis followed by a quote, which would end a plain one. The last two rows put 100000
  // letters, and bytes that are never valid UTF-8, ahead of the reference.
  const std::vector<Case> cases = {
      {"img src", R"(<img src="brand-logo:x">)", true},
      {"blanks round the equals sign", R"(<img src = "brand-logo:x">)", true},
      {"upper case", R"(<IMG SRC="BRAND-LOGO:x">)", true},
      {"single quotes and a blank inside", R"(<img src=' brand-logo:x'>)", true},
      {"no quotes", R"(<img src=brand-logo:x>)", true},
      {"srcset", R"(<img srcset="brand-logo:x 2x">)", true},
      {"the other scheme", R"(<img src="tessarel-logo:x">)", true},
      {"css url", R"x(<div style="background: url(brand-logo:x)"></div>)x", true},
      {"css url quoted with blanks", R"x(<style>.l { background-image: url( 'brand-logo:x' ) }</style>)x", true},
      {"after a long body", std::string(100000, 'a') + R"(<img src="brand-logo:">)", true},
      {"after bytes that are not text", std::string("\xff\xfe<p>") + R"(<img src="brand-logo:x">)", true},
  };
  // The scheme has to come first in the value: x brand-logo:x is refused although it contains the
  // scheme, and so is the scheme written as paragraph text. No HTML at all gives false as well.
  const std::vector<Case> refused = {
      {"none", std::nullopt, false},
      {"empty", "", false},
      {"blank", " \n\t ", false},
      {"plain text", "<p>Use brand-logo: in the letterhead</p>", false},
      {"an ordinary image", R"(<img src="https://example.test/logo.png">)", false},
      {"a scheme after other text", R"(<img src="x brand-logo:x">)", false},
  };
  for (const std::vector<Case>* table : {&cases, &refused}) {
    // The label is printed on failure, since the table gives no other hint which row broke.
    for (const Case& row : *table) EXPECT_EQ(reportHtmlHasLogoRef(row.html), row.holds) << row.label;
  }
}

const std::string kOpening = "Apply the appearance change the user just made to report `r1`.";
// Holds a single line break before its last sentence, so the two parts stay one paragraph when the
// pieces are joined by blank lines.
const std::string kClosing =
    "Read the body with `read_report`, then use the smallest `edit_report` operations that express the change. "
    "Sending a complete `report_content` through `update_report` is permitted only when the change cannot be "
    "expressed as targeted edits, and the body you send must then contain the same content elements as before. "
    "Change nothing else.\n"
    "When finished, re-read the report and confirm the content survived intact and the new appearance applied.";
const std::string kInsert =
    "Place the report's selected brand logo in the letterhead position this document's design implies: add `<img "
    "src=\"brand-logo:\" alt=\"Company logo\">`, or, when a hardcoded logo image is already present, change only its "
    "`src` to `brand-logo:`. The renderer substitutes the logo chosen in Settings for that reference, so never "
    "hardcode a logo URL or embed logo bytes.";
const std::string kRemove =
    "The user cleared this report's logo in Settings, so its `brand-logo:` reference now resolves to nothing and "
    "renders as a broken image. Delete the `brand-logo:` image element and any wrapper it leaves empty, keeping the "
    "surrounding letterhead layout intact.";

// Only the label varies. The id is fixed at t7, so rows that expect this paragraph must pass t7 as
// their template id.
std::string restyle(const std::string& label) {
  return "Restyle this report to match saved report template `t7` (\"" + label +
         "\").\n"
         "Read the template first: call `get_report_template` with that id, then `read_report_template_html`, "
         "paginating until `total_lines` is exhausted.\n"
         "Replace this report's presentation with the template's: stylesheet, page wrappers, header and footer "
         "structure, and typography.\n"
         "Preserve every piece of report content exactly \u2014 headings, paragraphs, tables, figures, image "
         "references, and the embedded schedule. Do not re-word, re-order, drop, or regenerate content, and do not "
         "re-run `embed_report_schedule`.";
}

TEST(ReportAppearancePromptTest, EachChangeIsAParagraphBetweenTheOpeningAndTheClosing) {
  // An empty intent means no logo change and an empty templateId means no restyle; paragraphs
  // lists the expected pieces in order.
  struct Case {
    const char* label;
    std::optional<ReportLogoIntent> intent;
    std::optional<std::string> templateId, templateLabel;
    std::vector<std::string> paragraphs;
  };
  // Without a label the id stands in for it, so t7 appears both as the id and in the quotes. When
  // both changes are asked for, the restyle comes before the logo.
  const std::vector<Case> cases = {
      {"remove alone", ReportLogoIntent::remove, std::nullopt, std::nullopt, {kOpening, kRemove, kClosing}},
      {"insert alone", ReportLogoIntent::insert, std::nullopt, std::nullopt, {kOpening, kInsert, kClosing}},
      {"restyle with a label", std::nullopt, "t7", "Bold letterhead", {kOpening, restyle("Bold letterhead"), kClosing}},
      {"restyle without a label names the id twice",
       std::nullopt,
       "t7",
       std::nullopt,
       {kOpening, restyle("t7"), kClosing}},
      {"restyle and insert, in that order",
       ReportLogoIntent::insert,
       "t7",
       "Bold",
       {kOpening, restyle("Bold"), kInsert, kClosing}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    const std::optional<std::string> prompt =
        reportAppearancePrompt(row.intent, "r1", row.templateId, row.templateLabel);
    // The prompt is dereferenced next, so a missing one has to end the test here.
    ASSERT_TRUE(prompt.has_value());
    EXPECT_EQ(*prompt, joinText(row.paragraphs, "\n\n"));
  }
  // Three line breaks in a row would betray an empty paragraph: joining one in for the absent
  // restyle would leave four.
  EXPECT_EQ(reportAppearancePrompt(ReportLogoIntent::remove, "r1", std::nullopt, std::nullopt)->find("\n\n\n"),
            std::string::npos);
}

// A label alone is not a change, and an empty template id counts as none, so both give no prompt
// instead of an opening and closing with nothing between.
TEST(ReportAppearancePromptTest, NothingToChangeGivesNone) {
  EXPECT_EQ(reportAppearancePrompt(std::nullopt, "r1", std::nullopt, std::nullopt), std::nullopt);
  EXPECT_EQ(reportAppearancePrompt(std::nullopt, "r1", std::nullopt, "A label"), std::nullopt);
  EXPECT_EQ(reportAppearancePrompt(std::nullopt, "r1", "", std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace tessarel
