/*
 * Pins the JSON form of a PDF page in both directions. Input text goes through the decode helper,
 * and the result is checked field by field or by comparing the dumped text, which makes key order
 * and left-out keys part of what is fixed.
 */
#include "shared/src/models/pdf_page.h"

#include <gtest/gtest.h>

#include <any>

#include "shared/src/models/line_item.h"
#include "shared/src/models/s3_object.h"

namespace tessarel::pdf_page_test {
namespace {

PDFPage decode(const char* wire) { return PDFPage::fromJson(Json::parse(wire)); }

TEST(PDFPageTest, AnEmptyObjectWritesOnlyIdAndPageNumber) {
  const PDFPage page = decode("{}");
  EXPECT_EQ(page.toJson().dump(), R"({"id":"","pageNumber":0})");
  EXPECT_FALSE(page["scaleDenominator"].has_value());
}

TEST(PDFPageTest, NumbersDecodeByTheirKind) {
  // dpi drops its fraction (150.7 gives 150), while pageWidth and scaleDenominator widen whole
  // numbers to doubles.
  const PDFPage page = decode(R"({"dpi":150.7,"pageWidth":595,"scaleConfidence":80,"scaleDenominator":100})");
  EXPECT_EQ(page.dpi, 150);
  EXPECT_EQ(page.pageWidth, 595.0);
  EXPECT_EQ(page.scaleConfidence, 80);
  EXPECT_EQ(page.scaleDenominator, 100.0);
}

TEST(PDFPageTest, MistypedValuesAndBrokenStoredFilesFailTheDecode) {
  // A whole value does not help: 1.0 parses as a floating-point number, which pageNumber refuses
  // although dpi takes 150.7. An empty pageImage fails the whole page.
  const char* const wires[] = {R"({"scaleConfidence":0.8})", R"({"pageWidth":"595"})", R"({"pageNumber":1.0})",
                               R"({"lineItems":{}})", R"({"pageImage":{}})"};
  for (const char* wire : wires) {
    SCOPED_TRACE(wire);
    EXPECT_ANY_THROW((void)decode(wire));
  }
  EXPECT_THROW((void)decode(R"({"scaleConfidence":0.8})"), JsonTypeError);
}

TEST(PDFPageTest, TheWireFormRoundTripsInKeyOrder) {
  // The nulls inside assessmentFile and lineItems must come back as nulls, unlike the page's own
  // unset fields.
  const char* wire =
      R"({"id":"p","status":"SUCCEEDED","pageNumber":2,"fileName":"plan.pdf","assessmentFile":{"id":"f","isChecked":null},)"
      R"("pageImage":{"id":"s","bucket":"b","key":"k/p.png"},"pageWidth":595.0,"pageHeight":842.0,"dpi":150,)"
      R"("lineItems":[{"id":"l","isChecked":true,"isSelected":false,"orderKey":null}],"summary":"s",)"
      R"("extractedText":"t","scaleDenominator":100.0,"paperFormat":"A1","scaleConfidence":80})";
  const PDFPage page = decode(wire);
  EXPECT_EQ(page.toJson().dump(), wire);
  EXPECT_EQ(std::any_cast<std::shared_ptr<S3Object>>(page["pageImage"])->key, "k/p.png");
}

}  // namespace
}  // namespace tessarel::pdf_page_test
