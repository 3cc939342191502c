// The module's allocation functions. Debian's libc++ for wasm32 is built without
// exceptions, so its operator new returns null when memory runs out, and the code
// compiled for the page takes that pointer as memory and writes over whatever
// stands at address 0. These throw std::bad_alloc instead, through the module's
// exception runtime (wasm_exceptions.cpp), as the language has them do; the
// nothrow forms return null. The module's memory has a maximum (web/CMakeLists.txt),
// so a request too large for it ends in bad_alloc, which lotvista_web.cpp turns
// into the page's message.
#include <cstdlib>
#include <new>

namespace {

void* allocate(std::size_t size) noexcept { return std::malloc(size == 0 ? 1 : size); }

void* allocate(std::size_t size, std::align_val_t alignment) noexcept {
  const std::size_t align = static_cast<std::size_t>(alignment) < sizeof(void*)
                                ? sizeof(void*)
                                : static_cast<std::size_t>(alignment);
  void* room = nullptr;
  return posix_memalign(&room, align, size == 0 ? 1 : size) == 0 ? room : nullptr;
}

template <typename... Alignment>
void* allocate_or_throw(std::size_t size, Alignment... alignment) {
  void* room = allocate(size, alignment...);
  if (room == nullptr) throw std::bad_alloc();
  return room;
}

}  // namespace

void* operator new(std::size_t size) { return allocate_or_throw(size); }
void* operator new[](std::size_t size) { return allocate_or_throw(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocate_or_throw(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocate_or_throw(size, alignment); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, alignment);
}

void operator delete(void* room) noexcept { std::free(room); }
void operator delete[](void* room) noexcept { std::free(room); }
void operator delete(void* room, std::size_t) noexcept { std::free(room); }
void operator delete[](void* room, std::size_t) noexcept { std::free(room); }
void operator delete(void* room, const std::nothrow_t&) noexcept { std::free(room); }
void operator delete[](void* room, const std::nothrow_t&) noexcept { std::free(room); }
void operator delete(void* room, std::align_val_t) noexcept { std::free(room); }
void operator delete[](void* room, std::align_val_t) noexcept { std::free(room); }
void operator delete(void* room, std::size_t, std::align_val_t) noexcept { std::free(room); }
void operator delete[](void* room, std::size_t, std::align_val_t) noexcept { std::free(room); }
void operator delete(void* room, std::align_val_t, const std::nothrow_t&) noexcept { std::free(room); }
void operator delete[](void* room, std::align_val_t, const std::nothrow_t&) noexcept { std::free(room); }
