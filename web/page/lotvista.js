// The page: the fields, the address, and what the module answers, shown. Every
// figure comes from the module, which runs the console program's dialog and
// lotvista-chart on memory; this script only asks and shows.
'use strict';
(() => {
  const $ = (id) => document.getElementById(id);
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const bytes = (text) => encoder.encode(text);
  const text = (value) => (value ? decoder.decode(value) : '');

  const PLAN_FIELDS = ['n1', 'a1', 'r1', 'n2', 'a2', 'r2', 'n3', 'a3'];
  const EFFICIENCY = 8;
  const fieldInputs = [...PLAN_FIELDS.map((name) => $('f-' + name)), $('f-efficiency')];
  const chartInputs = { lot: $('f-lot'), average: $('f-average'), major: $('f-major'), aql: $('f-aql'),
    ltpd: $('f-ltpd'), alpha: $('f-alpha'), beta: $('f-beta'), max: $('f-max') };
  const CHART_OPTIONS = { lot: '--lot', average: '--average', aql: '--aql', ltpd: '--ltpd', alpha: '--alpha',
    beta: '--beta', max: '--max' };

  // The module, compiled once, runs in workers made from the script in this page:
  // one for the plan, its curves and results files, one for the searches, which
  // can be stopped (the worker is ended and another takes its place).
  const workerScript = URL.createObjectURL(
    new Blob([$('worker-source').textContent], { type: 'text/javascript' }));
  const compiled = WebAssembly.compile(
    Uint8Array.from(atob($('module').textContent.trim()), (c) => c.charCodeAt(0)));

  class ModuleWorker {
    constructor(onProgress = () => {}) {
      this.onProgress = onProgress;
      this.start();
    }
    start() {
      this.worker = new Worker(workerScript);
      this.calls = new Map();
      this.ready = new Promise((resolve, reject) => { this.markReady = resolve; this.failStart = reject; });
      this.worker.onmessage = (event) => {
        const message = event.data;
        if (message.ready) { this.markReady(); return; }
        if (message.progress !== undefined) { this.onProgress(message.progress); return; }
        const waiting = this.calls.get(message.id);
        this.calls.delete(message.id);
        if (message.error) waiting.reject(new Error(message.error));
        else waiting.resolve(message.reply);
      };
      compiled.then((module) => this.worker.postMessage({ module }), (error) => this.failStart(error));
    }
    async call(name, items) {
      await this.ready;
      return new Promise((resolve, reject) => {
        const id = this.nextCall = (this.nextCall || 0) + 1;
        this.calls.set(id, { resolve, reject });
        this.worker.postMessage({ id, call: name, items });
      });
    }
    // Ends what runs; its calls fail with "stopped".
    stop() {
      this.worker.terminate();
      for (const waiting of this.calls.values()) waiting.reject(new Error('stopped'));
      this.start();
    }
  }

  const planWorker = new ModuleWorker();
  const call = (name, items) => planWorker.call(name, items);

  // lotvista-chart with its arguments, on files given as names and bytes.
  function chart(args, files) {
    const items = [bytes(String(args.length)), ...args.map(bytes)];
    for (const [name, content] of files) items.push(bytes(name), content);
    return call('chart', items);
  }

  // ---- The address: what is shown, so that a lesson can be bookmarked or sent.
  //   #plan=n1,a1,r1,n2,a2,r2,n3,a3&efficiency=95&lot=2000&percentages=0.5,1&major=10
  //   #design&aql=1&ltpd=5&stages=1,2&least-inspection ...   (lotvista-design's options)
  //   #standard&lot=1000&aql=1&level=II ...                  (lotvista-standard's options)
  const PANEL_FIELDS = {
    design: { aql: 'd-aql', ltpd: 'd-ltpd', alpha: 'd-alpha', beta: 'd-beta', major: 'd-major',
      efficiency: 'd-efficiency', stages: 'd-stages', lot: 'd-lot', average: 'd-average', aoql: 'd-aoql',
      'equal-stages': 'd-equal-stages', 'least-inspection': 'd-least-inspection', name: 'd-base' },
    standard: { lot: 's-lot', aql: 's-aql', level: 's-level', severity: 's-severity', sampling: 's-sampling',
      alpha: 's-alpha', beta: 's-beta', major: 's-major', efficiency: 's-efficiency', name: 's-base' },
  };
  let addressMode = 'plan';

  // The panel the address is of, and its values; a part without "=" is a flag.
  function readAddress() {
    const values = {};
    let mode = 'plan';
    location.hash.replace(/^#/, '').split('&').forEach((part, k) => {
      const equals = part.indexOf('=');
      try {
        if (equals < 0) {
          if (k === 0 && PANEL_FIELDS[part]) mode = part;
          else if (part !== '') values[decodeURIComponent(part)] = true;
        } else {
          values[decodeURIComponent(part.slice(0, equals))] = decodeURIComponent(part.slice(equals + 1));
        }
      } catch (error) { /* a broken escape: the part is left out */ }
    });
    return { mode, values };
  }

  const valueOf = (value) => (typeof value === 'string' ? value : '');

  function fillFromAddress() {
    const { mode, values } = readAddress();
    addressMode = mode;
    if (mode !== 'plan') {
      for (const [name, id] of Object.entries(PANEL_FIELDS[mode])) {
        const input = $(id);
        if (input.type === 'checkbox') input.checked = values[name] !== undefined;
        else input.value = valueOf(values[name]);
      }
      return mode;
    }
    const plan = valueOf(values.plan).split(',');
    PLAN_FIELDS.forEach((name, k) => { fieldInputs[k].value = (plan[k] || '').trim(); });
    fieldInputs[EFFICIENCY].value = valueOf(values.efficiency);
    for (const [name, input] of Object.entries(chartInputs)) input.value = valueOf(values[name]);
    $('f-percentages').value = valueOf(values.percentages).split(',').join(', ').replace(/^, $/, '');
    $('f-name').value = valueOf(values.name);
    return mode;
  }

  let lastAsked = '111000001';
  function writeAddress() {
    const parts = [];
    const put = (name, value) => {
      if (value !== '') parts.push(name + '=' + encodeURIComponent(value).replace(/%2C/g, ','));
    };
    if (addressMode === 'plan') {
      const asked = PLAN_FIELDS.filter((name, k) => lastAsked[k] === '1').length;
      const plan = fieldInputs.slice(0, asked).map((input) => input.value.trim());
      while (plan.length > 0 && plan[plan.length - 1] === '') plan.pop();
      put('plan', plan.join(','));
      put('efficiency', fieldInputs[EFFICIENCY].value.trim());
      for (const [name, input] of Object.entries(chartInputs)) put(name, input.value.trim());
      put('percentages', percentages().join(','));
      put('name', $('f-name').value.trim());
    } else {
      parts.push(addressMode);
      for (const [name, id] of Object.entries(PANEL_FIELDS[addressMode])) {
        const input = $(id);
        if (input.type === 'checkbox') { if (input.checked) parts.push(name); } else put(name, input.value.trim());
      }
    }
    const address = parts.length > 0 ? '#' + parts.join('&') : location.pathname + location.search;
    if (address !== location.hash) history.replaceState(null, '', address);
  }

  function percentages() {
    return $('f-percentages').value.split(/[\s,;]+/).filter((value) => value !== '');
  }

  // ---- Showing what the module answered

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

  function planInWords(reply) {
    const v = (name) => text(reply[name]);
    const stages = Number(v('stages'));
    const parts = [`n1 = ${v('n1')}, a1 = ${v('a1')}, r1 = ${v('r1')}`];
    if (stages >= 2) parts.push(`n2 = ${v('n2')}, a2 = ${v('a2')}, r2 = ${v('r2')}`);
    if (stages === 3) parts.push(`n3 = ${v('n3')}, a3 = ${v('a3')}`);
    const efficiency = (Number(v('efficiency')) * 100).toFixed(1);
    const words = ['', 'One stage', 'Two stages', 'Three stages'][stages];
    return `The plan kept: ${words}: ${parts.join('; ')}; testing efficiency ${efficiency} %.`;
  }

  let results = null;  // the results file of the plan: name and bytes

  function showRun(reply) {
    lastAsked = text(reply.asked);
    fieldInputs.forEach((input, k) => {
      const said = $('said-' + k);
      const asked = lastAsked[k] === '1';
      said.textContent = asked ? text(reply['said.' + k]).replace(/^\n+|\n+$/g, '') : '';
      input.setAttribute('aria-describedby', 'said-' + k);
    });
    const stages = Number(text(reply.stages));
    const notAsked = { 2: '(not asked: a reject number r1 of a1 + 1 ends the plan after one stage)',
      3: '(not asked: a reject number r2 of a2 + 1 ends the plan after two stages)' };
    for (const stage of [2, 3]) {
      const set = $('asked-stage-' + stage);
      set.textContent = stages >= stage ? '' : notAsked[stage];
      set.closest('fieldset').classList.toggle('not-asked', stages < stage);
    }
    $('plan-kept').textContent = planInWords(reply);
    const rows = text(reply.rows).split('\n').filter((line) => line !== '').map((line) => line.split('\t'));
    showTable($('yields'), rows, ['Incoming total %', '0 % major', '10 % major', '25 % major', '50 % major',
      '100 % major']);
    $('console').textContent = text(reply.console);
    results = { name: text(reply.file_name), bytes: reply.file };
    $('file-name').textContent = results.name;
    $('download').disabled = false;
  }

  function chartOptions(share) {
    const options = [];
    for (const [name, option] of Object.entries(CHART_OPTIONS)) {
      const value = chartInputs[name].value.trim();
      if (value !== '') options.push(option, value);
    }
    if (share !== undefined) options.push('--major', share);
    return options;
  }

  const svgName = (name) => name.replace(/\.csv$/i, '') + '.svg';

  // Draws the plan: its chart and risk points, and those of the share asked for.
  async function drawPlan() {
    const files = [[results.name, results.bytes]];
    const messages = [];
    const drawn = await chart([results.name, '-o', svgName(results.name), ...chartOptions()], files);
    const status = text(drawn.status);
    if (status === '0') showSvg($('chart'), text(drawn.output), drawn.chart);
    else messages.push(text(drawn.err));
    $('chart').hidden = status !== '0';
    $('download-chart').disabled = status !== '0';
    const points = await chart([results.name, '--tsv', ...chartOptions()], files);
    showTsv($('points'), text(points.status) === '0' ? text(points.out) : '');
    const major = chartInputs.major.value.trim();
    $('share-figure').hidden = true;
    if (major !== '' && status === '0') {
      const share = await chart([results.name, '-o', svgName(results.name), ...chartOptions(major)], files);
      if (text(share.status) === '0') {
        showSvg($('share-chart'), text(share.output), share.chart);
        $('share-caption').textContent = `The same plan when ${major} % of the nonconforming units are major.`;
        $('share-figure').hidden = false;
        const sharePoints = await chart([results.name, '--tsv', ...chartOptions(major)], files);
        if (text(sharePoints.status) === '0') {
          const lines = text(sharePoints.out).split('\n').filter((line) => line !== '');
          showTsv($('points'), [text(points.out).replace(/\n$/, ''), ...lines.slice(1)].join('\n'));
        }
      } else {
        messages.push(text(share.err));
      }
    }
    $('chart-messages').textContent = messages.join('').replace(/\n+$/, '');
  }

  // ---- Results files opened by the user

  let opened = [];  // { name, bytes }

  async function drawFiles() {
    const list = $('file-messages');
    list.replaceChildren();
    if (opened.length === 0) { $('files-figure').hidden = true; showTsv($('files-points'), ''); return; }
    const major = chartInputs.major.value.trim();
    const share = major === '' ? undefined : major;
    const accepted = [];
    for (const file of opened) {
      const alone = await chart([file.name, '--tsv', ...chartOptions(share)], [[file.name, file.bytes]]);
      const item = document.createElement('li');
      const said = text(alone.err).replace(/\n+$/, '');
      if (text(alone.status) === '0') {
        accepted.push(file);
        item.className = 'good';
        item.textContent = said === '' ? `${file.name}: read` : said;
      } else {
        item.textContent = said;
      }
      list.appendChild(item);
    }
    $('files-figure').hidden = true;
    showTsv($('files-points'), '');
    if (accepted.length === 0) return;
    const names = accepted.map((file) => file.name);
    const files = accepted.map((file) => [file.name, file.bytes]);
    const drawn = await chart([...names, '-o', 'side_by_side.svg', ...chartOptions(share)], files);
    if (text(drawn.status) !== '0') {
      const item = document.createElement('li');
      item.textContent = text(drawn.err).replace(/\n+$/, '');
      list.appendChild(item);
      return;
    }
    showSvg($('files-chart'), text(drawn.output), drawn.chart);
    $('files-figure').hidden = false;
    const points = await chart([...names, '--tsv', ...chartOptions(share)], files);
    if (text(points.status) === '0') showTsv($('files-points'), text(points.out));
  }

  // Files join those opened before; a name taken already gets a number.
  function addOpened(files) {
    const taken = new Set(opened.map((file) => file.name));
    for (const file of files) {
      let name = file.name;
      for (let k = 2; taken.has(name); ++k) name = `${file.name} (${k})`;
      taken.add(name);
      opened.push({ name, bytes: file.bytes });
    }
    schedule({ files: true });
  }

  async function openFiles(list) {
    const files = [];
    for (const file of list) files.push({ name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) });
    opened = [];
    addOpened(files);
  }


  // ---- Designing plans and looking up the standard's, in a worker of their own

  const searchWorker = new ModuleWorker((progress) => {
    const line = progress.split('\r').pop().trim();
    if (line !== '') $('design-status').textContent = 'Searching: ' + line;
  });

  // The command line of a panel's form: each field's option with its value, each
  // box ticked as a flag.
  function formArguments(form) {
    const args = [];
    for (const input of form.querySelectorAll('[data-option]')) {
      if (input.type === 'checkbox') {
        if (input.checked) args.push(input.dataset.option);
      } else if (input.value.trim() !== '') {
        args.push(input.dataset.option, input.value.trim());
      }
    }
    return args;
  }

  // The batch file's answers, a line each without its remark.
  const answersOf = (batch) => text(batch).split('\n').map((line) => line.trim().split(/\s+/)[0]);

  // A batch file's answers as the page's fields: the name, the nine answers of
  // the plan panel (the stages' fields the plan lacks empty) and the percentages.
  function planOfBatch(batch, stages) {
    const answers = answersOf(batch);
    const count = { 1: 3, 2: 6, 3: 8 }[stages];
    const fields = [...answers.slice(1, 1 + count), ...Array(8 - count).fill(''), answers[1 + count]];
    const rest = answers.slice(count + 2);
    const end = rest.findIndex((value) => Number(value) < 0);
    return { name: answers[0], fields, percentages: end < 0 ? rest : rest.slice(0, end) };
  }

  // Puts the plan of a batch file into the plan panel, as the console reads it.
  function usePlan(batch, stages) {
    const plan = planOfBatch(batch, stages);
    fieldInputs.forEach((input, k) => { input.value = plan.fields[k]; });
    $('f-percentages').value = plan.percentages.join(', ');
    $('f-name').value = plan.name;
    addressMode = 'plan';
    schedule({ plan: true });
    $('plan-panel').scrollIntoView();
    $('f-n1').focus({ preventScroll: true });
  }

  // Adds the results file of a batch file's run to the files drawn side by side.
  async function keepPlan(batch, stages) {
    const plan = planOfBatch(batch, stages);
    const run = await call('console', [plan.name, ...plan.fields, ...plan.percentages].map(bytes));
    addOpened([{ name: text(run.file_name), bytes: run.file }]);
    $('files-panel').scrollIntoView();
  }

  function showFiles(where, reply) {
    const place = $(where);
    place.replaceChildren();
    for (const name of text(reply.files).split('\n').filter((line) => line !== '')) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'plain';
      button.textContent = 'Download ' + name;
      button.addEventListener('click', () => download(name, reply['file:' + name], 'text/plain'));
      place.appendChild(button);
    }
  }

  // The table of a companion's --tsv output, with "Use" and "Keep" on each row
  // whose batch file was written.
  function showPlans(table, tsv, batchOf) {
    showTsv(table, tsv);
    const head = table.tHead?.rows[0];
    if (!head) return;
    const columns = [...head.cells].map((cell) => cell.dataset.column);
    const th = document.createElement('th');
    th.textContent = COLUMNS.actions;
    th.dataset.column = 'actions';
    head.insertBefore(th, head.firstChild);
    for (const row of table.tBodies[0].rows) {
      const values = Object.fromEntries([...row.cells].map((cell, k) => [columns[k], cell.textContent]));
      const cell = row.insertCell(0);
      const found = batchOf(values);
      if (!found) continue;
      for (const [label, act] of [['Use', () => usePlan(found.batch, found.stages)], ['Keep', () => keepPlan(found.batch, found.stages)]]) {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'plain';
        button.textContent = label;
        button.setAttribute('aria-label', `${label} the ${found.what}`);
        button.addEventListener('click', act);
        cell.appendChild(button);
      }
    }
  }

  let designRuns = 0;
  async function design() {
    const base = $('d-base').value.trim() || 'design';
    const args = [...formArguments($('design-form')), '--tsv', '--jobs', '1', '-o', base];
    const run = ++designRuns;
    $('d-stop').hidden = false;
    $('design-status').textContent = 'Searching…';
    $('design-messages').textContent = '';
    document.body.dataset.designing = 'true';
    try {
      const reply = await searchWorker.call('design', args.map(bytes));
      if (run !== designRuns) return;
      const status = text(reply.status);
      $('design-status').textContent = status === '0' ? 'The plans found:' : status === '1' ? 'No family has a plan:' : '';
      const err = text(reply.err).split('\n').filter((line) => line !== '' && !/: wrote /.test(line));
      $('design-messages').textContent = err.join('\n');
      showPlans($('design-table'), status === '2' ? '' : text(reply.out), (values) => {
        const name = `${base}-${values.stages}.in`;
        return reply['file:' + name] && { batch: reply['file:' + name], stages: Number(values.stages),
          what: `${values.stages}-stage plan` };
      });
      showFiles('design-files', reply);
    } catch (error) {
      if (run !== designRuns) return;
      $('design-status').textContent = error.message === 'stopped' ? 'Stopped.' : 'The search failed: ' + error.message;
    } finally {
      if (run === designRuns) {
        $('d-stop').hidden = true;
        document.body.dataset.designing = 'false';
        document.body.dataset.designs = String(run);
      }
    }
  }

  let lookups = 0;
  async function lookUp() {
    try {
      await lookUpPlans();
    } catch (error) {
      $('standard-messages').textContent = 'The look-up failed: ' + error.message;
    }
  }
  async function lookUpPlans() {
    const base = $('s-base').value.trim() || 'std';
    const args = formArguments($('standard-form'));
    const tsv = await searchWorker.call('standard', [...args, '--tsv', '-o', base].map(bytes));
    const words = await searchWorker.call('standard', args.map(bytes));
    const status = text(tsv.status);
    $('standard-messages').textContent = text(tsv.err).split('\n').filter((line) => line !== '' && !/: wrote /.test(line)).join('\n');
    showPlans($('standard-table'), status === '0' ? text(tsv.out) : '', (values) => {
      const name = `${base}-${values.severity[0]}${values.sampling[0]}.in`;
      return tsv['file:' + name] && { batch: tsv['file:' + name], stages: values.n2 === '-' ? 1 : 2,
        what: `${values.severity} ${values.sampling} plan` };
    });
    $('standard-report').textContent = text(words.status) === '0' ? text(words.out) : '';
    showFiles('standard-files', tsv);
    document.body.dataset.lookups = String(++lookups);
  }

  // ---- One update at a time; what is typed meanwhile is taken up after it.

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
})();
