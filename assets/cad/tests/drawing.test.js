import { describe, expect, it } from "vitest";
import { drawSheet, hiddenLayers, viewTransform } from "../src/drawing.js";
import { sheetIndex } from "../src/viewer.js";

function recordingContext() {
  const calls = [];
  const record = (name) => (...args) => calls.push([name, ...args]);
  return {
    calls,
    fillRect: record("fillRect"),
    beginPath: record("beginPath"),
    moveTo: record("moveTo"),
    lineTo: record("lineTo"),
    closePath: record("closePath"),
    stroke: record("stroke"),
    arc: record("arc"),
    fillText: record("fillText"),
  };
}

const colors = { bg: "#ffffff", fg: "#000000" };

describe("viewTransform", () => {
  it("fits the view window into the canvas, centred, y up", () => {
    const map = viewTransform({ centerX: 50, centerY: 25, viewWidth: 100, viewHeight: 50 }, 400, 400);
    expect(map.scale).toBe(4);
    expect([map.x(50), map.y(25)]).toEqual([200, 200]);
    expect([map.x(0), map.y(50)]).toEqual([0, 100]);
  });

  it("survives an empty view window", () => {
    const map = viewTransform({ centerX: 0, centerY: 0, viewWidth: 0, viewHeight: 0 }, 100, 100);
    expect(Number.isFinite(map.scale)).toBe(true);
  });
});

describe("hiddenLayers", () => {
  it("hides the sheet's frozen layers and the layers that do not plot", () => {
    const hidden = hiddenLayers({ frozenLayers: ["Furniture"] }, [
      { name: "Walls", plots: true },
      { name: "Notes", plots: false },
    ]);
    expect([...hidden].sort()).toEqual(["Furniture", "Notes"]);
  });
});

describe("drawSheet", () => {
  it("draws model-space entities off hidden layers and skips what it cannot draw", () => {
    const context = recordingContext();
    const dxf = {
      entities: [
        { type: "LINE", layer: "Walls", vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }] },
        { type: "CIRCLE", layer: "Walls", center: { x: 5, y: 5 }, radius: 1 },
        { type: "LINE", layer: "Furniture", vertices: [{ x: 0, y: 0 }, { x: 1, y: 1 }] },
        { type: "LINE", layer: "Walls", inPaperSpace: true, vertices: [{ x: 0, y: 0 }, { x: 1, y: 1 }] },
        { type: "HATCH", layer: "Walls" },
      ],
    };
    const sheet = { centerX: 5, centerY: 5, viewWidth: 10, viewHeight: 10, frozenLayers: ["Furniture"] };
    expect(drawSheet(context, dxf, sheet, [], colors, 100, 100)).toBe(2);
    expect(context.calls[0]).toEqual(["fillRect", 0, 0, 100, 100]);
  });
});

describe("sheetIndex", () => {
  const sheets = [{ page: 1 }, { page: 2 }];
  it.each([
    [1, 0],
    [2, 1],
    [9, 1],
    [0, 0],
  ])("sheet %d is index %d", (n, index) => {
    expect(sheetIndex(sheets, n)).toBe(index);
  });

  it("is -1 without sheets", () => {
    expect(sheetIndex([], 1)).toBe(-1);
  });
});
