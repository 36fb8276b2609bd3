// The renderer page: defines the function through which the host pushes payloads, then tells the host it is ready.

import { callHost, reportConsoleErrors } from "./bridge.js";
import { createRenderer } from "./renderer.js";

reportConsoleErrors();
const renderer = createRenderer(document.getElementById("report-root"), { callHost });
// `brandLogo`: the "data:image/..." source that the body's "brand-logo:" images show, or null.
window.__tessarelPushReportPayload = (payload, brandLogo = null) => {
  renderer.push(payload, { brandLogo }).catch((error) => console.error(error));
};
// For the host's tests and benchmarks: resolves once the push of that number has been drawn.
window.__tessarelWhenDrawn = (revision) => renderer.whenDrawn(Number(revision));
callHost("tessarelReportHostReady", null);
