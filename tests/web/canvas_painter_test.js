// The page's canvas backend (web/site/canvas_painter.js) under node, without
// a browser: it reads the display list's fixed bytes (the same ones the C++
// writer is held to in tests/paint) call for call, refuses bytes no list
// serialises, and replays aliased thin lines by the desktop's pixel rule.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");

const root = path.join(__dirname, "..", "..");
const { paintDisplayList, parseDisplayList } = require(path.join(root, "web/site/canvas_painter.js"));

function smallSceneBytes() {
  const text = fs.readFileSync(path.join(root, "tests/paint/small_scene_bytes.inc"), "utf8");
  const hex = text.split("\n").filter((line) => !line.startsWith("//"))
    .join("").match(/"([0-9a-f]*)"/g).map((quoted) => quoted.slice(1, -1)).join("");
  return Uint8Array.from(hex.match(/../g), (pair) => parseInt(pair, 16));
}

// Bytes of calls built here: an opcode and its fields.
function bytesOf(...parts) {
  const out = [];
  for (const [kind, ...values] of parts) {
    for (const value of values) {
      const view = new DataView(new ArrayBuffer(8));
      if (kind === "u8") out.push(value);
      if (kind === "f64") { view.setFloat64(0, value, true); out.push(...new Uint8Array(view.buffer)); }
      if (kind === "u32") { view.setUint32(0, value, true); out.push(...new Uint8Array(view.buffer, 0, 4)); }
    }
  }
  return Uint8Array.from(out);
}

// A 2D context that keeps the pixels its fillRect calls cover (whole
// rectangles only) and every other call by name.
class PixelContext {
  constructor() { this.pixels = new Map(); this.calls = []; this.fillStyle = ""; }
  fillRect(x, y, width, height) {
    for (let row = y; row < y + height; row++) {
      for (let column = x; column < x + width; column++) this.pixels.set(`${column},${row}`, this.fillStyle);
    }
  }
  covered() { return [...this.pixels.keys()].sort(); }
}
for (const name of ["save", "restore", "beginPath", "moveTo", "lineTo", "rect", "clip", "stroke",
                    "fill", "closePath", "ellipse", "setLineDash", "drawImage", "fillText"]) {
  PixelContext.prototype[name] = function (...args) { this.calls.push([name, ...args]); };
}

const pixelsOf = (cells) => cells.map(([x, y]) => `${x},${y}`).sort();

test("reads the fixed bytes of the small scene call for call", () => {
  const calls = parseDisplayList(smallSceneBytes());
  const image = calls[12].image;
  assert.deepEqual(calls, [
    { op: "save" },
    { op: "pen", colour: [0x20, 0x60, 0xd0, 255], width: 1, style: "dash" },
    { op: "brush", fills: true, colour: [0xc8, 0x30, 0x2c, 255] },
    { op: "antialiasing", on: true },
    { op: "clip", rect: { x: 0, y: 0, width: 40, height: 30 } },
    { op: "fillRect", rect: { x: 1, y: 2, width: 3, height: 4 }, colour: [0x20, 0x60, 0xd0, 40] },
    { op: "line", from: { x: 0.5, y: -1.5 }, to: { x: 12, y: 7 } },
    { op: "polyline", points: [{ x: 0, y: 0 }, { x: 3.125, y: 4 }] },
    { op: "polygon", points: [{ x: 1, y: 1 }, { x: 5, y: 1 }, { x: 3, y: 4 }] },
    { op: "rect", rect: { x: 2, y: 3, width: 10, height: 5 } },
    { op: "ellipse", centre: { x: 5, y: 6 }, radiusX: 4, radiusY: 4.5 },
    { op: "pie", box: { x: 1, y: 1, width: 8, height: 8 }, startDegrees: 90, spanDegrees: 180 },
    { op: "image", target: { x: 0, y: 0, width: 4, height: 2 },
      source: { x: 0, y: 0, width: 2, height: 1 }, image, index: 0 },
    { op: "image", target: { x: 4, y: 0, width: 2, height: 1 },
      source: { x: 1, y: 0, width: 1, height: 1 }, image, index: 0 },
    { op: "text", box: { x: 0, y: 0, width: 80, height: 13 },
      align: { horizontal: "right", vertical: "middle" }, text: "\u03bb = 0.25" },
    { op: "textAt", baseline: { x: 3, y: 14 }, text: "r" },
    { op: "restore" },
  ]);
  // 0xAARRGGBB words as RGBA bytes; alpha kept where the image is not opaque.
  assert.deepEqual({ ...image, rgba: [...image.rgba] },
                   { width: 2, height: 1, opaque: false, rgba: [0x10, 0x20, 0x30, 0xff, 0xa0, 0xb0, 0xc0, 0x80] });
});

test("refuses bytes no list serialises, before painting anything", () => {
  const whole = smallSceneBytes();
  const cases = [
    ["cut inside a call", whole.subarray(0, whole.length - 3)],
    ["unknown call", bytesOf(["u8", 0, 16])],
    ["a flag of 2", bytesOf(["u8", 4, 2])],
    ["a line style past dash", bytesOf(["u8", 2, 0, 0, 0, 255], ["f64", 1], ["u8", 3])],
    ["an image not yet sent", bytesOf(["u8", 13], ["f64", 0, 0, 1, 1], ["u32", 0, 0, 1, 1, 1])],
    ["more points than bytes", bytesOf(["u8", 8], ["u32", 1000])],
  ];
  for (const [name, bytes] of cases) {
    const context = new PixelContext();
    assert.throws(() => paintDisplayList(context, bytes), /display list/, name);
    assert.deepEqual(context.calls, [], name);
  }
});

test("aliased thin pens cover the desktop's pixels", () => {
  const pen = () => ["u8", 2, 0, 0, 0, 255];
  const solid = [pen(), ["f64", 1], ["u8", 1]];
  const dash = [pen(), ["f64", 1], ["u8", 2]];
  const cases = [
    // Both ends of a line are covered.
    ["vertical line", [...solid, ["u8", 7], ["f64", 3, 1, 3, 4]],
     [[3, 1], [3, 2], [3, 3], [3, 4]]],
    ["horizontal line drawn right to left", [...solid, ["u8", 7], ["f64", 5, 2, 2, 2]],
     [[2, 2], [3, 2], [4, 2], [5, 2]]],
    // Dash: four on, two off, from the line's start.
    ["dashed vertical line", [...dash, ["u8", 7], ["f64", 0, 0, 0, 9]],
     [[0, 0], [0, 1], [0, 2], [0, 3], [0, 6], [0, 7], [0, 8], [0, 9]]],
    // DrawRect of x, y, w, h covers w + 1 by h + 1 pixels, its outline only.
    ["rectangle", [...solid, ["u8", 10], ["f64", 1, 1, 2, 2]],
     [[1, 1], [2, 1], [3, 1], [3, 2], [3, 3], [2, 3], [1, 3], [1, 2]]],
    // The dash runs on around the corners, clockwise from the top-left.
    ["dashed rectangle", [...dash, ["u8", 10], ["f64", 0, 0, 3, 2]],
     [[0, 0], [1, 0], [2, 0], [3, 0], [2, 2], [1, 2], [0, 2], [0, 1]]],
  ];
  for (const [name, parts, expected] of cases) {
    const context = new PixelContext();
    paintDisplayList(context, bytesOf(...parts));
    assert.deepEqual(context.covered(), pixelsOf(expected), name);
    assert.ok(!context.calls.some(([call]) => call === "stroke"), `${name}: no stroke`);
  }
});

test("text is placed on the font's baseline by its alignment", () => {
  const text = { ascent: 12, descent: 3 };
  const cases = [
    // box 10 20 100 30; the line is 15 high.
    ["left top", 0, 0, 10, 32, "left"],
    ["centre middle", 1, 1, 60, 20 + 7.5 + 12, "center"],
    ["right bottom", 2, 2, 110, 47, "right"],
  ];
  for (const [name, horizontal, vertical, x, y, anchor] of cases) {
    const context = new PixelContext();
    paintDisplayList(context, bytesOf(["u8", 14], ["f64", 10, 20, 100, 30],
                                      ["u8", horizontal, vertical], ["u32", 2], ["u8", 0x6f, 0x6b]),
                     { text });
    assert.deepEqual(context.calls.find(([call]) => call === "fillText"), ["fillText", "ok", x, y], name);
    assert.equal(context.textAlign, anchor, name);
  }
});
