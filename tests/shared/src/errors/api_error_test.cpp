/*
 * Pins down how API errors present themselves: their text form, their type name, the details they
 * keep and the type they are thrown as. The checks on names and on raising go through the base
 * type, as callers holding an ApiError would. An AuthRequiredException stays outside that family
 * and has a text form of its own.
 */
#include "shared/src/errors/api_error.h"

#include <gtest/gtest.h>

#include "shared/src/errors/auth_required_exception.h"

namespace tessarel {
namespace {

TEST(ApiErrorTest, TextFormNamesTypeMessageAndCode) {
  const AuthenticationError expired("Authentication failed. Please login again.", "TOKEN_EXPIRED");
  EXPECT_EQ(expired.toString(),
            "AuthenticationError: Authentication failed. Please login again. (code: TOKEN_EXPIRED)");
  EXPECT_STREQ(expired.what(), expired.toString().c_str());
}

TEST(ApiErrorTest, TextFormWithoutCodeHasNoCodePart) {
  EXPECT_EQ(ApiError("Max retry attempts exceeded").toString(), "ApiError: Max retry attempts exceeded");
}

TEST(ApiErrorTest, EachTypeReportsItsOwnName) {
  // Built by a lambda because a unique_ptr cannot be copied out of an initializer list.
  const std::vector<std::pair<std::unique_ptr<ApiError>, std::string>> cases = [] {
    std::vector<std::pair<std::unique_ptr<ApiError>, std::string>> list;
    list.emplace_back(std::make_unique<ApiError>("m"), "ApiError");
    list.emplace_back(std::make_unique<ValidationError>("m"), "ValidationError");
    list.emplace_back(std::make_unique<AuthorizationError>("m"), "AuthorizationError");
    list.emplace_back(std::make_unique<AuthenticationError>("m"), "AuthenticationError");
    list.emplace_back(std::make_unique<ServerError>("m", 500), "ServerError");
    list.emplace_back(std::make_unique<NetworkError>("m"), "NetworkError");
    return list;
  }();
  for (const auto& [error, name] : cases) EXPECT_EQ(error->errorTypeName(), name) << name;
}

TEST(ApiErrorTest, ServerErrorKeepsItsStatusAndCode) {
  const ServerError error("Server error occurred. Please try again later.", 503, "SERVER_ERROR", std::string("body"));
  EXPECT_EQ(error.statusCode(), 503);
  EXPECT_EQ(error.code(), "SERVER_ERROR");
  EXPECT_EQ(std::get<std::string>(error.details()), "body");
}

TEST(ApiErrorTest, RaiseThrowsTheRunTimeType) {
  const NetworkError network("Request timed out. Please try again.", "TIMEOUT");
  const ApiError& asBase = network;
  // A plain throw of the ApiError reference would copy only the base part, and handlers for
  // NetworkError would miss it. raise() has to throw the type the object really has.
  EXPECT_THROW(asBase.raise(), NetworkError);
}

TEST(ApiErrorTest, AuthRequiredExceptionIsNoApiErrorAndReadsWithItsPrefix) {
  const AuthRequiredException error("Cannot create HTTP client: User not authenticated");
  // The cast goes through std::exception first, so that the relation is tested at run time.
  EXPECT_EQ(dynamic_cast<const ApiError*>(static_cast<const std::exception*>(&error)), nullptr);
  EXPECT_STREQ(error.what(), "AuthRequiredException: Cannot create HTTP client: User not authenticated");
  EXPECT_EQ(error.message(), "Cannot create HTTP client: User not authenticated");
}

}  // namespace
}  // namespace tessarel
