// The module's byte strings, and the workers that run it.
const $ = (id) => document.getElementById(id);
const encoder = new TextEncoder();
const decoder = new TextDecoder();
const bytes = (text) => encoder.encode(text);
const text = (value) => (value ? decoder.decode(value) : '');

// The module, compiled once, runs in workers made from the script in this page:
// one for the plan, its curves and results files, one for the design's searches,
// which can be stopped (the worker is ended and another takes its place), and
// one for the standard's look-ups.
const workerScript = URL.createObjectURL(
  new Blob([$('worker-source').textContent], { type: 'text/javascript' }));
const compiled = WebAssembly.compile(
  Uint8Array.from(atob($('module').textContent.trim()), (c) => c.charCodeAt(0)));

class ModuleWorker {
  constructor(onProgress = () => {}) {
    this.onProgress = onProgress;
    this.start();
  }
  start() {
    this.worker = new Worker(workerScript);
    this.calls = new Map();
    this.ready = new Promise((resolve, reject) => { this.markReady = resolve; this.failStart = reject; });
    this.worker.onmessage = (event) => {
      const message = event.data;
      if (message.ready) { this.markReady(); return; }
      if (message.progress !== undefined) { this.onProgress(message.progress); return; }
      const waiting = this.calls.get(message.id);
      this.calls.delete(message.id);
      if (message.error) waiting.reject(new Error(message.error));
      else waiting.resolve(message.reply);
    };
    compiled.then((module) => this.worker.postMessage({ module }), (error) => this.failStart(error));
  }
  async call(name, items) {
    await this.ready;
    return new Promise((resolve, reject) => {
      const id = this.nextCall = (this.nextCall || 0) + 1;
      this.calls.set(id, { resolve, reject });
      this.worker.postMessage({ id, call: name, items });
    });
  }
  // Ends what runs; its calls fail with "stopped".
  stop() {
    this.worker.terminate();
    for (const waiting of this.calls.values()) waiting.reject(new Error('stopped'));
    this.start();
  }
}

const planWorker = new ModuleWorker();
const call = (name, items) => planWorker.call(name, items);

// lotvista-chart with its options on files given as names and bytes, named after
// "--": a file's name is never taken for an option ("-plan80.csv", "--help").
function chart(options, files) {
  const args = [...options, '--', ...files.map(([name]) => name)];
  const items = [bytes(String(args.length)), ...args.map(bytes)];
  for (const [name, content] of files) items.push(bytes(name), content);
  return call('chart', items);
}

// The design's worker, which Stop ends, and the standard's look-ups' own, which
// neither wait behind a search nor end with it.
const lookupWorker = new ModuleWorker();
const searchWorker = new ModuleWorker((progress) => {
  const line = progress.split('\r').pop().trim();
  if (line !== '') $('design-status').textContent = 'Searching: ' + line;
});

