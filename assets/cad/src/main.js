import DxfParser from "dxf-parser";
import { callHost, reportConsoleErrors } from "../../report_renderer/src/bridge.js";
import { createViewer } from "./viewer.js";

reportConsoleErrors();

async function fetchText(url, headers) {
  const response = await fetch(url, { headers, credentials: "omit", cache: "no-store" });
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  return response.text();
}

window.cadViewer = createViewer(document, {
  parse: (text) => new DxfParser().parseSync(text),
  report: (page) => callHost("cadViewerEvent", { type: "cad-viewer-sheet", page }),
  fetchText,
});
