// The standard's panel: lotvista-standard in the look-ups' worker. Only the
// last look-up asked for is shown; "lookups" counts those shown.
let lookups = 0;
let lookupRuns = 0;
async function lookUp() {
  const run = ++lookupRuns;
  try {
    await lookUpPlans(run);
  } catch (error) {
    if (run === lookupRuns) $('standard-messages').textContent = 'The look-up failed: ' + error.message;
  }
}
// The drawings narrower than the program's 900 units where their box is: drawn
// at its width (--width), so that their text stays legible on a phone.
const STANDARD_WIDTH = 900;
function drawingWidth(box, holder) {
  const width = figureWidth(box, holder);
  return width < STANDARD_WIDTH ? ['--width', String(width)] : [];
}
const drawingWidths = () => [drawingWidth($('standard-figure')), drawingWidth($('scheme-figure'), $('standard-scheme'))];
const standardDrawingWidths = () => drawingWidths().flat().join(' ');
let standardWidths = '';  // standardDrawingWidths() of the drawings shown

async function lookUpPlans(run) {
  const base = $('s-base').value.trim() || 'std';
  const args = formArguments($('standard-form'));
  const [plansWidth, schemeWidth] = drawingWidths();
  const tsv = await lookupWorker.call('standard', [...args, '--tsv', '-o', base, '--chart', 'plans.svg',
    ...plansWidth].map(bytes));
  const words = await lookupWorker.call('standard', args.map(bytes));
  // The scheme takes the three severities together, for a stream of lots.
  const scheme = $('s-scheme').checked ? await lookupWorker.call('standard',
    [...args.filter((arg, k) => arg !== '--severity' && args[k - 1] !== '--severity'), '--scheme', '--tsv',
      '--chart', 'scheme.svg', ...schemeWidth].map(bytes)) : null;
  standardWidths = [...plansWidth, ...schemeWidth].join(' ');
  if (run !== lookupRuns) return;
  const status = text(tsv.status);
  // What the look-up and the scheme said, each line once, in the page's words.
  const said = (reply) => (reply ? text(reply.err).split('\n').filter((line) => line !== '' && !/: wrote /.test(line)) : []);
  sayRefusals([...new Set([...said(tsv), ...said(scheme)])].join('\n'),
    optionFields($('standard-form'), { '-o': $('s-base') }), 'standard-messages');
  showPlans($('standard-table'), status === '0' ? text(tsv.out) : '', (values) => {
    const name = `${base}-${values.severity[0]}${values.sampling[0]}.in`;
    return tsv['file:' + name] && { batch: tsv['file:' + name], stages: values.n2 === '-' ? 1 : 2,
      what: `${values.severity} ${values.sampling} plan` };
  });
  $('standard-report').textContent = text(words.status) === '0' ? text(words.out) : '';
  showFiles('standard-files', tsv);
  $('standard-figure').hidden = status !== '0';
  if (status === '0') showSvg($('standard-chart'), 'plans.svg', text(tsv['file:plans.svg']));
  $('standard-scheme').hidden = !scheme || text(scheme.status) !== '0';
  if (scheme) {
    showTsv($('scheme-table'), text(scheme.status) === '0' ? text(scheme.out) : '');
    if (text(scheme.status) === '0') showSvg($('scheme-chart'), 'scheme.svg', text(scheme['file:scheme.svg']));
  }
  document.body.dataset.lookups = String(++lookups);
}

