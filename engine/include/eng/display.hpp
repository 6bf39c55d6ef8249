#pragma once
// The display tree: groups, images, sprites, texts. Coordinates are content units
// of the 480 x 320 stage; y grows downwards; rotation is in degrees, clockwise.
#include <eng/sheet.hpp>
#include <eng/types.hpp>

#include <memory>
#include <string>
#include <vector>

struct SDL_Texture;

namespace eng {

class Engine;
class Group;
class RenderContext;
struct TouchEvent;

// A decoded picture on the GPU (or the software renderer) with its pixel size.
class Texture;
using TextureRef = std::shared_ptr<Texture>;

// Greyscale coverage (0..255 per pixel) of a mask image, in the mask's own pixels.
struct MaskData {
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
    std::string file;  // what it was loaded from, for warnings
    std::uint8_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return coverage[static_cast<size_t>(y) * width + x];
    }
};
using MaskRef = std::shared_ptr<const MaskData>;

// An image file cut into numbered frames by a sheet definition. The rectangles
// are in the sheet's content units and mapped onto the loaded art by the ratio
// of its pixel size to the sheet's content size.
struct ImageSheet {
    TextureRef texture;
    SheetDefinition definition;
    float ratioX = 1, ratioY = 1;  // art pixels per sheet content unit
};
using ImageSheetRef = std::shared_ptr<const ImageSheet>;

using TouchHandler = std::function<bool(TouchEvent&)>;  // true: consumed

class Node {
public:
    explicit Node(Engine& engine);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;  // for tree dumps and tests only
    float x = 0, y = 0;
    float xScale = 1, yScale = 1;  // negative mirrors
    float rotation = 0;            // degrees about the anchor
    float alpha = 1;               // multiplied down the tree
    bool isVisible = true;
    float anchorX = 0.5f, anchorY = 0.5f;  // fractions of the size; outside 0..1 is fine
    Color tint;                            // multiplies the colours

    // Unscaled content size.
    virtual float contentWidth() const { return width_; }
    virtual float contentHeight() const { return height_; }

    Group* parent() const { return parent_; }
    Engine& engine() const { return *engine_; }
    // Removes the object from its group and destroys it (and its children).
    void removeSelf();

    // Touch handlers, called front to back; several may be attached. These and
    // dispatchTouch belong to the engine's touch dispatch (runtime/touch.cpp).
    // The destructor must call engine().nodeDestroyed(this).
    HandlerId addTouch(TouchHandler handler);
    void removeTouch(HandlerId id);
    void removeAllTouch();
    bool hasTouch() const { return !touch_.empty(); }

    // Mask: coverage centred at the object's centre plus (maskX, maskY), in the
    // object's local units, one mask pixel per unit; outside the mask nothing shows.
    // With isHitTestMasked
    // a touch counts only on the mask's opaque area.
    void setMask(MaskRef mask);
    const MaskRef& mask() const { return mask_; }
    float maskX = 0, maskY = 0;
    bool isHitTestMasked = false;

    // Transforms: local units (0,0 = top-left of the content box) to parent / stage.
    Affine localTransform() const;
    Affine worldTransform() const;
    // Effective visibility and alpha down from the stage.
    bool effectivelyVisible() const;
    float worldAlpha() const;
    // Whether a stage point lies on this object (bounds, and the mask when limited).
    virtual bool hitTest(Point stagePoint) const;

    virtual void draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha);
    virtual bool isGroup() const { return false; }

    // Internal: the touch dispatch calls these. Calls the handlers in order until one
    // consumes the event; handlers added meanwhile wait for the next event, removed
    // ones are skipped, and the object may be destroyed by its own handler.
    bool dispatchTouch(TouchEvent& event);
    // Expires when the object is destroyed (for holders of a raw pointer across calls
    // that may destroy it).
    std::weak_ptr<const int> lifeToken() const { return life_; }

protected:
    friend class Group;
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
    HandlerId nextTouchId_ = 1;
    Engine* engine_;
    Group* parent_ = nullptr;
    float width_ = 0, height_ = 0;
    MaskRef mask_;
    struct Handler {
        HandlerId id;
        ScopeId scope;                        // current when it was added; it runs in it
        std::shared_ptr<TouchHandler> fn;     // shared so removal while it runs is safe
    };
    std::vector<Handler> touch_;
    // Called when the mask changes so images can re-bake.
    virtual void maskChanged() {}
};

class Group : public Node {
public:
    explicit Group(Engine& engine);
    ~Group() override;

    // Inserts at the front (drawn last); an object already here moves to the front.
    // An object of another group is moved out of that group.
    void insert(Node* child);
    void insert(size_t index, Node* child);  // index 0 = back
    // Detaches a child without destroying it; the caller gets its ownership.
    std::unique_ptr<Node> release(Node* child);
    void remove(Node* child);  // destroys it
    size_t numChildren() const { return children_.size(); }
    Node* child(size_t i) const { return children_[i].get(); }
    bool contains(const Node* n) const;

    float contentWidth() const override;   // bounds of the children
    float contentHeight() const override;
    bool hitTest(Point) const override { return false; }
    void draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) override;
    bool isGroup() const override { return true; }
    // A group's children are placed relative to the group's origin; its anchor is ignored.

    void adopt(std::unique_ptr<Node> child);  // append at the front

private:
    std::vector<std::unique_ptr<Node>> children_;
};

class Image : public Node {
public:
    // Shows the whole texture, or one frame of a sheet, at the given content size.
    Image(Engine& engine, TextureRef texture, float width, float height);
    Image(Engine& engine, ImageSheetRef sheet, int frame);
    ~Image() override;
    void draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) override;
    bool hitTest(Point stagePoint) const override;
    const TextureRef& texture() const { return texture_; }
    int frame() const { return frame_; }
    void setBlendAdd(bool add) { blendAdd_ = add; }
    // With a mask: the shown rectangle with the mask applied, cut to the part the
    // mask lets through, made on first use and again only when the mask, its
    // offset or the frame changes. nullptr without a mask. A mask that does not fit
    // its image (a quarter to 1.1 times its area, no side over 1.3 times) is
    // refused with a warning when set: the image shows unmasked.
    const TextureRef& maskedTexture();
    // Whether the masked copy must be baked (again) before this image is drawn.
    bool maskStale() const;
    // Bakes the masked copy, and the halved copy that a drawing with this
    // transform at nowMs samples, ahead of that drawing (letting the full size go
    // as that drawing would). Several images may bake at once on different
    // threads once their art's pixels are at hand.
    void bakeMaskFor(const Affine& toDevice, double nowMs);
    // How many times halved its picture is sampled when drawn with this transform
    // (0 with a mask, whose copy is baked from the full picture).
    int sampleLevel(const Affine& toDevice) const;

protected:
    void showFrame(int frame);
    void maskChanged() override;
    TextureRef texture_;       // the art
    TextureRef sourceTexture_; // the art before masking
    ImageSheetRef sheet_;
    int frame_ = 0;
    // Source rectangle in texture pixels and the destination box in local units.
    float srcX_ = 0, srcY_ = 0, srcW_ = 0, srcH_ = 0;
    float dstX_ = 0, dstY_ = 0, dstW_ = 0, dstH_ = 0;
    bool blendAdd_ = false;
    TextureRef masked_;
    const MaskData* maskedWith_ = nullptr;
    float maskedX_ = 0, maskedY_ = 0;
    int maskedFrame_ = 0;
    struct Box {
        float x, y, w, h;
    };
    Box maskedSrc_{0, 0, 0, 0};  // the local box the masked copy covers
};

// One named sequence over frames of a sheet. Shows its first frame until played,
// holds its last frame when done; play() while running does not restart.
struct SpriteSequence {
    std::string name;
    std::vector<int> frames;
    int timeMs = 1000;
    int loopCount = 0;  // 0: endless
};

class Sprite : public Image {
public:
    Sprite(Engine& engine, ImageSheetRef sheet, SpriteSequence sequence);
    ~Sprite() override;
    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    const SpriteSequence& sequence() const { return seq_; }
    int frameInSequence() const { return index_; }  // 0-based
    void advance(double ms);  // the engine calls this every tick

private:
    SpriteSequence seq_;
    bool playing_ = false;
    double elapsed_ = 0;
    int index_ = 0;
    int loopsDone_ = 0;
};

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    std::string font = "system";  // a family from the font registry, or "system"
    float size = 16;
    Color color{0, 0, 0, 1};
    TextAlign align = TextAlign::Center;
    bool embossed = false;
    // A line of this colour round every letter, this wide in content units (0: none).
    Color outline{0, 0, 0, 1};
    float outlineWidth = 0;
};

class Text : public Node {
public:
    Text(Engine& engine, std::string text, TextStyle style);
    ~Text() override;
    void setText(std::string text);
    const std::string& text() const { return text_; }
    const TextStyle& style() const { return style_; }
    void setColor(Color c);
    void setSize(float size);
    void draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) override;
    // The lines as set in device pixels (nullptr for no text).
    const TextureRef& rendered() const { return rendered_; }
    // Where the letters are drawn, in local units (0, 0 is the content box's
    // top-left corner): the box less the empty room the font leaves around
    // them. A text with nothing to draw has its whole box.
    Bounds inkBounds() const { return ink_; }

private:
    void render();
    std::string text_;
    TextStyle style_;
    TextureRef rendered_;
    float renderedScale_ = 0;
    float pad_ = 0;  // the embossed layers' and the outline's margin around the text box, in content units
    Bounds ink_;
};

// A plain filled rectangle (backgrounds, hit areas, fades).
class Rect : public Node {
public:
    Rect(Engine& engine, float width, float height, Color fill);
    Color fill;
    void draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) override;
};

}  // namespace eng
