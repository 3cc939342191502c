// How long the page's design panel takes for the slowest designs of least
// inspection, each family alone, in headless chromium, beside lotvista-design
// for the same family with --jobs 1 (both in milliseconds, from the address
// opened to the table shown). Not a test: scripts/web_benchmark.sh runs it
// after the redraw benchmark and prints the figures.
import { performance } from 'node:perf_hooks';
import { launch, native, open, scratch } from './support.mjs';

const designs = [
  ['lot 100,000, average 5 % / LTPD 6 %', 'least-inspection&lot=100000&average=5&ltpd=6'],
  ['lot 100,000, average 2 % / LTPD 2.5 %', 'least-inspection&lot=100000&average=2&ltpd=2.5'],
  ['lot 100,000, average 1 % / AOQL 1.2 %', 'lot=100000&average=1&aoql=1.2'],
];

const browser = await launch();
console.log('design\tstages\tpage_ms\tnative_ms');
for (const [name, requirement] of designs) {
  for (const stages of [1, 2, 3]) {
    const started = performance.now();
    const page = await open(browser, `#design&${requirement}&stages=${stages}`);
    await page.waitForFunction(() => Number(document.body.dataset.designs || 0) > 0 &&
      document.body.dataset.designing === 'false', { timeout: 300000, polling: 20 });
    const pageTime = performance.now() - started;
    await page.close();
    const args = requirement.split('&').flatMap((pair) => {
      const [key, value] = pair.split('=');
      return value === undefined ? [`--${key}`] : [`--${key}`, value];
    });
    const nativeStarted = performance.now();
    native('lotvista-design', [...args, '--stages', String(stages), '--tsv', '--jobs', '1'], scratch(), '', true);
    const nativeTime = performance.now() - nativeStarted;
    console.log(`${name}\t${stages}\t${pageTime.toFixed(0)}\t${nativeTime.toFixed(0)}`);
  }
}
await browser.close();
