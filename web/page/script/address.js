// The address: what is shown, so that a lesson can be bookmarked or sent.
//   #plan=n1,a1,r1,n2,a2,r2,n3,a3&efficiency=95&lot=2000&percentages=0.5,1&major=10
//   #design&aql=1&ltpd=5&stages=1,2&least-inspection ...   (lotvista-design's options)
//   #standard&lot=1000&aql=1&level=II ...                  (lotvista-standard's options)
const PANEL_FIELDS = {
  design: { aql: 'd-aql', ltpd: 'd-ltpd', alpha: 'd-alpha', beta: 'd-beta', major: 'd-major',
    efficiency: 'd-efficiency', stages: 'd-stages', lot: 'd-lot', average: 'd-average', aoql: 'd-aoql',
    'equal-stages': 'd-equal-stages', 'least-inspection': 'd-least-inspection', name: 'd-base' },
  standard: { lot: 's-lot', aql: 's-aql', level: 's-level', severity: 's-severity', sampling: 's-sampling',
    alpha: 's-alpha', beta: 's-beta', major: 's-major', efficiency: 's-efficiency', name: 's-base',
    scheme: 's-scheme' },
};
let addressMode = 'plan';

// The panel the address is of, and its values; a part without "=" is a flag.
// Names are looked up among the page's own ("constructor" and "__proto__" are
// names like any other, of nothing).
function readAddress() {
  const values = Object.create(null);
  let mode = 'plan';
  location.hash.replace(/^#/, '').split('&').forEach((part, k) => {
    const equals = part.indexOf('=');
    try {
      if (equals < 0) {
        if (k === 0 && Object.hasOwn(PANEL_FIELDS, part)) mode = part;
        else if (part !== '') values[decodeURIComponent(part)] = true;
      } else {
        values[decodeURIComponent(part.slice(0, equals))] = decodeURIComponent(part.slice(equals + 1));
      }
    } catch (error) { /* a broken escape: the part is left out */ }
  });
  return { mode, values };
}

const valueOf = (value) => (typeof value === 'string' ? value : '');

// A box's value in the address: the flag alone, 1 or true ticks it; 0 or false,
// or its absence, leaves it clear; anything else is not understood (null).
function boxOf(value) {
  if (value === undefined || value === '0' || value === 'false') return false;
  if (value === true || value === '1' || value === 'true') return true;
  return null;
}

// Fills the panel of the address; returns its mode and the parts of the address
// not understood ("least-inspection=yes").
function fillFromAddress() {
  const { mode, values } = readAddress();
  addressMode = mode;
  openEntry();
  const notUnderstood = [];
  if (mode !== 'plan') {
    for (const [name, id] of Object.entries(PANEL_FIELDS[mode])) {
      const input = $(id);
      if (input.type === 'checkbox') {
        const ticked = boxOf(values[name]);
        if (ticked === null) notUnderstood.push(`${name}=${values[name]}`);
        input.checked = ticked === true;
      } else {
        input.value = valueOf(values[name]);
      }
    }
    sayLeftOut(mode, values);
    return { mode, notUnderstood };
  }
  for (const [name, input] of Object.entries(chartInputs)) input.value = valueOf(values[name]);
  sayLeftOut(mode, values);
  // An address of no plan (none at all, or only the curves' options): the batch
  // example, as a lesson begins.
  if (!['plan', 'efficiency', 'percentages', 'name'].some((name) => values[name] !== undefined)) {
    fillPlan(EXAMPLE);
    return { mode, notUnderstood };
  }
  given.clear();
  const plan = values.plan === undefined ? [] : valueOf(values.plan).split(',');
  PLAN_FIELDS.forEach((name, k) => { fieldInputs[k].value = (plan[k] || '').trim(); });
  fieldInputs[EFFICIENCY].value = valueOf(values.efficiency);
  // A plan in the address is a plan someone wrote: all the console says of it stands.
  if (values.plan !== undefined || values.efficiency !== undefined) fieldInputs.forEach((input, k) => given.add(k));
  $('f-percentages').value = valueOf(values.percentages).split(',').join(', ').replace(/^, $/, '');
  $('f-name').value = valueOf(values.name);
  return { mode, notUnderstood };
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
  if (parts.length === 0) parts.push('plan=');  // the empty plan, not the example
  const address = '#' + parts.join('&');
  if (address === location.hash) return;
  if (entryOpen) history.replaceState(null, '', address);
  else history.pushState(null, '', address);
  openEntry();
}

// One history entry per plan drawn, not per keystroke: a change after a pause of
// a second opens a new entry, the changes within the pause replace it. The entry
// the page opens on, or steps back or forward to, takes what it draws first.
const ENTRY_PAUSE_MS = 1000;
let entryOpen = true;
let entryTimer = 0;
function openEntry() {
  entryOpen = true;
  clearTimeout(entryTimer);
  entryTimer = setTimeout(() => { entryOpen = false; }, ENTRY_PAUSE_MS);
}

// What the address holds that the page cannot take, named in one line at the
// top: names of nothing here, and a choice that is not among the choices.
function sayLeftOut(mode, values) {
  const known = mode === 'plan' ? ['plan', 'efficiency', 'percentages', 'name', ...Object.keys(chartInputs)]
    : Object.keys(PANEL_FIELDS[mode]);
  const said = [];
  const unknown = Object.keys(values).filter((name) => !known.includes(name))
    .map((name) => (values[name] === true ? quoted(name) : quoted(`${name}=${values[name]}`)));
  if (unknown.length > 0) said.push(`${unknown.join(', ')} ${unknown.length === 1 ? 'is' : 'are'} not the page's`);
  if (mode !== 'plan') {
    for (const [name, id] of Object.entries(PANEL_FIELDS[mode])) {
      const input = $(id);
      if (input.tagName !== 'SELECT' || typeof values[name] !== 'string' || input.value === values[name]) continue;
      const choices = [...input.options].map((option) => option.textContent);
      input.value = '';
      said.push(`${quoted(`${name}=${values[name]}`)} is not one of ${choices.join(', ')}, so ${input.selectedOptions[0].textContent} is taken`);
    }
  }
  $('address-note').textContent = said.length === 0 ? '' : `Left out of the address: ${said.join('; ')}.`;
}

