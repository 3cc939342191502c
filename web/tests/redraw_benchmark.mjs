// How long the page takes to redraw after a keystroke, in headless chromium, for
// the batch example's plan and for the heaviest plan the dialog accepts, each
// with and without a lot size, beside the native programs' time for the same
// evaluation (the console's run, the chart, and its risk points). Not a test:
// scripts/web_benchmark.sh runs it and prints the figures.
import { performance } from 'node:perf_hooks';
import { launch, native, nativeBatch, open, scratch, settled, updates } from './support.mjs';

const RUNS = Number(process.env.LOTVISTA_BENCH_RUNS || 9);
const plans = [
  ['batch example', '80,1,4,80,4,5', '95', ['80', '1', '4', '80', '4', '5', '95']],
  ['heaviest plan', '5000,-1,32767,5000,999,32767,5000,999', '100',
    ['5000', '-1', '32767', '5000', '999', '32767', '5000', '999', '100']],
];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await launch();
console.log('plan\tlot\tpage_ms\tnative_ms');
for (const [name, plan, efficiency, answers] of plans) {
  for (const lot of ['', '100000']) {
    const hash = `#plan=${plan}&efficiency=${efficiency}&percentages=0.5,1,2.5&name=bench` + (lot ? `&lot=${lot}` : '');
    const page = await open(browser, hash);
    // A keystroke in the efficiency field: the value changes and changes back.
    const times = [];
    for (let k = 0; k < RUNS; ++k) {
      await page.focus('#f-efficiency');
      const before = await updates(page);
      const started = performance.now();
      await page.keyboard.press(k % 2 === 0 ? 'Backspace' : efficiency.slice(-1));
      await settled(page, before);
      times.push(performance.now() - started);
    }
    await page.close();

    const folder = scratch();
    const options = lot ? ['--lot', lot] : [];
    const nativeTimes = [];
    for (let k = 0; k < RUNS; ++k) {
      const started = performance.now();
      nativeBatch(folder, 'bench', [...answers, '0.5', '1', '2.5'], true);
      native('lotvista-chart', ['bench.csv', '-o', 'bench.svg', ...options], folder, '', true);
      native('lotvista-chart', ['bench.csv', '--tsv', ...options], folder, '', true);
      nativeTimes.push(performance.now() - started);
    }
    console.log(`${name}\t${lot || '-'}\t${median(times).toFixed(1)}\t${median(nativeTimes).toFixed(1)}`);
  }
}
await browser.close();
