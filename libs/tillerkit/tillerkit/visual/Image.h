#pragma once

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/BaseElement.h"

class XMLNode;

// The action that makes an image draw another quad of its atlas (actionParam
// is the quad). Frame animations are timelines of such key frames.
inline constexpr const char* ACTION_SET_DRAWQUAD = "ACTION_SET_DRAWQUAD";

// --- Textures by resource id ---------------------------------------------------
// The resource-id operations of this file (and of the classes built on Image)
// read their textures from the installed resource manager (SharedObjects).
// The loaded texture of that resource id; null after a report when there is
// no resource manager or the id names no loaded texture.
Ref<Texture2D> textureForResource(int resID);

// --- Quad placement -------------------------------------------------------------
// Sizes, offsets and centres of atlas quads read by resource id, and element
// placement by them. Atlas pictures are stored trimmed: a quad's offset puts it
// back where it lay in the uncut picture, so these functions place elements
// exactly where the artist drew them. A quad index outside the atlas (or a
// missing texture) is reported and gives a zero vector; -1 is allowed only
// where said. The element-placing functions report a null element and touch
// only the fields they name.

// (w, h) of the quad's pixel rectangle.
Vector getQuadSize(int res, int q);
// The quad's offset in the uncut picture.
Vector getQuadOffset(int res, int q);
// The quad's centre in the uncut picture: offset + (⌈w / 2⌉, ⌈h / 2⌉).
Vector getQuadCenter(int res, int q);
// Offset of q2 minus offset of q1.
Vector getRelativeQuadOffset(int res, int q1, int q2);
// From the align1 point of quad q1 to the align2 point of quad q2 (Alignment
// flags; half sizes rounded up to whole numbers). -1 for a quad means the
// whole uncut picture (origin 0, 0, size preCutSize).
Vector getRelativeQuadOffsetEx(int res, int q1, int align1, int q2, int align2);
// element x, y = getQuadOffset.
void setElementPositionWithQuadOffset(BaseElement* element, int res, int q);
// element x, y = getQuadCenter and anchor = CENTER.
void setElementPositionWithQuadCenter(BaseElement* element, int res, int q);
// element x, y = getRelativeQuadOffset.
void setElementPositionWithRelativeQuadOffset(BaseElement* element, int res, int q1, int q2);
// element x, y = getRelativeQuadOffsetEx; with setAnchors also parentAnchor =
// align1 and anchor = align2, so that an element drawing q2 inside a parent
// drawing q1 lies where q2 lies in the uncut picture.
void setElementPositionWithRelativeQuadOffsetEx(BaseElement* element, int res, int q1, int align1,
                                                int q2, int align2, bool setAnchors);

// An element that draws one quad of a texture atlas at its own size, or the
// whole texture at its real size (quadToDraw -1).
//
// Classes built on Image's constructor (tiled and stretchable images, frame
// animations, touch images, game objects) are made through the same class
// operations with the class as template argument:
//
//   Ref<Image> star = Image::createWithResIDQuad(RES_STARS, 2);
//   Ref<Animation> a = Image::create<Animation>(texture);
class Image : public BaseElement {
public:
  // Draws quad 0 at its size, or the whole texture when it has no quads. A
  // null texture is reported; such an image draws nothing.
  explicit Image(Texture2D* texture);
  ~Image() override;

  // An element of class T drawing the texture; null (after a report) when
  // there is no texture.
  template <class T = Image>
  static Ref<T> create(Texture2D* texture) {
    if (texture == nullptr) {
      reportMissingTexture();
      return nullptr;
    }
    return ::create<T>(texture);
  }
  // create() with the texture of that resource id.
  template <class T = Image>
  static Ref<T> createWithResID(int resID) {
    return create<T>(textureForResource(resID).get());
  }
  // createWithResID(), then setDrawQuad(quad): what most screens use.
  template <class T = Image>
  static Ref<T> createWithResIDQuad(int resID, int quad) {
    Ref<T> image = createWithResID<T>(resID);
    if (image) {
      image->setDrawQuad(quad);
    }
    return image;
  }
  // The layout constructor: a plain Image of the resource named by the
  // attribute "src" (required; null when missing). An attribute "quadToDraw"
  // is stored as it is, without changing the size (the layout's "width" and
  // "height" set that).
  static Ref<BaseElement> createFromXML(XMLNode* node);

  Ref<Texture2D> texture;
  // Set by doRestoreCutTransparency(): the element has the uncut picture's
  // size and quads are drawn at their offsets.
  bool restoreCutTransparency = false;
  int quadToDraw = -1;  // -1 draws the whole texture

  // quadToDraw -1; the element takes the texture's real size.
  virtual void setDrawFullImage();
  // Draws quad q (reported unless 0 <= q < quadsCount); the element takes the
  // quad's size unless cut transparency is restored.
  virtual void setDrawQuad(int q);
  int getDrawQuad() const { return quadToDraw; }
  // One-way: when the atlas knows its uncut size, the element takes it and
  // draws every quad at its offset. Nothing happens for an atlas without it.
  virtual void doRestoreCutTransparency();

  void draw() override;
  // Draws quad q of the texture at the element's place (plus its offset when
  // cut transparency is restored); subclasses and owners draw other quads of
  // the same atlas with it. An index outside the atlas is reported.
  virtual void drawQuad(int q);
  // Its own picture (the quad or the whole texture) at its place: draw()
  // between preDraw() and postDraw(), and a walk of a tree that draws only
  // some of its elements.
  void drawPicture();
  // The base actions, and "ACTION_SET_DRAWQUAD" (setDrawQuad actionParam).
  bool handleAction(const ActionData& action) override;

protected:
  // An element of the class without a picture of its own: it draws only its
  // children (a game object made of several images).
  Image() = default;
  // Whether q names a quad of the texture; reports when it does not.
  bool checkQuad(int q) const;

private:
  static void reportMissingTexture();
};
