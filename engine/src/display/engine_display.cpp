// The engine's display calls: making display objects, loading art, the letterbox,
// drawing frames, screenshots and tree dumps.
#include "../engine_impl.hpp"

#include <eng/assets.hpp>
#include <eng/render.hpp>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace eng {

// ---- the display's part of the engine's life ----

void Engine::Impl::startDisplay() {
    // The renderer is made first and stopDisplay lets it go last, so it exists for the whole life
    // of the assets; keep the two orders mirrored.
    renderer = std::make_unique<Renderer>(engine.config());
    assets = std::make_unique<Assets>(engine, engine.config().assetDir);
}

void Engine::Impl::stopDisplay() {
    assets.reset();
    renderer.reset();
}

// Does nothing before startDisplay or after stopDisplay, when there is no renderer.
void Engine::Impl::tickDisplay(double ms) {
    if (renderer) renderer->advanceSprites(ms);
}

// Neither accessor checks its pointer, so both may be called only between startDisplay and
// stopDisplay.
Renderer& Engine::renderer() { return *impl_->renderer; }
Assets& Engine::assets() { return *impl_->assets; }

// ---- display objects ----

namespace {

// Hands a new node to its group and gives back a plain pointer to it. A null parent means the
// stage, so one of the two must exist. The caller does not own what it gets: ownership has gone to
// the group.
template <class T>
T* place(Group* parent, Group* stage, std::unique_ptr<T> node) {
    // Read before the move, which gives the node away.
    T* raw = node.get();
    (parent ? parent : stage)->adopt(std::move(node));
    return raw;
}

}  // namespace

Group* Engine::newGroup(Group* parent) { return place(parent, stage_, std::make_unique<Group>(*this)); }

Image* Engine::newImage(Group* parent, const std::string& file, float width, float height) {
    return place(parent, stage_, std::make_unique<Image>(*this, assets().texture(file), width, height));
}

Image* Engine::newImage(Group* parent, ImageSheetRef sheet, int frame) {
    return place(parent, stage_, std::make_unique<Image>(*this, std::move(sheet), frame));
}

Sprite* Engine::newSprite(Group* parent, ImageSheetRef sheet, SpriteSequence sequence) {
    return place(parent, stage_, std::make_unique<Sprite>(*this, std::move(sheet), std::move(sequence)));
}

Text* Engine::newText(Group* parent, const std::string& text, TextStyle style) {
    return place(parent, stage_, std::make_unique<Text>(*this, text, std::move(style)));
}

Rect* Engine::newRect(Group* parent, float width, float height, Color fill) {
    return place(parent, stage_, std::make_unique<Rect>(*this, width, height, fill));
}

ImageSheetRef Engine::newImageSheet(const std::string& file, const SheetDefinition& definition) {
    return assets().imageSheet(file, definition);
}

MaskRef Engine::loadMask(const std::string& file) { return assets().mask(file); }

ImagePrefetch Engine::prefetchImages(const std::vector<std::string>& pictures, const std::vector<std::string>& masks) {
    return assets().prefetch(pictures, masks);
}

// Works out the matrix from the node's parent to device pixels; the node's own transform is left
// out of it.
ImagePrefetch Engine::prefetchImages(const Node& node) {
    Affine toDevice = impl_->renderer->stageToDevice();
    std::vector<const Group*> above;
    for (const Group* g = node.parent(); g; g = g->parent()) above.push_back(g);
    // The ancestors were gathered from the nearest outwards, so they are multiplied in from the
    // far end: for a node in B, in A, in the stage, the result is stageToDevice * stage * A * B.
    // The other order would place the node wrongly as soon as a group turns or scales.
    for (auto it = above.rbegin(); it != above.rend(); ++it) toDevice = toDevice * (*it)->localTransform();
    return assets().prefetch(node, toDevice);
}

void Engine::waitForDecodes() { assets().waitForDecodes(); }

// ---- the letterbox ----

float Engine::contentScale() const { return impl_->renderer->contentScale(); }

void Engine::resize(int windowWidth, int windowHeight) { impl_->renderer->resize(windowWidth, windowHeight); }

Point Engine::windowToStage(float px, float py) const { return impl_->renderer->windowToStage(px, py); }

std::string Engine::densitySuffix() const { return impl_->assets->densitySuffix(); }

std::string Engine::resolveAsset(const std::string& file) const { return impl_->assets->resolve(file); }

// ---- frames ----

namespace {

// A masked image this frame shows whose masked copy is to be baked first.
struct MaskBake {
    // Not owned: the list lives for one drawFrame, and the tree must not lose nodes meanwhile.
    Image* image;
    Affine toDevice;
};

// Starts the decodes of the pictures this frame will show, so that they run side
// by side before the drawing waits for them, and lists the masked copies to bake.
// Hidden, clear and off-screen ones wait until they are shown.
void prepareShown(Node& n, float parentAlpha, const Affine& parent, float frameW, float frameH,
                  std::vector<MaskBake>& bakes) {
    // Alpha multiplies down the tree: a child at 0.5 in a group at 0.5 arrives here as 0.25. A
    // hidden or clear group returns at once, which skips everything under it.
    const float a = parentAlpha * n.alpha;
    if (!n.isVisible || a <= 0) return;
    if (n.isGroup()) {
        const Affine m = parent * n.localTransform();
        auto& g = static_cast<Group&>(n);
        for (size_t i = 0; i < g.numChildren(); ++i) prepareShown(*g.child(i), a, m, frameW, frameH, bakes);
        return;
    }
    auto* image = dynamic_cast<Image*>(&n);
    if (!image || !image->texture()) return;
    // A stale mask keeps an image going past the next check even when its texture is ready, as the
    // masked copy still has to be listed.
    const bool bake = image->maskStale();
    if (!bake && image->texture()->isReady()) return;  // most of a frame's: placed only where there is work
    const Affine m = parent * n.localTransform();
    const float w = n.contentWidth(), h = n.contentHeight();
    // All four corners are needed because a turned image's outermost points can be any of them;
    // the box around them is what is held against the frame.
    const Point c[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({w, h}), m.apply({0, h})};
    float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (const Point& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // The comparisons are strict, so a box that only touches the edge counts as shown: in a frame
    // 960 wide, x0 = 960 is prepared and x0 = 961 is not.
    if (x1 < 0 || y1 < 0 || x0 > frameW || y0 > frameH) return;
    image->texture()->prepare(image->sampleLevel(m));
    if (bake) bakes.push_back({image, m});
}

// The masked copies this frame needs, baked side by side (the pieces of a puzzle
// all at once when it is first shown) once their art has decoded.
void bakeMasks(Renderer& r, const std::vector<MaskBake>& bakes, double nowMs) {
    if (bakes.size() < 2) return;  // one alone is baked as it is drawn
    for (const MaskBake& b : bakes) b.image->texture()->pixels();  // waits for the art, here
    // The walk reaches each image once, so no two items bake the same Image object.
    r.inParallel(static_cast<int>(bakes.size()), [&](int i) {
        const MaskBake& b = bakes[static_cast<size_t>(i)];
        b.image->bakeMaskFor(b.toDevice, nowMs);
    });
}

// Draws one frame for both render and screenshot; only `present` differs. Decodes are started and
// masks baked before renderFrame, so the drawing finds that work begun or done.
void drawFrame(Engine& engine, Engine::Impl& impl, bool present) {
    Renderer& r = *impl.renderer;
    std::vector<MaskBake> bakes;
    // The walk starts at full alpha with the stage-to-device matrix, so its boxes come out in
    // device pixels, the same unit as the frame size passed along.
    prepareShown(*engine.stage(), 1, r.stageToDevice(), static_cast<float>(r.pixelWidth()),
                 static_cast<float>(r.pixelHeight()), bakes);
    bakeMasks(r, bakes, engine.now());
    r.setClock(engine.now());
    impl.assets->releaseUnused(engine.now());
    // Alerts are not nodes of the stage, so prepareShown does not see them; they are drawn through
    // this callback, in screenshots too.
    impl.renderer->renderFrame(*engine.stage(), [&](RenderContext& rc) {
        if (impl.alerts) detail::drawAlerts(*impl.alerts, rc);
    }, present);
}

}  // namespace

void Engine::render() {
    if (stage_) drawFrame(*this, *impl_, true);
}

bool Engine::screenshot(const std::string& pngPath, std::string* error) {
    // Holds the reason for whichever step would fail next, and is reported only if `ok` stays
    // false.
    std::string why = "there is no stage";
    bool ok = false;
    if (stage_) {
        Renderer& r = *impl_->renderer;
        drawFrame(*this, *impl_, false);
        std::string png;
        why = "the frame cannot be made into a PNG picture";
        // The file is written only if the encoding worked; a failed encoding leaves the message
        // set above, while writeWhole is given `why` to put its own there.
        ok = r.encodeFrame(png) && detail::writeWhole(pngPath, png, &why);
        // The frame above was drawn with `present` false, so a window gets one here, whether or
        // not the file could be written.
        if (!r.isHeadless()) r.renderFrame(*stage_, nullptr, true);
    }
    if (!ok) warn("cannot write screenshot " + pngPath + " (" + why + ")");
    // On success *error is left as it was.
    if (!ok && error) *error = why;
    return ok;
}

// ---- tree dumps ----

namespace {

// %g keeps six significant digits and drops trailing zeros, so 0.1f reads 0.1 and 1234567 reads
// 1.23457e+06.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

std::string assetName(const std::string& path, const std::string& dir) {
    // The slash is part of the comparison, so with the folder "art", "art/ship.png" becomes
    // "ship.png" but "art2/ship.png" stays whole.
    if (!dir.empty() && path.compare(0, dir.size() + 1, dir + "/") == 0) return path.substr(dir.size() + 1);
    return path;
}

// A local box through the object's transform to the stage, as "x0,y0,x1,y1".
std::string stageBox(const Node& n, Bounds local) {
    const Affine m = n.worldTransform();
    // Starts inside out, so that the first corner sets all four sides. The result is upright even
    // for a turned object: a 100 x 20 box under a transform taking (x, y) to (-y, x) spans -20 to
    // 0 across and 0 to 100 down.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Point p : {Point{local.x0, local.y0}, Point{local.x1, local.y0}, Point{local.x0, local.y1},
                    Point{local.x1, local.y1}}) {
        const Point q = m.apply(p);
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    return num(x0) + ',' + num(y0) + ',' + num(x1) + ',' + num(y1);
}

// Writes one line for the node, then its children in order, each level two spaces further in.
void dumpNode(const Node& n, int depth, const std::string& dir, std::ostringstream& out) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << (n.name.empty() ? "-" : n.name) << ' ';
    // The first cast that fits names the node, so a type derived from another in this chain has to
    // be asked before it.
    if (auto* s = dynamic_cast<const Sprite*>(&n)) {
        out << "Sprite \"" << s->sequence().name << "\" frame " << s->frame() << (s->isPlaying() ? " playing" : "");
    } else if (auto* i = dynamic_cast<const Image*>(&n)) {
        out << "Image";
        if (i->texture()) out << " \"" << assetName(i->texture()->path(), dir) << '"';
        if (i->frame()) out << " frame " << i->frame();
        if (i->mask()) out << " masked";
    } else if (auto* t = dynamic_cast<const Text*>(&n)) {
        out << "Text \"" << t->text() << '"';
    } else if (dynamic_cast<const Rect*>(&n)) {
        out << "Rect";
    } else {
        out << (n.isGroup() ? "Group" : "Node");
    }
    out << " x=" << num(n.x) << " y=" << num(n.y);
    // Scale and rotation are written only when they differ from 1 and 0; a line without them means
    // the defaults.
    if (n.xScale != 1 || n.yScale != 1) out << " scale=" << num(n.xScale) << ',' << num(n.yScale);
    if (n.rotation != 0) out << " rotation=" << num(n.rotation);
    out << " alpha=" << num(n.alpha);
    if (!n.isVisible) out << " hidden";
    if (!n.isGroup()) out << " size=" << num(n.contentWidth()) << 'x' << num(n.contentHeight());
    // What is shown: its box on the stage, and a text's letters in it.
    if (!n.isGroup() && n.effectivelyVisible() && n.worldAlpha() > 0) {
        out << " bounds=" << stageBox(n, {0, 0, n.contentWidth(), n.contentHeight()});
        if (auto* t = dynamic_cast<const Text*>(&n)) out << " ink=" << stageBox(n, t->inkBounds());
    }
    out << '\n';
    if (n.isGroup()) {
        const auto& g = static_cast<const Group&>(n);
        for (size_t k = 0; k < g.numChildren(); ++k) dumpNode(*g.child(k), depth + 1, dir, out);
    }
}

}  // namespace

// Gives an empty string when there is no stage.
std::string Engine::dumpTree() const {
    std::ostringstream out;
    if (stage_) dumpNode(*stage_, 0, config_.assetDir, out);
    return out.str();
}

}  // namespace eng
