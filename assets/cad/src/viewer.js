// window.cadViewer: the host opens a drawing with its configuration and moves between its sheets; a sheet the user
// picks in the page is reported to the host.
import { drawSheet } from "./drawing.js";
import { DrawingTooLargeError } from "./fetch.js";

// The largest DXF the page fetches and parses.
export const maxDrawingBytes = 50 * 1024 * 1024;
export const tooLargeText = "This drawing is too large to show here (over 50 MB).";

const themeKeys = ["bg", "fg", "panel", "border", "accent", "muted", "error", "warn"];

// The 1-based sheet number `n` as an index into `sheets`, kept within them.
export function sheetIndex(sheets, n) {
  if (!sheets || sheets.length === 0) return -1;
  const found = sheets.findIndex((sheet) => sheet.page === n);
  if (found >= 0) return found;
  return Math.min(Math.max(Math.trunc(n) - 1, 0), sheets.length - 1);
}

export function createViewer(doc, { parse, report, fetchText }) {
  const canvas = doc.getElementById("drawing");
  const strip = doc.getElementById("sheets");
  const status = doc.getElementById("status");
  let config = null;
  let dxf = null;
  let current = -1;
  let opening = 0;

  const colors = () => Object.fromEntries(themeKeys.map((key) => [key, (config && config.theme && config.theme[key]) || "#000000"]));

  function showStatus(text, isError = false) {
    status.textContent = text;
    status.className = isError ? "error" : "";
  }

  function render() {
    if (!config || !dxf || current < 0) return;
    const ratio = doc.defaultView.devicePixelRatio || 1;
    const width = canvas.clientWidth;
    const height = canvas.clientHeight;
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    const context = canvas.getContext("2d");
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    drawSheet(context, dxf, config.sheets[current], config.layers, colors(), width, height);
    strip.querySelectorAll("button").forEach((button, index) => {
      button.setAttribute("aria-pressed", String(index === current));
    });
  }

  function buildStrip() {
    strip.replaceChildren();
    config.sheets.forEach((sheet, index) => {
      const button = doc.createElement("button");
      button.type = "button";
      button.textContent = sheet.name || `Sheet ${index + 1}`;
      button.addEventListener("click", () => {
        if (index === current) return;
        current = index;
        render();
        report(config.sheets[index].page);
      });
      strip.appendChild(button);
    });
  }

  function applyTheme() {
    const root = doc.documentElement;
    for (const [key, value] of Object.entries(colors())) root.style.setProperty(`--${key}`, value);
  }

  function showDrawing() {
    showStatus(current < 0 ? "This drawing has no sheets." : "");
    render();
  }

  // The host opens the drawing again when only its theme changed: the parsed drawing of the same address stays.
  async function open(next) {
    const stamp = ++opening;
    const sameDrawing = dxf !== null && config !== null && next.dxfUrl === config.dxfUrl;
    config = next;
    current = sheetIndex(config.sheets, config.initialSheet);
    applyTheme();
    buildStrip();
    if (sameDrawing) {
      showDrawing();
      return;
    }
    dxf = null;
    if (config.dxfBytes > maxDrawingBytes) {
      showStatus(tooLargeText, true);
      return;
    }
    showStatus("Loading drawing…");
    try {
      const headers = config.authorization ? { authorization: config.authorization } : {};
      const text = await fetchText(config.dxfUrl, headers, maxDrawingBytes);
      if (stamp !== opening) return;
      dxf = parse(text);
    } catch (error) {
      if (stamp !== opening) return;
      showStatus(error instanceof DrawingTooLargeError ? tooLargeText : "The drawing could not be loaded.", true);
      console.error(error);
      return;
    }
    showDrawing();
  }

  function setSheet(n) {
    if (!config) return;
    const index = sheetIndex(config.sheets, n);
    if (index === current) return;
    current = index;
    render();
  }

  doc.defaultView.addEventListener("resize", render);
  return { open, setSheet };
}
