// The page's module in node, called as the page's worker calls it: its memory's
// maximum and a request past it, and the C++ runtime it brings (the probes of
// web/runtime_probe.cpp, built beside it with the same toolchain): what works,
// and what does not, pinned so that a change of toolchain shows.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { EXAMPLES, native, nativeBatch, PAGE, scratch } from './support.mjs';

const PAGE_MEMORY_PAGES = 2048;  // 128 MiB in pages of 64 KiB (web/CMakeLists.txt)
const SOURCE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

// The module as the page embeds it.
function pageModule() {
  const html = fs.readFileSync(PAGE, 'utf8');
  const base64 = /<script type="text\/plain" id="module">([^<]*)<\/script>/.exec(html)?.[1];
  assert.ok(base64, 'the page embeds its module');
  return new WebAssembly.Module(Buffer.from(base64.trim(), 'base64'));
}

// Instantiated with the system calls worker.js gives it.
function instantiate(module) {
  let exports = null;
  const wasi = {
    environ_get: () => 0,
    environ_sizes_get: (count, size) => {
      const view = new DataView(exports.memory.buffer);
      view.setUint32(count, 0, true);
      view.setUint32(size, 0, true);
      return 0;
    },
    clock_time_get: (id, precision, time) => {
      new DataView(exports.memory.buffer).setBigUint64(time, 0n, true);
      return 0;
    },
    fd_close: () => 8,
    fd_seek: () => 8,
    fd_write: () => 8,
    proc_exit: (status) => { throw new Error('the module ended with status ' + status); },
  };
  const imports = { wasi_snapshot_preview1: wasi, lotvista: { progress: () => {} } };
  const wanted = {};
  for (const { module: from, name } of WebAssembly.Module.imports(module)) {
    wanted[from] ??= {};
    wanted[from][name] = imports[from]?.[name] ?? (() => { throw new Error(`${from}.${name} is not given`); });
  }
  exports = new WebAssembly.Instance(module, wanted).exports;
  exports._initialize?.();
  return exports;
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// A request as worker.js writes it (frames.h), the call, and its reply as text.
function call(module, name, items) {
  const parts = items.map((item) => (typeof item === 'string' ? encoder.encode(item) : item));
  const request = new Uint8Array(parts.reduce((sum, part) => sum + 4 + part.length, 4));
  const view = new DataView(request.buffer);
  view.setUint32(0, parts.length, true);
  let at = 4;
  for (const part of parts) {
    view.setUint32(at, part.length, true);
    request.set(part, at + 4);
    at += 4 + part.length;
  }
  const room = module.lv_request(request.length);
  if (room !== 0) new Uint8Array(module.memory.buffer, room, request.length).set(request);
  const size = module['lv_' + name]();
  const reply = new Uint8Array(module.memory.buffer, module.lv_reply(), size).slice();
  const replyView = new DataView(reply.buffer);
  const fields = {};
  let from = 4;
  const take = () => {
    const length = replyView.getUint32(from, true);
    const item = reply.slice(from + 4, from + 4 + length);
    from += 4 + length;
    return item;
  };
  for (let k = 0; k < replyView.getUint32(0, true); k += 2) fields[decoder.decode(take())] = take();
  return { room, reply: fields, text: (field) => decoder.decode(fields[field] ?? new Uint8Array()) };
}

const BATCH_EXAMPLE = ['80', '1', '4', '80', '4', '5', '95', '0.5', '1', '2.5'];
// The console call's request for the batch example: the name, the nine fields, the percentages.
const EXAMPLE_REQUEST = ['plan80', '80', '1', '4', '80', '4', '5', '', '', '95', '0.5', '1', '2.5'];

describe('the page\'s module', () => {
  test('grows its memory to 128 MiB and no further', () => {
    const module = instantiate(pageModule());
    module.memory.grow(PAGE_MEMORY_PAGES - module.memory.buffer.byteLength / 65536);
    assert.equal(module.memory.buffer.byteLength, 128 * 1024 * 1024);
    assert.throws(() => module.memory.grow(1), RangeError);
  });

  test('refuses a file too large for its memory with the page\'s message, and the next call works', () => {
    const folder = scratch();
    const expected = nativeBatch(folder, 'plan80', BATCH_EXAMPLE);
    const points = native('lotvista-chart', ['plan80.csv', '--tsv'], folder);
    assert.equal(points.status, 0);
    assert.ok(fs.readFileSync(path.join(EXAMPLES, 'plan80.in'), 'utf8').startsWith('plan80\n80\n1\n4\n'));

    const module = instantiate(pageModule());
    // 140 MB of a results file's first line over and over: more than the module can hold at once.
    const line = encoder.encode(expected.file.toString().split('\r\n')[0] + '\r\n');
    const huge = new Uint8Array(140e6);
    for (let at = 0; at + line.length <= huge.length; at += line.length) huge.set(line, at);
    const refused = call(module, 'chart', ['2', 'huge.csv', '--tsv', 'huge.csv', huge]);
    assert.equal(refused.room, 0, 'no room for the request');
    assert.deepEqual([refused.text('status'), refused.text('err'), refused.text('out')],
      ['1', 'this file is too large for the page: 140 MB; the programs take it\n', '']);

    // The same instance goes on: the console run and the chart of its file are the programs'.
    const run = call(module, 'console', EXAMPLE_REQUEST);
    assert.equal(run.text('status'), '0');
    assert.deepEqual(Buffer.from(run.reply.file), expected.file);
    assert.equal(run.text('console'), expected.console.toString());
    const drawn = call(module, 'chart', ['2', 'plan80.csv', '--tsv', 'plan80.csv', run.reply.file]);
    assert.equal(drawn.text('status'), '0', drawn.text('err'));
    assert.equal(drawn.text('out'), points.out.toString());

    // A file that fits is read where it stands and refused as the program refuses it.
    const big = huge.subarray(0, 60e6);
    const fits = call(module, 'chart', ['2', 'big.csv', '--tsv', 'big.csv', big]);
    assert.notEqual(fits.room, 0);
    fs.writeFileSync(path.join(folder, 'big.csv'), big);
    const nativeBig = native('lotvista-chart', ['big.csv', '--tsv'], folder);
    fs.rmSync(path.join(folder, 'big.csv'));
    assert.deepEqual([fits.text('status'), fits.text('err')], [String(nativeBig.status), nativeBig.err]);
    assert.equal(call(module, 'console', EXAMPLE_REQUEST).text('status'), '0');
  });
});

// ---- The C++ runtime: web/wasm_exceptions.cpp and web/wasm_memory.cpp

function probes() {
  const file = path.join(path.dirname(PAGE), 'web', 'lotvista_runtime_probe.wasm');
  assert.ok(fs.existsSync(file), `${file} is built with the page (scripts/web.sh)`);
  return instantiate(new WebAssembly.Module(fs.readFileSync(file)));
}

// Each probe returns 1 when the runtime did what it names.
const WORKS = [
  ['probe_own_type', 'a handler of the thrown type'],
  ['probe_base_class', 'a handler of a public base class, past one of another'],
  ['probe_base_at_offset', 'a base class at an offset, seen at its own address'],
  ['probe_catch_all', 'catch (...)'],
  ['probe_rethrow', 'throw; rethrows the same object'],
  ['probe_destructors_while_unwinding', 'the destructors of every frame unwound'],
  ['probe_alignment', 'an object aligned to 16 bytes'],
  ['probe_no_leak', '10,000 exceptions and the memory does not grow'],
  ['probe_pointer_and_virtual_base_pass_by', 'handlers of a pointer and of a virtual base do not bind'],
  ['probe_new_throws_bad_alloc', 'operator new past the maximum throws std::bad_alloc'],
  ['probe_string_growth_throws_bad_alloc', 'std::bad_alloc out of libc++\'s compiled code'],
  ['probe_nothrow_new_is_null', 'the nothrow forms return null'],
  ['probe_bad_alloc_with_the_heap_full', 'std::bad_alloc when not one byte is left'],
  ['probe_catch_in_out_of_line_destructor_while_unwinding', 'a try in a destructor that is not inlined'],
];

// What the runtime does not do, as it does not do it today.
const LIMITS = [
  ['probe_libcxx_length_error', 'a length error inside libc++ traps', /unreachable/],
  ['probe_libcxx_substr_past_end', 'substr past the end traps', /unreachable/],
  ['probe_libcxx_stod', 'std::stod("x") traps', /unreachable/],
  ['probe_throw_with_nested_holds_nothing', 'std::throw_with_nested throws, holding no nested exception', 1],
  ['probe_current_exception_empty', 'std::current_exception() is empty', 1],
  ['probe_uncaught_exceptions_zero_while_unwinding', 'std::uncaught_exceptions() is 0 while unwinding', 1],
  ['probe_catch_in_inline_destructor_while_unwinding',
    'a try in an inlined destructor while unwinding: the outer exception escapes its handler', WebAssembly.Exception],
];

describe('the module\'s C++ runtime', () => {
  test('does what the libraries need', () => {
    const module = probes();
    for (const [probe, what] of WORKS) assert.equal(module[probe](), 1, what);
  });

  test('has the known limits, and a change of toolchain that mends or breaks one shows', () => {
    for (const [probe, what, expected] of LIMITS) {
      const module = probes();  // a trap may leave an instance broken
      if (expected === 1) assert.equal(module[probe](), 1, what);
      else if (expected instanceof RegExp) assert.throws(() => module[probe](), (error) =>
        error instanceof WebAssembly.RuntimeError && expected.test(error.message), what);
      else assert.throws(() => module[probe](), expected, what);
    }
    const exported = Object.keys(probes()).filter((name) => name.startsWith('probe_')).sort();
    assert.deepEqual(exported, [...WORKS, ...LIMITS].map(([probe]) => probe).sort(), 'every probe is checked');
  });

  // The limit above: no destructor of the module's code has a try of its own.
  test('no destructor in the module\'s code has a try', () => {
    const folders = ['platform', 'engine', 'analysis', 'report', 'tables', 'dialog', 'chart', 'design', 'standard', 'web'];
    const offenders = [];
    const walk = (folder) => {
      for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
        const file = path.join(folder, entry.name);
        if (entry.isDirectory()) { if (entry.name !== 'tests') walk(file); continue; }
        if (!/\.(cpp|h)$/.test(entry.name) || /_test\.cpp$/.test(entry.name) || entry.name === 'runtime_probe.cpp') continue;
        const source = fs.readFileSync(file, 'utf8');
        // Each destructor's body, from its brace to the matching one.
        for (const match of source.matchAll(/~\w+\s*\(\s*\)[^;{]*\{/g)) {
          let depth = 1;
          let at = match.index + match[0].length;
          while (depth > 0 && at < source.length) {
            if (source[at] === '{') ++depth;
            else if (source[at] === '}') --depth;
            ++at;
          }
          if (/\btry\b/.test(source.slice(match.index, at))) offenders.push(`${path.relative(SOURCE, file)}: ${match[0]}`);
        }
      }
    };
    for (const folder of folders) walk(path.join(SOURCE, folder));
    assert.deepEqual(offenders, []);
  });
});
