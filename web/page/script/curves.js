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

// Which figures the plan has: the ASN with two or three stages, curtailed
// inspection or plans kept beside it, the AOQ and ATI with a lot size.
function figuresAvailable() {
  const lot = chartInputs.lot.value.trim() !== '';
  return { oc: true, asn: planStages >= 2 || chartInputs.curtail.value !== '' || keptPlans.length > 0, aoq: lot, ati: lot };
}

// With curtailed inspection, what the dashed curves of the ASN and ATI are.
const CURTAILED = ' Dashed: the same when the inspector stops as soon as the decision cannot change (curtailed inspection).';

// The tabs PREFIX + oc, ... of the figures available, the one shown selected,
// and the box they control labelled by it.
function showFigureTabs(prefix, available, shown, box) {
  for (const [name, figure] of Object.entries(FIGURES)) {
    const tab = $(prefix + name);
    tab.hidden = !available[name];
    tab.setAttribute('aria-selected', String(name === shown));
    tab.tabIndex = name === shown ? 0 : -1;
    tab.textContent = figure.tab;
  }
  box.setAttribute('aria-labelledby', prefix + shown);
}

function showTabs() {
  const available = figuresAvailable();
  if (!available[figureShown]) figureShown = 'oc';
  showFigureTabs('tab-', available, figureShown, $('figure-box'));
  $('tabs-note').hidden = available.aoq;
  const curtailed = chartInputs.curtail.value !== '' && (figureShown === 'asn' || figureShown === 'ati');
  $('figure-explained').textContent = FIGURES[figureShown].explained + (curtailed ? CURTAILED : '');
}

// The width a figure is drawn at: that of its box, as the programs take it
// (--width, 320 to 2400); measured as if shown where the box, or the part of the
// page that holds it, is hidden still.
function figureWidth(box = $('figure-box'), holder = box) {
  const hidden = holder.hidden;
  holder.hidden = false;
  const style = getComputedStyle(box);
  const inner = box.getBoundingClientRect().width - ['paddingLeft', 'paddingRight', 'borderLeftWidth',
    'borderRightWidth'].reduce((sum, side) => sum + parseFloat(style[side]), 0);
  holder.hidden = hidden;
  return Math.max(320, Math.min(2400, Math.floor(inner)));
}

// The plans kept ("Keep this plan"): their results files as the console wrote
// them, named NAME-k1.csv, NAME-k2.csv, ..., with the plan in short, drawn
// beside the plan being typed as lotvista-chart draws several results files.
const keptPlans = [];
let keptCount = 0;
const MAX_KEPT = 7;  // with the plan being typed, the 8 plans lotvista-chart draws side by side

function keepThisPlan() {
  if (!results) return;
  if (keptPlans.length < MAX_KEPT) {
    const name = results.name.replace(/\.csv$/i, '') + `-k${++keptCount}.csv`;
    keptPlans.push({ name, bytes: results.bytes, short: planShort });
  }
  schedule({ figure: true });
}

// The plans kept, each with Remove; when there is no room for another, why.
function showKept() {
  const list = $('kept-plans');
  list.replaceChildren();
  for (const plan of keptPlans) {
    const item = document.createElement('li');
    item.append(`Kept: ${plan.name}, ${plan.short} `, removalButton(plan.name, () => {
      keptPlans.splice(keptPlans.indexOf(plan), 1);
      schedule({ figure: true });
    }));
    list.appendChild(item);
  }
  if (keptPlans.length >= MAX_KEPT) {
    const item = document.createElement('li');
    item.textContent = `The figure draws ${MAX_KEPT + 1} plans side by side at most: remove a kept plan to keep another.`;
    list.appendChild(item);
  }
}

// The plans drawn, as results files: those kept, then the plan being typed.
// The plan typed takes another name where a kept one has its name ("p" kept as
// p-k1.csv, then "p-k1" typed), as a file opened twice does: never two plans
// under one name, of which the chart would read one twice.
function plansDrawn() {
  const taken = new Set(keptPlans.map((plan) => plan.name));
  let name = results.name;
  for (let k = 2; taken.has(name); ++k) name = `${results.name} (${k})`;
  return [...keptPlans.map((plan) => [plan.name, plan.bytes]), [name, results.bytes]];
}
// Side by side, the plans are drawn for one share: the one asked for, or none (0 %);
// the plan alone for its five shares.
function sideBySideShare() {
  const major = chartInputs.major.value.trim();
  return keptPlans.length > 0 && major !== '' ? major : undefined;
}

// A figure's text alternative: what it shows, of which plans.
const figureAlt = (name) => `${FIGURES[name].alt}; plan ${planShort}` + (keptPlans.length === 0 ? '.'
  : ` beside the plans kept, ${keptPlans.map((plan) => plan.short).join('; ')}.`);

// Draws the plan, beside the plans kept: the figure shown and the risk points,
// and, for the plan alone, the chart of the share asked for.
async function drawPlan() {
  const files = plansDrawn();
  const major = chartInputs.major.value.trim();
  const share = sideBySideShare();
  const messages = [];
  showKept();
  showTabs();
  const width = figureWidth();
  const drawn = await chart(['-o', svgName(results.name), ...chartOptions(share), '--figure', figureShown,
    '--width', String(width)], files);
  const status = text(drawn.status);
  if (status === '0') {
    showSvg($('chart'), text(drawn.output).replace(/\.svg$/, `-${figureShown}.svg`), drawn.chart);
    $('chart').alt = figureAlt(figureShown);
    drawnWidth = width;
  } else {
    messages.push(text(drawn.err));
  }
  // A refused option keeps the last figure and risk points, greyed, until it is mended.
  $('figure-box').classList.toggle('stale', status !== '0');
  $('points').classList.toggle('stale', status !== '0');
  for (const button of ['download-chart', 'download-figure', 'download-figure-png']) $(button).disabled = status !== '0';
  const points = status === '0' ? await chart(['--tsv', ...chartOptions(share)], files) : null;
  if (points) showTsv($('points'), text(points.status) === '0' ? text(points.out) : '');
  $('share-figure').hidden = true;
  if (major !== '' && status === '0' && keptPlans.length === 0) {
    // The same figure for that share, drawn at the same width.
    const shareChart = await chart(['-o', svgName(results.name), ...chartOptions(major), '--figure', figureShown,
      '--width', String(width)], files);
    if (text(shareChart.status) === '0') {
      showSvg($('share-chart'), text(shareChart.output).replace(/\.svg$/, `-${figureShown}-major.svg`), shareChart.chart);
      $('share-chart').alt = `${FIGURES[figureShown].alt}; plan ${planShort}, when ${major} % of the nonconforming units are major.`;
      $('share-caption').textContent = `The same plan when ${major} % of the nonconforming units are major.`;
      $('share-figure').hidden = false;
      const sharePoints = await chart(['--tsv', ...chartOptions(major)], files);
      if (text(sharePoints.status) === '0') {
        const lines = text(sharePoints.out).split('\n').filter((line) => line !== '');
        showTsv($('points'), [text(points.out).replace(/\n$/, ''), ...lines.slice(1)].join('\n'));
      }
    } else {
      messages.push(text(shareChart.err));
    }
  }
  showRefusals(messages.join(''));
}
let drawnWidth = 0;

// The chart's refusals in the page's words, under the curves' options, their fields marked.
const showRefusals = (err) => sayRefusals(err, optionFields($('chart-form')), 'chart-messages');

// The printed page's figures: every figure the plan has (beside the plans kept),
// drawn at half the width of an A4 page, two to a row (the one on the screen is
// drawn for the screen).
// They are drawn once the page has rested a moment after an update, so that
// typing never waits for them; an update meanwhile ends the drawing and starts
// the wait again. "printed" is the update they are of.
const PRINT_WIDTH = 340;
const PRINT_PAUSE_MS = 400;
let printTimer = 0;
function drawPrintFiguresLater() {
  clearTimeout(printTimer);
  printTimer = setTimeout(() => drawPrintFigures().catch((error) => console.error(error)), PRINT_PAUSE_MS);
}
async function drawPrintFigures() {
  const of = updates;
  const moved = () => running || wanted !== null || updates !== of;
  if (!results || moved()) return;
  const available = figuresAvailable();
  const files = plansDrawn();
  let refused = false;
  for (const name of Object.keys(FIGURES)) {
    const img = $('print-' + name);
    img.hidden = !available[name];
    if (!available[name]) continue;
    const drawn = await chart(['-o', svgName(results.name), ...chartOptions(sideBySideShare()), '--figure', name,
      '--width', String(PRINT_WIDTH)], files);
    if (moved()) return;
    // A refused option is said on the screen; the last figures stay, greyed.
    refused = text(drawn.status) !== '0';
    if (refused) break;
    showSvg(img, text(drawn.output).replace(/\.svg$/, `-${name}.svg`), drawn.chart);
    img.alt = figureAlt(name);
  }
  $('print-figures').classList.toggle('stale', refused);
  document.body.dataset.printed = String(of);
}

// The whole chart, as lotvista-chart draws it for the plan's results file (and those kept).
async function downloadWholeChart() {
  const drawn = await chart(['-o', svgName(results.name), ...chartOptions(sideBySideShare())], plansDrawn());
  if (text(drawn.status) === '0') download(text(drawn.output), drawn.chart, 'image/svg+xml');
  else showRefusals(text(drawn.err));
}

// A figure as a PNG of its own size, drawn from the SVG shown.
function downloadPng(img) {
  const shown = charts.get(img);
  if (shown) downloadPngOf(shown.name, shown.svg);
}
// An SVG as a PNG of its size, under the SVG's name with .png.
function downloadPngOf(name, svg) {
  const picture = new Image();
  const source = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
  picture.onload = () => {
    const canvas = document.createElement('canvas');
    canvas.width = picture.naturalWidth;
    canvas.height = picture.naturalHeight;
    canvas.getContext('2d').drawImage(picture, 0, 0);
    URL.revokeObjectURL(source);
    canvas.toBlob((png) => download(name.replace(/\.svg$/, '.png'), png, 'image/png'), 'image/png');
  };
  picture.src = source;
}
