// The design panel: lotvista-design in the search worker.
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

