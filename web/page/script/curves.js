// The curves panel: lotvista-chart's options, and the plan drawn.
const chartInputs = { lot: $('f-lot'), average: $('f-average'), major: $('f-major'), aql: $('f-aql'),
  ltpd: $('f-ltpd'), alpha: $('f-alpha'), beta: $('f-beta'), max: $('f-max'), curtail: $('f-curtail') };
const CHART_OPTIONS = { lot: '--lot', average: '--average', aql: '--aql', ltpd: '--ltpd', alpha: '--alpha',
  beta: '--beta', max: '--max', curtail: '--curtail' };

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

// The figures, one shown at a time and drawn at the width of its box, and what
// each shows, in words.
const FIGURES = {
  oc: { tab: 'OC', alt: 'Operating characteristic (OC): the chance that a lot is accepted against the incoming percentage nonconforming',
    explained: 'OC, the operating characteristic: the chance that a lot is accepted (its expected first-pass yield) against the incoming percentage nonconforming, one curve for each share of majors. The dashed lines mark the producer\'s (100 − α), indifference (50 %) and consumer\'s (β) yields.' },
  asn: { tab: 'ASN', alt: 'Average sample number (ASN): the units inspected per lot on average against the incoming percentage nonconforming',
    explained: 'ASN, the average sample number: how many units are inspected per lot on average, since a second (and third) sample is drawn only when the first leaves the lot undecided.' },
  aoq: { tab: 'AOQ', alt: 'Average outgoing quality (AOQ) against the incoming percentage nonconforming, with its first peak, the AOQL',
    explained: 'AOQ, the average outgoing quality: the percentage nonconforming that goes on to the customer when rejected lots are sorted in full; its first peak is the AOQL, the worst it gets on average.' },
  ati: { tab: 'ATI', alt: 'Average total inspection (ATI): the units inspected per lot when rejected lots are sorted in full',
    explained: 'ATI, the average total inspection: the units inspected per lot, samples and sorted lots together, when rejected lots are sorted in full.' },
};
let figureShown = 'oc';

// Which figures the plan has: the ASN with two or three stages or curtailed
// inspection, the AOQ and ATI with a lot size.
function figuresAvailable() {
  const lot = chartInputs.lot.value.trim() !== '';
  return { oc: true, asn: planStages >= 2 || chartInputs.curtail.value !== '', aoq: lot, ati: lot };
}

// With curtailed inspection, what the dashed curves of the ASN and ATI are.
const CURTAILED = ' Dashed: the same when the inspector stops as soon as the decision cannot change (curtailed inspection).';

function showTabs() {
  const available = figuresAvailable();
  if (!available[figureShown]) figureShown = 'oc';
  for (const [name, figure] of Object.entries(FIGURES)) {
    const tab = $('tab-' + name);
    tab.hidden = !available[name];
    tab.setAttribute('aria-selected', String(name === figureShown));
    tab.tabIndex = name === figureShown ? 0 : -1;
    tab.textContent = figure.tab;
  }
  $('tabs-note').hidden = available.aoq;
  $('figure-box').setAttribute('aria-labelledby', 'tab-' + figureShown);
  const curtailed = chartInputs.curtail.value !== '' && (figureShown === 'asn' || figureShown === 'ati');
  $('figure-explained').textContent = FIGURES[figureShown].explained + (curtailed ? CURTAILED : '');
}

// The width the figure is drawn at: that of its box, as the chart takes it.
function figureWidth() {
  const box = $('figure-box');
  const style = getComputedStyle(box);
  const inner = box.getBoundingClientRect().width - ['paddingLeft', 'paddingRight', 'borderLeftWidth',
    'borderRightWidth'].reduce((sum, side) => sum + parseFloat(style[side]), 0);
  return Math.max(320, Math.min(2400, Math.floor(inner)));
}

// Draws the plan: the figure shown and the risk points, and the chart of the share asked for.
async function drawPlan() {
  const files = [[results.name, results.bytes]];
  const messages = [];
  showTabs();
  const width = figureWidth();
  const drawn = await chart(['-o', svgName(results.name), ...chartOptions(), '--figure', figureShown,
    '--width', String(width)], files);
  const status = text(drawn.status);
  if (status === '0') {
    showSvg($('chart'), text(drawn.output).replace(/\.svg$/, `-${figureShown}.svg`), drawn.chart);
    $('chart').alt = `${FIGURES[figureShown].alt}; plan ${planShort}.`;
    drawnWidth = width;
  } else {
    messages.push(text(drawn.err));
  }
  // A refused option keeps the last figure and risk points, greyed, until it is mended.
  $('figure-box').classList.toggle('stale', status !== '0');
  $('points').classList.toggle('stale', status !== '0');
  for (const button of ['download-chart', 'download-figure', 'download-figure-png']) $(button).disabled = status !== '0';
  const points = status === '0' ? await chart(['--tsv', ...chartOptions()], files) : null;
  if (points) showTsv($('points'), text(points.status) === '0' ? text(points.out) : '');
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
  showRefusals(messages.join(''));
}
let drawnWidth = 0;

// The curves' fields by the chart's option names, in the page's words.
const CHART_LABELS = { lot: 'Lot size', average: 'Process average', major: 'Another share of majors', aql: 'AQL',
  ltpd: 'LTPD', alpha: 'Producer\'s risk α', beta: 'Consumer\'s risk β', max: 'Axis up to', curtail: 'Curtailed inspection' };

// A refusal of the chart's options in the page's words: which field, what is
// allowed, what to type; and the fields it is about.
function refusalInWords(line) {
  const said = line.replace(/^lotvista-chart: /, '').replace(/; see --help$/, '');
  let match = /^option --(\w+):? (.*)$/.exec(said);
  if (match && CHART_LABELS[match[1]]) {
    const words = match[2].replace(/^needs /, 'needs ');
    return { fields: [match[1]], words: `${CHART_LABELS[match[1]]}: ${words}.` };
  }
  if (/^the AQL must be below the LTPD/.test(said))
    return { fields: ['aql', 'ltpd'], words: 'The AQL must be below the LTPD: type a smaller AQL or a larger LTPD.' };
  match = /^--(\w+) .*give --lot too$/.exec(said);
  if (match && CHART_LABELS[match[1]])
    return { fields: [match[1], 'lot'], words: `${CHART_LABELS[match[1]]} is of lots under rectifying inspection: type a lot size too.` };
  return { fields: [], words: said };
}

function showRefusals(err) {
  const lines = err.split('\n').filter((line) => line !== '');
  const refusals = lines.map(refusalInWords);
  const marked = new Set(refusals.flatMap((refusal) => refusal.fields));
  for (const [name, input] of Object.entries(chartInputs)) {
    if (marked.has(name)) input.setAttribute('aria-invalid', 'true');
    else input.removeAttribute('aria-invalid');
    input.setAttribute('aria-describedby', 'chart-messages');
  }
  $('chart-messages').textContent = refusals.map((refusal) => refusal.words).join('\n');
}

// The whole chart, as lotvista-chart draws it for the plan's results file.
async function downloadWholeChart() {
  const drawn = await chart(['-o', svgName(results.name), ...chartOptions()],
    [[results.name, results.bytes]]);
  if (text(drawn.status) === '0') download(text(drawn.output), drawn.chart, 'image/svg+xml');
  else showRefusals(text(drawn.err));
}

// A figure as a PNG of its own size, drawn from the SVG shown.
function downloadPng(img) {
  const shown = charts.get(img);
  if (!shown) return;
  const picture = new Image();
  picture.onload = () => {
    const canvas = document.createElement('canvas');
    canvas.width = picture.naturalWidth;
    canvas.height = picture.naturalHeight;
    canvas.getContext('2d').drawImage(picture, 0, 0);
    canvas.toBlob((png) => download(shown.name.replace(/\.svg$/, '.png'), png, 'image/png'), 'image/png');
  };
  picture.src = img.src;
}
