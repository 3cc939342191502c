// The page as a user uses it, compared with the native programs run on the same
// input: the console's text and results file byte for byte, the chart's SVG
// byte for byte, the risk points as lotvista-chart prints them.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { checkNoFaults, download, downloaded, EXAMPLES, launch, native, nativeBatch, open, PAGE, pngSize, scratch, settled, SHOTS,
  svgSize, tableRows, text, tsvRows, type, updates } from './support.mjs';

const BATCH_EXAMPLE = ['80', '1', '4', '80', '4', '5', '95', '0.5', '1', '2.5'];
let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// The batch example's file, made by the console program from examples/plan80.in.
function examplePlan(folder) {
  const lines = fs.readFileSync(path.join(EXAMPLES, 'plan80.in'), 'utf8').trim().split('\n');
  assert.deepEqual(lines.slice(1, -1), BATCH_EXAMPLE, 'examples/plan80.in is the batch example');
  return nativeBatch(folder, 'plan80', BATCH_EXAMPLE);
}

describe('the plan typed field by field', () => {
  test('gives the console run, the yields, the results file and the chart of the batch example', async () => {
    const folder = scratch();
    const expected = examplePlan(folder);
    const page = await open(browser);
    const fields = ['f-n1', 'f-a1', 'f-r1', 'f-n2', 'f-a2', 'f-r2', 'f-efficiency'];
    for (const [k, id] of fields.entries()) await type(page, id, BATCH_EXAMPLE[k]);
    await type(page, 'f-name', 'plan80');
    await type(page, 'f-percentages', '0.5, 1, 2.5');

    assert.equal(await text(page, 'console'), expected.console.toString());
    const lines = expected.file.toString().split('\r\n');
    const rows = lines.slice(lines.findIndex((line) => line.startsWith('In%TOTAL')) + 1, -1);
    assert.deepEqual((await tableRows(page, 'yields')).slice(1),
      rows.map((line) => line.split(',').map((field) => field.trim())));
    assert.equal(await text(page, 'said-5'),
      'A Reject Number of 5 is the minimum allowed for\nTwo Stage Sampling with Accept Number of 4.');

    // The download is the console's results file, byte for byte.
    assert.deepEqual(await download(page, 'download', 'plan80.csv'), expected.file);

    // The chart is lotvista-chart's for that file.
    assert.equal(native('lotvista-chart', ['plan80.csv', '-o', 'plan80.svg'], folder).status, 0);
    assert.deepEqual(await download(page, 'download-chart', 'plan80.svg'), fs.readFileSync(path.join(folder, 'plan80.svg')));
    assert.match(page.url(), /#plan=80,1,4,80,4,5&efficiency=95&percentages=0.5,1,2.5&name=plan80$/);
    checkNoFaults(page);
    await page.close();
  });

  // Each plan: the address's values, and what the console says of them.
  const replaced = [
    ['one stage, every default', 'plan=,,', 'First Stage Sample Size will be 50, the default.'],
    ['the smallest first sample and an accept number past it', 'plan=1,7,0&efficiency=5', 'Stage 1 Accept Number will be 0'],
    ['an accept number of -1 opens a second stage', 'plan=50,-1,1,50,-1&efficiency=100', 'A Stage 1 Accept Number of -1'],
    ['three stages cut to one-fourth', 'plan=50,0,3,50,1,200,50&efficiency=120', 'Third Stage Accept Number will be 37'],
  ];
  for (const [what, hash, said] of replaced) {
    test(`says what the console says: ${what}`, async () => {
      const page = await open(browser, '#' + hash + '&name=said');
      const plan = new URLSearchParams(hash).get('plan').split(',');
      const stages = await page.$$eval('fieldset.not-asked', (sets) => 3 - sets.length);
      const answers = plan.slice(0, { 1: 3, 2: 6, 3: 8 }[stages]);
      while (answers.length < { 1: 3, 2: 6, 3: 8 }[stages]) answers.push('');
      const efficiency = new URLSearchParams(hash).get('efficiency') ?? '';
      const expected = nativeBatch(scratch(), 'said', [...answers, efficiency]);
      assert.equal(await text(page, 'console'), expected.console.toString());
      const messages = await page.$$eval('output.said', (outputs) => outputs.map((o) => o.textContent).join('\n'));
      assert.ok(messages.includes(said), messages);
      for (const message of messages.split('\n').filter((line) => line !== ''))
        assert.ok(expected.console.toString().includes(message), message);
      checkNoFaults(page);
      await page.close();
    });
  }
});

// What the console reads other than what was typed, and says nothing of: the page
// says it under the field and marks the field, and the console's run is the
// program's own for the same answers.
describe('values read otherwise than typed', () => {
  const EXAMPLE_HASH = '#plan=80,1,4,80,4,5&efficiency=95&percentages=0.5,1,2.5&name=read';
  const cases = [
    ['a decimal comma in a count', 0, '95,5', 'n1 read as 95: a count is a whole number; the console stops at the ",".'],
    ['letters after a count', 0, '8o', 'n1 read as 8: the console ignores "o" after the number.'],
    ['a decimal point in a count', 3, '80.5', 'n2 read as 80: a count is a whole number; the console stops at the ".".'],
    ['a count that is no number', 1, 'one', 'a1: "one" does not begin with a whole number, so the console reads no value and takes its default.'],
    ['a decimal comma in the efficiency', 8, '95,5', 'Testing efficiency read as 95: the console\'s decimal sign is a point; type 95.5 for "95,5".'],
  ];
  const ids = ['f-n1', 'f-a1', 'f-r1', 'f-n2', 'f-a2', 'f-r2', 'f-n3', 'f-a3', 'f-efficiency'];
  for (const [what, k, typed, line] of cases) {
    test(`says so under the field: ${what}`, async () => {
      const page = await open(browser, EXAMPLE_HASH);
      await type(page, ids[k], typed);
      assert.equal(await text(page, 'read-' + k), line);
      assert.equal(await page.$eval('#' + ids[k], (input) => input.getAttribute('aria-invalid')), 'true');
      const answers = ['80', '1', '4', '80', '4', '5', '95'];
      answers[k === 8 ? 6 : k] = typed;
      const expected = nativeBatch(scratch(), 'read', [...answers, '0.5', '1', '2.5']);
      assert.equal(await text(page, 'console'), expected.console.toString());
      const said = await page.$$eval('output.said', (outputs) => outputs.map((o) => o.textContent).join('\n'));
      for (const message of said.split('\n').filter((m) => m !== '')) assert.ok(expected.console.toString().includes(message), message);
      // Mended, the line goes and the field is valid again.
      await type(page, ids[k], answers[k === 8 ? 6 : k] = (k === 8 ? '95' : ['80', '1', '4', '80'][k]));
      assert.equal(await text(page, 'read-' + k), '');
      assert.equal(await page.$eval('#' + ids[k], (input) => input.getAttribute('aria-invalid')), null);
      checkNoFaults(page);
      await page.close();
    });
  }

  test('says how the percentages are read: no number, 100 or more, and what follows a negative one', async () => {
    const page = await open(browser, EXAMPLE_HASH);
    await type(page, 'f-percentages', 'a, 200, 1x, -1, 2, 3');
    assert.equal(await text(page, 'read-percentages'), '"a" is not a number: the console evaluates 0.10 %, its first default. ' +
      '200 is read as 99: a percentage of 100 or more is set to 99. "1x" is read as 1: the console ignores "x". ' +
      '-1 ends the list: 2, 3 after it are not read.');
    assert.equal(await page.$eval('#f-percentages', (input) => input.getAttribute('aria-invalid')), 'true');
    const expected = nativeBatch(scratch(), 'read', ['80', '1', '4', '80', '4', '5', '95', 'a', '200', '1x', '-1', '2', '3']);
    assert.equal(await text(page, 'console'), expected.console.toString());
    assert.deepEqual(await download(page, 'download', 'read.csv'), expected.file);
    await type(page, 'f-percentages', '0.5, 1');
    assert.equal(await page.$eval('#f-percentages', (input) => input.getAttribute('aria-invalid')), null);
    checkNoFaults(page);
    await page.close();
  });
});

describe('the address', () => {
  test('opens the batch example with its risk points, and with a lot size its AOQLs', async () => {
    const folder = scratch();
    examplePlan(folder);
    const page = await open(browser, '#plan=80,1,4,80,4,5&efficiency=95&name=plan80&percentages=0.5,1,2.5');
    const points = native('lotvista-chart', ['plan80.csv', '--tsv'], folder);
    assert.deepEqual(await tableRows(page, 'points'), tsvRows(points.out));
    const before = await updates(page);
    await page.goto('file://' + PAGE + '#plan=80,1,4,80,4,5&efficiency=95&name=plan80&percentages=0.5,1,2.5&lot=2000');
    await settled(page, before);
    const lot = native('lotvista-chart', ['plan80.csv', '--tsv', '--lot', '2000'], folder);
    assert.deepEqual(await tableRows(page, 'points'), tsvRows(lot.out));
    assert.equal(native('lotvista-chart', ['plan80.csv', '--lot', '2000', '-o', 'lot.svg'], folder).status, 0);
    assert.deepEqual(await download(page, 'download-chart', 'plan80.svg'), fs.readFileSync(path.join(folder, 'lot.svg')));
    checkNoFaults(page);
    await page.close();
  });

  test('opens with names of no panel and of no field as with none: the prototype\'s names too', async () => {
    const plain = await open(browser);
    const defaults = await text(plain, 'plan-kept');
    assert.match(defaults, /Two stages: n1 = 80, a1 = 1, r1 = 4; n2 = 80, a2 = 4, r2 = 5; testing efficiency 95\.0 %/);
    await plain.close();
    for (const hash of ['#constructor', '#__proto__', '#toString', '#hasOwnProperty&valueOf', '#constructor=1&__proto__=x']) {
      const page = await open(browser, hash);
      assert.equal(await text(page, 'plan-kept'), defaults, hash);
      checkNoFaults(page);
      await page.close();
    }
    const named = await open(browser, '#plan=80,1,2&name=proto');
    const kept = await text(named, 'plan-kept');
    assert.match(kept, /One stage: n1 = 80, a1 = 1, r1 = 2;/);
    await named.close();
    const page = await open(browser, '#plan=80,1,2&__proto__=1&constructor=2&name=proto');
    assert.equal(await text(page, 'plan-kept'), kept);
    assert.equal(await text(page, 'file-name'), 'proto.csv');
    checkNoFaults(page);
    await page.close();
  });

  test('adds a share of majors, and a refused option is said in the page\'s words, the last figure kept greyed', async () => {
    const folder = scratch();
    examplePlan(folder);
    const page = await open(browser, '#plan=80,1,4,80,4,5&efficiency=95&name=plan80&percentages=0.5,1,2.5&major=12.5');
    // The share's figure is the one shown, the OC, drawn at the same width.
    const width = await page.$eval('#chart', (img) => img.naturalWidth);
    assert.equal(await page.$eval('#share-chart', (img) => img.naturalWidth), width);
    assert.equal(native('lotvista-chart', ['plan80.csv', '--major', '12.5', '--figure', 'oc', '--width', String(width),
      '-o', 'share.svg'], folder).status, 0);
    assert.deepEqual(await download(page, 'download-share-chart', 'plan80-oc-major.svg'), fs.readFileSync(path.join(folder, 'share.svg')));
    assert.deepEqual(pngSize(await download(page, 'download-share-chart-png', 'plan80-oc-major.png')),
      svgSize(fs.readFileSync(path.join(folder, 'share.svg'))));
    assert.match(await page.$eval('#share-chart', (img) => img.alt),
      /^Operating characteristic .*; plan 80\/1\/4 \+ 80\/4 at 95 % efficiency, when 12\.5 % of the nonconforming units are major\.$/);
    const five = tsvRows(native('lotvista-chart', ['plan80.csv', '--tsv'], folder).out);
    const added = tsvRows(native('lotvista-chart', ['plan80.csv', '--tsv', '--major', '12.5'], folder).out);
    assert.deepEqual(await tableRows(page, 'points'), [...five, added[1]]);

    const cases = [
      ['f-lot', '100', ['f-lot'], 'Lot size: a lot of 100 units is smaller than the 160 units the plan of plan80.csv may inspect: type at least 160.'],
      ['f-lot', '-5', ['f-lot'], 'Lot size: type a whole number of units from 2 to 1000000000, not -5.'],
      ['f-lot', '2.5', ['f-lot'], 'Lot size: type a whole number of units, without a point, not \'2.5\'.'],
      ['f-lot', '', ['f-average', 'f-lot'], 'Process average is of lots under rectifying inspection: type a lot size too.'],
      ['f-average', '', null],
      ['f-ltpd', '0.5', ['f-aql', 'f-ltpd'], 'The AQL must be below the LTPD: type a smaller AQL or a larger LTPD.'],
      ['f-ltpd', 'x', ['f-ltpd'], 'LTPD: type a number, such as 2.5, not \'x\'.'],
      ['f-ltpd', '5', null],
      ['f-max', '0', ['f-max'], 'Axis up to: type a percentage above 0 and at most 100, not 0.'],
      ['f-max', '1,5', ['f-max'], 'Axis up to: type 1.5, with a decimal point, not 1,5.'],
      ['f-max', '', null],
      ['f-alpha', '100', ['f-alpha'], 'Producer\'s risk α: type a percentage above 0 and below 100, not 100.'],
      ['f-alpha', '', null],
      ['f-beta', '10%', ['f-beta'], 'Consumer\'s risk β: type 10, without the % sign, not 10%.'],
      ['f-beta', '', null],
      ['f-major', '101', ['f-major'], 'Another share of majors: type a percentage from 0 to 100, not 101.'],
      ['f-major', '', null],
      ['f-ltpd', 'x', ['f-ltpd'], 'LTPD: type a number, such as 2.5, not \'x\'.'],
    ];
    await type(page, 'f-aql', '1');
    let shown = await page.$eval('#chart', (img) => img.src);
    await type(page, 'f-average', '1');
    // Each value put in at once, as a paste does, with no value between.
    const put = async (id, value) => {
      const before = await updates(page);
      await page.$eval('#' + id, (input, v) => { input.value = v; input.dispatchEvent(new Event('input')); }, value);
      await settled(page, before);
    };
    for (const [id, value, marked, words] of cases) {
      await put(id, value);
      if (marked === null) {  // mends one refusal, to show the next
        shown = await page.$eval('#chart', (img) => img.src);
        continue;
      }
      assert.equal(await text(page, 'chart-messages'), words, value);
      assert.deepEqual(await page.$$eval('#chart-form input[aria-invalid="true"]', (inputs) => inputs.map((i) => i.id)).then((ids) => ids.sort()), marked, value);
      assert.equal(await page.$eval('#' + id, (input) => input.getAttribute('aria-describedby')),
        (await page.$(`#means-${id}`) ? `means-${id} ` : '') + 'chart-messages');
      if (id === 'f-major') continue;  // another share's figure alone is refused
      assert.equal(await page.$eval('#figure-box', (box) => box.classList.contains('stale')), true);
      assert.equal(await page.$eval('#chart', (img) => img.src), shown, `the last figure stays: ${value}`);
    }
    assert.match(page.url(), /&ltpd=x&/);
    await type(page, 'f-ltpd', '5');
    assert.equal(await text(page, 'chart-messages'), '');
    assert.equal(await page.$eval('#figure-box', (box) => box.classList.contains('stale')), false);
    assert.deepEqual(await page.$$eval('#chart-form [aria-invalid]', (inputs) => inputs.length), 0);
    checkNoFaults(page);
    await page.close();
  });
});

describe('curtailed inspection', () => {
  test('draws and lists the curtailed ASN as lotvista-chart does, under the rule chosen', async () => {
    const folder = scratch();
    examplePlan(folder);
    const page = await open(browser, '#plan=80,1,4,80,4,5&efficiency=95&name=plan80&percentages=0.5,1,2.5&curtail=reject');
    assert.equal(await page.$eval('#f-curtail', (select) => select.value), 'reject');
    for (const rule of ['reject', 'full']) {
      if (rule !== 'reject') {
        const before = await updates(page);
        await page.select('#f-curtail', rule);
        await settled(page, before);
      }
      assert.equal(native('lotvista-chart', ['plan80.csv', '--curtail', rule, '-o', 'cut.svg'], folder).status, 0);
      assert.deepEqual(await download(page, 'download-chart', 'plan80.svg'), fs.readFileSync(path.join(folder, 'cut.svg')), rule);
      const points = tsvRows(native('lotvista-chart', ['plan80.csv', '--tsv', '--curtail', rule], folder).out);
      assert.deepEqual(await tableRows(page, 'points'), points, rule);
      assert.match(page.url(), new RegExp(`curtail=${rule}`));
    }
    checkNoFaults(page);
    await page.close();
  });
});

describe('results files', () => {
  test('are drawn side by side as lotvista-chart draws them, with its messages for those it refuses', async () => {
    const folder = scratch();
    const plan80 = examplePlan(folder);
    nativeBatch(folder, 'one125', fs.readFileSync(path.join(EXAMPLES, 'one125.in'), 'utf8').trim().split('\n').slice(1, -1));
    // As a spreadsheet saves it again: ";" between fields, "," as the decimal sign, LF.
    const resaved = plan80.file.toString().split('\r\n').map((line) => line.replace(/,/g, ';').replace(/(\d)\.(\d)/g, '$1,$2'));
    fs.writeFileSync(path.join(folder, 'resaved.csv'), resaved.join('\n'));
    fs.writeFileSync(path.join(folder, 'notes.csv'), 'shopping list\n');
    // A head edited after the run: its rows are another plan's.
    fs.writeFileSync(path.join(folder, 'edited.csv'), plan80.file.toString().replace('  80, = First', ' 100, = First'));
    const page = await open(browser, '#plan=80,1,4,80,4,5&efficiency=95');
    const input = await page.$('#f-files');
    const before = await updates(page);
    await input.uploadFile(...['plan80.csv', 'notes.csv', 'resaved.csv', 'one125.csv'].map((name) => path.join(folder, name)));
    await settled(page, before);

    const refused = native('lotvista-chart', ['notes.csv', '--tsv'], folder);
    assert.equal(refused.status, 1);
    const messages = await page.$$eval('#file-messages li > span', (items) => items.map((item) => item.textContent));
    assert.deepEqual(messages, ['plan80.csv: read', refused.err.trim(), 'resaved.csv: read', 'one125.csv: read']);
    const drawn = native('lotvista-chart', ['plan80.csv', 'resaved.csv', 'one125.csv', '-o', 'side_by_side.svg'], folder);
    assert.equal(drawn.status, 0, drawn.err);
    assert.deepEqual(await download(page, 'download-files-chart', 'side_by_side.svg'), fs.readFileSync(path.join(folder, 'side_by_side.svg')));
    const points = native('lotvista-chart', ['plan80.csv', 'resaved.csv', 'one125.csv', '--tsv'], folder);
    assert.deepEqual(await tableRows(page, 'files-points'), tsvRows(points.out));
    // A refused option of the curves, in the page's words for each file, refused before it is read.
    await type(page, 'f-max', '0');
    assert.deepEqual(await page.$$eval('#file-messages li > span', (items) => items.map((item) => item.textContent)),
      Array(4).fill('Axis up to: type a percentage above 0 and at most 100, not 0.'));
    checkNoFaults(page);
    await page.close();
  });

  test('more than eight: the first eight are drawn and the page says so; Remove takes one away', async () => {
    const folder = scratch();
    const plan80 = examplePlan(folder);
    const names = Array.from({ length: 9 }, (_, k) => `p${k + 1}.csv`);
    names.forEach((name, k) => fs.writeFileSync(path.join(folder, name),
      plan80.file.toString().replace('  80, = First', ` ${String(60 + 5 * k).padStart(3)}, = First`)));
    const page = await open(browser, '#plan=80,1,4,80,4,5&efficiency=95');
    const before = await updates(page);
    await (await page.$('#f-files')).uploadFile(...names.map((name) => path.join(folder, name)));
    await settled(page, before);
    const messages = await page.$$eval('#file-messages li > span', (items) => items.map((item) => item.textContent));
    assert.equal(messages[0], '9 results files: the page draws 8 side by side at most, the first 8 read; remove some to draw the others.');
    assert.equal(messages.length, 10);
    const drawnFirst = native('lotvista-chart', [...names.slice(0, 8), '-o', 'first.svg'], folder);
    assert.equal(drawnFirst.status, 0, drawnFirst.err);
    assert.deepEqual(await download(page, 'download-files-chart', 'side_by_side.svg'), fs.readFileSync(path.join(folder, 'first.svg')));

    const removed = await updates(page);
    await page.click('button[aria-label="Remove p1.csv"]');
    await settled(page, removed);
    assert.equal((await page.$$('#file-messages li')).length, 8);
    assert.equal(native('lotvista-chart', [...names.slice(1), '-o', 'rest.svg'], folder).status, 0);
    assert.deepEqual(await download(page, 'download-files-chart', 'side_by_side.svg'), fs.readFileSync(path.join(folder, 'rest.svg')));
    checkNoFaults(page);
    await page.close();
  });

  test('named like options are drawn like any other; one too large for the page is said so, and the page goes on', async () => {
    const folder = scratch();
    const plan80 = examplePlan(folder);
    for (const name of ['-plan80.csv', '--help']) fs.writeFileSync(path.join(folder, name), plan80.file);
    // 140 MB: past the module's memory of 128 MiB.
    const huge = Buffer.alloc(140e6, plan80.file.toString().split('\r\n')[0] + '\r\n');
    fs.writeFileSync(path.join(folder, 'huge.csv'), huge);
    const page = await open(browser, '#plan=80,1,4,80,4,5&efficiency=95&name=plan80');
    const input = await page.$('#f-files');
    const before = await updates(page);
    await input.uploadFile(...['-plan80.csv', 'huge.csv', '--help'].map((name) => path.join(folder, name)));
    await settled(page, before);
    fs.rmSync(path.join(folder, 'huge.csv'));

    const messages = await page.$$eval('#file-messages li > span', (items) => items.map((item) => item.textContent));
    assert.deepEqual(messages, ['-plan80.csv: read',
      'huge.csv: this file is too large for the page: 140 MB; the programs take it', '--help: read']);
    const drawn = native('lotvista-chart', ['-o', 'side_by_side.svg', '--', '-plan80.csv', '--help'], folder);
    assert.equal(drawn.status, 0, drawn.err);
    assert.deepEqual(await download(page, 'download-files-chart', 'side_by_side.svg'),
      fs.readFileSync(path.join(folder, 'side_by_side.svg')));
    assert.deepEqual(pngSize(await download(page, 'download-files-chart-png', 'side_by_side.png')),
      svgSize(fs.readFileSync(path.join(folder, 'side_by_side.svg'))));
    const points = native('lotvista-chart', ['--tsv', '--', '-plan80.csv', '--help'], folder);
    assert.deepEqual(await tableRows(page, 'files-points'), tsvRows(points.out));

    // The same worker runs the next plan as the console program does.
    await type(page, 'f-percentages', '1, 4');
    const next = nativeBatch(folder, 'plan80', [...BATCH_EXAMPLE.slice(0, 7), '1', '4']);
    assert.equal(await text(page, 'console'), next.console.toString());
    checkNoFaults(page);
    await page.close();
  });
});

describe('the security policy', () => {
  test('allows the page\'s own script and style sheet by their digests, and nothing inline, no form, no base, no object', async () => {
    const html = fs.readFileSync(PAGE, 'utf8');
    const policy = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(html)?.[1];
    assert.ok(policy, 'the page states its policy');
    const directives = Object.fromEntries(policy.split(';').map((part) => part.trim().split(/\s+/))
      .map(([name, ...values]) => [name, values]));
    const digest = (source) => `'sha256-${crypto.createHash('sha256').update(source, 'utf8').digest('base64')}'`;
    // What runs inline: every <script> without a type (the worker's source and the module are text), every <style>.
    const scripts = [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((match) => digest(match[1]));
    const styles = [...html.matchAll(/<style>([\s\S]*?)<\/style>/g)].map((match) => digest(match[1]));
    assert.equal(scripts.length, 1);
    assert.equal(styles.length, 1);
    assert.deepEqual(directives, {
      'default-src': ["'none'"], 'script-src': [...scripts, "'wasm-unsafe-eval'"], 'worker-src': ['blob:'],
      'style-src': styles, 'img-src': ['blob:'], 'form-action': ["'none'"], 'base-uri': ["'none'"],
      'object-src': ["'none'"],
    });
    assert.doesNotMatch(html, /<[a-z]+\s[^>]*\b(style|on[a-z]+)=/i, 'no inline style or handler attributes');
    // And the page runs under it: a blocked script or style would be a console error.
    const page = await open(browser, '#plan=80,1,4&name=policy');
    assert.equal(await text(page, 'file-name'), 'policy.csv');
    // The style sheet applies: it sizes boxes by their borders, a browser by their content.
    assert.equal(await page.$eval('body', (body) => getComputedStyle(body).boxSizing), 'border-box');
    checkNoFaults(page);
    await page.close();
  });
});

// The smallest font size of an SVG's texts: its own, or the document's.
function smallestFont(svg) {
  const text = svg.toString();
  const base = Number(/<svg [^>]*font-size="([0-9.]+)"/.exec(text)[1]);
  const sizes = [...text.matchAll(/<text [^>]*>/g)].map(([tag]) => Number(/font-size="([0-9.]+)"/.exec(tag)?.[1] ?? base));
  return Math.min(...sizes);
}

async function box(page, selector) {
  return page.$eval(selector, (element) => {
    const r = element.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  });
}

describe('the first screen', () => {
  test('opens on the batch example, its plan and OC curve within 1280 × 800, with no correction said', async () => {
    const folder = scratch();
    const expected = examplePlan(folder);
    const page = await open(browser, '', { width: 1280, height: 800 });
    await page.screenshot({ path: path.join(SHOTS, 'first-screen-1280x800.png') });
    assert.deepEqual(await page.$$eval('#plan-form input', (inputs) => inputs.map((input) => input.value)),
      [...BATCH_EXAMPLE.slice(0, 6), '', '', '95']);
    for (const selector of ['#plan-form', '#chart']) {
      const { left, top, right, bottom } = await box(page, selector);
      assert.ok(left >= 0 && top >= 0 && right <= 1280 && bottom <= 800, `${selector}: ${left},${top} to ${right},${bottom}`);
    }
    assert.deepEqual(await page.$$eval('output.said', (outputs) => outputs.map((o) => o.textContent).filter((t) => t !== '')), []);
    assert.deepEqual(await download(page, 'download', 'plan80.csv'), expected.file);

    // The figure shown is lotvista-chart's OC drawn at the width it is shown at.
    const [natural, shown] = await page.$eval('#chart', (img) => [img.naturalWidth, img.getBoundingClientRect().width]);
    assert.equal(shown, natural);
    assert.equal(native('lotvista-chart', ['plan80.csv', '--figure', 'oc', '--width', String(natural), '-o', 'oc.svg'],
      folder).status, 0);
    const svg = fs.readFileSync(path.join(folder, 'oc.svg'));
    assert.deepEqual(await download(page, 'download-figure', 'plan80-oc.svg'), svg);
    assert.deepEqual(pngSize(await download(page, 'download-figure-png', 'plan80-oc.png')), svgSize(svg));
    assert.match(await page.$eval('#chart', (img) => img.alt), /^Operating characteristic .*; plan 80\/1\/4 \+ 80\/4 at 95 % efficiency\.$/);
    // The whole chart is still the program's own.
    assert.equal(native('lotvista-chart', ['plan80.csv', '-o', 'plan80.svg'], folder).status, 0);
    assert.deepEqual(await download(page, 'download-chart', 'plan80.svg'), fs.readFileSync(path.join(folder, 'plan80.svg')));

    // An empty plan: the console's defaults, one stage, and still nothing said of fields nobody typed.
    const before = await updates(page);
    await page.click('#empty-plan');
    await settled(page, before);
    assert.match(await text(page, 'plan-kept'), /One stage: n1 = 50, a1 = 0, r1 = 1;/);
    assert.deepEqual(await page.$$eval('output.said', (outputs) => outputs.map((o) => o.textContent).filter((t) => t !== '')), []);
    assert.deepEqual(await page.$$eval('#plan-form input', (inputs) => inputs.filter((i) => i.disabled).map((i) => i.id)),
      ['f-n2', 'f-a2', 'f-r2', 'f-n3', 'f-a3']);
    checkNoFaults(page);
    await page.close();
  });

  test('the example plan from an address: the console\'s remark on r2 as it says it, not coloured as a correction', async () => {
    const folder = scratch();
    const expected = examplePlan(folder);
    const page = await open(browser, '#plan=80,1,4,80,4,5&efficiency=95&lot=2000&percentages=0.5,1,2.5&name=plan80',
      { width: 390, height: 844 });
    // The console itself says it of the batch example's r2 of 5 (a2 + 1): the plan ends after two stages.
    const remark = 'A Reject Number of 5 is the minimum allowed for\nTwo Stage Sampling with Accept Number of 4.';
    assert.ok(expected.console.toString().includes(remark));
    assert.equal(await text(page, 'console'), expected.console.toString());
    const said = () => page.$eval('#said-5', (o) => [o.textContent, o.classList.contains('kept-as-typed'), getComputedStyle(o).color]);
    const [words, kept, colour] = await said();
    assert.deepEqual([words, kept], [remark, true]);
    assert.deepEqual(await page.$$eval('output.said', (outputs) => outputs.filter((o) => o.textContent !== '').map((o) => o.id)),
      ['said-5']);
    // An r2 the console raises to 5 is a correction, and coloured so.
    await type(page, 'f-r2', '3');
    const [raised, keptAgain, corrected] = await said();
    assert.deepEqual([raised, keptAgain], [remark, false]);
    assert.notEqual(corrected, colour);
    checkNoFaults(page);
    await page.close();
  });

  test('on a phone each figure is drawn at its width, its text at least 11 px, and every control at least 24 px', async () => {
    const folder = scratch();
    examplePlan(folder);
    const page = await open(browser, '#plan=80,1,4,80,4,5&efficiency=95&lot=2000&percentages=0.5,1,2.5&name=plan80&major=10',
      { width: 390, height: 844 });
    await page.screenshot({ path: path.join(SHOTS, 'first-screen-390x844.png') });
    for (const figure of ['oc', 'asn', 'aoq', 'ati']) {
      const before = await updates(page);
      await page.click('#tab-' + figure);
      await settled(page, before);
      const [natural, shown] = await page.$eval('#chart', (img) => [img.naturalWidth, img.getBoundingClientRect().width]);
      assert.ok(natural < 390, `${figure}: drawn ${natural} wide`);
      assert.equal(native('lotvista-chart', ['plan80.csv', '--lot', '2000', '--figure', figure, '--width', String(natural),
        '-o', figure + '.svg'], folder).status, 0);
      const svg = fs.readFileSync(path.join(folder, figure + '.svg'));
      assert.deepEqual(await download(page, 'download-figure', `plan80-${figure}.svg`), svg, figure);
      assert.ok(smallestFont(svg) * shown / natural >= 11, `${figure}: ${smallestFont(svg)} at ${shown / natural}`);
      // The figure of the other share, below, as well.
      const [shareNatural, shareShown] = await page.$eval('#share-chart', (img) => [img.naturalWidth, img.getBoundingClientRect().width]);
      assert.equal(native('lotvista-chart', ['plan80.csv', '--lot', '2000', '--major', '10', '--figure', figure, '--width',
        String(shareNatural), '-o', figure + '-major.svg'], folder).status, 0);
      const shareSvg = fs.readFileSync(path.join(folder, figure + '-major.svg'));
      assert.deepEqual(await download(page, 'download-share-chart', `plan80-${figure}-major.svg`), shareSvg, figure);
      assert.ok(smallestFont(shareSvg) * shareShown / shareNatural >= 11, `${figure}, another share: ${smallestFont(shareSvg)} at ${shareShown / shareNatural}`);
      const [scrollWidth, innerWidth] = await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
      assert.ok(scrollWidth <= innerWidth, `${figure}: ${scrollWidth} px wide in a window of ${innerWidth}`);
    }
    const small = await page.$$eval('input, button, select, summary, [role="button"]', (controls) => controls
      .filter((control) => control.getClientRects().length > 0)
      .map((control) => [control.id || control.textContent.trim(), control.getBoundingClientRect()])
      .filter(([, r]) => r.width < 24 || r.height < 24).map(([name, r]) => `${name}: ${r.width} × ${r.height}`));
    assert.deepEqual(small, []);
    checkNoFaults(page);
    await page.close();
  });
});

describe('plans compared while typing', () => {
  test('Keep, then edit: the figure draws both as lotvista-chart draws the two results files; Remove takes the kept one away', async () => {
    const folder = scratch();
    const kept = examplePlan(folder);
    fs.writeFileSync(path.join(folder, 'plan80-k1.csv'), kept.file);
    const page = await open(browser, '#plan=80,1,4,80,4,5&efficiency=95&percentages=0.5,1,2.5&name=plan80&lot=2000');
    const click = async (selector) => {
      const before = await updates(page);
      await page.click(selector);
      await settled(page, before);
    };
    await click('#keep-plan');
    await type(page, 'f-n2', '100');
    nativeBatch(folder, 'plan80', ['80', '1', '4', '100', '4', '5', '95', '0.5', '1', '2.5']);
    const both = ['plan80-k1.csv', 'plan80.csv', '--lot', '2000'];
    const figureIs = async (args, figure) => {
      const natural = await page.$eval('#chart', (img) => img.naturalWidth);
      const drawn = native('lotvista-chart', [...args, '--figure', figure, '--width', String(natural), '-o', figure + '.svg'], folder);
      assert.equal(drawn.status, 0, drawn.err);
      assert.deepEqual(await download(page, 'download-figure', `plan80-${figure}.svg`),
        fs.readFileSync(path.join(folder, figure + '.svg')), `${args.join(' ')}: ${figure}`);
    };
    for (const figure of ['oc', 'asn', 'aoq', 'ati']) {
      await click('#tab-' + figure);
      await figureIs(both, figure);
    }
    await click('#tab-oc');
    assert.deepEqual(pngSize(await download(page, 'download-figure-png', 'plan80-oc.png')),
      svgSize(fs.readFileSync(path.join(folder, 'oc.svg'))));
    assert.equal(native('lotvista-chart', [...both, '-o', 'side_by_side.svg'], folder).status, 0);
    assert.deepEqual(await download(page, 'download-chart', 'plan80.svg'), fs.readFileSync(path.join(folder, 'side_by_side.svg')));
    assert.deepEqual(await tableRows(page, 'points'), tsvRows(native('lotvista-chart', [...both, '--tsv'], folder).out));
    assert.deepEqual(await page.$$eval('#kept-plans li', (items) => items.map((item) => item.textContent)),
      ['Kept: plan80-k1.csv, 80/1/4 + 80/4 at 95 % efficiency Remove']);
    assert.match(await page.$eval('#chart', (img) => img.alt),
      /; plan 80\/1\/4 \+ 100\/4 at 95 % efficiency beside the plans kept, 80\/1\/4 \+ 80\/4 at 95 % efficiency\.$/);
    assert.equal(await page.$eval('#files-drawn', (drawn) => drawn.hidden), true);
    // Another share of majors: side by side, the plans are drawn for it alone.
    await type(page, 'f-major', '25');
    await figureIs([...both, '--major', '25'], 'oc');
    assert.deepEqual(await tableRows(page, 'points'), tsvRows(native('lotvista-chart', [...both, '--major', '25', '--tsv'], folder).out));
    assert.equal(await page.$eval('#share-figure', (figure) => figure.hidden), true);
    await type(page, 'f-major', '');

    await click('button[aria-label="Remove plan80-k1.csv"]');
    assert.deepEqual(await page.$$eval('#kept-plans li', (items) => items.length), 0);
    await figureIs(['plan80.csv', '--lot', '2000'], 'oc');
    assert.deepEqual(await tableRows(page, 'points'), tsvRows(native('lotvista-chart', ['plan80.csv', '--lot', '2000', '--tsv'], folder).out));
    // Seven kept and the plan typed are the eight that lotvista-chart draws side by side; an eighth is not kept.
    for (let k = 0; k < 8; ++k) await click('#keep-plan');
    assert.deepEqual(await page.$$eval('#kept-plans li', (items) => items.map((item) => item.textContent.replace(/, .*/, ''))),
      [1, 2, 3, 4, 5, 6, 7].map((k) => `Kept: plan80-k${k + 1}.csv`).concat(['The figure draws 8 plans side by side at most: remove a kept plan to keep another.']));
    checkNoFaults(page);
    await page.close();
  });

  test('a plan typed under a kept plan\'s name is drawn beside it under another, as a file opened twice', async () => {
    const folder = scratch();
    const kept = nativeBatch(folder, 'p', BATCH_EXAMPLE);
    fs.writeFileSync(path.join(folder, 'p-k1.csv'), kept.file);
    const page = await open(browser, '#plan=80,1,4,80,4,5&efficiency=95&percentages=0.5,1,2.5&name=p');
    const before = await updates(page);
    await page.click('#keep-plan');
    await settled(page, before);
    await type(page, 'f-name', 'p-k1');
    await type(page, 'f-n1', '100');
    const typed = nativeBatch(folder, 'p-k1', ['100', ...BATCH_EXAMPLE.slice(1)]);
    fs.writeFileSync(path.join(folder, 'p-k1.csv (2)'), typed.file);
    fs.writeFileSync(path.join(folder, 'p-k1.csv'), kept.file);
    const natural = await page.$eval('#chart', (img) => img.naturalWidth);
    const drawn = native('lotvista-chart', ['p-k1.csv', 'p-k1.csv (2)', '--figure', 'oc', '--width', String(natural), '-o', 'oc.svg'], folder);
    assert.equal(drawn.status, 0, drawn.err);
    assert.deepEqual(await download(page, 'download-figure', 'p-k1-oc.svg'), fs.readFileSync(path.join(folder, 'oc.svg')));
    checkNoFaults(page);
    await page.close();
  });

  test('Use on a least-inspection design brings its lot, average and LTPD into the curves, with its AOQL and ATI', async () => {
    const folder = scratch();
    const options = ['--least-inspection', '--lot', '2000', '--average', '1', '--ltpd', '5', '--stages', '2'];
    assert.equal(native('lotvista-design', [...options, '--jobs', '1', '-o', 'ati'], folder).status, 0);
    nativeBatch(folder, 'ati-2', fs.readFileSync(path.join(folder, 'ati-2.in'), 'utf8').trim().split('\n')
      .map((line) => line.trim().split(/\s+/)[0]).slice(1, -1));
    const page = await open(browser, '#design&least-inspection&lot=2000&average=1&ltpd=5&stages=2&name=ati');
    await page.waitForFunction(() => Number(document.body.dataset.designs || 0) > 0 &&
      document.body.dataset.designing === 'false', { timeout: 60000 });
    const before = await updates(page);
    await page.click('button[aria-label="Use the 2-stage plan"]');
    await settled(page, before);
    assert.deepEqual(await page.$$eval('#f-lot, #f-average, #f-ltpd', (inputs) => inputs.map((i) => i.value)), ['2000', '1', '5']);
    const points = native('lotvista-chart', ['ati-2.csv', '--tsv', '--lot', '2000', '--average', '1', '--ltpd', '5'], folder);
    assert.equal(points.status, 0, points.err);
    assert.deepEqual(await tableRows(page, 'points'), tsvRows(points.out));
    assert.ok(tsvRows(points.out)[0].includes('ati_at_average') && tsvRows(points.out)[0].includes('aoql'));
    checkNoFaults(page);
    await page.close();
  });
});

describe('the address and the printed page', () => {
  test('Back and Forward step through the plans drawn, one entry per plan, not per keystroke', async () => {
    const page = await open(browser);
    const example = await text(page, 'plan-kept');
    const pause = () => new Promise((resolve) => setTimeout(resolve, 1200));
    await pause();
    await type(page, 'f-n1', '125');  // three keys, one plan
    const first = await text(page, 'plan-kept');
    await pause();
    await type(page, 'f-a1', '2');
    const second = await text(page, 'plan-kept');
    assert.match(second, /n1 = 125, a1 = 2,/);
    for (const [step, expected] of [['goBack', first], ['goBack', example], ['goForward', first], ['goForward', second]]) {
      const before = await updates(page);
      await page[step]();
      await settled(page, before);
      assert.equal(await text(page, 'plan-kept'), expected, step);
    }
    checkNoFaults(page);
    await page.close();
  });

  test('Copy link gives the address of what is shown, which opens the same plan', async () => {
    const context = browser.defaultBrowserContext();
    await context.overridePermissions('file://', ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const page = await open(browser, '#plan=80,1,4,80,4,5&efficiency=95&lot=2000&name=copied');
    await type(page, 'f-r2', '6');
    await page.click('#copy-link');
    await page.waitForFunction(() => document.getElementById('link-status').textContent !== '');
    assert.equal(await text(page, 'link-status'), 'Link copied.');
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(link, page.url());
    const again = await browser.newPage();
    await again.goto(link);
    await settled(again, 0);
    assert.equal(await text(again, 'plan-kept'), await text(page, 'plan-kept'));
    assert.equal(await again.$eval('#f-lot', (input) => input.value), '2000');
    await again.close();
    checkNoFaults(page);
    await page.close();
  });

  test('names what the address holds that the page cannot take, in one line at the top', async () => {
    const page = await open(browser, '#plan=80,1,4&colour=red&lott=2000&verbose');
    assert.equal(await text(page, 'address-note'),
      'Left out of the address: "colour=red", "lott=2000", "verbose" are not the page\'s.');
    const look = await open(browser, '#standard&lot=1000&aql=1&level=IV');
    assert.equal(await text(look, 'address-note'),
      'Left out of the address: "level=IV" is not one of II, I, III, S1, S2, S3, S4, so II is taken.');
    const clean = await open(browser, '#plan=80,1,4&lot=2000');
    assert.equal(await text(clean, 'address-note'), '');
    for (const shown of [page, look, clean]) { checkNoFaults(shown); await shown.close(); }
  });

  // Printed, each plan gives its plan, every figure it has, its risk points and its yields on one or
  // two A4 pages: read back from chromium's PDF, whose tags name each figure by its text alternative.
  const printed = [
    ['two stages with a lot size: all four figures', '#plan=80,1,4,80,4,5&efficiency=95&lot=2000&percentages=0.5,1,2.5',
      ['Operating characteristic', 'Average sample number', 'Average outgoing quality', 'Average total inspection'],
      '80/1/4 + 80/4 at 95 % efficiency'],
    ['two stages, another share, no lot: the OC and ASN', '#plan=80,1,4,80,4,5&efficiency=95&major=12.5',
      ['Operating characteristic', 'Average sample number'], '80/1/4 + 80/4 at 95 % efficiency'],
    ['one stage with a lot size: no ASN', '#plan=125,2,3&efficiency=100&lot=5000',
      ['Operating characteristic', 'Average outgoing quality', 'Average total inspection'], '125/2 at 100 % efficiency'],
  ];
  for (const [what, hash, figures, plan] of printed) {
    test(`prints the plan, every figure it has and the risk points on at most two A4 pages, without the forms: ${what}`, async () => {
      const page = await open(browser, hash);
      // The figures for print are drawn once the page rests after its last update.
      await page.waitForFunction(() => document.body.dataset.printed === document.body.dataset.updates);
      const pdf = Buffer.from(await page.pdf({ format: 'A4' })).toString('latin1');
      const pages = pdf.match(/\/Type\s*\/Page[^s]/g).length;
      assert.ok(pages >= 1 && pages <= 2, `${pages} pages`);
      const tags = (name) => (pdf.match(new RegExp(`/S /${name}\\b`, 'g')) || []).length;
      const alts = pdfFigures(pdf);
      assert.deepEqual(alts.map((alt) => alt.slice(0, alt.indexOf(' ('))), figures);
      for (const alt of alts) assert.ok(alt.endsWith(`; plan ${plan}.`), alt);
      // Plan, Curves and Percentages; the risk points and the yields.
      assert.deepEqual([tags('H2'), tags('H3'), tags('Table')], [3, 1, 2]);
      await page.emulateMediaType('print');
      const shown = await page.$$eval('#plan-form, #chart-form, #design-panel, #figure-tabs, #points, #plan-kept, #yields',
        (elements) => Object.fromEntries(elements.map((e) => [e.id, e.getClientRects().length > 0])));
      assert.deepEqual(shown, { 'plan-form': false, 'plan-kept': true, 'figure-tabs': false, 'chart-form': false,
        points: true, yields: true, 'design-panel': false });
      checkNoFaults(page);
      await page.close();
    });
  }

  test('prints the figures as the screen draws them: with a plan kept, both plans in each', async () => {
    const page = await open(browser, '#plan=80,1,4,80,4,5&efficiency=95&lot=2000');
    const before = await updates(page);
    await page.click('#keep-plan');
    await settled(page, before);
    await type(page, 'f-n2', '100');
    await page.waitForFunction(() => document.body.dataset.printed === document.body.dataset.updates);
    const pdf = Buffer.from(await page.pdf({ format: 'A4' })).toString('latin1');
    assert.ok(pdf.match(/\/Type\s*\/Page[^s]/g).length <= 2);
    const alts = pdfFigures(pdf);
    assert.equal(alts.length, 4);
    for (const alt of alts) {
      assert.ok(alt.endsWith('; plan 80/1/4 + 100/4 at 95 % efficiency beside the plans kept, 80/1/4 + 80/4 at 95 % efficiency.'), alt);
    }
    checkNoFaults(page);
    await page.close();
  });
});

// The text alternatives of the figures in a PDF of chromium's, from its tags, in their order.
function pdfFigures(pdf) {
  return [...pdf.matchAll(/\/S \/Figure\s*\/Alt (?:\(((?:\\.|[^\\)])*)\)|<FEFF([0-9A-F]*)>)/g)].map(([, literal, hex]) =>
    (literal !== undefined ? literal.replace(/\\(.)/g, '$1')
      : Buffer.from(hex, 'hex').swap16().toString('utf16le')));
}

// The fields of each idea, in every panel: each says what it means, beside it.
describe('the fields explained where they are', () => {
  const fields = {
    sample: ['f-n1', 'f-n2', 'f-n3'], accept: ['f-a1', 'f-a2', 'f-a3'], reject: ['f-r1', 'f-r2'],
    efficiency: ['f-efficiency', 'd-efficiency', 's-efficiency'], lot: ['f-lot', 'd-lot'], standardLot: ['s-lot'],
    average: ['f-average', 'd-average'], aql: ['f-aql', 'd-aql', 's-aql'], ltpd: ['f-ltpd', 'd-ltpd'],
    alpha: ['f-alpha', 'd-alpha', 's-alpha'], beta: ['f-beta', 'd-beta', 's-beta'], aoql: ['d-aoql'],
    major: ['f-major', 'd-major', 's-major'], percentages: ['f-percentages'],
  };
  for (const [width, height] of [[1280, 800], [390, 844]]) {
    test(`at ${width} px a field in focus says what it means beside it, to the eye and to a screen reader, the page neither moving nor growing`, async () => {
      // Three stages, so that every field of the plan is asked.
      const page = await open(browser, '#plan=50,0,3,50,1,4,50,3&lot=2000', { width, height });
      const layout = () => page.evaluate(() => [document.documentElement.scrollHeight, document.documentElement.scrollWidth,
        document.getElementById('chart').getBoundingClientRect().top + scrollY]);
      const resting = await layout();
      const said = {};
      for (const [idea, ids] of Object.entries(fields)) {
        for (const id of ids) {
          await page.focus('#' + id);
          const seen = await page.$eval('#' + id, (input) => {
            const line = document.getElementById(input.getAttribute('aria-describedby').split(' ')[0]);
            const r = line.getBoundingClientRect();
            const f = input.getBoundingClientRect();
            return { text: line.textContent, role: line.getAttribute('role'),
              shown: [...document.querySelectorAll('.meaning')].filter((m) => m.getClientRects().length > 0).map((m) => m.id),
              within: r.left >= 0 && r.right <= document.documentElement.clientWidth && r.top >= 0 && r.bottom <= innerHeight,
              overField: r.bottom > f.top && r.top < f.bottom && r.right > f.left && r.left < f.right };
          });
          assert.deepEqual([seen.shown, seen.role, seen.within, seen.overField], [['means-' + id], 'tooltip', true, false], id);
          said[idea] ??= seen.text;
          assert.equal(seen.text, said[idea], `${id} says what the other fields of its idea say`);
          const node = await page.accessibility.snapshot({ root: await page.$('#' + id) });
          assert.ok(node.description.startsWith(seen.text), `${id}: ${node.description}`);
          assert.deepEqual(await layout(), resting, id);
        }
      }
      assert.equal(new Set(Object.values(said)).size, Object.keys(fields).length, 'a line for each idea');
      // Away from the fields, nothing is shown; the pointer over a field shows its line too.
      await page.evaluate(() => document.activeElement.blur());
      assert.equal(await page.$$eval('.meaning', (lines) => lines.filter((m) => m.getClientRects().length > 0).length), 0);
      await page.hover('label[for="f-aql"]');
      assert.deepEqual(await page.$$eval('.meaning', (lines) => lines.filter((m) => m.getClientRects().length > 0).map((m) => m.id)),
        ['means-f-aql']);
      checkNoFaults(page);
      await page.close();
    });
  }
});

describe('the page on a desktop and on a phone', () => {
  for (const [width, height] of [[1280, 900], [390, 844]]) {
    test(`at ${width} px it needs no sideways scrolling, and every field has a label`, async () => {
      const page = await open(browser, '#plan=80,1,4,80,4,5&efficiency=95&lot=2000&percentages=0.5,1,2.5', { width, height });
      const [scrollWidth, innerWidth] = await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
      assert.ok(scrollWidth <= innerWidth, `${scrollWidth} px wide in a window of ${innerWidth}`);
      const unlabelled = await page.$$eval('input', (inputs) => inputs.filter((input) => input.labels.length === 0).map((i) => i.id));
      assert.deepEqual(unlabelled, []);
      // Nothing scrolls sideways inside itself either (the bar of panels wraps),
      // but the tables and the console's text, which keep their first columns in view.
      const scrolling = await page.$$eval('body *', (elements) => elements
        .filter((e) => ['auto', 'scroll'].includes(getComputedStyle(e).overflowX) && e.scrollWidth > e.clientWidth)
        .filter((e) => !e.matches('.scroll, pre')).map((e) => e.id || e.className || e.tagName));
      assert.deepEqual(scrolling, []);
      const bar = await page.$$eval('#bar button', (buttons) => buttons.map((b) => b.getBoundingClientRect())
        .filter((r) => r.left < 0 || r.right > innerWidth).length);
      assert.equal(bar, 0, 'every button of the bar within the window');
      // No image shows its text alternative in place of a drawing not made yet (the standard's before a look-up).
      assert.deepEqual(await page.$$eval('img', (images) => images.filter((img) => img.getClientRects().length > 0 &&
        !img.getAttribute('src')).map((img) => img.id)), []);
      await page.screenshot({ path: path.join(SHOTS, `lotvista-${width}.png`), fullPage: true });
      // Nor with the standard's drawings shown, its plans' and its scheme's, each at most as wide as the window.
      await page.goto('file://' + PAGE + '#standard&lot=1000&aql=1&sampling=single&scheme');
      await page.waitForFunction(() => Number(document.body.dataset.lookups || 0) > 0);
      const drawings = await page.$$eval('#standard-chart, #scheme-chart', (images) => images.map((img) => [img.id,
        img.getClientRects().length > 0 && img.getBoundingClientRect().right <= innerWidth]));
      assert.deepEqual(drawings, [['standard-chart', true], ['scheme-chart', true]]);
      const [wide, inner] = await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
      assert.ok(wide <= inner, `with the standard's drawings: ${wide} px wide in a window of ${inner}`);
      checkNoFaults(page);
      await page.close();
    });
  }

  // Every figure shown, with the button that downloads its SVG.
  const FIGURE_DOWNLOADS = { chart: 'download-figure', 'share-chart': 'download-share-chart',
    'files-chart': 'download-files-figure', 'standard-chart': 'download-standard-chart',
    'scheme-chart': 'download-scheme-chart' };
  for (const [width, height] of [[390, 844], [1280, 900]]) {
    test(`at ${width} px every text of every figure is at least 11 px on screen, two results files and the standard's drawings shown`, async () => {
      const folder = scratch();
      examplePlan(folder);
      nativeBatch(folder, 'plan50', ['50', '0', '3', '50', '3', '4', '100', '0.5', '1', '2.5']);
      const page = await open(browser, '#standard&lot=1000&aql=1&sampling=single&scheme', { width, height });
      await page.waitForFunction(() => Number(document.body.dataset.lookups || 0) > 0);
      const before = await updates(page);
      await (await page.$('#f-files')).uploadFile(...['plan80.csv', 'plan50.csv'].map((name) => path.join(folder, name)));
      await settled(page, before);
      assert.deepEqual(await page.$$eval('#file-messages li > span', (items) => items.map((item) => item.textContent)),
        ['plan80.csv: read', 'plan50.csv: read']);
      const [wide, inner] = await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
      assert.ok(wide <= inner, `${wide} px wide in a window of ${inner}`);
      await page.screenshot({ path: path.join(SHOTS, `figures-${width}.png`), fullPage: true });
      const shown = await page.$$eval('img', (images) => images.filter((img) => img.getClientRects().length > 0)
        .map((img) => [img.id, img.naturalWidth, img.getBoundingClientRect().width]));
      assert.deepEqual(shown.map(([id]) => id), ['chart', 'standard-chart', 'scheme-chart', 'files-chart']);
      // Each as its program draws it at the width it was drawn at; the standard's
      // at the program's own 900 units where they have that room.
      const drawnAs = {
        'files-chart': (natural) => ['lotvista-chart', ['plan80.csv', 'plan50.csv', '--figure', 'oc', '--width', String(natural),
          '-o', 'out.svg']],
        'standard-chart': (natural) => ['lotvista-standard', ['--lot', '1000', '--aql', '1', '--sampling', 'single', '--chart',
          'out.svg', ...(natural < 900 ? ['--width', String(natural)] : [])]],
        'scheme-chart': (natural) => ['lotvista-standard', ['--lot', '1000', '--aql', '1', '--sampling', 'single', '--scheme',
          '--chart', 'out.svg', ...(natural < 900 ? ['--width', String(natural)] : [])]],
      };
      // Every drawing downloaded first: in a page behind another, chromium holds the downloads back.
      const svgs = [];
      for (const [id] of shown) svgs.push((await downloaded(page, FIGURE_DOWNLOADS[id]))[1]);
      // The files' tabs: the ASN drawn at the same width, as the chart draws it.
      const [, filesNatural] = shown.find(([id]) => id === 'files-chart');
      const switched = await updates(page);
      await page.click('#files-tab-asn');
      await settled(page, switched);
      assert.deepEqual(await page.$$eval('#files-tabs [role="tab"]', (tabs) => tabs.map((tab) => [tab.id, tab.hidden,
        tab.getAttribute('aria-selected')])), [['files-tab-oc', false, 'false'], ['files-tab-asn', false, 'true'],
        ['files-tab-aoq', true, 'false'], ['files-tab-ati', true, 'false']]);
      assert.equal(native('lotvista-chart', ['plan80.csv', 'plan50.csv', '--figure', 'asn', '--width', String(filesNatural),
        '-o', 'asn.svg'], folder).status, 0);
      assert.deepEqual(await download(page, 'download-files-figure', 'side_by_side-asn.svg'),
        fs.readFileSync(path.join(folder, 'asn.svg')));
      checkNoFaults(page);
      await page.close();
      const measurer = await browser.newPage();
      for (const [k, [id, natural, onScreen]] of shown.entries()) {
        const svg = svgs[k];
        assert.equal(svgSize(svg)[0], natural, id);
        if (drawnAs[id]) {
          const [program, args] = drawnAs[id](natural);
          const run = native(program, args, folder);
          assert.equal(run.status, 0, run.err);
          assert.deepEqual(svg, fs.readFileSync(path.join(folder, 'out.svg')), id);
        }
        if (width === 390) assert.ok(natural < 390, `${id}: drawn ${natural} wide`);
        // Each text's font size as the browser renders the SVG, at the scale it is shown at.
        await measurer.setContent(`<!DOCTYPE html><body style="margin:0">${svg.toString().replace(/^<\?xml[^>]*>/, '')}</body>`);
        const sizes = await measurer.$$eval('svg text', (texts) => texts.map((t) => [t.textContent,
          parseFloat(getComputedStyle(t).fontSize)]));
        assert.ok(sizes.length > 10, `${id}: ${sizes.length} texts`);
        const scale = onScreen / natural;
        const small = sizes.filter(([, size]) => size * scale < 11 - 1e-9).map(([words, size]) => `${words}: ${size * scale} px`);
        assert.deepEqual(small, [], `${id} shown at ${onScreen} px of ${natural}`);
      }
      await measurer.close();
    });
  }

  test('stays responsive while the heaviest plan is drawn, and shows what was typed last', async () => {
    const page = await open(browser, '#plan=5000,-1,32767,5000,999,32767,5000,999&efficiency=100&lot=100000');
    const before = await updates(page);
    await page.focus('#f-efficiency');
    await page.keyboard.press('Backspace');
    assert.equal(await page.evaluate(() => document.body.dataset.busy), 'true');
    await page.focus('#f-name');
    await page.keyboard.type('heavy');
    // The page took the keys while the module was still at work on the first of them.
    assert.equal(await page.$eval('#f-name', (input) => input.value), 'heavy');
    assert.equal(await page.evaluate(() => document.body.dataset.busy), 'true');
    await settled(page, before);
    assert.equal(await text(page, 'file-name'), 'heavy.csv');
    assert.match(await text(page, 'plan-kept'), /testing efficiency 10\.0 %/);
    checkNoFaults(page);
    await page.close();
  });

  test('is used with the keyboard alone: Tab walks the fields in the dialog\'s order', async () => {
    const page = await open(browser, '#plan=50,0,3,50,1,4,50,3');
    await page.focus('#f-n1');
    const order = [];
    for (let k = 0; k < 9; ++k) {
      order.push(await page.evaluate(() => document.activeElement.id));
      await page.keyboard.press('Tab');
    }
    assert.deepEqual(order, ['f-n1', 'f-a1', 'f-r1', 'f-n2', 'f-a2', 'f-r2', 'f-n3', 'f-a3', 'f-efficiency']);
    const emptied = await updates(page);
    await page.click('#empty-plan');
    await settled(page, emptied);
    const before = await updates(page);
    await page.focus('#f-n1');
    await page.keyboard.type('125');
    await settled(page, before);
    assert.match(await text(page, 'plan-kept'), /One stage: n1 = 125, a1 = 0, r1 = 1;/);
    checkNoFaults(page);
    await page.close();
  });
});
