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
    for (const [label, act] of [['Use', () => usePlan(found.batch, found.stages, found.curves)],
      ['Keep', () => keepPlan(found.batch, found.stages)]]) {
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

