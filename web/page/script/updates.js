// One update at a time; what is typed meanwhile is taken up after it.

// The page's counters, which its tests wait on: "scheduled", the requests for an
// update so far; "served", the last of them an update has finished with
// (nothing is running once it equals "scheduled"); "updates", the updates
// finished.
let running = false;
let wanted = null;
let updates = 0;
let scheduled = 0;
async function update(what) {
  for (const plan of what.keep) {
    const run = await call('console', [plan.name, ...plan.fields, ...plan.percentages].map(bytes));
    addToOpened([{ name: text(run.file_name), bytes: run.file }]);
  }
  if (what.plan) {
    const reply = await call('console', [$('f-name').value, ...fieldInputs.map((input) => input.value),
      ...percentages()].map(bytes));
    showRun(reply);
    writeAddress();
  }
  if (what.plan || what.chart || what.figure) await drawPlan();
  if (what.files || what.chart || what.keep.length > 0) await drawFiles();
}
// what: { plan, chart, figure, files: true to redo them, keep: plans of batch files whose
// results files join those drawn side by side }.
function schedule(what) {
  const keep = [...(wanted ? wanted.keep : []), ...(what.keep || [])];
  wanted = { plan: false, chart: false, figure: false, files: false, ...wanted,
    ...Object.fromEntries(Object.entries(what).filter(([, v]) => v)), keep };
  document.body.dataset.scheduled = String(++scheduled);
  if (!running) runUpdate();
}
function runUpdate() {
  running = true;
  document.body.dataset.busy = 'true';
  const next = wanted;
  const covers = scheduled;
  wanted = null;
  update(next).catch((error) => {
    $('chart-messages').textContent = 'The page failed: ' + error.message;
    console.error(error);
  }).finally(() => {
    running = false;
    if (wanted) { runUpdate(); return; }
    document.body.dataset.busy = 'false';
    document.body.dataset.served = String(covers);
    document.body.dataset.updates = String(++updates);
    drawPrintFiguresLater();
  });
}

// ---- Wiring

const planTyped = () => { addressMode = 'plan'; schedule({ plan: true }); };
fieldInputs.forEach((input, k) => input.addEventListener('input', () => given.add(k)));
for (const input of [...fieldInputs, $('f-name'), $('f-percentages')]) input.addEventListener('input', planTyped);
for (const [button, plan] of [['empty-plan', { fields: Array(9).fill(''), percentages: '', name: '' }],
  ['example-plan', EXAMPLE]]) {
  $(button).addEventListener('click', () => { fillPlan(plan); planTyped(); });
}

// The figures' tabs, the plan's and the results files': a click, or the arrow
// keys, Home and End among them.
function wireTabs(list, showFigure) {
  const tabs = [...list.querySelectorAll('[role="tab"]')];
  for (const tab of tabs) {
    tab.addEventListener('click', () => showFigure(tab));
    tab.addEventListener('keydown', (event) => {
      const shown = tabs.filter((t) => !t.hidden);
      const at = shown.indexOf(tab);
      const next = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: shown.length - 1 }[event.key];
      if (next === undefined) return;
      event.preventDefault();
      const target = shown[(next + shown.length) % shown.length];
      target.focus();
      showFigure(target);
    });
  }
}
wireTabs($('figure-tabs'), (tab) => {
  figureShown = tab.dataset.figure;
  showTabs();
  schedule({ figure: true });
});
wireTabs($('files-tabs'), (tab) => {
  filesFigureShown = tab.dataset.figure;
  schedule({ files: true });
});
// A figure is drawn again for the width its box has now; the standard's
// drawings are looked up again where they would be drawn at another width.
let resizing = 0;
window.addEventListener('resize', () => {
  clearTimeout(resizing);
  resizing = setTimeout(() => {
    for (const table of ['design-table', 'standard-table']) keepKeysInView($(table));
    if (results && figureWidth() !== drawnWidth) schedule({ figure: true });
    if (opened.length > 0 && figureWidth($('files-figure'), $('files-drawn')) !== filesDrawnWidth) schedule({ files: true });
    if (lookups > 0 && standardDrawingWidths() !== standardWidths) lookUp();
  }, 150);
});

// The address of what is shown, to the clipboard where the browser allows it.
$('copy-link').addEventListener('click', async () => {
  writeAddress();
  try {
    await navigator.clipboard.writeText(location.href);
    $('link-status').textContent = 'Link copied.';
  } catch (error) {
    $('link-status').textContent = 'Copy the address bar: the browser keeps the clipboard to itself.';
  }
});

// The bar of panels: each button brings its panel into view.
for (const button of document.querySelectorAll('#bar [data-panel]')) {
  button.addEventListener('click', () => $(button.dataset.panel).scrollIntoView());
}
for (const input of Object.values(chartInputs)) {
  input.addEventListener('input', () => { addressMode = 'plan'; schedule({ chart: true }); writeAddress(); });
}
for (const form of document.querySelectorAll('form')) form.addEventListener('submit', (event) => event.preventDefault());
for (const [mode, run] of [['design', design], ['standard', lookUp]]) {
  const form = $(mode + '-form');
  form.addEventListener('input', () => { addressMode = mode; writeAddress(); });
  form.addEventListener('change', () => { addressMode = mode; writeAddress(); });
  form.addEventListener('submit', () => { addressMode = mode; writeAddress(); run(); });
}
$('d-stop').addEventListener('click', () => searchWorker.stop());

$('keep-plan').addEventListener('click', keepThisPlan);
$('download').addEventListener('click', () => download(results.name, results.bytes, 'text/csv'));
$('download-chart').addEventListener('click', downloadWholeChart);
$('download-figure-png').addEventListener('click', () => downloadPng($('chart')));
$('download-figure').addEventListener('click', () => {
  const shown = charts.get($('chart'));
  if (shown) download(shown.name, shown.svg, 'image/svg+xml');
});
// Every other figure as SVG, as its program wrote it, and as PNG drawn from that SVG.
for (const [button, image] of [['share-chart', 'share-chart'], ['files-figure', 'files-chart'],
  ['standard-chart', 'standard-chart'], ['scheme-chart', 'scheme-chart']]) {
  $('download-' + button).addEventListener('click', () => {
    const shown = charts.get($(image));
    if (shown) download(shown.name, shown.svg, 'image/svg+xml');
  });
  $(`download-${button}-png`).addEventListener('click', () => downloadPng($(image)));
}
// The results files' whole chart, as lotvista-chart draws them side by side.
$('download-files-chart').addEventListener('click', () => {
  if (filesWhole) download(filesWhole.name, filesWhole.svg, 'image/svg+xml');
});
$('download-files-chart-png').addEventListener('click', () => {
  if (filesWhole) downloadPngOf(filesWhole.name, filesWhole.svg);
});

$('f-files').addEventListener('change', (event) => openFiles([...event.target.files]));
const drop = $('drop');
drop.addEventListener('click', () => $('f-files').click());
drop.addEventListener('keydown', (event) => {
  if (event.key === 'Enter' || event.key === ' ') { event.preventDefault(); $('f-files').click(); }
});
drop.addEventListener('dragover', (event) => { event.preventDefault(); drop.classList.add('over'); });
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  openFiles([...event.dataTransfer.files]);
});

// An address of the design or the standard's panel opens it with its table.
// A part of it the page does not understand is named, and the panel waits for
// its button.
function openAddress() {
  const { mode, notUnderstood } = fillFromAddress();
  schedule({ plan: true, files: true });
  if (mode === 'plan') return;
  $(mode + '-panel').scrollIntoView();
  if (notUnderstood.length > 0) {
    $(mode + '-messages').textContent = `The address's ${notUnderstood.join(' and ')} is not understood: ` +
      'a box takes 1, 0, true or false.';
    return;
  }
  if (mode === 'design') design();
  if (mode === 'standard') lookUp();
}
window.addEventListener('hashchange', openAddress);
openAddress();

