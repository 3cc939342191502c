// The page's worker: it holds the module and runs one call at a time, so the
// page stays responsive while a heavy plan is evaluated.
'use strict';

// The module asks for these system calls through its C library, and needs none of
// them: it reads no environment and writes to no file.
const NO_FILE = 8;  // EBADF
const wasi = {
  environ_get: () => 0,
  environ_sizes_get: (count, size) => {
    const view = new DataView(module.memory.buffer);
    view.setUint32(count, 0, true);
    view.setUint32(size, 0, true);
    return 0;
  },
  // Nanoseconds, for the search's pace of progress reports.
  clock_time_get: (id, precision, time) => {
    new DataView(module.memory.buffer).setBigUint64(time, BigInt(Math.round(performance.now() * 1e6)), true);
    return 0;
  },
  fd_close: () => NO_FILE,
  fd_seek: () => NO_FILE,
  fd_write: () => NO_FILE,
  proc_exit: (status) => { throw new Error('the module ended with status ' + status); },
};
let compiled = null;
let module = null;

// The module's report of how far a search is, passed on as the program writes it.
const page = {
  progress: (text, size) => {
    self.postMessage({ progress: new TextDecoder().decode(new Uint8Array(module.memory.buffer, text, size)) });
  },
};

function instantiate() {
  module = new WebAssembly.Instance(compiled, { wasi_snapshot_preview1: wasi, lotvista: page }).exports;
  module._initialize();
}

// A list of byte strings: a count, then each string's length and bytes (frames.h).
function encodeFrames(items) {
  const size = items.reduce((sum, item) => sum + 4 + item.length, 4);
  const bytes = new Uint8Array(size);
  const view = new DataView(bytes.buffer);
  view.setUint32(0, items.length, true);
  let at = 4;
  for (const item of items) {
    view.setUint32(at, item.length, true);
    bytes.set(item, at + 4);
    at += 4 + item.length;
  }
  return bytes;
}

function decodeReply(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const count = view.getUint32(0, true);
  const reply = {};
  let at = 4;
  const take = () => {
    const length = view.getUint32(at, true);
    const item = bytes.slice(at + 4, at + 4 + length);
    at += 4 + length;
    return item;
  };
  for (let k = 0; k < count; k += 2) {
    const name = new TextDecoder().decode(take());
    reply[name] = take();
  }
  return reply;
}

function call(name, items) {
  const request = encodeFrames(items);
  // No room (0): the module's memory cannot hold the request, and the call says so.
  const room = module.lv_request(request.length);
  if (room !== 0) new Uint8Array(module.memory.buffer, room, request.length).set(request);
  const size = module['lv_' + name]();
  return decodeReply(new Uint8Array(module.memory.buffer, module.lv_reply(), size).slice());
}

self.onmessage = (event) => {
  const message = event.data;
  try {
    if (message.module) {
      compiled = message.module;
      instantiate();
      self.postMessage({ ready: true });
      return;
    }
    const started = performance.now();
    const reply = call(message.call, message.items);
    self.postMessage({ id: message.id, reply, milliseconds: performance.now() - started });
  } catch (error) {
    // A call that traps leaves the module's memory as it was then: start afresh.
    if (compiled) instantiate();
    self.postMessage({ id: message.id, error: String((error && error.stack) || error) });
  }
};
