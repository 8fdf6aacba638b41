// The Painter (paint/painter.h) on an HTML 2D canvas: the page's backend of
// the pictures of the orbit diagram, the explorer and the cascade marks. A
// frame arrives as the display list's bytes (paint/paint_serial.h) and is
// replayed in one go by paintDisplayList(context, bytes, options).
//
// Supports every call of the list. Differences from the desktop's QPainter:
// - Aliased pens one pixel wide (or 0, the thinnest) on whole coordinates are
//   drawn by the desktop's pixel rule, exactly, for horizontal and vertical
//   lines and rectangles (both ends of a line covered; DrawRect of x, y, w, h
//   covers w + 1 by h + 1 pixels; the dash 4 on, 2 off from the start, along
//   the rectangle's outline from its top-left). Slanted aliased lines, wider
//   aliased pens and fractional coordinates are stroked through pixel centres
//   with the canvas's antialiasing: a canvas draws no aliased lines.
// - Antialiased strokes and fills are the canvas's own rasterisation: within
//   a shade of Qt's, not equal to it.
// - Text is drawn with fillText in the page's font (DejaVu Sans Mono, shipped
//   with the page); the recorder in the worker measured it with the same
//   font's fixed advance (web/pictures/page_text_metrics.h), so layouts agree.
"use strict";

(function (root) {
  // The opcodes: the index of each call in the list's variant (append only).
  const OP = Object.freeze({
    SAVE: 0, RESTORE: 1, SET_PEN: 2, SET_BRUSH: 3, SET_ANTIALIASING: 4, CLIP_RECT: 5,
    FILL_RECT: 6, LINE: 7, POLYLINE: 8, POLYGON: 9, RECT: 10, ELLIPSE: 11, PIE: 12, IMAGE: 13,
    TEXT: 14, TEXT_AT: 15,
  });
  const LINE_STYLE = Object.freeze({ NONE: 0, SOLID: 1, DASH: 2 });
  const H_ALIGN = ["left", "centre", "right"];
  const V_ALIGN = ["top", "middle", "bottom"];

  // The page's picture font and its measures in whole pixels, as the worker's
  // recorder answers them: DejaVu Sans Mono at 13 px (2048 units to the em,
  // every advance 1233, ascent 1901, descent 483).
  const PAGE_TEXT = Object.freeze({
    font: '13px "DejaVu Sans Mono", monospace', ascent: 12, descent: 3,
  });

  // The dash of a dashed pen, in pen widths: as the desktop's.
  const DASH_ON = 4, DASH_OFF = 2;

  class Reader {
    constructor(bytes) {
      this.bytes = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
      this.view = new DataView(this.bytes.buffer, this.bytes.byteOffset, this.bytes.byteLength);
      this.at = 0;
    }
    need(count) {
      if (this.at + count > this.bytes.length) {
        throw new Error(`display list cut short at byte ${this.at}`);
      }
    }
    u8() { this.need(1); return this.bytes[this.at++]; }
    u32() { this.need(4); const v = this.view.getUint32(this.at, true); this.at += 4; return v; }
    i32() { this.need(4); const v = this.view.getInt32(this.at, true); this.at += 4; return v; }
    f64() { this.need(8); const v = this.view.getFloat64(this.at, true); this.at += 8; return v; }
    flag() {
      const v = this.u8();
      if (v > 1) throw new Error(`display list: flag ${v} at byte ${this.at - 1}`);
      return v === 1;
    }
    choice(names) {
      const v = this.u8();
      if (v >= names.length) throw new Error(`display list: choice ${v} at byte ${this.at - 1}`);
      return names[v];
    }
    colour() { this.need(4); const c = this.bytes.subarray(this.at, this.at + 4); this.at += 4;
               return [c[0], c[1], c[2], c[3]]; }
    point() { const x = this.f64(); return { x, y: this.f64() }; }
    rect() { const x = this.f64(), y = this.f64(), width = this.f64(); return { x, y, width, height: this.f64() }; }
    pixelRect() { const x = this.i32(), y = this.i32(), width = this.i32(); return { x, y, width, height: this.i32() }; }
    points() {
      const count = this.u32();
      this.need(count * 16);
      const points = new Array(count);
      for (let i = 0; i < count; i++) points[i] = this.point();
      return points;
    }
    text() {
      const size = this.u32();
      this.need(size);
      const text = new TextDecoder().decode(this.bytes.subarray(this.at, this.at + size));
      this.at += size;
      return text;
    }
  }

  // An image's pixels, 0xAARRGGBB words, as RGBA bytes for ImageData.
  function readImage(reader, images) {
    const width = reader.i32(), height = reader.i32(), opaque = reader.flag();
    if (width < 0 || height < 0) throw new Error("display list: negative image size");
    const count = width * height;
    reader.need(count * 4);
    const rgba = new Uint8ClampedArray(count * 4);
    const bytes = reader.bytes;
    for (let i = 0, at = reader.at; i < count; i++, at += 4) {
      rgba[4 * i] = bytes[at + 2];
      rgba[4 * i + 1] = bytes[at + 1];
      rgba[4 * i + 2] = bytes[at];
      rgba[4 * i + 3] = opaque ? 255 : bytes[at + 3];
    }
    reader.at += count * 4;
    const image = { width, height, opaque, rgba };
    images.push(image);
    return image;
  }

  // The list's calls as plain objects, in order: { op: "line", from, to } …
  // Throws on bytes no list serialises (cut short, unknown call or choice).
  function parseDisplayList(bytes) {
    const reader = new Reader(bytes);
    const images = [];
    const calls = [];
    while (reader.at < reader.bytes.length) {
      const code = reader.u8();
      switch (code) {
        case OP.SAVE: calls.push({ op: "save" }); break;
        case OP.RESTORE: calls.push({ op: "restore" }); break;
        case OP.SET_PEN: {
          const colour = reader.colour(), width = reader.f64();
          calls.push({ op: "pen", colour, width, style: reader.choice(["none", "solid", "dash"]) });
          break;
        }
        case OP.SET_BRUSH: {
          const fills = reader.flag();
          calls.push({ op: "brush", fills, colour: reader.colour() });
          break;
        }
        case OP.SET_ANTIALIASING: calls.push({ op: "antialiasing", on: reader.flag() }); break;
        case OP.CLIP_RECT: calls.push({ op: "clip", rect: reader.rect() }); break;
        case OP.FILL_RECT: {
          const rect = reader.rect();
          calls.push({ op: "fillRect", rect, colour: reader.colour() });
          break;
        }
        case OP.LINE: { const from = reader.point(); calls.push({ op: "line", from, to: reader.point() }); break; }
        case OP.POLYLINE: calls.push({ op: "polyline", points: reader.points() }); break;
        case OP.POLYGON: calls.push({ op: "polygon", points: reader.points() }); break;
        case OP.RECT: calls.push({ op: "rect", rect: reader.rect() }); break;
        case OP.ELLIPSE: {
          const centre = reader.point(), radiusX = reader.f64();
          calls.push({ op: "ellipse", centre, radiusX, radiusY: reader.f64() });
          break;
        }
        case OP.PIE: {
          const box = reader.rect(), startDegrees = reader.f64();
          calls.push({ op: "pie", box, startDegrees, spanDegrees: reader.f64() });
          break;
        }
        case OP.IMAGE: {
          const target = reader.rect(), source = reader.pixelRect(), index = reader.u32();
          if (index > images.length) throw new Error(`display list: unknown image ${index}`);
          const image = index < images.length ? images[index] : readImage(reader, images);
          calls.push({ op: "image", target, source, image, index });
          break;
        }
        case OP.TEXT: {
          const box = reader.rect(), horizontal = reader.choice(H_ALIGN);
          const vertical = reader.choice(V_ALIGN);
          calls.push({ op: "text", box, align: { horizontal, vertical }, text: reader.text() });
          break;
        }
        case OP.TEXT_AT: {
          const baseline = reader.point();
          calls.push({ op: "textAt", baseline, text: reader.text() });
          break;
        }
        default: throw new Error(`display list: unknown call ${code} at byte ${reader.at - 1}`);
      }
    }
    return calls;
  }

  const css = ([r, g, b, a]) => `rgba(${r},${g},${b},${a / 255})`;
  const whole = (...values) => values.every((v) => Number.isInteger(v) && Math.abs(v) < 2 ** 30);

  function defaultCanvas(width, height) {
    if (typeof OffscreenCanvas !== "undefined") return new OffscreenCanvas(width, height);
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    return canvas;
  }

  class CanvasReplay {
    constructor(context, options) {
      this.ctx = context;
      this.text = { ...PAGE_TEXT, ...(options.text || {}) };
      this.createCanvas = options.createCanvas || defaultCanvas;
      this.sources = new Map();  // image → a canvas of its pixels
      this.state = { pen: { colour: [0, 0, 0, 255], width: 1, style: "solid" },
                     brush: { fills: false, colour: [0, 0, 0, 255] }, antialiasing: false };
      this.stack = [];
    }

    // An aliased pen of one pixel (or the thinnest) follows the pixel rule.
    pixelPen() {
      const { pen } = this.state;
      return !this.state.antialiasing && pen.style !== "none" && pen.width <= 1;
    }

    strokeStyle() {
      const { pen } = this.state;
      const ctx = this.ctx;
      ctx.strokeStyle = css(pen.colour);
      const width = pen.width > 0 ? pen.width : 1;
      ctx.lineWidth = width;
      ctx.lineCap = "square";
      ctx.lineJoin = "bevel";
      ctx.setLineDash(pen.style === "dash" ? [DASH_ON * width, DASH_OFF * width] : []);
    }

    // Pixels x0..x1 (inclusive) of row y, or rows y0..y1 of column x, with the
    // pen's dash counted from `phase` pixels in; the phase after them.
    pixelRun(x0, y0, x1, y1, phase) {
      const ctx = this.ctx;
      const dx = Math.sign(x1 - x0), dy = Math.sign(y1 - y0);
      const length = Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0)) + 1;
      if (this.state.pen.style !== "dash") {
        ctx.fillRect(Math.min(x0, x1), Math.min(y0, y1), Math.abs(x1 - x0) + 1, Math.abs(y1 - y0) + 1);
        return phase + length;
      }
      const period = DASH_ON + DASH_OFF;
      for (let i = 0; i < length; i++) {
        if ((phase + i) % period < DASH_ON) ctx.fillRect(x0 + i * dx, y0 + i * dy, 1, 1);
      }
      return phase + length;
    }

    strokePath(build, close) {
      const ctx = this.ctx;
      if (this.state.pen.style === "none") return;
      this.strokeStyle();
      ctx.beginPath();
      build(this.pixelPen() ? 0.5 : 0);
      if (close) ctx.closePath();
      ctx.stroke();
    }

    fillPath(build, rule) {
      const { brush } = this.state;
      if (!brush.fills) return;
      this.ctx.fillStyle = css(brush.colour);
      this.ctx.beginPath();
      build(0);
      this.ctx.fill(rule);
    }

    line(from, to) {
      if (this.state.pen.style === "none") return;
      if (this.pixelPen() && whole(from.x, from.y, to.x, to.y) && (from.x === to.x || from.y === to.y)) {
        this.ctx.fillStyle = css(this.state.pen.colour);
        this.pixelRun(from.x, from.y, to.x, to.y, 0);
        return;
      }
      this.strokePath((shift) => {
        this.ctx.moveTo(from.x + shift, from.y + shift);
        this.ctx.lineTo(to.x + shift, to.y + shift);
      }, false);
    }

    polyPath(points) {
      return (shift) => {
        points.forEach((p, i) => (i ? this.ctx.lineTo(p.x + shift, p.y + shift)
                                    : this.ctx.moveTo(p.x + shift, p.y + shift)));
      };
    }

    rect({ x, y, width, height }) {
      this.fillPath(() => this.ctx.rect(x, y, width, height), "nonzero");
      if (this.state.pen.style === "none") return;
      if (this.pixelPen() && whole(x, y, width, height) && width >= 0 && height >= 0) {
        // Clockwise from the top-left, each pixel once, the dash running on
        // around the corners.
        this.ctx.fillStyle = css(this.state.pen.colour);
        const right = x + width, bottom = y + height;
        let phase = this.pixelRun(x, y, right, y, 0);
        if (height > 0) phase = this.pixelRun(right, y + 1, right, bottom, phase);
        if (height > 0 && width > 0) phase = this.pixelRun(right - 1, bottom, x, bottom, phase);
        if (height > 1 && width > 0) this.pixelRun(x, bottom - 1, x, y + 1, phase);
        return;
      }
      this.strokePath((shift) => this.ctx.rect(x + shift, y + shift, width, height), false);
    }

    ellipse(centre, radiusX, radiusY) {
      if (!(radiusX >= 0 && radiusY >= 0)) return;
      const path = () => this.ctx.ellipse(centre.x, centre.y, radiusX, radiusY, 0, 0, 2 * Math.PI);
      this.fillPath(path, "nonzero");
      this.strokePath(path, true);
    }

    // Degrees counter-clockwise from three o'clock, y down: the canvas's
    // angles run clockwise.
    pie(box, startDegrees, spanDegrees) {
      if (!(box.width >= 0 && box.height >= 0) || !isFinite(startDegrees) || !isFinite(spanDegrees)) return;
      const cx = box.x + box.width / 2, cy = box.y + box.height / 2;
      const start = -startDegrees * Math.PI / 180, end = -(startDegrees + spanDegrees) * Math.PI / 180;
      const path = () => {
        this.ctx.moveTo(cx, cy);
        this.ctx.ellipse(cx, cy, box.width / 2, box.height / 2, 0, start, end, spanDegrees > 0);
        this.ctx.closePath();
      };
      this.fillPath(path, "nonzero");
      this.strokePath(path, true);
    }

    image(call) {
      const { image, source, target } = call;
      if (!image.width || !image.height || source.width <= 0 || source.height <= 0) return;
      let canvas = this.sources.get(image);
      if (!canvas) {
        canvas = this.createCanvas(image.width, image.height);
        canvas.getContext("2d").putImageData(new ImageData(image.rgba, image.width, image.height), 0, 0);
        this.sources.set(image, canvas);
      }
      this.ctx.imageSmoothingEnabled = false;
      this.ctx.drawImage(canvas, source.x, source.y, source.width, source.height,
                         target.x, target.y, target.width, target.height);
    }

    textStyle(align) {
      const ctx = this.ctx;
      ctx.font = this.text.font;
      ctx.fillStyle = css(this.state.pen.colour);
      ctx.textBaseline = "alphabetic";
      ctx.textAlign = align;
    }

    textIn({ box, align, text }) {
      const { ascent, descent } = this.text;
      let x = box.x, anchor = "left";
      if (align.horizontal === "centre") { x = box.x + box.width / 2; anchor = "center"; }
      if (align.horizontal === "right") { x = box.x + box.width; anchor = "right"; }
      let baseline = box.y + ascent;
      if (align.vertical === "middle") baseline = box.y + (box.height - ascent - descent) / 2 + ascent;
      if (align.vertical === "bottom") baseline = box.y + box.height - descent;
      this.textStyle(anchor);
      this.ctx.fillText(text, x, baseline);
    }

    play(call) {
      const ctx = this.ctx;
      switch (call.op) {
        case "save":
          this.stack.push(this.state);
          this.state = { ...this.state };
          ctx.save();
          break;
        case "restore":
          if (!this.stack.length) break;  // an unmatched Restore changes nothing
          this.state = this.stack.pop();
          ctx.restore();
          break;
        case "pen": this.state.pen = { colour: call.colour, width: call.width, style: call.style }; break;
        case "brush": this.state.brush = { fills: call.fills, colour: call.colour }; break;
        case "antialiasing": this.state.antialiasing = call.on; break;
        case "clip":
          ctx.beginPath();
          ctx.rect(call.rect.x, call.rect.y, call.rect.width, call.rect.height);
          ctx.clip();
          break;
        case "fillRect":
          ctx.fillStyle = css(call.colour);
          ctx.fillRect(call.rect.x, call.rect.y, call.rect.width, call.rect.height);
          break;
        case "line": this.line(call.from, call.to); break;
        case "polyline": if (call.points.length) this.strokePath(this.polyPath(call.points), false); break;
        case "polygon":
          if (!call.points.length) break;
          this.fillPath(this.polyPath(call.points), "evenodd");
          this.strokePath(this.polyPath(call.points), true);
          break;
        case "rect": this.rect(call.rect); break;
        case "ellipse": this.ellipse(call.centre, call.radiusX, call.radiusY); break;
        case "pie": this.pie(call.box, call.startDegrees, call.spanDegrees); break;
        case "image": this.image(call); break;
        case "text": this.textIn(call); break;
        case "textAt":
          this.textStyle("left");
          ctx.fillText(call.text, call.baseline.x, call.baseline.y);
          break;
        default: break;
      }
    }
  }

  // Paints the display list `bytes` (an ArrayBuffer or Uint8Array) on the 2D
  // `context` in one go, from a saved state that it restores after. Options:
  //   text: { font, ascent, descent } the font the list was measured with
  //         (PAGE_TEXT by default);
  //   createCanvas(width, height): a canvas for an image's pixels
  //         (OffscreenCanvas where there is one).
  // Returns the number of calls painted; throws on bytes no list serialises,
  // before it paints anything.
  function paintDisplayList(context, bytes, options = {}) {
    const calls = parseDisplayList(bytes);
    const replay = new CanvasReplay(context, options);
    context.save();
    try {
      for (const call of calls) replay.play(call);
    } finally {
      while (replay.stack.length) { replay.stack.pop(); context.restore(); }
      context.restore();
    }
    return calls.length;
  }

  const api = { paintDisplayList, parseDisplayList, PAGE_TEXT, OP, LINE_STYLE };
  root.tarvelCanvas = api;
  if (typeof module !== "undefined" && module.exports) module.exports = api;
})(typeof self !== "undefined" ? self : globalThis);
