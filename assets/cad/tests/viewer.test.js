import { describe, expect, it } from "vitest";
import { DrawingTooLargeError, fetchBoundedText } from "../src/fetch.js";
import { createViewer, maxDrawingBytes, tooLargeText } from "../src/viewer.js";

// The few parts of a document the viewer touches, recording what the page shows.
function fakeDocument() {
  const element = () => ({
    textContent: "",
    className: "",
    children: [],
    replaceChildren() {
      this.children = [];
    },
    appendChild(child) {
      this.children.push(child);
    },
    querySelectorAll() {
      return this.children;
    },
  });
  const canvas = { clientWidth: 100, clientHeight: 100, width: 0, height: 0, drawn: 0 };
  canvas.getContext = () => ({
    setTransform() {},
    fillRect() {
      canvas.drawn += 1;
    },
    beginPath() {},
    moveTo() {},
    lineTo() {},
    stroke() {},
    arc() {},
    closePath() {},
    fillText() {},
  });
  const elements = { drawing: canvas, sheets: element(), status: element() };
  const style = {};
  return {
    elements,
    style,
    getElementById: (id) => elements[id],
    createElement: () => ({ ...element(), setAttribute() {}, addEventListener() {} }),
    documentElement: { style: { setProperty: (key, value) => (style[key] = value) } },
    defaultView: { devicePixelRatio: 1, addEventListener() {} },
  };
}

function drawingConfig(extra = {}) {
  return {
    name: "Plan",
    dxfUrl: "http://backend/go-api/drawings/1.dxf",
    dxfBytes: 1024,
    authorization: "Bearer t",
    initialSheet: 1,
    sheets: [{ page: 1, name: "Model", centerX: 0, centerY: 0, viewWidth: 10, viewHeight: 10 }],
    layers: [],
    theme: { bg: "#ffffff", fg: "#000000" },
    ...extra,
  };
}

function counting() {
  const counts = { fetched: 0, parsed: 0 };
  return {
    counts,
    fetchText: async () => {
      counts.fetched += 1;
      return "0\nEOF\n";
    },
    parse: () => {
      counts.parsed += 1;
      return { entities: [] };
    },
  };
}

describe("opening a drawing", () => {
  it("refuses a drawing the backend says is over the bound before fetching anything", async () => {
    const doc = fakeDocument();
    const { counts, fetchText, parse } = counting();
    const viewer = createViewer(doc, { parse, report() {}, fetchText });
    await viewer.open(drawingConfig({ dxfBytes: 200 * 1024 * 1024 }));
    expect(counts).toEqual({ fetched: 0, parsed: 0 });
    expect(doc.elements.status.textContent).toBe(tooLargeText);
    expect(doc.elements.status.className).toBe("error");
  });

  it("shows the bound's text when the drawing proves larger while it is read", async () => {
    const doc = fakeDocument();
    const viewer = createViewer(doc, {
      parse: () => ({ entities: [] }),
      report() {},
      fetchText: async () => {
        throw new DrawingTooLargeError(maxDrawingBytes);
      },
    });
    await viewer.open(drawingConfig({ dxfBytes: 0 }));
    expect(doc.elements.status.textContent).toBe(tooLargeText);
  });

  it("keeps the parsed drawing when the host opens it again with new theme colours", async () => {
    const doc = fakeDocument();
    const { counts, fetchText, parse } = counting();
    const viewer = createViewer(doc, { parse, report() {}, fetchText });
    await viewer.open(drawingConfig());
    const drawnBefore = doc.elements.drawing.drawn;
    await viewer.open(drawingConfig({ theme: { bg: "#1c1b1f", fg: "#e6e1e5" } }));
    expect(counts).toEqual({ fetched: 1, parsed: 1 });
    expect(doc.style["--bg"]).toBe("#1c1b1f");
    expect(doc.elements.drawing.drawn).toBeGreaterThan(drawnBefore);
    await viewer.open(drawingConfig({ dxfUrl: "http://backend/go-api/drawings/2.dxf" }));
    expect(counts).toEqual({ fetched: 2, parsed: 2 });
  });
});

function answer(body, headers = {}) {
  return async () => new Response(body, { status: 200, headers });
}

// A body that makes its chunks only when they are read.
function streamOf(chunks, pulled) {
  return new ReadableStream(
    {
      pull(controller) {
        if (chunks.length === 0) {
          controller.close();
          return;
        }
        pulled.count += 1;
        controller.enqueue(new TextEncoder().encode(chunks.shift()));
      },
    },
    { highWaterMark: 0 },
  );
}

describe("fetchBoundedText", () => {
  it("reads a drawing within the bound", async () => {
    expect(await fetchBoundedText(answer("0\nSECTION\n"), "u", {}, 100)).toBe("0\nSECTION\n");
  });

  it("refuses a stated length past the bound without reading the body", async () => {
    const pulled = { count: 0 };
    const fetchImpl = answer(streamOf(["x".repeat(10)], pulled), { "content-length": "200000000" });
    await expect(fetchBoundedText(fetchImpl, "u", {}, 100)).rejects.toBeInstanceOf(DrawingTooLargeError);
    expect(pulled.count).toBe(0);
  });

  it("stops reading once a body without a length passes the bound", async () => {
    const pulled = { count: 0 };
    const chunks = Array.from({ length: 50 }, () => "x".repeat(40));
    await expect(fetchBoundedText(answer(streamOf(chunks, pulled)), "u", {}, 100)).rejects.toBeInstanceOf(
      DrawingTooLargeError,
    );
    expect(pulled.count).toBeLessThan(10);
  });

  it("fails a refused answer with its status", async () => {
    const fetchImpl = async () => new Response("no", { status: 403 });
    await expect(fetchBoundedText(fetchImpl, "u", {}, 100)).rejects.toThrow("HTTP 403");
  });
});
