/*
 * Stores, looks up and clears sessions through libsecret's asynchronous calls. Each method
 * allocates a SecretCall, takes its future and passes the raw pointer to libsecret as user data;
 * the completion callback takes ownership back, completes the future and frees the call. The
 * time-out only cancels the operation, so both a reply and a time-out end in that same callback.
 */
#include "platform/identity/secret_credential_store.h"

#include <libsecret/secret.h>

#include <utility>

#include "platform/async/clock.h"
#include "platform/identity/cognito_error.h"

namespace tessarel::platform {
namespace {

// Static because the asynchronous calls are given its address. The attribute names must match
// those passed in read, write and remove; the entry with a null name ends the list.
const SecretSchema* sessionSchema() {
  static const SecretSchema schema = {
      "org.tessarel.CognitoSession",
      SECRET_SCHEMA_NONE,
      {{"pool", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"client", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

// One libsecret call in flight: owns its cancellable and its time-out, freed by the call's callback.
template <class T>
struct SecretCall {
  // The timer's callback captures this, so a SecretCall must stay where it was allocated.
  Completer<T> completer;
  GCancellable* cancellable = g_cancellable_new();
  bool timedOut = false;
  Timer timeout;

  explicit SecretCall(std::chrono::milliseconds limit) {
    timeout = Clock::current().timer(limit, [this] {
      // Set before the cancel, so that fail can tell a time-out from another error. The future is
      // not completed here: the cancelled call still reports to its callback.
      timedOut = true;
      g_cancellable_cancel(cancellable);
    });
  }
  ~SecretCall() { g_object_unref(cancellable); }

  // Completes the future with the error of a failed call; the message names no secret.
  void fail(GError* error) {
    const std::string reason = timedOut ? std::string("the secret service did not answer in time")
                                        : std::string(error != nullptr ? error->message : "unknown error");
    if (error != nullptr) g_error_free(error);
    completer.completeError(std::make_exception_ptr(CredentialStoreError("Secret service: " + reason)));
  }
};

}  // namespace

SecretCredentialStore::SecretCredentialStore(std::chrono::milliseconds timeout) : timeout_(timeout) {}

Future<std::optional<std::string>> SecretCredentialStore::read(CredentialKey key) {
  auto* call = new SecretCall<std::optional<std::string>>(timeout_);
  // Taken before the call starts, because from then on the callback owns the SecretCall and frees
  // it.
  Future<std::optional<std::string>> result = call->completer.future();
  secret_password_lookup(
      sessionSchema(), call->cancellable,
      +[](GObject*, GAsyncResult* async, gpointer data) {
        std::unique_ptr<SecretCall<std::optional<std::string>>> done(
            static_cast<SecretCall<std::optional<std::string>>*>(data));
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_finish(async, &error);
        // The error is what tells failure from absence: a null secret without an error means that
        // no item matches, and it completes with nullopt.
        if (error != nullptr) {
          secret_password_free(secret);
          done->fail(error);
          return;
        }
        std::optional<std::string> value;
        if (secret != nullptr) value = std::string(secret);
        secret_password_free(secret);
        done->completer.complete(std::move(value));
      },
      call, "pool", key.userPoolId.c_str(), "client", key.clientId.c_str(), nullptr);
  return result;
}

Future<void> SecretCredentialStore::write(CredentialKey key, std::string value) {
  auto* call = new SecretCall<void>(timeout_);
  Future<void> result = call->completer.future();
  // Keyring programs show this label to the user, so it names the pool and the client but not the
  // value.
  const std::string label = "Tessarel session (" + key.userPoolId + ", " + key.clientId + ")";
  // An item with the same attributes is replaced. The value is passed as a C string, so it would
  // end at an embedded NUL.
  secret_password_store(
      sessionSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), call->cancellable,
      +[](GObject*, GAsyncResult* async, gpointer data) {
        std::unique_ptr<SecretCall<void>> done(static_cast<SecretCall<void>*>(data));
        GError* error = nullptr;
        if (!secret_password_store_finish(async, &error)) {
          done->fail(error);
          return;
        }
        done->completer.complete();
      },
      call, "pool", key.userPoolId.c_str(), "client", key.clientId.c_str(), nullptr);
  return result;
}

Future<void> SecretCredentialStore::remove(CredentialKey key) {
  auto* call = new SecretCall<void>(timeout_);
  Future<void> result = call->completer.future();
  secret_password_clear(
      sessionSchema(), call->cancellable,
      +[](GObject*, GAsyncResult* async, gpointer data) {
        std::unique_ptr<SecretCall<void>> done(static_cast<SecretCall<void>*>(data));
        GError* error = nullptr;
        // False without an error means there was nothing to clear.
        secret_password_clear_finish(async, &error);
        if (error != nullptr) {
          done->fail(error);
          return;
        }
        done->completer.complete();
      },
      call, "pool", key.userPoolId.c_str(), "client", key.clientId.c_str(), nullptr);
  return result;
}

}  // namespace tessarel::platform
