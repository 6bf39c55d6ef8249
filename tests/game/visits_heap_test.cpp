// Two hundred visits of scene 1 from the title leave the heap as it stood after
// the fiftieth: a visit keeps nothing behind (no log of calls or loads, no object
// or art of a scene that has gone). The game is made as the program makes it,
// without the inspection a test may switch on.
//
// What is counted: under AddressSanitizer its allocator's count of the bytes the
// program holds, exact for every allocation, the C libraries' included. Otherwise
// the bytes held through C++ new, counted here (also exact), where the game's own
// objects, logs and lists live. malloc's own figure (mallinfo2) is no use here: it
// counts the blocks each thread keeps cached for reuse as held, and so moves by
// megabytes from one moment to the next.
#include "game/game.hpp"
#include "support/game_fixture.hpp"

#include <eng/engine.hpp>
#include <eng/scene.hpp>
#include <eng/testaudio.hpp>

#include <gtest/gtest.h>

#include <malloc.h>  // malloc_usable_size

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
namespace {
std::atomic<long long> cppHeldBytes{0};
}

// The replaceable global new and delete, counting what they hand out; the
// standard library's other forms (arrays, sized and nothrow) go through these.
// They are malloc and free underneath, which the compiler's pairing check cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    cppHeldBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    cppHeldBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop
#endif

namespace {

// Bytes held: every allocation under AddressSanitizer, those of C++ new otherwise.
long long heldBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return cppHeldBytes.load();
#endif
}

// The count once the picture decoders have finished what the last scene asked of
// them ahead of need (a file waiting to be decoded is held on the heap until a
// worker has decoded it, or until nobody wants it).
long long settledHeldBytes(eng::Engine& engine) {
    engine.waitForDecodes();
    return heldBytes();
}

bool tapNamed(game::Game& game, const char* name) {
    eng::Node* node = enginetest::HeadlessEngine::findIn(game.engine().stage(), name);
    if (!node) return false;
    game.engine().touch(eng::TouchPhase::Began, node->x, node->y);
    game.engine().advance(100);
    game.engine().touch(eng::TouchPhase::Ended, node->x, node->y);
    return true;
}

// From the title into scene 1 by its thumbnail and back by the back button.
void visitScene1(game::Game& game) {
    eng::Engine& engine = game.engine();
    ASSERT_TRUE(tapNamed(game, "puz1"));
    engine.advance(1200);
    ASSERT_EQ(engine.scenes().currentName(), "puzzle1");
    engine.touch(eng::TouchPhase::Began, 443, 295);
    engine.touch(eng::TouchPhase::Ended, 443, 295);
    engine.advance(1300);
    ASSERT_EQ(engine.scenes().currentName(), "title");
}

TEST(VisitsHeap, TwoHundredVisitsOfScene1KeepTheHeapFlat) {
    testsupport::TempDir dir;
    eng::HostConfig host = enginetest::headlessConfig(dir.path());
    host.recordAssets = false;  // as the program makes it; the audio log is not started either
    game::Game game({host, std::nullopt});
    game.start();
    game.engine().advance(testsupport::TestGame::titleShownAt);
    ASSERT_EQ(game.engine().scenes().currentName(), "title");
    // The music's decode, on a thread of its own since launch, has finished and
    // been taken by a tick.
    eng::testaudio::decoded(game.engine().audio(), game.context().backgroundMusic);
    game.engine().step();

    // Some visits first, so that what is made once and kept (fonts, caches) is there.
    constexpr int kWarmUp = 50, kVisits = 200;
    long long afterWarmUp = 0;
    for (int visit = 1; visit <= kVisits; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        visitScene1(game);
        if (HasFatalFailure()) return;
        if (visit == kWarmUp) afterWarmUp = settledHeldBytes(game.engine());
    }
    const long long growth = settledHeldBytes(game.engine()) - afterWarmUp;
    const int visits = kVisits - kWarmUp;
    std::printf("over visits %d to %d the heap moved by %+lld bytes (%+lld a visit)\n", kWarmUp, kVisits, growth,
                growth / visits);
    // The logs that used to grow took 19 KB a visit; a scene object left alive
    // takes more. This allows well under 500 bytes a visit.
    EXPECT_LT(growth, 64 * 1024) << "the heap grew over " << visits << " visits";
}

}  // namespace
