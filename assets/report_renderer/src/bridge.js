// The page's side of the host bridge. A call is a message the top window posts to itself; the host's relay, in a
// world of its own, hands it to the named handler and posts the answer back under the same id. Outside the
// application (no relay) a call never answers.

let nextCallId = 1;
const waiting = new Map();
let listening = false;

function listen(target) {
  if (listening) return;
  listening = true;
  target.addEventListener("message", (event) => {
    if (event.source !== target) return;
    const data = event.data;
    if (!data || typeof data !== "object" || data.tessarelBridge !== "reply") return;
    const resolve = waiting.get(data.id);
    if (!resolve) return;
    waiting.delete(data.id);
    resolve(data.value);
  });
}

// Calls the host's handler `name` with `argument`; resolves with its answer (undefined when it gave none).
export function callHost(name, argument = null, target = window) {
  listen(target);
  return new Promise((resolve) => {
    const id = nextCallId++;
    waiting.set(id, resolve);
    target.postMessage({ tessarelBridge: "call", id, name, argument }, target.location.origin);
  });
}

// Reports console errors and uncaught errors to the host by their length only: their text stays in the page.
export function reportConsoleErrors(target = window, call = callHost) {
  const report = (text) => {
    call("tessarelConsoleMessage", { level: "error", messageLength: String(text ?? "").length });
  };
  const original = target.console.error.bind(target.console);
  target.console.error = (...parts) => {
    report(parts.map((part) => String(part)).join(" "));
    original(...parts);
  };
  target.addEventListener("error", (event) => report(event.message));
  target.addEventListener("unhandledrejection", (event) => report(event.reason && event.reason.message));
}
