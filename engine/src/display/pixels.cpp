// Pixel memory: not cleared when it is made (every decoder writes each byte), and
// mapped straight from the system when large, so that a released picture gives its
// memory back at once instead of waiting in the allocator's free lists.
#include <eng/render.hpp>

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

namespace eng {

namespace {

// The sanitizers watch heap blocks only; under them every buffer comes from the heap.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapLarge = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMapLarge = false;
#else
constexpr bool kMapLarge = true;
#endif
#else
constexpr bool kMapLarge = true;
#endif

constexpr size_t kMapFrom = 1024 * 1024;
constexpr size_t kHuge = 2 * 1024 * 1024;

// Maps `size` bytes aligned to a huge page and asks for huge pages for the whole
// ones of them: a fresh page costs a fault, and a huge one faults in once for 512.
// The tail beyond the last whole huge page stays in small pages, so nothing more
// than the size is ever resident.
std::uint8_t* mapPixels(size_t size, size_t& mapped) {
    const size_t span = size + kHuge;
    void* p = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    auto base = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (base + kHuge - 1) & ~(kHuge - 1);
    const size_t page = 4096;
    const std::uintptr_t end = (aligned + size + page - 1) & ~(page - 1);
    if (aligned > base) ::munmap(p, aligned - base);
    if (base + span > end) ::munmap(reinterpret_cast<void*>(end), base + span - end);
    if (size >= kHuge) ::madvise(reinterpret_cast<void*>(aligned), size & ~(kHuge - 1), MADV_HUGEPAGE);
    mapped = end - aligned;
    return reinterpret_cast<std::uint8_t*>(aligned);
}

}  // namespace

PixelBuffer::PixelBuffer(int width, int height, int channels, size_t extra) {
    if (width <= 0 || height <= 0 || channels <= 0) return;
    const auto w = static_cast<unsigned long long>(width), h = static_cast<unsigned long long>(height);
    const unsigned long long pitch = w * static_cast<unsigned long long>(channels);
    if (pitch > std::numeric_limits<size_t>::max() / h) return;
    const unsigned long long bytes = pitch * h + extra;
    if (bytes < extra || bytes > (1ull << 34)) return;
    const auto size = static_cast<size_t>(bytes);
    capacity_ = size;
    if (kMapLarge && size >= kMapFrom) {
        data_ = mapPixels(size, capacity_);
        if (!data_) return;
        mapped_ = true;
    } else {
        data_ = static_cast<std::uint8_t*>(std::malloc(size));
        if (!data_) return;
    }
    width_ = width;
    height_ = height;
    channels_ = channels;
    pitch_ = static_cast<size_t>(pitch);
}

PixelBuffer::PixelBuffer(PixelBuffer&& o) noexcept { *this = std::move(o); }

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& o) noexcept {
    if (this == &o) return *this;
    release();
    data_ = std::exchange(o.data_, nullptr);
    capacity_ = std::exchange(o.capacity_, 0);
    mapped_ = std::exchange(o.mapped_, false);
    width_ = std::exchange(o.width_, 0);
    height_ = std::exchange(o.height_, 0);
    channels_ = std::exchange(o.channels_, 0);
    pitch_ = std::exchange(o.pitch_, 0);
    return *this;
}

PixelBuffer::~PixelBuffer() { release(); }

void PixelBuffer::release() {
    if (data_) {
        if (mapped_) {
            ::munmap(data_, capacity_);
        } else {
            std::free(data_);
        }
    }
    data_ = nullptr;
    capacity_ = 0;
    mapped_ = false;
    width_ = height_ = channels_ = 0;
    pitch_ = 0;
}

}  // namespace eng
