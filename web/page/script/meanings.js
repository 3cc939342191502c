// What the fields mean, a plain line each for a student who has not read the
// course notes: shown beside the field while it has the focus or the pointer
// (over the page, which does not move nor grow for it), and the field's
// description for a screen reader. A field says which line is its own by its
// data-meaning.
const MEANINGS = {
  sample: 'Sample size: how many units are drawn at random from the lot and inspected at this stage.',
  accept: 'Accept number: the lot is accepted when the minor nonconformances found so far, in this stage\'s ' +
    'sample and those before it, are at most this many, and there is no major.',
  reject: 'Reject number: the lot is rejected when the minor nonconformances found so far reach this many; ' +
    'between the accept and the reject number, the next stage\'s sample is drawn.',
  efficiency: 'Testing efficiency: the percentage of the nonconforming units that inspection really finds ' +
    '(100 % finds every one, 90 % misses one in ten).',
  lot: 'Lot size: how many units the lot holds. With it, a rejected lot is sorted in full, which gives ' +
    'the AOQ, the AOQL and the ATI.',
  standardLot: 'Lot size: how many units the lot holds; the standard takes its sample size code letter, and ' +
    'so its plans, from it.',
  average: 'Process average: the percentage nonconforming the producer\'s lots usually have, at which the ' +
    'average total inspection is taken.',
  aql: 'AQL, acceptable quality level: a percentage nonconforming good enough that lots of it should nearly ' +
    'always be accepted.',
  ltpd: 'LTPD, lot tolerance percent defective: a percentage nonconforming bad enough that lots of it should ' +
    'nearly always be rejected.',
  alpha: 'α, the producer\'s risk: the chance, in %, that a good lot (at the AQL) is rejected all the same; ' +
    '5 % when left empty.',
  beta: 'β, the consumer\'s risk: the chance, in %, that a bad lot (at the LTPD) is accepted all the same; ' +
    '10 % when left empty.',
  aoql: 'AOQL, average outgoing quality limit: the worst percentage nonconforming that goes on to the customer ' +
    'on average, once rejected lots are sorted in full.',
  major: 'Share of majors: of the nonconforming units, the percentage that are major; one major rejects the lot.',
  percentages: 'The incoming percentages nonconforming to evaluate, separated by commas: the table gives the ' +
    'chance of accepting a lot at each.',
};

// Sets what describes a field: its meaning first, then the ids given (its messages).
function describe(input, ...ids) {
  const meaning = input.dataset.meaning ? ['means-' + input.id] : [];
  input.setAttribute('aria-describedby', [...meaning, ...ids].join(' '));
}

// Shows a field's line above it (below it where the top of the window is near),
// kept within the window's width.
function showMeaning(input) {
  for (const line of document.querySelectorAll('.meaning')) line.hidden = true;
  if (!input) return;
  const line = $('means-' + input.id);
  const field = input.closest('.field') || input;
  line.hidden = false;
  const box = field.getBoundingClientRect();
  const width = line.offsetWidth;
  const height = line.offsetHeight;
  const left = Math.max(4, Math.min(box.left, document.documentElement.clientWidth - width - 4));
  const above = box.top - height - 4;
  const top = above >= $('bar').getBoundingClientRect().bottom ? above : box.bottom + 4;
  line.style.left = `${left + scrollX}px`;
  line.style.top = `${top + scrollY}px`;
}

let meaningFocused = null;
for (const input of document.querySelectorAll('[data-meaning]')) {
  const line = document.createElement('span');
  line.id = 'means-' + input.id;
  line.className = 'meaning';
  line.setAttribute('role', 'tooltip');
  line.hidden = true;
  line.textContent = MEANINGS[input.dataset.meaning];
  document.body.appendChild(line);
  const given = input.getAttribute('aria-describedby');
  describe(input, ...(given ? given.split(' ') : []));
  input.addEventListener('focus', () => { meaningFocused = input; showMeaning(input); });
  input.addEventListener('blur', () => { meaningFocused = null; showMeaning(null); });
  const field = input.closest('.field') || input;
  field.addEventListener('mouseenter', () => showMeaning(input));
  field.addEventListener('mouseleave', () => showMeaning(meaningFocused));
}
window.addEventListener('resize', () => showMeaning(meaningFocused));
