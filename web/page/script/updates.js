// One update at a time; what is typed meanwhile is taken up after it.

let running = false;
let wanted = null;
let updates = 0;
async function update(what) {
  if (what.plan) {
    const reply = await call('console', [$('f-name').value, ...fieldInputs.map((input) => input.value),
      ...percentages()].map(bytes));
    showRun(reply);
    writeAddress();
  }
  if (what.plan || what.chart) await drawPlan();
  if (what.files || what.chart) await drawFiles();
}
function schedule(what) {
  wanted = { plan: false, chart: false, files: false, ...wanted, ...Object.fromEntries(Object.entries(what).filter(([, v]) => v)) };
  if (running) return;
  running = true;
  document.body.dataset.busy = 'true';
  const next = wanted;
  wanted = null;
  update(next).catch((error) => {
    $('chart-messages').textContent = 'The page failed: ' + error.message;
    console.error(error);
  }).finally(() => {
    running = false;
    if (wanted) { schedule({}); return; }
    document.body.dataset.busy = 'false';
    document.body.dataset.updates = String(++updates);
  });
}

// ---- Wiring

const planTyped = () => { addressMode = 'plan'; schedule({ plan: true }); };
for (const input of [...fieldInputs, $('f-name'), $('f-percentages')]) input.addEventListener('input', planTyped);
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

$('download').addEventListener('click', () => download(results.name, results.bytes, 'text/csv'));
for (const image of ['chart', 'share-chart', 'files-chart']) {
  $('download-' + image).addEventListener('click', () => {
    const shown = charts.get($(image));
    if (shown) download(shown.name, shown.svg, 'image/svg+xml');
  });
}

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
function openAddress() {
  const mode = fillFromAddress();
  schedule({ plan: true, files: true });
  if (mode === 'design') design();
  if (mode === 'standard') lookUp();
  if (mode !== 'plan') $(mode + '-panel').scrollIntoView();
}
window.addEventListener('hashchange', openAddress);
openAddress();

