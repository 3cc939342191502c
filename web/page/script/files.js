// Results files opened by the user

let opened = [];  // { name, bytes }
const MAX_SIDE_BY_SIDE = 8;  // as lotvista-chart draws them

const span = (words) => Object.assign(document.createElement('span'), { textContent: words });

// The button that takes a file away from those drawn.
const removeButton = (file) => removalButton(file.name, () => {
  opened = opened.filter((other) => other !== file);
  schedule({ files: true });
});

// The figure of the files' tabs shown, drawn at the width of its box; the
// whole chart, as lotvista-chart draws the files side by side, for its downloads.
let filesFigureShown = 'oc';
let filesWhole = null;  // { name, svg }
let filesDrawnWidth = 0;

async function drawFiles() {
  const list = $('file-messages');
  list.replaceChildren();
  if (opened.length === 0) { $('files-drawn').hidden = true; showTsv($('files-points'), ''); return; }
  const major = chartInputs.major.value.trim();
  const share = major === '' ? undefined : major;
  const accepted = [];
  if (opened.length > MAX_SIDE_BY_SIDE) {
    const item = document.createElement('li');
    item.append(span(`${opened.length} results files: the page draws ${MAX_SIDE_BY_SIDE} side by side at most, ` +
      `the first ${MAX_SIDE_BY_SIDE} read; remove some to draw the others.`));
    list.appendChild(item);
  }
  for (const file of opened) {
    const alone = await chart(['--tsv', ...chartOptions(share)], [[file.name, file.bytes]]);
    const item = document.createElement('li');
    const said = text(alone.err).replace(/\n+$/, '');
    if (text(alone.status) === '0') {
      accepted.push(file);
      item.className = 'good';
      item.append(span(said === '' ? `${file.name}: read` : said));
    } else {
      // The chart names the file in its messages; the page's own (too large) does not.
      // A refused option of the curves is said in the page's words.
      const words = said.split('\n').map((line) => inPageWords(line, optionFields($('chart-form'))).words).join('\n');
      item.append(span(said.startsWith('lotvista-chart: ') ? words : `${file.name}: ${words}`));
    }
    item.append(' ', removeButton(file));
    list.appendChild(item);
  }
  accepted.splice(MAX_SIDE_BY_SIDE);
  $('files-drawn').hidden = true;
  showTsv($('files-points'), '');
  if (accepted.length === 0) return;
  const files = accepted.map((file) => [file.name, file.bytes]);
  const said = (reply) => {
    const item = document.createElement('li');
    item.append(span(text(reply.err).replace(/\n+$/, '')));
    list.appendChild(item);
  };
  const whole = await chart(['-o', 'side_by_side.svg', ...chartOptions(share)], files);
  if (text(whole.status) !== '0') { said(whole); return; }
  filesWhole = { name: text(whole.output), svg: whole.chart };
  const points = await chart(['--tsv', ...chartOptions(share)], files);
  const tsv = text(points.status) === '0' ? text(points.out) : '';
  // The ASN of several plans, or of one of two or three stages or curtailed;
  // the AOQ and ATI with a lot size.
  const stages = tsv.split('\n').filter((line) => line !== '').map((line) => line.split('\t'));
  const column = stages.length > 0 ? stages[0].indexOf('stages') : -1;
  const lot = chartInputs.lot.value.trim() !== '';
  const available = { oc: true, aoq: lot, ati: lot,
    asn: files.length > 1 || chartInputs.curtail.value !== '' || stages.slice(1).some((row) => Number(row[column]) >= 2) };
  if (!available[filesFigureShown]) filesFigureShown = 'oc';
  showFigureTabs('files-tab-', available, filesFigureShown, $('files-figure'));
  const width = figureWidth($('files-figure'), $('files-drawn'));
  const drawn = await chart(['-o', 'side_by_side.svg', ...chartOptions(share), '--figure', filesFigureShown,
    '--width', String(width)], files);
  if (text(drawn.status) !== '0') { said(drawn); return; }
  showSvg($('files-chart'), text(drawn.output).replace(/\.svg$/, `-${filesFigureShown}.svg`), drawn.chart);
  $('files-chart').alt = `${FIGURES[filesFigureShown].alt}; the plans of ${accepted.map((file) => file.name).join(', ')} ` +
    'side by side.';
  filesDrawnWidth = width;
  $('files-drawn').hidden = false;
  showTsv($('files-points'), tsv);
}

// Files join those opened before (each has Remove); a name taken already gets a number.
function addToOpened(files) {
  const taken = new Set(opened.map((file) => file.name));
  for (const file of files) {
    let name = file.name;
    for (let k = 2; taken.has(name); ++k) name = `${file.name} (${k})`;
    taken.add(name);
    opened.push({ name, bytes: file.bytes });
  }
}

function addOpened(files) {
  addToOpened(files);
  schedule({ files: true });
}

async function openFiles(list) {
  const files = [];
  for (const file of list) files.push({ name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) });
  addOpened(files);
}

