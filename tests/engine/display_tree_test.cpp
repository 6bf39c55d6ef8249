// The display tree: ownership and z-order by re-insertion, transforms (anchor,
// mirror, rotation, nesting), alpha and tint, as seen in rendered pixels.
#include "display_test_support.hpp"

#include <cmath>

using namespace displaytest;

namespace {

eng::Color toColor(Rgba c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}; }

// A square of one colour centred at (x, y).
eng::Rect* square(eng::Engine& e, eng::Group* parent, float x, float y, float size, Rgba colour, std::string name) {
    eng::Rect* r = e.newRect(parent, size, size, toColor(colour));
    r->x = x;
    r->y = y;
    r->name = std::move(name);
    return r;
}

std::vector<std::string> childNames(const eng::Group& g) {
    std::vector<std::string> out;
    for (size_t i = 0; i < g.numChildren(); ++i) out.push_back(g.child(i)->name);
    return out;
}

}  // namespace

TEST(DisplayTree, ReinsertionMovesToTheFrontAndChangesWhatIsDrawnOnTop) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    eng::Group* g = e.newGroup();
    square(e, g, 100, 100, 40, kRed, "red");
    eng::Rect* green = square(e, g, 110, 100, 40, kGreen, "green");
    square(e, g, 120, 100, 40, kBlue, "blue");
    EXPECT_TRUE(near(host.pixel(115, 100), kBlue));

    g->insert(green);  // already here: to the front
    EXPECT_EQ(childNames(*g), (std::vector<std::string>{"red", "blue", "green"}));
    EXPECT_TRUE(near(host.pixel(115, 100), kGreen));

    g->insert(0, green);  // to the back
    EXPECT_EQ(childNames(*g), (std::vector<std::string>{"green", "red", "blue"}));
    EXPECT_TRUE(near(host.pixel(112, 100), kBlue));
    EXPECT_TRUE(near(host.pixel(85, 100), kRed));

    // Moving into another group takes it out of the first.
    eng::Group* other = e.newGroup();
    other->insert(green);
    EXPECT_EQ(green->parent(), other);
    EXPECT_EQ(childNames(*g), (std::vector<std::string>{"red", "blue"}));
    EXPECT_TRUE(near(host.pixel(125, 100), kGreen));  // the later group is drawn on top
}

TEST(DisplayTree, GroupsOwnTheirChildren) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    eng::Group* outer = e.newGroup();
    eng::Group* inner = e.newGroup(outer);
    eng::Rect* leaf = square(e, inner, 0, 0, 10, kRed, "leaf");
    auto leafAlive = leaf->lifeToken();
    auto innerAlive = inner->lifeToken();

    // A group cannot go inside itself or its own descendants.
    inner->insert(outer);
    EXPECT_EQ(inner->parent(), outer);
    EXPECT_EQ(outer->parent(), e.stage());

    // Released objects live on with their new owner and can be adopted again.
    std::unique_ptr<eng::Node> held = outer->release(inner);
    ASSERT_TRUE(held);
    EXPECT_EQ(inner->parent(), nullptr);
    EXPECT_EQ(outer->numChildren(), 0u);
    EXPECT_FALSE(leafAlive.expired());
    e.stage()->adopt(std::move(held));
    EXPECT_EQ(inner->parent(), e.stage());

    // Removing a group destroys everything in it.
    inner->removeSelf();
    EXPECT_TRUE(innerAlive.expired());
    EXPECT_TRUE(leafAlive.expired());

    eng::Rect* r = square(e, outer, 0, 0, 10, kRed, "r");
    auto rAlive = r->lifeToken();
    outer->removeSelf();
    EXPECT_TRUE(rAlive.expired());
}

TEST(DisplayTree, AnchorsPlaceTheContentBox) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    struct Case {
        float ax, ay;
        float left, top;  // expected stage position of the box's top-left corner
    } cases[] = {
        {0, 0, 200, 100}, {0.5f, 0.5f, 180, 90}, {1, 1, 160, 80}, {-0.5f, 2, 220, 60},
    };
    for (const Case& c : cases) {
        eng::Rect* r = e.newRect(nullptr, 40, 20, {1, 1, 1, 1});
        r->x = 200;
        r->y = 100;
        r->anchorX = c.ax;
        r->anchorY = c.ay;
        eng::Point tl = r->worldTransform().apply({0, 0});
        EXPECT_FLOAT_EQ(tl.x, c.left) << c.ax << "," << c.ay;
        EXPECT_FLOAT_EQ(tl.y, c.top) << c.ax << "," << c.ay;
        EXPECT_TRUE(r->hitTest({c.left + 1, c.top + 1}));
        EXPECT_TRUE(r->hitTest({c.left + 40, c.top + 20}));  // edges count
        EXPECT_FALSE(r->hitTest({c.left - 1, c.top + 1}));
        r->removeSelf();
    }
}

TEST(DisplayTree, MirrorAndRotationTurnTheArtAboutItsAnchor) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    // Left half red, right half blue, 40 x 20.
    writePng(host.assets() / "halves.png", 40, 20, [](int x, int) { return x < 20 ? kRed : kBlue; });
    eng::Image* img = e.newImage(nullptr, "halves.png", 40, 20);
    img->x = 240;
    img->y = 160;
    EXPECT_TRUE(near(host.pixel(230, 160), kRed));
    EXPECT_TRUE(near(host.pixel(250, 160), kBlue));

    img->xScale = -1;  // mirrored about the anchor (the centre)
    EXPECT_TRUE(near(host.pixel(230, 160), kBlue));
    EXPECT_TRUE(near(host.pixel(250, 160), kRed));

    img->xScale = 1;
    img->rotation = 90;  // clockwise on screen: the left half ends up on top
    EXPECT_TRUE(near(host.pixel(240, 150), kRed));
    EXPECT_TRUE(near(host.pixel(240, 170), kBlue));
    EXPECT_TRUE(near(host.pixel(225, 160), kBlack));  // the box is now 20 wide

    // About a corner anchor: the top-left corner stays at (x, y).
    img->anchorX = img->anchorY = 0;
    EXPECT_TRUE(near(host.pixel(230, 170), kRed));   // red now runs down from (240,160), leftwards
    EXPECT_TRUE(near(host.pixel(230, 190), kBlue));
    EXPECT_TRUE(near(host.pixel(250, 170), kBlack));
}

// Along an axis at one picture pixel a device pixel (mirrored, or with the other
// axis stretched), a draw lands on whole pixels as an unmirrored one does: each
// pixel along it is one of the picture's, not a blend of two neighbours, however
// it is placed, and a move of less than a pixel that lands on the same ones
// repaints nothing.
TEST(DisplayTree, AnAxisAtOnePixelAPixelPaintsThePicturesOwnPixels) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    // Each column's red a multiple of 6 and each row's green of 12: a blend of
    // two neighbours is neither.
    writePng(host.assets() / "steps.png", 40, 20, [](int x, int y) { return Rgba{x * 6, y * 12, 90, 255}; });
    eng::Image* img = e.newImage(nullptr, "steps.png", 40, 20);
    img->x = 240.3f;
    img->y = 160.4f;
    for (const auto& [sx, sy] : std::vector<std::pair<float, float>>{{-1, 1}, {1, -1}, {-1, -1}, {1.3f, 1}, {-1.3f, -1}}) {
        SCOPED_TRACE(testing::Message() << "scale " << sx << ", " << sy);
        img->xScale = sx;
        img->yScale = sy;
        e.render();
        const bool across = std::fabs(sx) == 1;
        for (int y = 152; y < 169; ++y)
            for (int x = 222; x < 259; ++x) {
                const Rgba p = host.pixelOfLastFrame(x, y);
                ASSERT_TRUE((!across || p.r % 6 == 0) && p.g % 12 == 0)
                    << "a blended pixel at " << x << ", " << y << ": " << p;
            }
        img->y += 0.05f;
        e.render();
        EXPECT_EQ(e.renderer().lastPaintedPixels(), 0);
        img->y -= 0.05f;
    }
}

TEST(DisplayTree, NestedTransformsCompose) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    eng::Group* outer = e.newGroup();
    outer->x = 100;
    outer->y = 50;
    outer->rotation = 90;
    eng::Group* inner = e.newGroup(outer);
    inner->x = 20;
    inner->xScale = 2;
    inner->yScale = 3;
    eng::Rect* r = square(e, inner, 10, 5, 2, kWhite, "r");
    // In inner: (10, 5); scaled: (20, 15); plus inner's x: (40, 15);
    // turned 90 degrees clockwise: (-15, 40); plus outer's place: (85, 90).
    eng::Point centre = r->worldTransform().apply({1, 1});
    EXPECT_NEAR(centre.x, 85, 1e-4);
    EXPECT_NEAR(centre.y, 90, 1e-4);
    EXPECT_TRUE(near(host.pixel(85, 90), kWhite));
    // 2 x 2 units become 6 x 4 pixels after the scale and the quarter turn.
    EXPECT_TRUE(near(host.pixel(82, 89), kWhite));
    EXPECT_TRUE(near(host.pixel(80, 90), kBlack));
    EXPECT_TRUE(r->hitTest({87.5f, 91.5f}));
    EXPECT_FALSE(r->hitTest({85, 93}));
}

TEST(DisplayTree, AlphaMultipliesDownTheTreeAndTintMultipliesColours) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    eng::Group* g = e.newGroup();
    g->alpha = 0.5f;
    eng::Rect* r = square(e, g, 100, 100, 20, kWhite, "r");
    r->alpha = 0.5f;
    EXPECT_FLOAT_EQ(r->worldAlpha(), 0.25f);
    EXPECT_TRUE(near(host.pixel(100, 100), {64, 64, 64}, 4));

    writeSolid(host.assets() / "white.png", 8, 8, kWhite);
    eng::Image* img = e.newImage(nullptr, "white.png", 20, 20);
    img->x = 300;
    img->y = 100;
    img->tint = {0, 0.471f, 0, 1};
    EXPECT_TRUE(near(host.pixel(300, 100), {0, 120, 0}, 3));

    g->isVisible = false;
    EXPECT_FALSE(r->effectivelyVisible());
    EXPECT_TRUE(near(host.pixel(100, 100), kBlack));
}

TEST(DisplayTree, DumpListsTheTreeInDrawingOrder) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    eng::Group* g = e.newGroup();
    g->name = "scene";
    square(e, g, 10, 20, 4, kRed, "back")->alpha = 0.5f;
    eng::Rect* front = square(e, g, 30, 40, 4, kRed, "front");
    front->isVisible = false;
    front->rotation = 45;
    std::string dump = e.dumpTree();
    EXPECT_NE(dump.find("stage Group"), std::string::npos) << dump;
    size_t scene = dump.find("\n  scene Group x=0 y=0 alpha=1");
    size_t back = dump.find("\n    back Rect x=10 y=20 alpha=0.5 size=4x4");
    size_t frontAt = dump.find("\n    front Rect x=30 y=40 rotation=45 alpha=1 hidden size=4x4");
    ASSERT_NE(scene, std::string::npos) << dump;
    ASSERT_NE(back, std::string::npos) << dump;
    ASSERT_NE(frontAt, std::string::npos) << dump;
    EXPECT_LT(scene, back);
    EXPECT_LT(back, frontAt);
}

TEST(DisplayTree, StronglyShrunkPicturesShowTheirAverageColour) {
    DisplayHost host;
    eng::Engine& e = host.engine();
    // Fine black and white stripes drawn 8 times smaller come out grey, not in stripes.
    writePng(host.assets() / "stripes.png", 128, 128, [](int x, int) { return x % 2 ? kWhite : kBlack; });
    eng::Image* img = e.newImage(nullptr, "stripes.png", 16, 16);
    img->x = img->y = 100;
    for (int x = 93; x < 107; ++x) EXPECT_TRUE(near(host.pixel(x, 100), {128, 128, 128}, 8)) << x;
    // At full size the stripes stay.
    img->xScale = img->yScale = 8;
    EXPECT_FALSE(near(host.pixel(100, 100), host.pixelOfLastFrame(101, 100), 100));
}
