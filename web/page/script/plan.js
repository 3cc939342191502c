// The plan panel: the console's questions, and what the console said of each answer.
const PLAN_FIELDS = ['n1', 'a1', 'r1', 'n2', 'a2', 'r2', 'n3', 'a3'];
const EFFICIENCY = 8;
const fieldInputs = [...PLAN_FIELDS.map((name) => $('f-' + name)), $('f-efficiency')];

// The batch example of the README, which the page opens on.
const EXAMPLE = { fields: ['80', '1', '4', '80', '4', '5', '', '', '95'], percentages: '0.5, 1, 2.5', name: 'plan80' };

// The fields whose values someone gave, typed or in the address: only what the
// console says of those is shown, not a correction of a value nobody typed.
const given = new Set();

function fillPlan(plan) {
  fieldInputs.forEach((input, k) => { input.value = plan.fields[k]; });
  $('f-percentages').value = plan.percentages;
  $('f-name').value = plan.name;
  given.clear();
}

function percentages() {
  return $('f-percentages').value.split(/[\s,;]+/).filter((value) => value !== '');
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

// The plan as the chart's legend writes it: 80/1/4 + 80/4, 95 %.
function shortPlan(reply) {
  const v = (name) => text(reply[name]);
  const stages = Number(v('stages'));
  const parts = [`${v('n1')}/${v('a1')}` + (stages >= 2 ? `/${v('r1')}` : '')];
  if (stages >= 2) parts.push(`${v('n2')}/${v('a2')}` + (stages === 3 ? `/${v('r2')}` : ''));
  if (stages === 3) parts.push(`${v('n3')}/${v('a3')}`);
  return `${parts.join(' + ')} at ${Number((Number(v('efficiency')) * 100).toFixed(1))} % efficiency`;
}
let planShort = '';
let planStages = 1;

// Whether the console kept the value of field k as it reads what was typed
// ("A Reject Number of 5 is the minimum ..." of an r2 of 5 is a remark, not a
// correction).
function keptAsTyped(reply, k, typed) {
  const kept = Number(text(reply[k === EFFICIENCY ? 'efficiency' : PLAN_FIELDS[k]]));
  if (k === EFFICIENCY) {
    const read = readReal(typed);
    return read !== null && Math.abs(read.value / 100 - kept) <= 1e-9;
  }
  const read = readCount(typed);
  return read !== null && read.value === kept;
}

let results = null;  // the results file of the plan: name and bytes

function showRun(reply) {
  lastAsked = text(reply.asked);
  fieldInputs.forEach((input, k) => {
    const said = $('said-' + k);
    const asked = lastAsked[k] === '1';
    said.textContent = asked && given.has(k) ? text(reply['said.' + k]).replace(/^\n+|\n+$/g, '') : '';
    said.classList.toggle('kept-as-typed', keptAsTyped(reply, k, input.value));
    describe(input, `read-${k}`, `said-${k}`);
    input.disabled = !asked;
  });
  showReadings();
  const stages = Number(text(reply.stages));
  planStages = stages;
  const notAsked = { 2: '(not asked: a reject number r1 of a1 + 1 ends the plan after one stage)',
    3: '(not asked: a reject number r2 of a2 + 1 ends the plan after two stages)' };
  for (const stage of [2, 3]) {
    const set = $('asked-stage-' + stage);
    set.textContent = stages >= stage ? '' : notAsked[stage];
    set.closest('fieldset').classList.toggle('not-asked', stages < stage);
  }
  $('plan-kept').textContent = planInWords(reply);
  planShort = shortPlan(reply);
  const rows = text(reply.rows).split('\n').filter((line) => line !== '').map((line) => line.split('\t'));
  showTable($('yields'), rows, ['Incoming total %', '0 % major', '10 % major', '25 % major', '50 % major',
    '100 % major']);
  $('console').textContent = text(reply.console);
  results = { name: text(reply.file_name), bytes: reply.file };
  $('file-name').textContent = results.name;
  $('download').disabled = false;
}

