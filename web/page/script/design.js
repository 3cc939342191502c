// The design panel: lotvista-design in the search worker, one family at a
// time, so that each family's plan is shown as soon as it is found.
let designRuns = 0;

// The families of the stages field as the program reads it (1, 2 and 3 where
// it is empty), or nothing where the program is to say what is wrong with it.
function designFamilies(args) {
  const at = args.indexOf('--stages');
  if (at < 0) return ['1', '2', '3'];
  if (!/^[123](,[123])*$/.test(args[at + 1])) return null;
  return [...new Set(args[at + 1].split(','))].sort();
}

// The design's lot, average and requirements as the curves' options, so that
// Use shows the plan with the AOQL and ATI it was found for.
function designCurves() {
  const value = (id) => $(id).value.trim();
  const curves = { aql: value('d-aql'), ltpd: value('d-ltpd'), alpha: value('d-alpha'), beta: value('d-beta') };
  if (value('d-lot') !== '') Object.assign(curves, { lot: value('d-lot'), average: value('d-average') });
  return curves;
}

// A family without a plan: its reason and the change of one requirement that
// gives one, above the table where they are read without scrolling, each
// suggested plan with Use.
const PLAN_NAMES = ['n1', 'a1', 'r1', 'n2', 'a2', 'r2', 'n3', 'a3'];
const CHANGED = { LTPD: 'ltpd', AQL: 'aql' };
function showSuggestions(tsv) {
  const place = $('design-suggestions');
  place.replaceChildren();
  const lines = tsv.split('\n').filter((line) => line !== '').map((line) => line.split('\t'));
  if (lines.length < 2) return;
  const at = (name) => lines[0].indexOf(name);
  for (const row of lines.slice(1)) {
    const note = row[at('note')] ?? '';
    if (!note.startsWith('no plan')) continue;
    const line = document.createElement('p');
    line.append(`${row[at('stages')]} stage${row[at('stages')] === '1' ? '' : 's'}: ${note}`);
    for (const change of note.replace(/ \(the rest as asked\)$/, '').split(/; |, or /)) {
      const match = /^(?:an? (LTPD|AQL) of ([\d.]+)%|a lot of (\d+) units) gives ((?:[an]\d=-?\d+ ?|r\d=-?\d+ ?)+)$/.exec(change);
      if (!match) continue;
      const values = Object.fromEntries(match[4].trim().split(' ').map((pair) => pair.split('=')));
      const curves = designCurves();
      if (match[1]) curves[CHANGED[match[1]]] = match[2];
      else Object.assign(curves, { lot: match[3], average: $('d-average').value.trim() });
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'plain';
      button.textContent = 'Use';
      button.setAttribute('aria-label', `Use ${match[4].trim()}`);
      button.addEventListener('click', () => useFields(PLAN_NAMES.map((name) => values[name] ?? ''), curves));
      line.append(' ', button);
    }
    place.appendChild(line);
  }
}

// The design's fields by their options, the batch files' name as -o.
const designFields = () => optionFields($('design-form'), { '-o': $('d-base') });

async function design() {
  const base = $('d-base').value.trim() || 'design';
  const args = [...formArguments($('design-form')), '--tsv', '--jobs', '1', '-o', base];
  const run = ++designRuns;
  $('d-stop').hidden = false;
  $('design-status').textContent = 'Searching…';
  sayRefusals('', designFields(), 'design-messages');
  document.body.dataset.designing = 'true';
  // The replies so far, joined as one run of the program over those families.
  const joined = { status: '1', out: '', err: [], files: [] };
  const show = () => {
    showSuggestions(joined.status === '2' ? '' : joined.out);
    sayRefusals(joined.err.join('\n'), designFields(), 'design-messages');
    showPlans($('design-table'), joined.status === '2' ? '' : joined.out, (values) => {
      const name = `${base}-${values.stages}.in`;
      return joined['file:' + name] && { batch: joined['file:' + name], stages: Number(values.stages),
        what: `${values.stages}-stage plan`, curves: designCurves() };
    });
    showFiles('design-files', { ...joined, files: bytes(joined.files.join('\n')) });
  };
  try {
    const families = designFamilies(args);
    const at = args.indexOf('--stages');
    for (const stages of families ?? [null]) {
      const familyArgs = stages === null ? args : at < 0 ? [...args, '--stages', stages]
        : args.map((arg, k) => (k === at + 1 ? stages : arg));
      const reply = await searchWorker.call('design', familyArgs.map(bytes));
      if (run !== designRuns) return;
      const status = text(reply.status), out = text(reply.out);
      if (status === '0' || status === '2') joined.status = status;
      joined.out += joined.out === '' ? out : out.slice(out.indexOf('\n') + 1);
      joined.err.push(...text(reply.err).split('\n').filter((line) => line !== '' && !/: wrote /.test(line)));
      for (const name of text(reply.files).split('\n').filter((line) => line !== '')) {
        joined.files.push(name);
        joined['file:' + name] = reply['file:' + name];
      }
      show();
      if (status === '2') break;
    }
    $('design-status').textContent = joined.status === '0' ? 'The plans found:'
      : joined.status === '1' ? 'No family has a plan:' : '';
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
