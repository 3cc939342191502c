// What the page's tests share: the page and the native programs to compare it
// with, a browser that fails the test on any console error or network request,
// and the native programs run as a user runs them.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import assert from 'node:assert/strict';
import puppeteer from 'puppeteer-core';

const required = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (scripts/test.sh sets it; see HACKING.md)`);
  return value;
};

export const PAGE = path.resolve(required('LOTVISTA_PAGE'));
export const PROGRAMS = path.resolve(required('LOTVISTA_PROGRAMS'));
// The screenshots' folder, made here: the test files may run in any order.
export const SHOTS = path.resolve(required('LOTVISTA_SHOTS'));
fs.mkdirSync(SHOTS, { recursive: true });
export const EXAMPLES = path.resolve(required('LOTVISTA_EXAMPLES'));

// glibc picks another exp on processors with FMA, which moves about one result in
// a thousand by an ulp; the page's C library has the other one.
const nativeEnvironment = { ...process.env, GLIBC_TUNABLES: 'glibc.cpu.hwcaps=-AVX2,-FMA' };

export function scratch() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'lotvista-page-'));
}

// A native program in folder: its status, standard output and standard error.
// With tuned, glibc's own choice of functions, as a user's run has it (for timing).
export function native(program, args, folder, input = '', tuned = false) {
  const env = tuned ? process.env : nativeEnvironment;
  const run = spawnSync(path.join(PROGRAMS, program), args, { cwd: folder, input, env });
  if (run.error) throw run.error;
  return { status: run.status, out: run.stdout, err: run.stderr.toString() };
}

// The console program's batch run of answers (name first, -1 last) in folder, as
// the README runs the example: the console text and the results file.
export function nativeBatch(folder, name, answers, tuned = false) {
  fs.writeFileSync(path.join(folder, name + '.in'), [name, ...answers, '-1'].join('\n') + '\n');
  const run = native('lotvista', [], folder, `B\n${name}\n\n`, tuned);
  assert.equal(run.status, 0, run.err);
  return { console: run.out, file: fs.readFileSync(path.join(folder, name + '.csv')) };
}

function chromium() {
  for (const name of [process.env.LOTVISTA_CHROMIUM, 'chromium', 'chromium-browser']) {
    if (!name) continue;
    try {
      return execFileSync('sh', ['-c', `command -v "${name}"`]).toString().trim();
    } catch (error) { /* not on PATH */ }
  }
  throw new Error('chromium is not on PATH (Debian: apt-get install chromium), nor in LOTVISTA_CHROMIUM');
}

// Chromium starts as root only without its sandbox; as anyone else it keeps it.
export async function launch() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-default-apps'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium(), headless: true, args,
    userDataDir: scratch() });
}

// The page opened at an address, watched: every console error, page error and
// request for anything but the page itself and its own blobs is kept, and
// closed() asserts there were none.
export async function open(browser, hash = '', viewport = { width: 1280, height: 900 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const faults = [];
  page.on('console', (message) => { if (message.type() === 'error') faults.push('console: ' + message.text()); });
  page.on('pageerror', (error) => faults.push('page error: ' + error.message));
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith('blob:') && !url.startsWith('data:') && url.split('#')[0] !== 'file://' + PAGE)
      faults.push('request: ' + url);
  });
  await page.goto('file://' + PAGE + hash);
  await settled(page, 0);
  page.faults = faults;
  return page;
}

export function checkNoFaults(page) {
  assert.deepEqual(page.faults, [], 'the page had faults');
}

// The page counts the updates asked for ("scheduled") and the last one it has
// finished with ("served"). Waits until an update was asked for after the
// count before (from updates()) and every one asked for is done, so that an
// update already running when the test acted is never taken for its own.
export async function settled(page, before) {
  await page.waitForFunction((count) => {
    const counts = document.body.dataset;
    const scheduled = Number(counts.scheduled || 0);
    return counts.busy === 'false' && scheduled > count && Number(counts.served || 0) >= scheduled;
  }, { timeout: 30000 }, before);
}

// The updates asked for so far.
export async function updates(page) {
  return page.evaluate(() => Number(document.body.dataset.scheduled || 0));
}

// Types into a field as a user does: focus, select what is there, type.
export async function type(page, id, value) {
  const before = await updates(page);
  await page.click('#' + id, { clickCount: 3 });
  await page.keyboard.press('Backspace');
  await page.keyboard.type(value);
  await settled(page, before);
}

export async function tableRows(page, id) {
  // A heading cell by the column's name, as lotvista-chart's table has it.
  return page.$$eval(`#${id} tr`, (rows) => rows.map((row) => [...row.cells].map((cell) =>
    cell.dataset.column ?? cell.textContent)));
}

export function tsvRows(text) {
  return text.toString().split('\n').filter((line) => line !== '').map((line) => line.split('\t'));
}

// Clicks the button and returns the file the page saves.
export async function download(page, button, name) {
  const [, bytes] = await downloadInto(page, button, (files) => files.includes(name) ? name : null);
  return bytes;
}

// What a button downloads, under the name the page gives it: [name, bytes].
export function downloaded(page, button) {
  return downloadInto(page, button, (files) => files.length === 1 ? files[0] : null);
}

// Clicks the button and waits for the download that saved(names in the
// folder) names.
async function downloadInto(page, button, saved) {
  const folder = scratch();
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await page.click('#' + button);
  // chromium may hold the name with an empty file while it writes NAME.crdownload,
  // which it renames over the name when the download is complete.
  // Until then the folder may hold NAME.crdownload alone, renamed at any moment.
  const complete = () => {
    const files = fs.readdirSync(folder);
    if (files.some((file) => file.endsWith('.crdownload'))) return null;
    const name = saved(files);
    if (name === null) return null;
    try {
      return fs.statSync(path.join(folder, name)).size > 0 ? name : null;
    } catch (error) {
      if (error.code === 'ENOENT') return null;  // renamed between the listing and now
      throw error;
    }
  };
  for (let k = 0; k < 200 && !complete(); ++k) await new Promise((resolve) => setTimeout(resolve, 25));
  await session.detach();
  const name = complete();
  assert.ok(name !== null, `#${button} downloaded nothing complete into ${folder}`);
  return [name, fs.readFileSync(path.join(folder, name))];
}

export async function text(page, id) {
  return page.$eval('#' + id, (element) => element.textContent);
}

// The width and height an SVG or a PNG says it has.
export function svgSize(svg) {
  const head = /<svg [^>]*>/.exec(svg.toString())[0];
  return ['width', 'height'].map((name) => Number(new RegExp(` ${name}="([0-9.]+)"`).exec(head)[1]));
}
export function pngSize(png) {
  assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], 'a PNG signature');
  return [png.readUInt32BE(16), png.readUInt32BE(20)];
}
