// Drawing the model space of a parsed DXF through one sheet's view window onto a 2D canvas.

// The transform that fits the sheet's view window (drawing units, y up) into a canvas of `width` × `height` pixels
// (y down), centred, keeping the shape.
export function viewTransform(sheet, width, height) {
  const viewWidth = sheet.viewWidth > 0 ? sheet.viewWidth : 1;
  const viewHeight = sheet.viewHeight > 0 ? sheet.viewHeight : 1;
  const scale = Math.min(width / viewWidth, height / viewHeight);
  return {
    scale,
    x: (x) => width / 2 + (x - sheet.centerX) * scale,
    y: (y) => height / 2 - (y - sheet.centerY) * scale,
  };
}

// The layers not drawn on `sheet`: its frozen layers and those the drawing marks as not plotted.
export function hiddenLayers(sheet, layers) {
  const hidden = new Set(sheet.frozenLayers || []);
  for (const layer of layers || []) if (layer.plots === false) hidden.add(layer.name);
  return hidden;
}

function tracePolyline(context, map, vertices, closed) {
  if (!vertices || vertices.length === 0) return;
  context.moveTo(map.x(vertices[0].x), map.y(vertices[0].y));
  for (const vertex of vertices.slice(1)) context.lineTo(map.x(vertex.x), map.y(vertex.y));
  if (closed) context.closePath();
}

function drawEntity(context, map, entity, colors) {
  switch (entity.type) {
    case "LINE":
    case "LWPOLYLINE":
    case "POLYLINE":
      context.beginPath();
      tracePolyline(context, map, entity.vertices, entity.shape);
      context.stroke();
      return true;
    case "CIRCLE":
      context.beginPath();
      context.arc(map.x(entity.center.x), map.y(entity.center.y), entity.radius * map.scale, 0, 2 * Math.PI);
      context.stroke();
      return true;
    case "ARC":
      // The canvas's y runs down, so the drawing's counter-clockwise angles turn the other way.
      context.beginPath();
      context.arc(map.x(entity.center.x), map.y(entity.center.y), entity.radius * map.scale, -entity.startAngle,
        -entity.endAngle, true);
      context.stroke();
      return true;
    case "TEXT":
    case "MTEXT": {
      const at = entity.startPoint || entity.position;
      const size = (entity.textHeight || entity.height || 1) * map.scale;
      if (!at || size < 2) return false;
      context.fillStyle = colors.fg;
      context.font = `${size}px sans-serif`;
      context.fillText(String(entity.text || "").replace(/\\P/g, " "), map.x(at.x), map.y(at.y));
      return true;
    }
    default:
      return false;
  }
}

// Draws the model-space entities of `dxf` that lie on no hidden layer; answers how many it drew.
export function drawSheet(context, dxf, sheet, layers, colors, width, height) {
  context.fillStyle = colors.bg;
  context.fillRect(0, 0, width, height);
  const map = viewTransform(sheet, width, height);
  const hidden = hiddenLayers(sheet, layers);
  context.strokeStyle = colors.fg;
  context.lineWidth = 1;
  let drawn = 0;
  for (const entity of (dxf && dxf.entities) || []) {
    if (entity.inPaperSpace || hidden.has(entity.layer)) continue;
    if (drawEntity(context, map, entity, colors)) drawn += 1;
  }
  return drawn;
}
