// The curves panel: lotvista-chart's options, and the plan drawn.
const chartInputs = { lot: $('f-lot'), average: $('f-average'), major: $('f-major'), aql: $('f-aql'),
  ltpd: $('f-ltpd'), alpha: $('f-alpha'), beta: $('f-beta'), max: $('f-max') };
const CHART_OPTIONS = { lot: '--lot', average: '--average', aql: '--aql', ltpd: '--ltpd', alpha: '--alpha',
  beta: '--beta', max: '--max' };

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
  const drawn = await chart(['-o', svgName(results.name), ...chartOptions()], files);
  const status = text(drawn.status);
  if (status === '0') showSvg($('chart'), text(drawn.output), drawn.chart);
  else messages.push(text(drawn.err));
  $('chart').hidden = status !== '0';
  $('download-chart').disabled = status !== '0';
  const points = await chart(['--tsv', ...chartOptions()], files);
  showTsv($('points'), text(points.status) === '0' ? text(points.out) : '');
  const major = chartInputs.major.value.trim();
  $('share-figure').hidden = true;
  if (major !== '' && status === '0') {
    const share = await chart(['-o', svgName(results.name), ...chartOptions(major)], files);
    if (text(share.status) === '0') {
      showSvg($('share-chart'), text(share.output), share.chart);
      $('share-caption').textContent = `The same plan when ${major} % of the nonconforming units are major.`;
      $('share-figure').hidden = false;
      const sharePoints = await chart(['--tsv', ...chartOptions(major)], files);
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

