// The page: the main dialog as a form, and the plot of its latest run. Every
// reading, check and picture comes from the engine in the worker; the page
// only shows what it answers. Requests carry ids and only the newest run's
// answers are shown, so a slow answer never overwrites a newer one.
"use strict";

const FORMAT_WAVE = 0, FORMAT_VALUES = 1, FORMAT_PLANE = 2;
const TEXT_FONT = '13px "DejaVu Sans Mono", monospace';
const $ = (id) => document.getElementById(id);

const page = {
  ready: false, variant: "", run: null, runId: 0, shownCalls: -1, framesDrawn: 0,
  errors: [],
  // Handlers of what the worker posts unasked, by op; and the request function
  // for the page's other views (explorer_view.js).
  unasked: {}, request: (op, args, transfer) => request(op, args, transfer),
};
window.tarvelPage = page;

// A map chooser's field (the diagram's and the explorer's): open for z
// ("Power") or a formula ("Formula…"), closed for the built-in maps.
page.showMapField = (chooser, field) => {
  const choice = Number(chooser.value);
  field.hidden = choice !== 3 && choice !== 5;
  field.placeholder = choice === 3 ? "z, e.g. 4" : "formula in x and r, e.g. r*sin(pi*x)";
  field.setAttribute("aria-label", choice === 3 ? "z" : "Formula");
};

let worker = null;
let nextId = 1;
const pending = new Map();

function request(op, args, transfer = []) {
  const id = nextId++;
  worker.postMessage({ id, op, args }, transfer);
  return new Promise((resolve, reject) => pending.set(id, { resolve, reject, op }));
}

function startEngine() {
  if (worker) worker.terminate();
  for (const { reject } of pending.values()) reject(new Error("engine restarted"));
  pending.clear();
  page.ready = false;
  showEngine("Starting the engine…");
  worker = new Worker("engine_worker.js");
  worker.onmessage = ({ data }) => {
    if (data.op === "frame") { drawFrame(data.answer); return; }
    if (page.unasked[data.op]) { page.unasked[data.op](data.answer); return; }  // e.g. the explorer's frames
    const waiting = pending.get(data.id);
    if (!waiting) return;
    pending.delete(data.id);
    if (data.error) waiting.reject(new Error(data.error)); else waiting.resolve(data.answer);
  };
  worker.onerror = (event) => {
    event.preventDefault();
    engineStopped(event.message || "the engine stopped");
  };
  return request("hello").then((hello) => {
    page.variant = hello.variant;
    $("helpText").textContent = hello.help;
    if (!page.formShown) { writeForm(hello.form); page.formShown = true; }
    page.ready = true;
    page.readyAt = performance.now();
    showEngine(hello.variant === "threads"
      ? "Engine ready (cross-origin isolated: threads)." : "Engine ready (one worker thread).");
    window.dispatchEvent(new Event("tarvelready"));  // the other views ask afresh
  });
}

function showEngine(text, withRestart = false) {
  const box = $("engine");
  box.textContent = text;
  if (withRestart) {
    const button = document.createElement("button");
    button.type = "button";
    button.className = "quiet";
    button.textContent = "Restart engine";
    button.addEventListener("click", () => startEngine());
    box.append(" ", button);
  }
}

function engineStopped(reason) {
  page.ready = false;
  for (const { reject } of pending.values()) reject(new Error("the engine stopped"));
  pending.clear();
  page.runId++;  // nothing of the lost engine's run is drawn any more
  stopAnimation();
  showEngine(`The engine stopped (${reason}). Your values are kept.`, true);
}

// ---- the form ---------------------------------------------------------------

function readForm() {
  return { r: $("r").value, x0: $("x0").value, step: $("step").value,
           multipleRuns: $("multipleRuns").checked, slowMotion: $("slowMotion").checked };
}

function writeForm(form) {
  $("r").value = form.r;
  $("x0").value = form.x0;
  $("step").value = form.step;
  $("multipleRuns").checked = form.multipleRuns;
  $("slowMotion").checked = form.slowMotion;
}

function showMessages(messages) {
  const box = $("messages");
  box.replaceChildren(...messages.map((text) => {
    const line = document.createElement("p");
    line.textContent = text;
    return line;
  }));
}

async function runFormat(format) {
  if (!page.ready) return;
  ensureAudio();
  const runId = ++page.runId;
  stopAnimation();
  const screenWidth = Math.max(320, Math.min(4096, window.screen.width || 1024));
  let answer;
  try {
    answer = await request("run", { format, form: readForm(), screenWidth });
  } catch (error) {
    return;
  }
  if (runId !== page.runId) return;
  const { reading, run } = answer;
  showMessages(reading.messages);
  writeForm(reading.form);
  if (reading.focus) { const box = $(reading.focus); box.focus(); box.select(); }
  if (!run || run.error) return;
  // The orbit diagram marks the run's r and draws from its x(0).
  if (window.tarvelOrbitView) window.tarvelOrbitView.dialogRan(reading.form);
  showRun(run, runId);
}

// ---- the plot ---------------------------------------------------------------

let animation = 0;
let audio = null;

function ensureAudio() {
  if (!audio && window.AudioContext) audio = new AudioContext();
}

// The desktop's two beeps, by their tones: exclamation lower, asterisk higher.
function beep(type) {
  if (!audio) return;
  const tone = audio.createOscillator();
  const gain = audio.createGain();
  tone.frequency.value = type === 48 ? 660 : 880;
  gain.gain.setValueAtTime(0.12, audio.currentTime);
  gain.gain.exponentialRampToValueAtTime(0.001, audio.currentTime + 0.12);
  tone.connect(gain).connect(audio.destination);
  tone.start();
  tone.stop(audio.currentTime + 0.13);
}

function stopAnimation() {
  if (animation) cancelAnimationFrame(animation);
  animation = 0;
}

function showRun(run, runId) {
  page.run = run;
  page.shownCalls = -1;
  page.framesDrawn = 0;
  $("plot").hidden = false;
  $("plotTitle").textContent = run.title;
  const canvas = $("canvas");
  const listing = $("listing");
  const isListing = run.format === FORMAT_VALUES;
  canvas.hidden = isListing;
  listing.hidden = !isListing;
  $("savePng").hidden = isListing;
  if (isListing) {
    listing.setAttribute("aria-label", run.description);
    listing.replaceChildren(...run.texts.map(([, , , text]) => {
      const line = document.createElement("li");
      line.textContent = text;
      return line;
    }));
    page.shownCalls = run.calls;
    showHint("Select lines to copy them; Copy values gives every run as tab-separated text.");
    return;
  }
  canvas.width = run.width;
  canvas.height = run.height;
  canvas.classList.toggle("fit", run.format === FORMAT_PLANE);
  showHint(run.format === FORMAT_WAVE
    ? "Click the plot to read a value; a right click saves the points."
    : "A right click on the plot saves the points.");
  canvas.setAttribute("aria-label", run.description);
  // Every call up to the next pause is drawn at once; a pause ends at the
  // start plus the pauses so far, so drawing time never accumulates.
  const pauses = [];
  let end = 0;
  for (const [call, kind, value] of run.stops) {
    if (kind === "sleep") { end += value; pauses.push({ call, end }); }
  }
  const beeps = run.stops.filter(([, kind]) => kind === "beep").map(([call, , type]) => ({ call, type }));
  let beeped = 0;
  let requested = -1;
  const start = performance.now();
  const tick = (now) => {
    if (runId !== page.runId) return;
    const elapsed = now - start;
    const pause = pauses.find((p) => p.end > elapsed);
    const due = pause ? pause.call : run.calls;
    while (beeped < beeps.length && beeps[beeped].call < due) beep(beeps[beeped++].type);
    if (due !== requested) {
      requested = due;
      worker.postMessage({ id: runId, op: "frame", args: { calls: due, width: run.width, height: run.height } });
    }
    animation = due < run.calls ? requestAnimationFrame(tick) : 0;
  };
  animation = requestAnimationFrame(tick);
}

// One frame: the engine's pixels in one call, then the texts recorded before
// the frame's last call, black on white, in the listing's font.
function drawFrame(frame) {
  const run = page.run;
  if (!run || frame.width !== run.width || frame.height !== run.height) return;
  const canvas = $("canvas");
  const context = canvas.getContext("2d");
  context.putImageData(new ImageData(new Uint8ClampedArray(frame.pixels), frame.width, frame.height), 0, 0);
  context.font = TEXT_FONT;
  context.textBaseline = "top";
  for (const [call, x, y, text] of run.texts) {
    if (call >= frame.calls) break;
    const width = context.measureText(text).width;
    context.fillStyle = "#fff";
    context.fillRect(x, y, Math.ceil(width), 16);
    context.fillStyle = "#000";
    context.fillText(text, x, y + 1);
  }
  page.shownCalls = frame.calls;
  page.framesDrawn++;
}

function showHint(text) {
  const readout = $("readout");
  readout.textContent = text;
  readout.classList.add("hint");
}

function showReadout(text) {
  const readout = $("readout");
  readout.textContent = text;
  readout.classList.remove("hint");
}

function download(name, blob) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

async function savePoints() {
  if (!page.run) return;
  const { text } = await request("points");
  download("POINTS.txt", new Blob([text], { type: "text/plain" }));
}

async function copyValues() {
  if (!page.run) return;
  const { text } = await request("values");
  try {
    await navigator.clipboard.writeText(text);
    showReadout("Values copied as tab-separated text.");
  } catch (error) {
    showReadout("The browser did not allow copying here.");
  }
}

async function readoutAt(event) {
  if (!page.run || page.run.format !== FORMAT_WAVE) return;
  const canvas = $("canvas");
  const column = Math.floor((event.clientX - canvas.getBoundingClientRect().left) *
                            canvas.width / canvas.clientWidth);
  const { text } = await request("readout", { column });
  showReadout(text);
}

// ---- the orbit diagram: its picture and input are orbit_view.js's ---------

function drawOrbit() {
  window.tarvelOrbitView.open();
}

// Any view's diagram, its arrays as base64 text: for tests and benchmarks
// that compare the page's engine with the native one.
page.orbitFor = async (view, width, height, transient, plotted) => {
  const answer = await request("orbit", { view, width, height, transient, plotted });
  const base64 = (buffer) => {
    const bytes = new Uint8Array(buffer);
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  };
  return answer.ok ? { ms: answer.ms, counts: base64(answer.counts),
                       lyapunov: base64(answer.lyapunov), period: base64(answer.period) } : null;
};

// ---- wiring -----------------------------------------------------------------

window.addEventListener("error", (event) => page.errors.push(String(event.message)));
document.addEventListener("DOMContentLoaded", () => {
  $("runValues").addEventListener("click", () => runFormat(FORMAT_VALUES));
  $("runWave").addEventListener("click", () => runFormat(FORMAT_WAVE));
  $("runPlane").addEventListener("click", () => runFormat(FORMAT_PLANE));
  $("help").addEventListener("click", () => $("helpBox").showModal());
  $("savePoints").addEventListener("click", savePoints);
  $("copyValues").addEventListener("click", copyValues);
  $("savePng").addEventListener("click", () => $("canvas").toBlob((blob) => download("tarvel.png", blob)));
  $("canvas").addEventListener("click", readoutAt);
  $("orbitButton").addEventListener("click", drawOrbit);
  $("canvas").addEventListener("contextmenu", (event) => { event.preventDefault(); savePoints(); });
  $("dialog").addEventListener("submit", (event) => event.preventDefault());
  document.addEventListener("keydown", (event) => {
    if (event.ctrlKey && !event.altKey && event.key === "d" && page.ready) {
      event.preventDefault();
      drawOrbit();
      return;
    }
    const selection = window.getSelection();
    if ((event.ctrlKey || event.metaKey) && event.key === "c" && page.run &&
        (!selection || selection.isCollapsed) && !(event.target instanceof HTMLInputElement)) {
      event.preventDefault();
      copyValues();
    }
  });
  startEngine();
});
