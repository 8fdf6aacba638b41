// The orbit diagram in the page: the desktop window's mouse, keys and map
// chooser turned into actions for the worker, which keeps the view and
// answers with the whole picture as display-list bytes; canvas_painter.js
// replays them on the canvas in one go. Only one picture is on its way at a
// time: actions and the mouse wait meanwhile, and the newest state is what
// the next request carries, so a slow picture never piles up work.
"use strict";

(function () {
  const ACT = { ZOOM: 1, WHEEL: 2, PAN: 3, BACK: 4, HOME: 5, MORE: 6, FEWER: 7, MARKS: 8,
                STEP_MAP: 9, DIALOG_RUN: 10, SIZE: 11, EXPLORER_R: 12 };
  const DRAG_THRESHOLD = 4;  // as the desktop's: shorter is a click
  const $ = (id) => document.getElementById(id);

  const state = {
    open: false, actions: [], choose: null, mouse: null, drag: null, busy: false, dirty: false,
    info: null, picturesDrawn: 0, lastMs: 0, size: null,
    // The canvas holds none of the worker's pictures (new, resized or lost):
    // the next one is asked for whole, not as a change of the last.
    canvasCleared: true,
  };

  function canvasPoint(event) {
    const canvas = $("orbitCanvas");
    const box = canvas.getBoundingClientRect();
    return { x: Math.floor((event.clientX - box.left) * canvas.width / box.width),
             y: Math.floor((event.clientY - box.top) * canvas.height / box.height) };
  }

  // The picture's size: the panel's width, a diagram at most 1,200 wide.
  function fitSize() {
    const canvas = $("orbitCanvas");
    const width = Math.max(320, Math.min(1284, Math.floor($("orbitScroller").clientWidth || 900)));
    const height = Math.max(300, Math.min(860, Math.round(width * 0.66)));
    if (canvas.width !== width || canvas.height !== height || !state.size) {
      canvas.width = width;
      canvas.height = height;
      state.canvasCleared = true;
      state.size = { width, height };
      state.actions.push([ACT.SIZE, width, height]);
    }
  }

  function act(...action) {
    state.actions.push(action);
    schedule();
  }

  // Asks for the picture of the newest state, unless one is on its way.
  function schedule() {
    if (!state.open) return;
    state.dirty = true;
    if (state.busy || !window.tarvelPage.ready) return;
    state.busy = true;
    state.dirty = false;
    const args = { actions: state.actions, choose: state.choose, mouse: state.mouse,
                   drag: state.drag, whole: state.canvasCleared };
    state.actions = [];
    state.choose = null;
    state.canvasCleared = false;
    request("orbitView", args).then(show, () => {}).finally(() => {
      state.busy = false;
      if (state.dirty) schedule();
    });
  }

  // A picture from the worker: the whole picture, or its status line alone
  // (a mouse move's readout), painted over the last.
  function show(answer) {
    const canvas = $("orbitCanvas");
    const context = canvas.getContext("2d");
    const start = performance.now();
    tarvelCanvas.paintDisplayList(context, answer.bytes);
    state.lastPaintMs = performance.now() - start;
    // The last whole picture and the last answer are kept, without a copy,
    // for the tests.
    if (!answer.statusOnly) state.lastWhole = answer;
    state.lastAnswer = answer;
    // The chooser follows the map when it changes (M, Shift+M), not while a
    // typed z or formula that did not parse leaves the map as it was.
    if (!state.info || state.info.map !== answer.info.map) $("orbitMap").value = String(answer.info.map);
    // The explorer shares the map: it is told of a change made here.
    if (state.mapTouched) {
      state.mapTouched = false;
      window.tarvelLinks.dispatchEvent(new CustomEvent("map-changed", { detail: { from: "orbit" } }));
    }
    state.info = answer.info;
    state.lastMs = answer.ms;
    state.picturesDrawn++;
    $("orbitTitle").textContent = answer.info.caption;
    canvas.setAttribute("aria-label", answer.info.description);
    $("orbitStatus").textContent = answer.info.status;
    $("orbitBack").disabled = !answer.info.canGoBack;
    $("orbitMarks").setAttribute("aria-pressed", String(answer.info.cascadeMarks));
    showMapField();
    if (answer.message !== undefined && state.messageWanted) {
      $("orbitMapMessage").textContent = answer.message;
      state.messageWanted = false;
    }
    if (!$("cascadeBox").hidden) showCascade();
  }

  function showMapField() {
    window.tarvelPage.showMapField($("orbitMap"), $("orbitMapText"));
  }

  function chooseMap(text) {
    state.choose = { choice: Number($("orbitMap").value), text: text || "" };
    state.messageWanted = true;
    state.mapTouched = true;
    schedule();
  }

  async function showCascade() {
    const table = await request("orbitCascade");
    const box = $("cascadeBox");
    box.hidden = false;
    $("cascadeTitle").textContent = table.title;
    $("cascadeAbout").textContent = table.about;
    const grid = (header, rows) => {
      const element = document.createElement("table");
      const head = element.createTHead().insertRow();
      for (const text of header) {
        const cell = document.createElement("th");
        cell.scope = "col";
        cell.textContent = text;
        head.append(cell);
      }
      const body = element.createTBody();
      for (const row of rows) {
        const line = body.insertRow();
        for (const text of row) line.insertCell().textContent = text;
      }
      return element;
    };
    $("cascadeTables").replaceChildren(grid(table.levelHeader, table.levels),
                                       grid(table.limitHeader, table.limits));
  }

  // A click writes its column's r into the form and moves the dashed marker
  // there (for the logistic map; another map's status line says why not); a
  // double click runs the plane plot of that r too.
  async function click(point) {
    let r;
    try {
      ({ r } = await request("orbitClick", point));
    } catch (error) {
      return false;  // the engine stopped: the page says so
    }
    schedule();
    if (!Number.isFinite(r)) return false;
    $("r").value = String(r);
    return true;
  }

  // Shift held over the diagram sweeps the explorer's r along with the mouse;
  // one question on its way at a time, the newest place asked next.
  let sweepAsking = false, sweepNext = null;
  async function sweep(point) {
    sweepNext = point;
    if (sweepAsking) return;
    sweepAsking = true;
    try {
      while (sweepNext) {
        const at = sweepNext;
        sweepNext = null;
        const { r } = await request("orbitColumnR", at);
        if (Number.isFinite(r)) {
          window.tarvelLinks.dispatchEvent(new CustomEvent("set-explorer-r", { detail: { r } }));
        }
      }
    } catch (error) {
      // the engine stopped: the page says so
    } finally {
      sweepAsking = false;
    }
  }

  function onKey(event) {
    const keys = {
      Backspace: () => act(ACT.BACK), Home: () => act(ACT.HOME),
      ArrowLeft: () => act(ACT.PAN, -1, 0), ArrowRight: () => act(ACT.PAN, 1, 0),
      ArrowUp: () => act(ACT.PAN, 0, 1), ArrowDown: () => act(ACT.PAN, 0, -1),
      "+": () => act(ACT.MORE), "=": () => act(ACT.MORE), "-": () => act(ACT.FEWER),
    };
    let handle = !event.ctrlKey && !event.altKey && !event.metaKey ? keys[event.key] : null;
    if (!handle && !event.ctrlKey && !event.altKey && (event.key === "f" || event.key === "F") && !event.shiftKey) {
      handle = () => act(ACT.MARKS);
    }
    if (!handle && !event.ctrlKey && !event.altKey && (event.key === "m" || event.key === "M")) {
      handle = () => {
        state.messageWanted = true;
        state.mapTouched = true;
        act(ACT.STEP_MAP, event.shiftKey ? -1 : 1);
      };
    }
    if (!handle && event.ctrlKey && !event.altKey && (event.key === "t" || event.key === "T")) {
      handle = showCascade;
    }
    // F1, as the status line says: the list of keys and the mouse's actions.
    if (!handle && event.key === "F1") {
      handle = () => { $("orbitKeys").open = true; $("orbitKeys").scrollIntoView({ block: "nearest" }); };
    }
    if (handle) {
      event.preventDefault();
      handle();
    }
  }

  function open() {
    $("orbit").hidden = false;
    if (!state.open) {
      state.open = true;
      fitSize();
    }
    schedule();
    $("orbitCanvas").focus();
  }

  document.addEventListener("DOMContentLoaded", () => {
    const canvas = $("orbitCanvas");
    // A browser may drop a canvas's pixels (its memory short): all is painted again.
    canvas.addEventListener("contextrestored", () => {
      state.canvasCleared = true;
      schedule();
    });
    // Pointer events: a mouse, a pen or a finger drags to zoom alike.
    canvas.addEventListener("pointerdown", (event) => {
      if (event.button !== 0) return;
      const at = canvasPoint(event);
      // A drag starts in the diagram, as on the desktop.
      const area = state.info && state.info.area;
      if (!area || at.x < area[0] || at.y < area[1] || at.x >= area[0] + area[2] ||
          at.y >= area[1] + area[3]) return;
      state.drag = at;
      state.mouse = at;
      canvas.focus();
      event.preventDefault();
    });
    canvas.addEventListener("pointermove", (event) => {
      state.mouse = canvasPoint(event);
      if (event.shiftKey && !state.drag) sweep(state.mouse);
      schedule();
    });
    canvas.addEventListener("dblclick", async (event) => {
      if (await click(canvasPoint(event))) $("runPlane").click();
    });
    canvas.addEventListener("pointerleave", () => {
      state.mouse = null;
      schedule();
    });
    window.addEventListener("pointerup", (event) => {
      if (event.button !== 0 || !state.drag) return;
      const from = state.drag;
      const to = canvasPoint(event);
      state.drag = null;
      if (Math.abs(to.x - from.x) < DRAG_THRESHOLD && Math.abs(to.y - from.y) < DRAG_THRESHOLD) {
        click(from);
      } else {
        act(ACT.ZOOM, from.x, from.y, to.x, to.y);
      }
    });
    canvas.addEventListener("wheel", (event) => {
      event.preventDefault();
      // One notch of a wheel is 120 of Qt's units and about 100 pixels here.
      const pixels = event.deltaMode === 0 ? event.deltaY : event.deltaY * 33;
      const notches = Math.max(-5, Math.min(5, -pixels / 100));
      if (notches) {
        const at = canvasPoint(event);
        act(ACT.WHEEL, at.x, at.y, notches);
      }
    }, { passive: false });
    canvas.addEventListener("keydown", onKey);
    const buttons = {
      orbitBack: () => act(ACT.BACK), orbitHome: () => act(ACT.HOME),
      orbitLeft: () => act(ACT.PAN, -1, 0), orbitRight: () => act(ACT.PAN, 1, 0),
      orbitUp: () => act(ACT.PAN, 0, 1), orbitDown: () => act(ACT.PAN, 0, -1),
      orbitMore: () => act(ACT.MORE), orbitFewer: () => act(ACT.FEWER),
      orbitMarks: () => act(ACT.MARKS), orbitTable: showCascade,
      orbitPng: () => canvas.toBlob((blob) => download("orbit-diagram.png", blob)),
      cascadeClose: () => { $("cascadeBox").hidden = true; },
    };
    for (const [id, handler] of Object.entries(buttons)) $(id).addEventListener("click", handler);
    $("orbitMap").addEventListener("change", () => {
      showMapField();
      const choice = Number($("orbitMap").value);
      const text = choice === 3 || choice === 5 ? $("orbitMapText").value : "";
      // A formula waits for its text; z keeps the last one until one is typed.
      if (choice !== 5 || text) chooseMap(text);
    });
    // The explorer's r, drawn as its solid marker while the explorer is open.
    const links = window.tarvelLinks || (window.tarvelLinks = new EventTarget());
    links.addEventListener("map-changed", ({ detail }) => {
      if (detail.from !== "orbit") schedule();
    });
    links.addEventListener("explorer-r", ({ detail }) => {
      state.actions.push([ACT.EXPLORER_R, detail.r === null ? NaN : detail.r]);
      schedule();
    });
    // The parser's message live, as the desktop's field gives it.
    $("orbitMapText").addEventListener("input", () => chooseMap($("orbitMapText").value));
    window.addEventListener("resize", () => {
      if (!state.open) return;
      fitSize();
      schedule();
    });
  });

  // The whole last picture's bytes as base64 text, for tests that compare
  // them with the native recording; idle when nothing is on its way or waiting.
  const lastBytes = () => {
    const none = { bytes: new ArrayBuffer(0), statusSize: 0 };
    const whole = state.lastWhole || none, last = state.lastAnswer || none;
    const body = new Uint8Array(whole.bytes, 0, whole.bytes.byteLength - whole.statusSize);
    const statusLine = new Uint8Array(last.bytes, last.bytes.byteLength - last.statusSize);
    const bytes = new Uint8Array(body.length + statusLine.length);
    bytes.set(body);
    bytes.set(statusLine, body.length);
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  };
  const idle = () => !state.busy && !state.dirty && state.actions.length === 0;

  // The picture at a size of its own (benchmarks): the panel's fit no more.
  function resize(width, height) {
    const canvas = $("orbitCanvas");
    canvas.width = width;
    canvas.height = height;
    state.canvasCleared = true;
    state.size = { width, height };
    act(ACT.SIZE, width, height);
  }

  // The dialog ran r from x(0): the dashed marker goes there and the diagram
  // is drawn from that x(0), as on the desktop.
  function dialogRan(form) {
    const r = Number(form.r), x0 = Number(form.x0);
    if (Number.isFinite(r) && Number.isFinite(x0)) act(ACT.DIALOG_RUN, r, x0);
  }

  window.tarvelOrbitView = { open, state, act, ACT, showCascade, lastBytes, idle, resize, dialogRan };
})();
