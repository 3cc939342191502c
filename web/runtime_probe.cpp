// Probes of the module's C++ runtime (wasm_exceptions.cpp, wasm_memory.cpp),
// built with the page's toolchain into a module of their own for the web
// stage's tests (tests/module.test.mjs). Each export runs one case and returns
// 1 when the runtime did what the case expects; the cases the runtime does not
// support are here too, so that a change of toolchain that mends or breaks one
// shows. Never linked into the page.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#define PROBE(name) extern "C" __attribute__((export_name(#name))) int name()

namespace {

int destroyed = 0;
int uncaught_seen = -1;

struct Counted {
  ~Counted() {
    ++destroyed;
    uncaught_seen = std::uncaught_exceptions();
  }
};

struct Left {
  virtual ~Left() = default;
  int left = 11;
};
struct Right {
  virtual ~Right() = default;
  int right = 22;
};
struct Both : Left, Right {};

struct Shared {
  virtual ~Shared() = default;
};
struct Derived : virtual Shared {};

struct alignas(16) Wide {
  double values[2] = {1.0, 2.0};
};

[[gnu::noinline]] void throw_through(int depth) {
  Counted counted;
  if (depth == 0) throw std::runtime_error("deep");
  throw_through(depth - 1);
}

// Keeps the optimizer from knowing a size, so that it cannot fold an allocation away.
[[gnu::noinline]] std::size_t opaque(std::size_t size) {
  static volatile std::size_t held;
  held = size;
  return held;
}

// Keeps a pointer out of the optimizer's sight, so that it cannot leave an allocation out.
[[gnu::noinline]] void* kept(void* pointer) {
  static void* volatile held;
  held = pointer;
  return held;
}
template <typename T>
T* kept(T* pointer) {
  return static_cast<T*>(kept(static_cast<void*>(pointer)));
}

// Destructors with a try of their own, run while another exception unwinds:
// one the compiler may inline, one it may not.
struct CatchesInline {
  ~CatchesInline() {
    try {
      throw 7;
    } catch (int) {
    }
  }
};
struct CatchesOutOfLine {
  [[gnu::noinline]] ~CatchesOutOfLine() {
    try {
      throw 7;
    } catch (int) {
    }
  }
};

template <typename Destructor>
[[gnu::noinline]] void throw_past() {
  Destructor destructor;
  throw std::runtime_error(std::string(100, 'o'));
}

template <typename Destructor>
int outer_exception_caught() {
  try {
    throw_past<Destructor>();
  } catch (const std::runtime_error& e) {
    return std::string(e.what()) == std::string(100, 'o');
  }
  return 0;
}

constexpr std::size_t kBeyondMemory = 200u << 20;  // past the module's maximum

}  // namespace

// ---- What works

PROBE(probe_own_type) {
  try {
    throw std::runtime_error("own");
  } catch (const std::runtime_error& e) {
    return std::strcmp(e.what(), "own") == 0;
  }
  return 0;
}

PROBE(probe_base_class) {
  try {
    throw std::invalid_argument("base");
  } catch (const std::out_of_range&) {
    return 0;
  } catch (const std::exception& e) {
    return std::strcmp(e.what(), "base") == 0;
  }
  return 0;
}

PROBE(probe_base_at_offset) {
  try {
    throw Both();
  } catch (const Right& right) {
    const Both* both = dynamic_cast<const Both*>(&right);
    return right.right == 22 && both != nullptr && both->left == 11 &&
           static_cast<const void*>(&right) != static_cast<const void*>(both);
  }
  return 0;
}

PROBE(probe_catch_all) {
  try {
    throw 42;
  } catch (...) {
    return 1;
  }
  return 0;
}

PROBE(probe_rethrow) {
  const void* first = nullptr;
  try {
    try {
      throw std::runtime_error("again");
    } catch (const std::exception& e) {
      first = &e;
      throw;
    }
  } catch (const std::runtime_error& e) {
    return &e == first && std::strcmp(e.what(), "again") == 0;
  }
  return 0;
}

PROBE(probe_destructors_while_unwinding) {
  destroyed = 0;
  try {
    throw_through(3);
  } catch (const std::runtime_error&) {
    return destroyed == 4;
  }
  return 0;
}

PROBE(probe_alignment) {
  try {
    throw Wide();
  } catch (const Wide& wide) {
    return reinterpret_cast<std::uintptr_t>(&wide) % 16 == 0 && wide.values[1] == 2.0;
  }
  return 0;
}

// 10,000 exceptions with a message each, and the memory did not grow.
PROBE(probe_no_leak) {
  const std::size_t pages = __builtin_wasm_memory_size(0);
  int caught = 0;
  for (int k = 0; k < 10000; ++k) {
    try {
      throw std::runtime_error(std::string(200, 'x'));
    } catch (const std::exception&) {
      ++caught;
    }
  }
  return caught == 10000 && __builtin_wasm_memory_size(0) == pages;
}

// A handler of a pointer or of a virtual base does not bind: the exception goes on outward.
PROBE(probe_pointer_and_virtual_base_pass_by) {
  int passed = 0;
  try {
    try {
      throw Derived();
    } catch (const Shared&) {
      return 0;
    }
  } catch (...) {
    ++passed;
  }
  static Left left;
  try {
    try {
      throw &left;
    } catch (const Left*) {
      return 0;
    }
  } catch (...) {
    ++passed;
  }
  return passed == 2;
}

// Memory: operator new throws when the module's maximum is reached, also from
// inside libc++'s compiled code; the nothrow form returns null; and an exception
// thrown when the heap is full has room.
PROBE(probe_new_throws_bad_alloc) {
  try {
    void* room = ::operator new(opaque(kBeyondMemory));
    ::operator delete(room);
    return 0;
  } catch (const std::bad_alloc&) {
    return 1;
  }
}

PROBE(probe_string_growth_throws_bad_alloc) {
  std::string text = "x";
  try {
    text.resize(opaque(kBeyondMemory));
    return 0;
  } catch (const std::bad_alloc&) {
    return text == "x";
  }
}

PROBE(probe_nothrow_new_is_null) {
  char* room = new (std::nothrow) char[opaque(kBeyondMemory)];
  const int null = kept(room) == nullptr;
  delete[] room;
  char* one = new (std::nothrow) char[opaque(kBeyondMemory)]();
  const int null_too = kept(one) == nullptr;
  ::operator delete[](one, std::nothrow);
  return null && null_too;
}

PROBE(probe_bad_alloc_with_the_heap_full) {
  struct Block {
    Block* next;
  };
  Block* held = nullptr;
  int caught = 0;
  for (const std::size_t size : {std::size_t{1} << 20, std::size_t{4096}, std::size_t{64}, std::size_t{16}}) {
    try {
      for (;;) {
        Block* block = static_cast<Block*>(::operator new(opaque(size)));
        block->next = held;
        held = block;
      }
    } catch (const std::bad_alloc&) {
      ++caught;
    }
  }
  while (held != nullptr) {
    Block* next = held->next;
    ::operator delete(held);
    held = next;
  }
  return caught == 4;
}

PROBE(probe_catch_in_out_of_line_destructor_while_unwinding) { return outer_exception_caught<CatchesOutOfLine>(); }

// ---- What the runtime does not support (each returns 1 while it still does not)

// libc++ is built without exceptions: what it would throw ends the module (the
// test expects the trap).
PROBE(probe_libcxx_length_error) {
  std::string text;
  text.resize(opaque(text.max_size()) + 1);
  return 0;
}

PROBE(probe_libcxx_substr_past_end) {
  const std::string text = "ab";
  return static_cast<int>(text.substr(opaque(3)).size());
}

PROBE(probe_libcxx_stod) {
  return static_cast<int>(std::stod(std::string(opaque(1), 'x')));
}

// The nested exception holds nothing: std::current_exception() is empty.
PROBE(probe_throw_with_nested_holds_nothing) {
  try {
    try {
      throw std::runtime_error("inner");
    } catch (...) {
      std::throw_with_nested(std::logic_error("outer"));
    }
  } catch (const std::logic_error& outer) {
    const auto* nested = dynamic_cast<const std::nested_exception*>(&outer);
    return std::strcmp(outer.what(), "outer") == 0 && nested != nullptr && nested->nested_ptr() == nullptr;
  }
  return 0;
}

// clang 14 at -O2, with the destructor inlined: the outer exception escapes its
// handler (the test expects it out of the call). So no destructor in the
// module's code has a try (the test checks the sources).
PROBE(probe_catch_in_inline_destructor_while_unwinding) { return outer_exception_caught<CatchesInline>(); }

// Empty where it should hold the exception being handled.
PROBE(probe_current_exception_empty) {
  try {
    throw std::runtime_error("held");
  } catch (...) {
    return std::current_exception() == nullptr;
  }
  return 0;
}

// 0 where it should be 1 during the unwinding.
PROBE(probe_uncaught_exceptions_zero_while_unwinding) {
  uncaught_seen = -1;
  try {
    throw_through(0);
  } catch (...) {
  }
  return uncaught_seen == 0;
}
