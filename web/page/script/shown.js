// Showing what the module answered

// The columns of lotvista-chart's table of risk points, in words.
const COLUMNS = {
  file: 'Results file', major_share: 'Share of majors, %', producer_quality: 'Producer\'s quality, %',
  indifference_quality: 'Indifference quality, %', consumer_quality: 'Consumer\'s quality, %',
  accepted_at_aql: 'Accepted at the AQL, %', accepted_at_ltpd: 'Accepted at the LTPD, %',
  meets: 'Meets both', aoql: 'AOQL (first peak), %', aoql_quality: 'AOQL reached at, %',
  aoq_max: 'Largest AOQ in range, %', aoq_max_quality: 'Largest AOQ at, %',
  stages: 'Stages', asn_at_aql: 'ASN at the AQL', asn_at_ltpd: 'ASN at the LTPD', largest_sample: 'Most units',
  ati_at_average: 'ATI at the average', accepted_at_average: 'Accepted at the average, %',
  asn_at_average: 'ASN at the average', note: 'Note', ati_at_average: 'ATI at the average', severity: 'Severity', sampling: 'Sampling',
  code_letter: 'Code letter', source_letter: 'Plan of letter', actions: 'Plan',
  percentage: 'Incoming, %', accepted: 'Lots accepted, %', normal_accepted: 'Normal plan alone, %',
  asn: 'Units sampled per lot', on_normal: 'On normal, %', on_tightened: 'On tightened, %',
  on_reduced: 'On reduced, %', aoq: 'AOQ, %', ati: 'ATI', lots_until_stop: 'Lots until inspection stops',
  accepted_before_stop: 'Accepted before it stops, %',
};

// header: the columns' names; each is shown in words where it has them.
function showTable(table, lines, header) {
  table.replaceChildren();
  if (lines.length === 0) return;
  const head = table.createTHead().insertRow();
  for (const cell of header) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.dataset.column = cell;
    th.textContent = COLUMNS[cell] || cell;
    head.appendChild(th);
  }
  const body = table.createTBody();
  for (const line of lines) {
    const row = body.insertRow();
    for (const cell of line) row.insertCell().textContent = cell;
  }
}

function showTsv(table, tsv) {
  const lines = tsv.split('\n').filter((line) => line !== '').map((line) => line.split('\t'));
  if (lines.length === 0) { table.replaceChildren(); return; }
  showTable(table, lines.slice(1), lines[0]);
}

// Each chart shown, by its image: the name lotvista-chart gave it and its SVG.
const charts = new Map();
function showSvg(img, name, svg) {
  if (charts.has(img)) URL.revokeObjectURL(img.src);
  charts.set(img, { name, svg });
  img.src = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
}

function download(name, content, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([content], { type }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}


// "Remove", named for what it takes away, which remove() does.
function removalButton(name, remove) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'plain';
  button.textContent = 'Remove';
  button.setAttribute('aria-label', `Remove ${name}`);
  button.addEventListener('click', remove);
  return button;
}
