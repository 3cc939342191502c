// The page checked by axe-core (pinned in package-lock.json) at a desktop's and a
// phone's width, and in the dark colour scheme, every panel with something in it: the example plan with a lot,
// a design and a standard's look-up shown, a results file opened. No violation
// of impact serious or critical may remain.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { checkNoFaults, launch, nativeBatch, open, scratch, settled, updates } from './support.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// The violations of impact serious or critical, each with the elements it names.
async function seriousViolations(page) {
  // Evaluated through the browser's tools, which the page's policy does not govern.
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`);
}

async function waitFor(page, key, before) {
  await page.waitForFunction((name, count) => Number(document.body.dataset[name] || 0) > count &&
    document.body.dataset.designing !== 'true', { timeout: 60000 }, key, before);
}

describe('accessibility', () => {
  for (const [width, height, scheme] of [[1280, 800, 'light'], [390, 844, 'light'], [1280, 800, 'dark']]) {
    test(`axe-core finds nothing serious at ${width} px in the ${scheme} colour scheme, over every panel in use`, async () => {
      const page = await open(browser, '#plan=80,1,4,80,4,5&efficiency=95&lot=2000&percentages=0.5,1,2.5&name=plan80',
        { width, height });
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      // A design and a look-up shown, their tables and messages with them.
      const designs = await page.evaluate(() => Number(document.body.dataset.designs || 0));
      await page.evaluate(() => { location.hash = 'design&aql=1&ltpd=5&major=60&stages=1,2'; });
      await waitFor(page, 'designs', designs);
      const lookups = await page.evaluate(() => Number(document.body.dataset.lookups || 0));
      await page.evaluate(() => { location.hash = 'standard&lot=1000&aql=1'; });
      await waitFor(page, 'lookups', lookups);
      // A results file opened, and one that is none.
      const folder = scratch();
      nativeBatch(folder, 'plan80', ['80', '1', '4', '80', '4', '5', '95', '0.5', '1', '2.5']);
      fs.writeFileSync(path.join(folder, 'notes.csv'), 'shopping list\n');
      const opened = await updates(page);
      const input = await page.$('#f-files');
      await input.uploadFile(path.join(folder, 'plan80.csv'), path.join(folder, 'notes.csv'));
      await settled(page, opened);
      for (const details of await page.$$('details')) await details.evaluate((d) => { d.open = true; });
      assert.deepEqual(await seriousViolations(page), []);
      // Each figure's tab, too.
      for (const figure of ['asn', 'aoq', 'ati']) {
        const before = await updates(page);
        await page.click('#tab-' + figure);
        await settled(page, before);
      }
      assert.deepEqual(await seriousViolations(page), []);
      checkNoFaults(page);
      await page.close();
    });
  }
});
