// The handles that own loaded surfaces, sounds and music: each resource is
// freed exactly once, when its last owner lets go, and never when empty.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "engine/ImageSequence.h"
#include "engine/Owned.h"
#include "TestSupport.h"

namespace {

struct Resource {
    int frees = 0;
};
void release(Resource* resource) { ++resource->frees; }
using OwnedResource = Owned<Resource, release>;

// A raw pointer handed out by a temporary would dangle the moment it is
// taken; a live handle lends it; nothing copies a handle.
static_assert(std::is_convertible_v<const OwnedSurface&, SDL_Surface*>);
static_assert(!std::is_convertible_v<OwnedSurface&&, SDL_Surface*>);
static_assert(!std::is_copy_constructible_v<OwnedSurface> && !std::is_copy_assignable_v<OwnedSurface>);
static_assert(std::is_nothrow_move_constructible_v<OwnedMusic> && std::is_nothrow_move_assignable_v<OwnedChunk>);

TEST(Owned, FreesEachResourceOnceWhateverPathItTakes) {
    struct Case {
        const char* name;
        void (*use)(Resource& first, Resource& second);
        int firstFrees, secondFrees;
    };
    const Case cases[] = {
        {"goes out of scope", [](Resource& a, Resource&) { OwnedResource held(&a); }, 1, 0},
        {"moved into another handle",
         [](Resource& a, Resource&) {
             OwnedResource held(&a);
             OwnedResource taker(std::move(held));
             EXPECT_EQ(static_cast<Resource*>(held), nullptr);
         },
         1, 0},
        {"moved over a handle that held something",
         [](Resource& a, Resource& b) {
             OwnedResource held(&a);
             OwnedResource other(&b);
             other = std::move(held);
             EXPECT_EQ(b.frees, 1) << "the overwritten resource goes at once";
         },
         1, 1},
        {"moved onto itself",
         [](Resource& a, Resource&) {
             OwnedResource held(&a);
             OwnedResource& same = held;
             held = std::move(same);
             EXPECT_EQ(static_cast<Resource*>(held), &a);
         },
         1, 0},
        {"reset to another",
         [](Resource& a, Resource& b) {
             OwnedResource held(&a);
             held.reset(&b);
             EXPECT_EQ(a.frees, 1) << "reset frees at once";
         },
         1, 1},
        {"released", [](Resource& a, Resource&) { EXPECT_EQ(OwnedResource(&a).release(), &a); }, 0, 0},
        {"empty, reset and moved", [](Resource&, Resource&) {
             OwnedResource empty;
             empty.reset();
             OwnedResource other(std::move(empty));
         },
         0, 0},
    };
    for (const Case& c : cases) {
        Resource first, second;
        c.use(first, second);
        EXPECT_EQ(first.frees, c.firstFrees) << c.name;
        EXPECT_EQ(second.frees, c.secondFrees) << c.name;
    }
}

// A back-and-forth animation: repeats show the very surface of their first
// showing, and each surface is freed once. SDL frees a surface only when its
// reference count falls to zero, so extra references (one per showing) show
// every free without the memory going.
TEST(ImageSequence, RepeatsShareTheirSurfaceAndEachIsFreedOnce) {
    ASSERT_NE(openTestScreen(), nullptr);
    SDL_Surface* first = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0, 0, 0, 0);
    SDL_Surface* second = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0, 0, 0, 0);
    ASSERT_TRUE(first && second);
    first->refcount += 3;
    second->refcount += 3;
    {
        ImageSequence frames;
        frames.add(OwnedSurface(first));
        frames.add(OwnedSurface(second));
        frames.repeat(0);
        frames.repeat(1);
        frames.repeat(2);
        ASSERT_EQ(frames.size(), 5u);
        SDL_Surface* const expected[5] = {first, second, first, second, first};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(frames[i], expected[i]) << i;
            EXPECT_EQ(frames.data()[i], expected[i]) << i;
        }
        ImageSequence moved = std::move(frames);
        EXPECT_EQ(moved[4], first);
    }
    EXPECT_EQ(first->refcount, 3);
    EXPECT_EQ(second->refcount, 3);
    for (SDL_Surface* surface : {first, second})
        while (surface->refcount > 1) SDL_FreeSurface(surface);
    SDL_FreeSurface(first);
    SDL_FreeSurface(second);
}

}  // namespace
