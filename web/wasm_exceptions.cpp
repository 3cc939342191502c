// C++ exceptions for WebAssembly. Debian's libc++abi for wasm32 is built without
// them, so the module brings the small runtime that clang's -fwasm-exceptions
// code calls: the thrown object with a header before it, the personality that
// reads a function's table of handlers and picks the one whose type the thrown
// object binds to, and the bookkeeping of caught and rethrown exceptions. The
// browser unwinds the frames and runs the destructors (wasm exception handling).
//
// Handlers bind by the rules the libraries need: catch (...), the thrown type
// itself, and its public non-virtual base classes; a handler of another kind (a
// pointer, a virtual base) does not bind, and the exception goes on outward. No
// threads: one chain of caught exceptions. When the heap is full, the exception
// takes one of a few reserved slots (std::bad_alloc from wasm_memory.cpp).
//
// Not supported (web/tests/module.test.mjs pins each, with runtime_probe.cpp):
// - what libc++'s own compiled code would throw ends the module ("unreachable":
//   a length error, substr past the end, std::stod("x")): it is built without
//   exceptions, so the page's code checks before it calls;
// - std::current_exception() is empty, so std::throw_with_nested holds nothing
//   nested and std::rethrow_exception has nothing to throw;
// - std::uncaught_exceptions() is 0 while unwinding;
// - a try in a destructor run while another exception unwinds: with clang 14 at
//   -O2 and the destructor inlined, the outer exception escapes its handler. No
//   destructor of the module's code has a try (the test checks the sources).

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

namespace {

// Where the code at a landing pad puts the pad's index and its function's table
// of handlers, and reads back the handler chosen (0: none, run the clean-ups).
struct LandingPadContext {
  std::uintptr_t pad_index;
  const unsigned char* handlers;
  std::uintptr_t selector;
};

struct Header {
  const std::type_info* type;
  void* (*destructor)(void*);  // WebAssembly's C++ destructors return this
  int handlers;                // handlers that caught it; negative while it is rethrown
  Header* next_caught;
  void* adjusted;              // the object as the handler that binds it sees it
};

constexpr std::size_t kHeaderRoom = (sizeof(Header) + 15) / 16 * 16;
Header* caught = nullptr;

void* object_of(Header* header) { return reinterpret_cast<char*>(header) + kHeaderRoom; }
Header* header_of(void* object) { return reinterpret_cast<Header*>(static_cast<char*>(object) - kHeaderRoom); }

// The Itanium C++ ABI's descriptions of classes: with one public base at offset
// 0, and with several or virtual ones.
extern "C" const void* const single_base_vtable[] __asm__("_ZTVN10__cxxabiv120__si_class_type_infoE");
extern "C" const void* const bases_vtable[] __asm__("_ZTVN10__cxxabiv121__vmi_class_type_infoE");
struct SingleBase {
  const void* vtable;
  const char* name;
  const std::type_info* base;
};
struct BaseEntry {
  const std::type_info* type;
  long offset_flags;  // the offset times 256; bit 0 virtual, bit 1 public
};
struct Bases {
  const void* vtable;
  const char* name;
  unsigned flags;
  unsigned count;
  BaseEntry bases[1];
};

const void* vtable_of(const std::type_info* type) {
  return *reinterpret_cast<const void* const*>(type);
}

bool binds(const std::type_info* wanted, const std::type_info* thrown, void* object, void*& adjusted) {
  if (wanted == thrown || std::strcmp(wanted->name(), thrown->name()) == 0) {
    adjusted = object;
    return true;
  }
  const void* vtable = vtable_of(thrown);
  if (vtable == &single_base_vtable[2])
    return binds(wanted, reinterpret_cast<const SingleBase*>(thrown)->base, object, adjusted);
  if (vtable == &bases_vtable[2]) {
    const Bases* bases = reinterpret_cast<const Bases*>(thrown);
    for (unsigned k = 0; k < bases->count; ++k) {
      const long offset_flags = bases->bases[k].offset_flags;
      if ((offset_flags & 1) != 0 || (offset_flags & 2) == 0) continue;
      if (binds(wanted, bases->bases[k].type, static_cast<char*>(object) + (offset_flags >> 8), adjusted))
        return true;
    }
  }
  return false;
}

// A LEB128 number: seven bits a byte, least significant first; shift is the
// number of bits read.
std::uintptr_t read_leb(const unsigned char*& p, int& shift, unsigned char& last) {
  std::uintptr_t value = 0;
  shift = 0;
  do {
    last = *p++;
    value |= static_cast<std::uintptr_t>(last & 0x7F) << shift;
    shift += 7;
  } while ((last & 0x80) != 0);
  return value;
}

std::uintptr_t read_uleb(const unsigned char*& p) {
  int shift = 0;
  unsigned char last = 0;
  return read_leb(p, shift, last);
}

std::intptr_t read_sleb(const unsigned char*& p) {
  int shift = 0;
  unsigned char last = 0;
  std::uintptr_t value = read_leb(p, shift, last);
  if (shift < static_cast<int>(8 * sizeof value) && (last & 0x40) != 0) value |= ~std::uintptr_t{0} << shift;
  return static_cast<std::intptr_t>(value);
}

// Room for exceptions thrown when the heap has none left (std::bad_alloc above
// all): a few slots, each taken and given back whole.
constexpr std::size_t kReserveSlot = 256;
constexpr int kReserveSlots = 4;
alignas(16) unsigned char reserve[kReserveSlots][kReserveSlot];
bool reserve_taken[kReserveSlots];

void* reserve_room(std::size_t size) {
  if (size > kReserveSlot) return nullptr;
  for (int k = 0; k < kReserveSlots; ++k) {
    if (reserve_taken[k]) continue;
    reserve_taken[k] = true;
    std::memset(reserve[k], 0, kReserveSlot);
    return reserve[k];
  }
  return nullptr;
}

void release(Header* header) {
  unsigned char* room = reinterpret_cast<unsigned char*>(header);
  for (int k = 0; k < kReserveSlots; ++k) {
    if (room == reserve[k]) {
      reserve_taken[k] = false;
      return;
    }
  }
  std::free(header);
}

constexpr unsigned char kOmitted = 0xFF;
constexpr unsigned char kUleb128 = 0x01;

}  // namespace

extern "C" {

LandingPadContext __wasm_lpad_context;

void* __cxa_allocate_exception(std::size_t size) noexcept {
  void* room = std::calloc(1, kHeaderRoom + size);
  if (room == nullptr) room = reserve_room(kHeaderRoom + size);
  if (room == nullptr) std::abort();
  return object_of(static_cast<Header*>(room));
}

void __cxa_free_exception(void* object) noexcept { release(header_of(object)); }

[[noreturn]] void __cxa_throw(void* object, std::type_info* type, void* (*destructor)(void*)) {
  Header* header = header_of(object);
  header->type = type;
  header->destructor = destructor;
  header->adjusted = object;
  __builtin_wasm_throw(0, header);
}

// The handler table (LSDA) as clang writes it for WebAssembly: no landing-pad
// base, the types' encoding and offset, then one entry per landing pad (its
// index and the first action, 1-based; 0 is clean-ups only), then the action
// chains (a type's number, counted back from the end of the type table, or 0 for
// a clean-up, and the offset to the next action).
int _Unwind_CallPersonality(void* thrown) {
  Header* header = static_cast<Header*>(thrown);
  LandingPadContext& pad = __wasm_lpad_context;
  pad.selector = 0;
  const unsigned char* p = pad.handlers;
  if (p == nullptr) return 0;
  if (*p++ != kOmitted) std::abort();
  const unsigned char type_encoding = *p++;
  const unsigned char* types_end = nullptr;
  if (type_encoding != kOmitted) {
    const std::uintptr_t offset = read_uleb(p);
    types_end = p + offset;
  }
  if (*p++ != kUleb128) std::abort();
  const std::uintptr_t length = read_uleb(p);
  const unsigned char* actions = p + length;
  std::uintptr_t action = 0;
  while (p < actions) {
    const std::uintptr_t index = read_uleb(p);
    const std::uintptr_t first = read_uleb(p);
    if (index == pad.pad_index) {
      action = first;
      break;
    }
  }
  if (action == 0) return 0;
  const unsigned char* record = actions + action - 1;
  for (;;) {
    const std::intptr_t filter = read_sleb(record);
    const unsigned char* next_from = record;
    const std::intptr_t next = read_sleb(record);
    if (filter > 0 && types_end != nullptr) {
      const std::type_info* wanted = *reinterpret_cast<const std::type_info* const*>(types_end - 4 * filter);
      void* adjusted = object_of(header);
      if (wanted == nullptr || binds(wanted, header->type, object_of(header), adjusted)) {
        header->adjusted = adjusted;
        pad.selector = static_cast<std::uintptr_t>(filter);
        return 0;
      }
    }
    if (next == 0) return 0;
    record = next_from + next;
  }
}

void* __cxa_get_exception_ptr(void* thrown) noexcept { return static_cast<Header*>(thrown)->adjusted; }

void* __cxa_begin_catch(void* thrown) noexcept {
  Header* header = static_cast<Header*>(thrown);
  header->handlers = header->handlers < 0 ? -header->handlers + 1 : header->handlers + 1;
  if (header != caught) {
    header->next_caught = caught;
    caught = header;
  }
  return header->adjusted;
}

void __cxa_end_catch() {
  Header* header = caught;
  if (header == nullptr) return;
  if (header->handlers < 0) {  // rethrown: it lives on in flight
    if (++header->handlers == 0) caught = header->next_caught;
    return;
  }
  if (--header->handlers == 0) {
    caught = header->next_caught;
    if (header->destructor != nullptr) header->destructor(object_of(header));
    release(header);
  }
}

[[noreturn]] void __cxa_rethrow() {
  Header* header = caught;
  if (header == nullptr) std::abort();
  header->handlers = -header->handlers;
  __builtin_wasm_throw(0, header);
}

}  // extern "C"
