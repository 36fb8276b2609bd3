/*
 * Sends calls and responses through the codec's encoder and back through its decoder, and compares
 * what comes out. Hand-written bytes cover input the encoder would not produce: an unreadable call
 * decodes to no value, an unreadable response to an error.
 */
#include "engine/codec/json_method_codec.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(JsonMethodCodec, CallsSurviveTheRoundTripWithTheirArguments) {
  auto call = JsonMethodCodec::decodeCall(JsonMethodCodec::encodeCall({"openFile", {{"title", "Pick"}}}));
  ASSERT_TRUE(call);
  EXPECT_EQ(call->method, "openFile");
  EXPECT_EQ(call->arguments, nlohmann::json({{"title", "Pick"}}));
}

// Plain JSON has no binary type, so bytes need a form of their own on the way. All 256 byte values
// are tried, among them zero and those that are not valid UTF-8 alone.
TEST(JsonMethodCodec, BinaryArgumentsArriveAsTheSameBytesAlsoWhenEmptyOrNested) {
  Bytes every(256);
  for (std::size_t i = 0; i < every.size(); ++i) every[i] = static_cast<std::uint8_t>(i);
  for (const Bytes& bytes : {every, Bytes{}}) {
    auto call = JsonMethodCodec::decodeCall(JsonMethodCodec::encodeCall({"append", nlohmann::json::binary(bytes)}));
    ASSERT_TRUE(call);
    // Checked first because get_binary throws on a value of another type.
    ASSERT_TRUE(call->arguments.is_binary());
    EXPECT_EQ(static_cast<const Bytes&>(call->arguments.get_binary()), bytes);
  }
  auto nested = JsonMethodCodec::decodeCall(
      JsonMethodCodec::encodeCall({"put", {{"name", "a"}, {"chunks", {nlohmann::json::binary(Bytes{1, 2})}}}}));
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->arguments["name"], "a");
  EXPECT_EQ(static_cast<const Bytes&>(nested->arguments["chunks"][0].get_binary()), (Bytes{1, 2}));
}

TEST(JsonMethodCodec, BytesThatAreNoCallDecodeAsNone) {
  // In turn: no bytes, no JSON, JSON that is no object, an object without a method, and a method
  // that is no string.
  for (const char* text : {"", "not json", "[1]", "{\"args\":1}", "{\"method\":3}"}) {
    EXPECT_FALSE(JsonMethodCodec::decodeCall(bytesOf(text))) << text;
  }
}

TEST(JsonMethodCodec, ResponsesKeepTheirKindAndContent) {
  auto success = JsonMethodCodec::decodeResponse(JsonMethodCodec::encodeResponse(MethodResponse::success(42)));
  EXPECT_EQ(success.kind, MethodResponse::Kind::success);
  EXPECT_EQ(success.result, 42);

  auto error = JsonMethodCodec::decodeResponse(
      JsonMethodCodec::encodeResponse(MethodResponse::error("multiple_request", "busy", {{"n", 1}})));
  EXPECT_EQ(error.kind, MethodResponse::Kind::error);
  EXPECT_EQ(error.code, "multiple_request");
  EXPECT_EQ(error.message, "busy");
  EXPECT_EQ(error.details, nlohmann::json({{"n", 1}}));

  // No bytes at all stand for "not implemented", so the empty answer the messenger gives on an
  // unhandled channel decodes to the same kind.
  EXPECT_TRUE(JsonMethodCodec::encodeResponse(MethodResponse::notImplemented()).empty());
  EXPECT_EQ(JsonMethodCodec::decodeResponse({}).kind, MethodResponse::Kind::notImplemented);
}

TEST(JsonMethodCodec, AnUnreadableResponseIsAnErrorNotASuccess) {
  auto response = JsonMethodCodec::decodeResponse(bytesOf("{\"other\":1}"));
  EXPECT_EQ(response.kind, MethodResponse::Kind::error);
  EXPECT_EQ(response.code, "malformed_response");
}

}  // namespace
}  // namespace engine
