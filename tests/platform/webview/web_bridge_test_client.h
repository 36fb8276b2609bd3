#pragma once

namespace tessarel::test {

// The page side of the web view's bridge, as the application's pages speak it, for test pages: callHost(name,
// argument) resolves with the handler's answer, or with the text "no reply" when the answer was undefined.
constexpr const char* kWebBridgeTestClient = R"JS(
window.callHost = (name, argument = null) => new Promise((resolve) => {
  const id = Math.floor(Math.random() * 1e9);
  const listen = (event) => {
    if (event.source !== window || !event.data || event.data.tessarelBridge !== "reply" || event.data.id !== id) return;
    window.removeEventListener("message", listen);
    resolve(event.data.value === undefined ? "no reply" : event.data.value);
  };
  window.addEventListener("message", listen);
  window.postMessage({ tessarelBridge: "call", id, name, argument }, window.location.origin);
});
)JS";

}  // namespace tessarel::test
