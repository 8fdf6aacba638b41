// The page's help panel: under the dialog's help text, every key and mouse
// action of the dialog, its runs, the orbit diagram and the explorer, in the
// desktop's words (the orbit diagram's and the explorer's lists come from the
// engine, as their F1 shows them), each with the button that does its job in
// the page, and the keys a browser keeps for itself.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const page = window.tarvelPage;

  // Keys no page ever receives: the browser acts on them first.
  const KEPT = "A browser keeps Ctrl+T, Ctrl+N and Ctrl+W for its tabs and windows, and " +
    "Alt+Space for the system's window menu: the buttons do their jobs.";

  const DIALOG = [
    ["Run (Values) / (Wave Plot) / (Plane Plot)", "run the map from the boxes' r and x(0)", "the same buttons"],
    ["Ctrl+D", "opens the orbit diagram", "Orbit Diagram..."],
    ["Ctrl+E", "opens the explorer at the dialog's r and x(0)", "Explorer..."],
    ["Help", "shows this help", "Help (F1 in the explorer)"],
    ["Alt+Space", "the dialog's menu", "kept by the browser: the buttons"],
    ["Exit (OK)", "closes the program", "none: a page cannot close its own tab"],
  ];
  const RUNS = [
    ["left click in the wave plot", "reads the value of x at that step", "the same"],
    ["right click on a plot", "saves the points in POINTS.txt", "the same, or Save points"],
    ["Ctrl+C", "copies the values as tab-separated text", "the same, or Copy values"],
    ["Ctrl+S", "saves the figure", "PNG"],
    ["Ctrl+P", "prints the figure", "the browser's own printing"],
  ];
  // What the page offers for the desktop's keys, where it differs.
  const IN_PAGE = {
    explorer: {
      "Left / Right": "r − 0.001 / r + 0.001",
      "Down / Up": "x(0) − 0.001 / x(0) + 0.001",
      "1 \u2026 8": "k",
      "[ / ]": "N down / N up",
      "Home": "Home",
      "Enter": "Enter: r, x(0) to the form (the form's boxes)",
      "M / Shift+M": "Map (logistic, sine, tent, power, Ricker)",
      "Ctrl+S, Ctrl+C, Ctrl+P": "PNG; Ctrl+C or Copy values; the browser's printing",
      "F1 / Esc": "F1 or Help / Esc closes the explorer",
      "click or drag in the cobweb": "the same",
      "wheel": "the same",
      "sliders": "the same",
    },
    orbit: {
      "Ctrl+T": "kept by the browser (a new tab)",
      "Ctrl+S, Ctrl+C, Ctrl+P": "PNG; Ctrl+C; the browser's printing",
      "F1 / Esc": "Help",
    },
  };

  function table(rows) {
    const body = document.createElement("tbody");
    for (const cells of rows) {
      const row = document.createElement("tr");
      for (const text of cells) {
        const cell = document.createElement("td");
        cell.textContent = text;
        if (/kept by the browser|none:/.test(text)) cell.className = "kept";
        row.append(cell);
      }
      body.append(row);
    }
    const head = document.createElement("thead");
    head.innerHTML = "<tr><th>Key or mouse</th><th>What it does</th><th>In the page</th></tr>";
    const element = document.createElement("table");
    element.append(head, body);
    return element;
  }

  function heading(text) {
    const element = document.createElement("h3");
    element.textContent = text;
    return element;
  }

  function render(windows) {
    const box = $("keysHelp");
    const parts = [heading("The dialog"), table(DIALOG), heading("The runs"), table(RUNS)];
    const [orbit, explorer] = windows;
    for (const [help, title, inPage] of [[orbit, "The orbit diagram", IN_PAGE.orbit],
                                         [explorer, "The explorer", IN_PAGE.explorer]]) {
      // The window's own rows: the sections under other headings belong to
      // windows the page does not have, or repeat the other list.
      const own = help.sections.filter((section) => !section.heading);
      parts.push(heading(title), table(own.flatMap((section) => section.rows.map(
        ([keys, action]) => [keys, action, inPage[keys] || "the same"]))));
    }
    const note = document.createElement("p");
    note.textContent = KEPT;
    parts.push(note);
    box.replaceChildren(...parts);
  }

  async function load() {
    try {
      render((await page.request("keysHelp")).windows);
    } catch (error) {
      // the engine stopped: the next start fills the panel
    }
  }

  window.addEventListener("tarvelready", () => {
    if (!$("keysHelp").childElementCount) load();
  });
})();
