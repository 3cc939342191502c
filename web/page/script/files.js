// Results files opened by the user

let opened = [];  // { name, bytes }
const MAX_SIDE_BY_SIDE = 8;  // as lotvista-chart draws them

const span = (words) => Object.assign(document.createElement('span'), { textContent: words });

// The button that takes a file away from those drawn.
const removeButton = (file) => removalButton(file.name, () => {
  opened = opened.filter((other) => other !== file);
  schedule({ files: true });
});

async function drawFiles() {
  const list = $('file-messages');
  list.replaceChildren();
  if (opened.length === 0) { $('files-figure').hidden = true; showTsv($('files-points'), ''); return; }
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
  $('files-figure').hidden = true;
  showTsv($('files-points'), '');
  if (accepted.length === 0) return;
  const files = accepted.map((file) => [file.name, file.bytes]);
  const drawn = await chart(['-o', 'side_by_side.svg', ...chartOptions(share)], files);
  if (text(drawn.status) !== '0') {
    const item = document.createElement('li');
    item.append(span(text(drawn.err).replace(/\n+$/, '')));
    list.appendChild(item);
    return;
  }
  showSvg($('files-chart'), text(drawn.output), drawn.chart);
  $('files-chart').alt = `OC and ASN curves of ${accepted.map((file) => file.name).join(', ')} side by side`;
  $('files-figure').hidden = false;
  const points = await chart(['--tsv', ...chartOptions(share)], files);
  if (text(points.status) === '0') showTsv($('files-points'), text(points.out));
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

