// What the design and the standard's panels share: their forms as command lines,
// their tables of plans, their batch files put into the plan panel or kept.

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
// Puts a plan's eight fields into the plan panel, with the design's efficiency
// and its curves' options.
function useFields(fields, curves) {
  fillPlan({ fields: [...fields, $('d-efficiency').value.trim()], percentages: $('f-percentages').value,
    name: $('f-name').value });
  for (const [name, value] of Object.entries(curves)) chartInputs[name].value = value;
  fieldInputs.forEach((input, k) => given.add(k));
  addressMode = 'plan';
  schedule({ plan: true });
  $('plan-panel').scrollIntoView();
  $('f-n1').focus({ preventScroll: true });
}

// curves: the curves' options the plan was found for (a design's lot, average
// and requirements), which go into the curves panel with it.
function usePlan(batch, stages, curves = null) {
  const plan = planOfBatch(batch, stages);
  fillPlan({ ...plan, percentages: plan.percentages.join(', ') });
  if (curves) for (const [name, value] of Object.entries(curves)) chartInputs[name].value = value;
  fieldInputs.forEach((input, k) => given.add(k));
  addressMode = 'plan';
  schedule({ plan: true });
  $('plan-panel').scrollIntoView();
  $('f-n1').focus({ preventScroll: true });
}

// Adds the results file of a batch file's run to the files drawn side by side,
// in the plan's turn among the updates.
function keepPlan(batch, stages) {
  schedule({ keep: [planOfBatch(batch, stages)] });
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

// The columns a student reads first, after the plan: the figure the family was
// chosen for (the ATI at the average for least inspection, else the ASN at the
// AQL) and those that say whether it meets what was asked (the acceptance at
// the AQL and at the LTPD, or the AOQL where it stands for the LTPD).
function keyColumns(header) {
  const chosen = ['ati_at_average', 'asn_at_aql'].find((name) => header.includes(name));
  const meets = ['accepted_at_aql', 'accepted_at_ltpd'].filter((name) => header.includes(name));
  if (meets.length === 0 && header.includes('aoql')) meets.push('aoql');
  return [...(chosen ? [chosen] : []), ...meets];
}

// The key columns' headings in short, which a phone shows (the heading in full
// stays its name), so that the key columns leave the rest room to scroll.
const SHORT_HEADINGS = { asn_at_aql: 'ASN at AQL', ati_at_average: 'ATI at average', accepted_at_aql: 'Acc. at AQL, %',
  accepted_at_ltpd: 'Acc. at LTPD, %', aoql: 'AOQL, %' };
function shortHeading(th) {
  const full = th.textContent;
  const span = (className, words) => Object.assign(document.createElement('span'), { className, textContent: words });
  th.replaceChildren(span('long-heading', full), span('short-heading', SHORT_HEADINGS[th.dataset.column]));
  th.setAttribute('aria-label', full);
}

// A plan of a table row in short, as the chart's legend writes it (each stage
// n/a/r, the last n/a: 60/0/4 + 82/3); the standard's rows with their
// severity and sampling. Empty for a family without a plan.
function rowPlan(values) {
  const stages = [1, 2, 3].filter((k) => values['n' + k] !== undefined && values['n' + k] !== '-');
  const stage = (k, last) => [values['n' + k], values['a' + k] ?? values['ac' + k],
    ...(last ? [] : [values['r' + k] ?? values['re' + k]])].join('/');
  const plan = stages.map((k, i) => stage(k, i === stages.length - 1)).join(' + ');
  return plan !== '' && values.severity ? `${values.severity} ${values.sampling}: ${plan}` : plan;
}

// Keeps the first columns of a table (its plan and key columns, marked "key")
// in view as the rest scrolls: each stands where the columns before it end.
function keepKeysInView(table) {
  const head = table.tHead?.rows[0];
  if (!head) return;
  const keys = [...head.cells].filter((cell) => cell.classList.contains('key')).length;
  for (const row of table.rows) {
    let left = 0;
    for (const cell of [...row.cells].slice(0, keys)) {
      cell.style.left = `${left}px`;
      cell.classList.toggle('key-last', cell.cellIndex === keys - 1);
      left += head.cells[cell.cellIndex].getBoundingClientRect().width;
    }
  }
}

// The table of a companion's --tsv output: first the plan, in short with "Use"
// and "Keep" where its batch file was written, and the key columns, kept in view;
// then the program's columns in its order. Each heading's data-at is its
// column's place in the program's table.
function showPlans(table, tsv, batchOf) {
  showTsv(table, tsv);
  const head = table.tHead?.rows[0];
  if (!head) return;
  const columns = [...head.cells].map((cell) => cell.dataset.column);
  [...head.cells].forEach((cell, k) => { cell.dataset.at = String(k); });
  const keys = keyColumns(columns).map((name) => columns.indexOf(name));
  const order = [...keys, ...columns.keys()].filter((k, i, all) => all.indexOf(k) === i);
  const th = document.createElement('th');
  th.textContent = COLUMNS.actions;
  th.dataset.column = 'actions';
  th.scope = 'col';
  for (const row of table.rows) {
    const cells = [...row.cells];
    row.replaceChildren(...order.map((k) => cells[k]));
    keys.forEach((k, i) => row.cells[i].classList.add('key'));
  }
  for (const cell of [...head.cells].slice(0, keys.length)) shortHeading(cell);
  head.insertBefore(th, head.firstChild);
  th.classList.add('key');
  for (const row of table.tBodies[0].rows) {
    const values = Object.fromEntries(order.map((k, i) => [columns[k], row.cells[i].textContent]));
    const cell = row.insertCell(0);
    cell.className = 'key plan';
    const plan = rowPlan(values);
    cell.append(Object.assign(document.createElement('span'), { textContent: plan === '' ? 'no plan' : plan }));
    const found = batchOf(values);
    if (!found) continue;
    const buttons = document.createElement('span');
    buttons.className = 'row-actions';
    for (const [label, act] of [['Use', () => usePlan(found.batch, found.stages, found.curves)],
      ['Keep', () => keepPlan(found.batch, found.stages)]]) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'plain';
      button.textContent = label;
      button.setAttribute('aria-label', `${label} the ${found.what}`);
      button.addEventListener('click', act);
      buttons.appendChild(button);
    }
    cell.appendChild(buttons);
  }
  keepKeysInView(table);
}
