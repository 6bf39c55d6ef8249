// Display objects and groups: ownership, z-order, transforms, hit tests and the
// per-object part of touch dispatch.
#include <eng/engine.hpp>
#include <eng/input.hpp>
#include <eng/render.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Translation, rotation (degrees, clockwise on a y-down stage) and scale.
Affine placement(float x, float y, float rotation, float xScale, float yScale) {
    float r = rotation * kPi / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {c * xScale, s * xScale, -s * yScale, c * yScale, x, y};
}

struct Box {
    float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest(), maxY = std::numeric_limits<float>::lowest();
    bool empty() const { return minX > maxX; }
    void add(Point p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
};

// The bounds of a node's content in its own local units: its content box, or for
// a group the union of its children's boxes placed in the group.
Box localBounds(const Node& node);

void addPlacedBounds(Box& into, const Node& child) {
    Box b = localBounds(child);
    if (b.empty()) return;
    Affine m = child.localTransform();
    into.add(m.apply({b.minX, b.minY}));
    into.add(m.apply({b.maxX, b.minY}));
    into.add(m.apply({b.minX, b.maxY}));
    into.add(m.apply({b.maxX, b.maxY}));
}

Box localBounds(const Node& node) {
    Box b;
    if (node.isGroup()) {
        const auto& g = static_cast<const Group&>(node);
        for (size_t i = 0; i < g.numChildren(); ++i) addPlacedBounds(b, *g.child(i));
    } else {
        b.add({0, 0});
        b.add({node.contentWidth(), node.contentHeight()});
    }
    return b;
}

}  // namespace

// ---- Node ----

Node::Node(Engine& engine) : engine_(&engine) {}

Node::~Node() {
    life_.reset();
    engine_->nodeDestroyed(this);
}

void Node::removeSelf() {
    if (parent_) parent_->remove(this);
}

HandlerId Node::addTouch(TouchHandler handler) {
    HandlerId id = nextTouchId_++;
    // The handler runs in the scope current now (runtime/input.cpp's dispatch relies on it).
    if (handler) touch_.push_back({id, engine_->currentScope(), std::make_shared<TouchHandler>(std::move(handler))});
    return id;
}

void Node::removeTouch(HandlerId id) {
    std::erase_if(touch_, [id](const Handler& h) { return h.id == id; });
}

void Node::removeAllTouch() { touch_.clear(); }

void Node::setMask(MaskRef mask) {
    mask_ = std::move(mask);
    maskChanged();
}

Affine Node::localTransform() const {
    Affine m = placement(x, y, rotation, xScale, yScale);
    if (isGroup()) return m;
    // Local (0,0) is the content box's top-left; the anchor point sits at (x, y).
    float ax = anchorX * contentWidth(), ay = anchorY * contentHeight();
    m.tx -= m.a * ax + m.c * ay;
    m.ty -= m.b * ax + m.d * ay;
    return m;
}

Affine Node::worldTransform() const {
    Affine m = localTransform();
    for (const Group* g = parent_; g; g = g->parent()) m = g->localTransform() * m;
    return m;
}

bool Node::effectivelyVisible() const {
    const Node* n = this;
    for (; n; n = n->parent_) {
        if (!n->isVisible) return false;
        if (!n->parent_) break;
    }
    // Only what hangs from the stage is shown.
    return n == engine_->stage();
}

float Node::worldAlpha() const {
    float a = 1;
    for (const Node* n = this; n; n = n->parent_) a *= n->alpha;
    return a;
}

bool Node::hitTest(Point stagePoint) const {
    Point p = worldTransform().inverse().apply(stagePoint);
    float w = contentWidth(), h = contentHeight();
    // Edges count: a zero-area object is hit only on its outline, a mirrored or
    // collapsed transform (det 0) maps everything to the origin.
    if (!(p.x >= 0 && p.y >= 0 && p.x <= w && p.y <= h)) return false;
    if (isHitTestMasked && mask_) {
        // The mask's pixel under the point, with its centre at the content
        // centre plus the mask offset.
        float mx = p.x - (w / 2 + maskX - mask_->width / 2.0f);
        float my = p.y - (h / 2 + maskY - mask_->height / 2.0f);
        int ix = static_cast<int>(std::floor(mx)), iy = static_cast<int>(std::floor(my));
        return mask_->at(ix, iy) >= 128;
    }
    return true;
}

void Node::draw(RenderContext&, const Affine&, float) {}

bool Node::dispatchTouch(TouchEvent& event) {
    std::weak_ptr<const int> alive = life_;
    std::vector<HandlerId> ids;
    ids.reserve(touch_.size());
    for (const Handler& h : touch_) ids.push_back(h.id);
    for (HandlerId id : ids) {
        if (alive.expired()) return false;
        auto it = std::find_if(touch_.begin(), touch_.end(), [id](const Handler& h) { return h.id == id; });
        if (it == touch_.end()) continue;  // removed by an earlier handler
        // Shared: the handler may remove itself (or destroy this object) while it runs.
        std::shared_ptr<TouchHandler> fn = it->fn;
        event.target = this;
        bool consumed = false;
        engine_->inScope(it->scope, [&] { consumed = (*fn)(event); });
        if (consumed) return true;
    }
    return false;
}

// ---- Group ----

Group::Group(Engine& engine) : Node(engine) {}

Group::~Group() {
    // Front to back, each child detached before it goes, so none sees a half-made group.
    while (!children_.empty()) {
        std::unique_ptr<Node> child = std::move(children_.back());
        children_.pop_back();
        child->parent_ = nullptr;
        child.reset();
    }
}

bool Group::contains(const Node* n) const {
    // By address only: n may be a pointer to an object that is gone.
    return n && std::any_of(children_.begin(), children_.end(),
                            [n](const std::unique_ptr<Node>& c) { return c.get() == n; });
}

void Group::adopt(std::unique_ptr<Node> child) {
    if (!child) return;
    if (child->parent_) {  // still listed elsewhere: a logic error of the caller
        engine_->warn("adopt: object already in a group");
        child.release();
        return;
    }
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void Group::insert(Node* child) { insert(children_.size() + 1, child); }

void Group::insert(size_t index, Node* child) {
    if (!child || child == this) return;
    for (const Group* g = this; g; g = g->parent()) {
        if (g == child) {
            engine_->warn("insert: a group cannot go inside itself");
            return;
        }
    }
    std::unique_ptr<Node> owned;
    if (child->parent_) {
        owned = child->parent_->release(child);
    } else {
        // Neither the stage nor an object whose owner we do not know can move here.
        engine_->warn("insert: object has no group (use adopt for released objects)");
        return;
    }
    owned->parent_ = this;
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

std::unique_ptr<Node> Group::release(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void Group::remove(Node* child) {
    std::unique_ptr<Node> owned = release(child);
    owned.reset();
}

float Group::contentWidth() const {
    Box b = localBounds(*this);
    return b.empty() ? 0 : b.maxX - b.minX;
}

float Group::contentHeight() const {
    Box b = localBounds(*this);
    return b.empty() ? 0 : b.maxY - b.minY;
}

void Group::draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) {
    float a = parentAlpha * alpha;
    if (!isVisible || a <= 0) return;
    Affine m = parentTransform * localTransform();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->draw(rc, m, a);
}

}  // namespace eng
