// The engine's worker: loads the WebAssembly engine (with threads when the
// page is cross-origin isolated, else the single-threaded build) and answers
// the page. Frames wait in a queue of one: only the newest request for a
// frame is drawn, so a slow frame never piles up work behind it.
"use strict";

const variant = self.crossOriginIsolated ? "threads" : "single";
importScripts(`engine_${variant}.js`);

let engine = null;
let queuedFrame = null;
// The pool of the threaded build loads the engine again in each of its workers.
const ready = TarvelEngine({ mainScriptUrlOrBlob: `engine_${variant}.js` })
  .then((module) => { engine = module; });

function text(name, types = [], args = []) {
  return engine.ccall(name, "string", types, args);
}

const handlers = {
  hello: () => ({ variant, form: JSON.parse(text("tarvel_initial_form")),
                  help: text("tarvel_help_text") }),
  run({ format, form, screenWidth }) {
    const reading = JSON.parse(text("tarvel_read_form",
      ["string", "string", "string", "number", "number"],
      [form.r, form.x0, form.step, form.multipleRuns ? 1 : 0, form.slowMotion ? 1 : 0]));
    const run = reading.run
      ? JSON.parse(text("tarvel_start_run", ["number", "number"], [format, screenWidth])) : null;
    return { reading, run };
  },
  readout: ({ column }) => ({ text: text("tarvel_readout", ["number"], [column]) }),
  points: () => ({ text: text("tarvel_points_file") }),
  values: () => ({ text: text("tarvel_values_text") }),
  orbit({ view, width, height, x0 = 0.9, transient = 1000, plotted = 1000, threads = 0 }) {
    const start = performance.now();
    const ok = engine.ccall("tarvel_orbit", "number",
      ["number", "number", "number", "number", "number", "number", "number", "number", "number",
       "number"],
      [view.rMin, view.rMax, view.xMin, view.xMax, width, height, x0, transient, plotted,
       variant === "threads" ? threads : 1]);
    const ms = performance.now() - start;
    if (!ok) return { ok: false };
    const copy = (name, bytes) => {
      const pointer = engine.ccall(name, "number", [], []);
      return engine.HEAPU8.slice(pointer, pointer + bytes).buffer;
    };
    return { ok: true, width, height, plotted, ms,
             counts: copy("tarvel_orbit_counts", width * height * 4),
             lyapunov: copy("tarvel_orbit_lyapunov", width * 8),
             period: copy("tarvel_orbit_period", width * 4) };
  },
  // ---- the orbit diagram's picture: the actions in order, then the picture
  // as display-list bytes for the canvas backend: the whole picture, or only
  // its status line when nothing else changed on the canvas (unless `whole`:
  // the canvas was cleared); statusSize: the status line's bytes at the end ----
  orbitView({ actions = [], choose = null, mouse = null, drag = null, whole = true }) {
    const numbers = (count) => new Array(count).fill("number");
    for (const [action, a = 0, b = 0, c = 0, d = 0] of actions) {
      engine.ccall("tarvel_orbit_view_act", "number", numbers(5), [action, a, b, c, d]);
    }
    const message = choose
      ? text("tarvel_orbit_view_choose_map", ["number", "string"], [choose.choice, choose.text || ""])
      : "";
    const start = performance.now();
    const at = (point) => (point ? [1, point.x | 0, point.y | 0] : [0, 0, 0]);
    const pointer = engine.ccall("tarvel_orbit_view_paint", "number", numbers(7),
                                 [...at(mouse), ...at(drag), whole ? 1 : 0]);
    const size = engine.ccall("tarvel_orbit_view_size", "number", [], []);
    const bytes = engine.HEAPU8.slice(pointer, pointer + size).buffer;
    const statusSize = engine.ccall("tarvel_orbit_view_status_size", "number", [], []);
    const statusOnly = engine.ccall("tarvel_orbit_view_status_only", "number", [], []) === 1;
    const ms = performance.now() - start;
    const info = JSON.parse(text("tarvel_orbit_view_info", numbers(3), at(mouse)));
    return { bytes, statusSize, statusOnly, info, message, ms };
  },
  orbitColumnR: ({ x, y }) => ({ r: engine.ccall("tarvel_orbit_view_column_r", "number", ["number", "number"], [x, y]) }),
  orbitClick: ({ x, y }) => ({ r: engine.ccall("tarvel_orbit_view_click", "number", ["number", "number"], [x, y]) }),
  orbitCascade: () => JSON.parse(text("tarvel_orbit_view_cascade")),
  // ---- end of the orbit diagram's picture ----
};

function frame({ calls, width, height }) {
  const pointer = engine.ccall("tarvel_raster", "number", ["number"], [calls]);
  const bytes = new Uint8ClampedArray(width * height * 4);
  if (pointer) bytes.set(engine.HEAPU8.subarray(pointer, pointer + bytes.length));
  return { calls, width, height, pixels: bytes.buffer };
}

function drainFrame() {
  const request = queuedFrame;
  queuedFrame = null;
  if (request) {
    const answer = frame(request.args);
    self.postMessage({ id: request.id, op: "frame", answer }, [answer.pixels]);
  }
}

// A fault inside the engine (a trap, memory exhausted) leaves it unusable:
// it is raised again outside the promise, so the page's onerror hears of it
// and offers a restart.
function fail(error) {
  setTimeout(() => { throw error; });
}

self.onmessage = async ({ data }) => {
  // When the request arrived, on the shared clock: the explorer's benchmark
  // tells the wait for a busy worker from the work.
  const receivedAt = performance.timeOrigin + performance.now();
  try {
    await ready;
  } catch (error) {
    fail(error);
    return;
  }
  if (data.op === "frame") {
    queuedFrame = data;  // a newer frame replaces one not yet drawn
    setTimeout(() => { try { drainFrame(); } catch (error) { fail(error); } }, 0);
    return;
  }
  const handler = handlers[data.op];
  if (!handler) {
    self.postMessage({ id: data.id, op: data.op, error: `unknown request ${data.op}` });
    return;
  }
  let answer;
  try {
    answer = await handler(data.args || {}, receivedAt);
  } catch (error) {
    fail(error);
    return;
  }
  self.postMessage({ id: data.id, op: data.op, answer });
};

// ---- the explorer -----------------------------------------------------------
// Moves are applied in order as they come (each is cheap); a request that asks
// for the picture has it drawn at once. Where the page has handed over its
// canvas (an OffscreenCanvas), the worker paints it itself, so a picture never
// waits for the page's thread; "explorerFrame" then tells the page the time it
// was painted. Otherwise that message carries the display list's bytes for the
// page to replay. The page keeps at most one picture on its way, so only the
// newest state is drawn.
importScripts("canvas_painter.js");
let explorerCanvas = null;

// The canvas and the font its texts are measured with; the font is loaded
// before the first picture, so no text is ever drawn in a fallback face.
handlers.explorerCanvas = async ({ canvas }) => {
  // A worker without a font set of its own (an older browser) draws in the
  // generic monospace face; so does one offline without the font.
  if (self.fonts && typeof FontFace !== "undefined") {
    const face = new FontFace("DejaVu Sans Mono", "url(fonts/DejaVuSansMono.ttf)");
    self.fonts.add(face);
    try {
      await face.load();
    } catch (error) {
      // the generic face stands in
    }
  }
  explorerCanvas = canvas;
  return { painted: true };
};

function paintExplorer(picture, state, ratio) {
  const width = Math.round(state.width * ratio), height = Math.round(state.height * ratio);
  if (explorerCanvas.width !== width || explorerCanvas.height !== height) {
    explorerCanvas.width = width;
    explorerCanvas.height = height;
  }
  const context = explorerCanvas.getContext("2d");
  context.setTransform(ratio, 0, 0, ratio, 0, 0);
  self.tarvelCanvas.paintDisplayList(context, picture);
}

function drawExplorer(ratio, receivedAt) {
  const start = performance.now();
  const computed = engine.ccall("tarvel_explorer_draw", "number", [], []) === 1;
  const pointer = engine.ccall("tarvel_explorer_picture", "number", [], []);
  const size = engine.ccall("tarvel_explorer_picture_size", "number", [], []);
  const state = JSON.parse(text("tarvel_explorer_state"));
  if (explorerCanvas) {
    const recorded = performance.now();
    // A copy: the threaded engine's memory is shared, and a text decoder
    // reads no shared memory.
    paintExplorer(engine.HEAPU8.slice(pointer, pointer + size), state, ratio);
    const end = performance.now();
    self.postMessage({ op: "explorerFrame", answer: {
      state, computed, ms: recorded - start, replayMs: end - recorded, receivedAt,
      paintedAt: performance.timeOrigin + end } });
    return;
  }
  const picture = engine.HEAPU8.slice(pointer, pointer + size).buffer;
  const ms = performance.now() - start;
  self.postMessage({ op: "explorerFrame", answer: { picture, state, computed, ms, receivedAt } },
                   [picture]);
}

handlers.explorerPng = async () => ({
  png: explorerCanvas ? await explorerCanvas.convertToBlob({ type: "image/png" }) : null,
});

// moves: [[verb, a, b], ...] (PageExplorer::Act); home: the form's r and x(0)
// texts; enter: write into the form; draw: the picture follows.
handlers.explorer = ({ moves = [], home = null, enter = false, draw = true, ratio = 1 },
                     receivedAt) => {
  for (const [verb, a = 0, b = 0] of moves) {
    text("tarvel_explorer_act", ["string", "number", "number"], [String(verb), +a, +b]);
  }
  if (home) text("tarvel_explorer_home", ["string", "string"], [String(home.r), String(home.x0)]);
  const boxes = enter ? JSON.parse(text("tarvel_explorer_enter")) : null;
  if (draw) drawExplorer(ratio, receivedAt);
  return { state: JSON.parse(text("tarvel_explorer_state")), boxes };
};
// The shared map chosen from the explorer: the parser's message of a wrong
// z or formula, else empty.
handlers.chooseMap = ({ choice, typed = "" }) => ({
  message: text("tarvel_orbit_view_choose_map", ["number", "string"], [choice, String(typed)]),
});
handlers.explorerValues = () => ({ text: text("tarvel_explorer_values") });
handlers.explorerSeries = () => {
  const pointer = engine.ccall("tarvel_explorer_series", "number", [], []);
  const count = engine.ccall("tarvel_explorer_series_size", "number", [], []);
  return { series: pointer ? engine.HEAPU8.slice(pointer, pointer + count * 8).buffer : null };
};
handlers.keysHelp = () => ({ windows: JSON.parse(text("tarvel_keys_help")) });
// ------------------------------------------------------------------------------
