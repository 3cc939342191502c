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
  const chartInputs = { lot: $('f-lot'), major: $('f-major'), aql: $('f-aql'), ltpd: $('f-ltpd'),
    alpha: $('f-alpha'), beta: $('f-beta'), max: $('f-max') };
  const CHART_OPTIONS = { lot: '--lot', aql: '--aql', ltpd: '--ltpd', alpha: '--alpha', beta: '--beta', max: '--max' };

  // The worker, made from the script in this page, holds the module.
  const worker = new Worker(URL.createObjectURL(
    new Blob([$('worker-source').textContent], { type: 'text/javascript' })));
  const calls = new Map();
  let nextCall = 1;
  let markReady;
  const ready = new Promise((resolve) => { markReady = resolve; });
  worker.onmessage = (event) => {
    const message = event.data;
    if (message.ready) { markReady(); return; }
    const waiting = calls.get(message.id);
    calls.delete(message.id);
    if (message.error) waiting.reject(new Error(message.error));
    else waiting.resolve(message.reply);
  };
  const moduleBytes = Uint8Array.from(atob($('module').textContent.trim()), (c) => c.charCodeAt(0));
  worker.postMessage({ module: moduleBytes }, [moduleBytes.buffer]);

  async function call(name, items) {
    await ready;
    return new Promise((resolve, reject) => {
      const id = nextCall++;
      calls.set(id, { resolve, reject });
      worker.postMessage({ id, call: name, items });
    });
  }

  // lotvista-chart with its arguments, on files given as names and bytes.
  function chart(args, files) {
    const items = [bytes(String(args.length)), ...args.map(bytes)];
    for (const [name, content] of files) items.push(bytes(name), content);
    return call('chart', items);
  }

  // ---- The address: #plan=n1,a1,r1,n2,a2,r2,n3,a3&efficiency=95&lot=2000&percentages=0.5,1&major=10
  const ADDRESS_FIELDS = ['efficiency', 'lot', 'percentages', 'major', 'aql', 'ltpd', 'alpha', 'beta', 'max', 'name'];

  function readAddress() {
    const values = {};
    for (const part of location.hash.replace(/^#/, '').split('&')) {
      const equals = part.indexOf('=');
      if (equals < 0) continue;
      try {
        values[decodeURIComponent(part.slice(0, equals))] = decodeURIComponent(part.slice(equals + 1));
      } catch (error) { /* a broken escape: the part is left out */ }
    }
    return values;
  }

  function fillFromAddress() {
    const values = readAddress();
    const plan = (values.plan || '').split(',');
    PLAN_FIELDS.forEach((name, k) => { fieldInputs[k].value = (plan[k] || '').trim(); });
    fieldInputs[EFFICIENCY].value = values.efficiency || '';
    for (const [name, input] of Object.entries(chartInputs)) input.value = values[name] || '';
    $('f-percentages').value = (values.percentages || '').split(',').join(', ').replace(/^, $/, '');
    $('f-name').value = values.name || '';
  }

  let lastAsked = '111000001';
  function writeAddress() {
    const asked = PLAN_FIELDS.filter((name, k) => lastAsked[k] === '1').length;
    const plan = fieldInputs.slice(0, asked).map((input) => input.value.trim());
    while (plan.length > 0 && plan[plan.length - 1] === '') plan.pop();
    const parts = [];
    const put = (name, value) => {
      if (value !== '') parts.push(name + '=' + encodeURIComponent(value).replace(/%2C/g, ','));
    };
    put('plan', plan.join(','));
    put('efficiency', fieldInputs[EFFICIENCY].value.trim());
    for (const [name, input] of Object.entries(chartInputs)) put(name, input.value.trim());
    put('percentages', percentages().join(','));
    put('name', $('f-name').value.trim());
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
    meets: 'Meets both', aoql: 'AOQL, %', aoql_quality: 'AOQL reached at, %',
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
    if (share !== undefined) options.push('--share', share);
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
    const points = await chart([results.name, '--points', ...chartOptions()], files);
    showTsv($('points'), text(points.status) === '0' ? text(points.out) : '');
    const major = chartInputs.major.value.trim();
    $('share-figure').hidden = true;
    if (major !== '' && status === '0') {
      const share = await chart([results.name, '-o', svgName(results.name), ...chartOptions(major)], files);
      if (text(share.status) === '0') {
        showSvg($('share-chart'), text(share.output), share.chart);
        $('share-caption').textContent = `The same plan when ${major} % of the nonconforming units are major.`;
        $('share-figure').hidden = false;
        const sharePoints = await chart([results.name, '--points', ...chartOptions(major)], files);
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
      const alone = await chart([file.name, '--points', ...chartOptions(share)], [[file.name, file.bytes]]);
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
    const points = await chart([...names, '--points', ...chartOptions(share)], files);
    if (text(points.status) === '0') showTsv($('files-points'), text(points.out));
  }

  async function openFiles(list) {
    const taken = new Set();
    opened = [];
    for (const file of list) {
      let name = file.name;
      for (let k = 2; taken.has(name); ++k) name = `${file.name} (${k})`;
      taken.add(name);
      opened.push({ name, bytes: new Uint8Array(await file.arrayBuffer()) });
    }
    schedule({ files: true });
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

  for (const input of fieldInputs) input.addEventListener('input', () => schedule({ plan: true }));
  $('f-name').addEventListener('input', () => schedule({ plan: true }));
  $('f-percentages').addEventListener('input', () => schedule({ plan: true }));
  for (const input of Object.values(chartInputs)) input.addEventListener('input', () => { schedule({ chart: true }); writeAddress(); });
  for (const form of document.querySelectorAll('form')) form.addEventListener('submit', (event) => event.preventDefault());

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

  window.addEventListener('hashchange', () => { fillFromAddress(); schedule({ plan: true, files: true }); });
  fillFromAddress();
  schedule({ plan: true });
})();
