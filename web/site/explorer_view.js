// The explorer in the page: r and x(0) swept live, with the cobweb of f^k, the
// time series and the density, drawn by the desktop's picture code in the
// worker and painted there on the canvas the page hands over (an
// OffscreenCanvas; where a browser has none, the page replays the worker's
// display list itself with canvas_painter.js). The page keeps no
// numbers of its own: every key, slider, click and wheel notch is a move sent
// to the engine, which answers the state's texts at once. At most one picture
// is on its way: moves made meanwhile are sent without one, and the picture
// of the newest state is asked for when the one on its way arrives. So a
// burst of moves never piles up pictures, and the page never waits for one.
//
// Links, through the tiny event interface window.tarvelLinks (an EventTarget,
// so that either side can be absent):
//   "explorer-r"      sent    {r}: the explorer's r while it is open, null once closed
//   "set-explorer-r"  heard   {r}: another view (the orbit diagram) moves the explorer's r
//   "map-changed"     both    {from}: the shared map changed (the engine holds it)
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const links = window.tarvelLinks || (window.tarvelLinks = new EventTarget());
  const page = window.tarvelPage;
  const STEP = { coarse: 2, normal: 3, fine: 4 };  // decimals of a step of r or x(0)
  const SLIDER_SCALE = 1000;                        // slider positions per unit
  const STACK_WIDTH = 560;                          // narrower: the panels stack
  const WHEEL_NOTCH = { 0: 100, 1: 3, 2: 1 };       // by deltaMode: pixels, lines, pages

  const view = {
    open: false, opened: false, state: null, drawnState: null, framesDrawn: 0, lastMs: 0,
    size: [0, 0],
  };
  page.explorer = view;
  let frameWaiters = [];
  let drawing = false;  // a picture is on its way
  let behind = false;   // a move was sent without a picture since
  let wheelRest = 0;
  let dragging = false;
  let sliderHeld = null;

  function canvasSize() {
    const width = Math.max(64, Math.round($("explorerScroller").clientWidth || 800));
    const height = width >= STACK_WIDTH
      ? Math.round(Math.min(720, Math.max(360, width * 0.56))) : Math.round(width * 1.75);
    return [width, height];
  }

  function sizeMoves() {
    view.size = canvasSize();
    return [["size", ...view.size], ["pixelRatio", window.devicePixelRatio || 1]];
  }

  // Sends moves (and perhaps Home or Enter) and shows the state answered.
  async function send(args) {
    if (!page.ready) return null;
    const draw = view.open && !drawing;
    if (draw) drawing = true; else if (view.open) behind = true;
    let answer;
    try {
      if (draw) await handCanvasOver();
      answer = await page.request("explorer", { ...args, draw, ratio: window.devicePixelRatio || 1 });
    } catch (error) {
      if (draw) drawing = false;
      return null;  // the engine stopped: the page says so
    }
    showState(answer.state);
    return answer;
  }

  function move(...moves) {
    return send({ moves });
  }

  function showState(state) {
    const previous = view.state;
    view.state = state;
    $("explorerTitle").textContent = state.caption;
    $("explorerCanvas").setAttribute("aria-label", state.description);
    for (const [id, value, text] of [["explorerR", state.r, state.rText],
                                     ["explorerX0", state.x0, state.x0Text]]) {
      const slider = $(id);
      if (sliderHeld !== slider) slider.value = String(Math.round(value * SLIDER_SCALE));
      slider.setAttribute("aria-valuetext", text);
      $(`${id}Value`).textContent = text;
    }
    $("explorerK").value = String(state.k);
    // The chooser follows the map when it changes, not while a typed z or
    // formula that did not parse leaves the map as it was.
    if (!previous || previous.map !== state.map) {
      $("explorerMap").value = String(state.map);
      showMapField();
    }
    if (view.open && (!previous || previous.r !== state.r)) {
      links.dispatchEvent(new CustomEvent("explorer-r", { detail: { r: state.r } }));
    }
  }

  // The canvas goes to the engine's worker once per worker (a restarted
  // engine gets a fresh canvas in the same place): it paints the pictures
  // there, off the page's thread.
  let canvasHandedOver = null;  // the promise of the hand-over to this worker
  function handCanvasOver() {
    if (canvasHandedOver) return canvasHandedOver;
    let canvas = $("explorerCanvas");
    if (!canvas.transferControlToOffscreen) return (canvasHandedOver = Promise.resolve());
    if (view.canvasGiven) {  // to a worker since stopped
      const fresh = canvas.cloneNode(false);
      canvas.replaceWith(fresh);
      canvas = fresh;
      wireCanvas(canvas);
    }
    view.canvasGiven = true;
    const offscreen = canvas.transferControlToOffscreen();
    canvasHandedOver = page.request("explorerCanvas", { canvas: offscreen }, [offscreen]);
    return canvasHandedOver;
  }

  // A picture from the worker: painted there already, or its display list to
  // replay on the canvas at the device's pixel ratio; then the status line
  // for a screen reader.
  function drawFrame(answer) {
    drawing = false;
    if (behind) {
      behind = false;
      send({});
    }
    if (!view.open) return;
    const canvas = $("explorerCanvas");
    const { width, height } = answer.state;
    canvas.style.height = `${height}px`;
    if (answer.picture) {
      const ratio = window.devicePixelRatio || 1;
      if (canvas.width !== Math.round(width * ratio) || canvas.height !== Math.round(height * ratio)) {
        canvas.width = Math.round(width * ratio);
        canvas.height = Math.round(height * ratio);
      }
      const context = canvas.getContext("2d");
      context.setTransform(ratio, 0, 0, ratio, 0, 0);
      const start = performance.now();
      window.tarvelCanvas.paintDisplayList(context, answer.picture);
      view.lastReplayMs = performance.now() - start;
      view.paintedAt = performance.now();
    } else {
      view.lastReplayMs = answer.replayMs;
      view.paintedAt = answer.paintedAt - performance.timeOrigin;  // on the page's clock
    }
    view.drawnState = answer.state;
    view.lastMs = answer.ms;  // in the worker: the frame computed and recorded
    view.receivedAt = answer.receivedAt - performance.timeOrigin;  // the request reached it
    view.framesDrawn++;
    $("explorerStatus").textContent = answer.state.status;
    const waiters = frameWaiters;
    frameWaiters = [];
    for (const resolve of waiters) resolve(answer.state);
  }
  page.unasked.explorerFrame = drawFrame;

  function nextFrame() {
    return new Promise((resolve) => frameWaiters.push(resolve));
  }

  async function open() {
    if (!page.ready) return;
    const section = $("explorer");
    section.hidden = false;
    view.open = true;
    // The first time at the form's r and x(0), as the desktop opens at the dialog's.
    const home = view.opened ? null : { r: $("r").value, x0: $("x0").value };
    view.opened = true;
    const answer = await send({ moves: sizeMoves(), home });
    if (answer) links.dispatchEvent(new CustomEvent("explorer-r", { detail: { r: answer.state.r } }));
    section.scrollIntoView({ block: "nearest" });
    $("explorerCanvas").focus({ preventScroll: true });
  }

  function close() {
    $("explorer").hidden = true;
    view.open = false;
    links.dispatchEvent(new CustomEvent("explorer-r", { detail: { r: null } }));
    $("explorerButton").focus();
  }

  async function home() {
    await send({ home: { r: $("r").value, x0: $("x0").value } });
  }

  // Enter: r and x(0) into the form's boxes as the dialog writes them; while
  // another map is shown the engine refuses, and the status line says why.
  async function enter() {
    const answer = await send({ enter: true });
    if (!answer || !answer.boxes || answer.boxes.r === undefined) return;
    $("r").value = answer.boxes.r;
    $("x0").value = answer.boxes.x0;
  }

  // The map chooser as the orbit diagram's: "Power" and "Formula…" open a
  // field for z or the formula, whose parser's message shows as it is typed.
  function showMapField() {
    page.showMapField($("explorerMap"), $("explorerMapText"));
  }

  async function chooseMap(typed) {
    let answer;
    try {
      answer = await page.request("chooseMap", { choice: Number($("explorerMap").value), typed });
    } catch (error) {
      return;  // the engine stopped: the page says so
    }
    $("explorerMapMessage").textContent = answer.message;
    await move();
    links.dispatchEvent(new CustomEvent("map-changed", { detail: { from: "explorer" } }));
  }

  async function stepMap(steps) {
    await move(["stepMap", steps, 0]);
    links.dispatchEvent(new CustomEvent("map-changed", { detail: { from: "explorer" } }));
  }

  async function copyValues() {
    const { text } = await page.request("explorerValues");
    try {
      await navigator.clipboard.writeText(text);
    } catch (error) {
      $("explorerStatus").textContent = "The browser did not allow copying here.";
    }
  }

  function download(blob) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = "explorer.png";
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  // The canvas's pixels are the worker's once handed over: it encodes them.
  async function savePng() {
    if (!view.canvasGiven) {
      $("explorerCanvas").toBlob(download);
      return;
    }
    const { png } = await page.request("explorerPng");
    if (png) download(png);
  }

  // The desktop window's keys. With a slider focused its arrows stay its own
  // (on its own value) and Home and Enter are the explorer's; on a button or
  // a list Enter and the arrows stay theirs.
  function onKey(event) {
    if (event.altKey || event.metaKey) return;
    const target = event.target;
    if (target instanceof HTMLInputElement && target.type === "text") return;  // typing a formula
    const onSlider = target instanceof HTMLInputElement && target.type === "range";
    const onControl = target instanceof HTMLButtonElement || target instanceof HTMLSelectElement;
    const step = event.shiftKey ? STEP.fine : event.ctrlKey ? STEP.coarse : STEP.normal;
    const arrows = { ArrowLeft: ["moveR", -1], ArrowRight: ["moveR", 1],
                     ArrowDown: ["moveX0", -1], ArrowUp: ["moveX0", 1] };
    let handled = true;
    if (event.ctrlKey && (event.key === "c" || event.key === "C") && !event.shiftKey) {
      copyValues();
    } else if (event.key === "Home") {
      home();
    } else if (event.key === "Enter" && !(onControl && target instanceof HTMLButtonElement)) {
      enter();
    } else if (onSlider && (event.key === "PageUp" || event.key === "PageDown")) {
      // A page of the desktop's sliders: a tenth of a unit.
      target.value = String(Number(target.value) + (event.key === "PageUp" ? 1 : -1) * SLIDER_SCALE / 10);
      target.dispatchEvent(new Event("input"));
    } else if (onSlider || onControl && event.key.startsWith("Arrow") && target instanceof HTMLSelectElement) {
      handled = false;
    } else if (arrows[event.key]) {
      const [verb, steps] = arrows[event.key];
      move([verb, steps, step]);
    } else if (event.ctrlKey) {
      handled = false;
    } else if (event.key >= "1" && event.key <= "8" && event.key.length === 1) {
      move(["setK", Number(event.key), 0]);
    } else if (event.key === "[") {
      move(["lowerN", 0, 0]);
    } else if (event.key === "]") {
      move(["raiseN", 0, 0]);
    } else if (event.key === "m" || event.key === "M") {
      stepMap(event.shiftKey ? -1 : 1);
    } else if (event.key === "F1") {
      $("help").click();
    } else if (event.key === "Escape") {
      close();
    } else {
      handled = false;
    }
    if (handled) {
      event.preventDefault();
      event.stopPropagation();  // the dialog's Ctrl+C copies its run, not this
    }
  }

  // A pointer's place in the picture's own pixels.
  function canvasPoint(event) {
    const canvas = $("explorerCanvas");
    const box = canvas.getBoundingClientRect();
    const [width, height] = view.drawnState ? [view.drawnState.width, view.drawnState.height]
                                            : view.size;
    return [(event.clientX - box.left) * width / box.width,
            (event.clientY - box.top) * height / box.height];
  }

  function wireCanvas(canvas) {
    // A click or drag in the cobweb sets x(0); the wheel moves r by 0.001 a
    // notch, whole notches only.
    canvas.addEventListener("pointerdown", (event) => {
      if (event.button !== 0) return;
      dragging = true;
      canvas.setPointerCapture(event.pointerId);
      move(["cobweb", ...canvasPoint(event)]);
    });
    canvas.addEventListener("pointermove", (event) => {
      if (dragging) move(["cobweb", ...canvasPoint(event)]);
    });
    canvas.addEventListener("pointerup", () => { dragging = false; });
    canvas.addEventListener("pointercancel", () => { dragging = false; });
    canvas.addEventListener("wheel", (event) => {
      event.preventDefault();
      wheelRest -= event.deltaY / (WHEEL_NOTCH[event.deltaMode] || 100);
      const notches = Math.trunc(wheelRest);
      wheelRest -= notches;
      if (notches) move(["moveR", notches, STEP.normal]);
    }, { passive: false });
  }

  function wire() {
    const canvas = $("explorerCanvas");
    $("explorerButton").addEventListener("click", open);
    $("explorerClose").addEventListener("click", close);
    $("explorerEnter").addEventListener("click", enter);
    $("explorerHome").addEventListener("click", home);
    $("explorerCopy").addEventListener("click", copyValues);
    $("explorerPng").addEventListener("click", savePng);
    $("explorer").addEventListener("keydown", onKey);
    for (const button of document.querySelectorAll("#explorer [data-move]")) {
      button.addEventListener("click", () => {
        const [verb, a, b] = button.dataset.move.split(",");
        move([verb, Number(a), Number(b)]);
      });
    }
    $("explorerK").addEventListener("change", (event) => move(["setK", Number(event.target.value), 0]));
    $("explorerMap").addEventListener("change", () => {
      showMapField();
      const choice = Number($("explorerMap").value);
      const typed = choice === 3 || choice === 5 ? $("explorerMapText").value : "";
      // A formula waits for its text; z keeps the last one until one is typed.
      if (choice !== 5 || typed) chooseMap(typed);
    });
    $("explorerMapText").addEventListener("input", () => chooseMap($("explorerMapText").value));
    for (const [id, verb] of [["explorerR", "setR"], ["explorerX0", "setX0"]]) {
      const slider = $(id);
      slider.addEventListener("input", () => move([verb, Number(slider.value) / SLIDER_SCALE, 0]));
      slider.addEventListener("pointerdown", () => { sliderHeld = slider; });
      slider.addEventListener("pointerup", () => { sliderHeld = null; });
    }
    wireCanvas(canvas);
    new ResizeObserver(() => {
      if (!view.open) return;
      const [width, height] = canvasSize();
      if (width !== view.size[0] || height !== view.size[1]) move(...sizeMoves());
    }).observe($("explorerScroller"));

    document.addEventListener("keydown", (event) => {
      if (event.ctrlKey && !event.altKey && !event.shiftKey && (event.key === "e" || event.key === "E")) {
        event.preventDefault();
        open();
      }
    });
    links.addEventListener("set-explorer-r", ({ detail }) => {
      if (view.open && Number.isFinite(detail.r)) move(["setR", detail.r, 0]);
    });
    links.addEventListener("map-changed", ({ detail }) => {
      if (detail.from !== "explorer" && view.open) move();
    });
    // A restarted engine starts from its defaults: it is told the state shown.
    window.addEventListener("tarvelready", () => {
      drawing = false;
      canvasHandedOver = null;
      if (!view.state) return;
      const { r, x0, k } = view.state;
      move(...sizeMoves(), ["setR", r, 0], ["setX0", x0, 0], ["setK", k, 0]);
    });
  }

  // For tests and benchmarks: the series the engine drew, and timed updates
  // (a step of r sent, its picture computed, recorded and replayed).
  view.series = async () => {
    const { series } = await page.request("explorerSeries");
    return series ? Array.from(new Float64Array(series)) : null;
  };
  // The first picture drawn of a state like `state` (r, x(0), k and N).
  async function frameOf(state) {
    const same = (a) => a && a.r === state.r && a.x0 === state.x0 && a.k === state.k && a.n === state.n;
    while (!same(view.drawnState)) await nextFrame();
    return view.drawnState;
  }
  view.frameOf = frameOf;
  // Each update starts after the browser has shown the previous picture (a
  // key repeats at most once a display frame); its times: from the move sent
  // to the picture painted on the canvas, the worker's part (computed and
  // recorded), the canvas's (painted) and the wait for the worker (the move
  // sent to the request received).
  const shown = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  view.timeUpdates = async (count, n) => {
    let answer = await move(["setK", 1, 0]);
    // N to the rung asked for, on its ladder.
    for (let i = 0; i < 12 && answer.state.n !== n; i++) {
      answer = await move([answer.state.n < n ? "raiseN" : "lowerN", 0, 0]);
    }
    await frameOf(answer.state);
    const times = [];
    for (let i = 0; i < count; i++) {
      await shown();
      const start = performance.now();
      const { state } = await move(["moveR", 1, STEP.normal]);
      await frameOf(state);
      times.push([view.paintedAt - start, view.lastMs, view.lastReplayMs, view.receivedAt - start]);
    }
    return times;
  };
  view.nextFrame = nextFrame;

  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", wire);
  } else {
    wire();
  }
})();
