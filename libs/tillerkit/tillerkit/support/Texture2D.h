#pragma once

#include <GLES/gl.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"

class PlatformFont;
class PlatformImage;

// The layouts of texture pixels.
enum TexturePixelFormat : int {
  PIXEL_FORMAT_RGBA8888 = 0,  // 4 bytes: R, G, B, A
  PIXEL_FORMAT_RGB565 = 1,    // one 16-bit value: 5 red, 6 green, 5 blue bits
  PIXEL_FORMAT_RGBA4444 = 2,  // one 16-bit value: 4 bits each
  PIXEL_FORMAT_RGB5A1 = 3,    // one 16-bit value: 5 bits per colour, 1 alpha bit
  PIXEL_FORMAT_A8 = 4,        // 1 byte: alpha only
  PIXEL_FORMAT_PVRTC2 = 5,    // PVRTC compressed, 2 bits per pixel
  PIXEL_FORMAT_PVRTC4 = 6,    // PVRTC compressed, 4 bits per pixel
};

// A size in pixels, kept in doubles like the picture sizes of the image decoders.
struct TextureSize {
  double width = 0;
  double height = 0;
  bool operator==(const TextureSize&) const = default;
};

// The filter and wrap parameters of a texture, as GL enumerants.
struct TexParams {
  GLint minFilter = GL_LINEAR;
  GLint magFilter = GL_LINEAR;
  GLint wrapS = GL_CLAMP_TO_EDGE;
  GLint wrapT = GL_CLAMP_TO_EDGE;
  bool operator==(const TexParams&) const = default;
};

// A GL texture together with what drawing code needs to know of the picture
// in it: pixel format, size, the part the picture covers, and optional atlas
// quads (sub-pictures with their drawing offsets).
//
// A texture keeps its size, pixels, quads and offsets apart from its GL name:
// it is made on any thread without touching GL, and its pixels are uploaded
// on the main thread the first time its name is asked for (getName, which
// every drawing operation goes through). Game logic therefore runs, and is
// tested, without a GL context.
//
// The filter and wrap parameters in force class-wide when a texture is made
// are captured by it and applied at its upload, however much later that
// happens; the loaders set them just before making each texture.
class Texture2D : public Object {
 public:
  // The name of a texture that has not been uploaded.
  static constexpr GLuint kNoName = 0xFFFFFFFFu;
  // preCutSize components meaning "no uncut size given".
  static constexpr float kNoPreCutSize = 2147483648.0f;

  // Copies width x height pixels of `pixelFormat` from `data` (the caller keeps
  // its bytes; null gives cleared pixels, made only at the upload). A format above A8 is reported
  // and nothing is kept. maxS and maxT are the content size over the texture size.
  Texture2D(const void* data, int pixelFormat, int pixelsWide, int pixelsHigh,
            TextureSize contentSize);
  // A square PVRTC texture of side `length`, uploaded at once (so on the main
  // thread, with a context current). Where GL has no PVRTC extension the load
  // is reported and the texture stays without a name; it then draws nothing.
  Texture2D(const void* data, int level, int bpp, bool hasAlpha, int length);
  ~Texture2D() override;

  // A texture that is only drawn into (a framebuffer's colour attachment, as
  // a screen capture): its storage is made at the upload without pixels, so
  // no cleared copy of it is ever made, and it shows nothing defined until
  // something is drawn into it.
  static Ref<Texture2D> createDrawingTarget(int pixelFormat, int pixelsWide, int pixelsHigh,
                                            TextureSize contentSize);

  // A texture of the picture: alpha-only pictures become A8, others take
  // defaultAlphaPixelFormat(); a picture above 4096 pixels on a side is halved
  // until it fits. Colours are premultiplied by alpha in the kept pixels.
  // Null when there is no picture or it has no pixels.
  static Ref<Texture2D> createWithImage(const PlatformImage* image);
  // The same with `pixelFormat` for a picture with colours. Loaders and fonts
  // use this: they run on the loading thread and the main thread at once, and
  // the class-wide format is for neither of them.
  static Ref<Texture2D> createWithImage(const PlatformImage* image, int pixelFormat);
  // The same for a picture the caller holds alone (one just decoded): its
  // pixels are premultiplied where they are and kept, not copied, and the
  // picture is left without pixels. A picture someone else holds too is
  // copied as createWithImage does.
  static Ref<Texture2D> createTakingImage(Ref<PlatformImage> image, int pixelFormat);
  // A texture from a PVR container file (legacy 52-byte header, PVRTC 2 or 4
  // bits per pixel), uploaded at once. Null when the file cannot be read or
  // is not such a file; reported and nameless where GL has no PVRTC.
  static Ref<Texture2D> createWithPVRTCFile(const std::string& path);

  // An alpha-only (A8) texture of the string (UTF-8) in the font, laid out
  // in the box `dimensions` with the alignment (LEFT, HCENTER or RIGHT) as
  // PlatformFont::drawStringInBox lays it out; the texture's sides are the
  // box's truncated to whole pixels and raised to powers of two, and the
  // content size is the box. Without a font, "Invalid font" is reported and
  // the texture shows nothing. Null for a box below one pixel or above 4096
  // on a side (no drawing of that size is made).
  static Ref<Texture2D> createWithStringDimensionsAlignmentFont(const std::string& string,
                                                                TextureSize dimensions,
                                                                int alignment,
                                                                const PlatformFont* font);
  // The same in the font of that name and size; null when there is none.
  static Ref<Texture2D> createWithStringDimensionsAlignmentFontNameFontSize(
      const std::string& string, TextureSize dimensions, int alignment, const std::string& fontName,
      float fontSize);
  // The same in the box the string measures in that font, centred.
  static Ref<Texture2D> createWithStringFontNameFontSize(const std::string& string,
                                                         const std::string& fontName,
                                                         float fontSize);

  // --- Upload and information ---
  // Uploads the kept pixels when on the main thread and not uploaded yet;
  // otherwise does nothing (the upload then happens in a later getName).
  void generateGLTexture();
  // Uploads a part of the texture on the main thread, so that a large one
  // is spread over several frames: a texture whose pixels are in memory goes
  // whole; one that reads them at its upload (readsPixelsAtUpload) goes in
  // whole rows, about `bytes` of them (a row at least). Answers the bytes
  // uploaded, 0 when there is nothing to upload. The texture has its name
  // once its last row is in; drawing it before then uploads the rest at once.
  std::size_t uploadPart(std::size_t bytes);
  // Whether some of its rows are in and some not.
  bool partlyUploaded() const { return partialName_ != kNoName; }
  // The GL name, uploading first when needed; kNoName off the main thread
  // before the upload and for a texture without pixels.
  GLuint getName();
  // The stored name without uploading.
  GLuint name() const { return name_; }
  // The GL name that quad `q` is drawn from, uploading first when needed
  // (as getName): this texture's own, unless its quads are textures of
  // their own (RawFileQuadAtlas). Its texture coordinates (quads) are in
  // that texture.
  virtual GLuint nameOfQuad(int /*q*/) { return getName(); }
  // The texture quad `q` is drawn from (see nameOfQuad): its size is the
  // one its texture coordinates are fractions of.
  virtual const Texture2D& quadTexture(int /*q*/) const { return *this; }

  TextureSize contentSize() const { return size_; }
  int pixelFormat() const { return format_; }
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint64_t realWidth() const { return realWidth_; }
  std::uint64_t realHeight() const { return realHeight_; }
  float maxS() const { return maxS_; }
  float maxT() const { return maxT_; }
  float invWidth() const { return invWidth_; }
  float invHeight() const { return invHeight_; }
  bool hasPremultipliedAlpha() const { return hasPremultipliedAlpha_; }
  // The filter and wrap parameters this texture is uploaded with.
  const TexParams& texParams() const { return texParams_; }
  // Replaces them before the upload (loaders on the loading thread use this
  // instead of the class-wide parameters, which textures made on the main
  // thread at the same time would pick up); reported and ignored afterwards.
  void setTexParams(const TexParams& params);
  // width x height x bytes per pixel (1 for compressed formats).
  unsigned inMemorySize() const;
  // "<Texture2D = 0x... | Name = n | Dimensions = wxh | Coordinates = (s, t)>".
  std::string description() const;

  // Bytes per pixel of a format: 4, 2, 2, 2, 1 for formats 0 to 4, 0 otherwise.
  static int bytesPerPixel(int pixelFormat);

  // --- Atlas ---
  // realWidth/realHeight (the drawn size in drawing units) and the inverse
  // sizes.
  virtual void calculateForQuickDrawing();
  // Makes one pixel of the picture cover `factor` drawing units (a screen
  // finer than its pictures shows them magnified): the drawn size, the quad
  // rectangles and offsets, the uncut size and the inverse sizes (which
  // turn drawing units into texture coordinates) grow with it, so every
  // element, font and tile map that draws the picture comes out larger and
  // nothing else changes. The pixel size (width, height) and the texture
  // coordinates stay. Once, before the texture is drawn; a factor below 1
  // is reported and ignored.
  void magnify(int factor);
  // The drawing units one pixel covers: 1 unless magnified.
  int magnification() const { return magnification_; }
  // Makes room for n quads (rectangles, texture coordinates, offsets); once only.
  void setQuadsCapacity(int n);
  // Stores the rectangle of quad `index` (in drawing units: pixels unless
  // magnified), its texture coordinates and a zero offset. An index out of range or a missing
  // rectangle is reported.
  void setQuadAt(const Rectangle* rect, int index);
  // Adds (x, y) to the offset of every quad.
  void addToQuadOffsetsXY(float x, float y);
  // Texture coordinates for `count` points of `vertices` (x, y pairs): their
  // distance from the smallest x and y, in texture units.
  void setTexelsFromVerticesCount(float* texels, const float* vertices, int count) const;

  // --- Drawing ---
  // Each draws one triangle strip with the vertex and texture-coordinate
  // arrays (which the caller has enabled, with texturing on). A texture
  // without a name draws nothing.
  // The picture at its real size with its top-left corner at `point`.
  void drawAtPoint(Vector point);
  // The same without binding (the caller has bound this texture).
  void drawWOBindAtXY(float x, float y);
  // The whole picture stretched over the rectangle.
  void drawInRect(const Rectangle& rect);
  // The pixel rectangle `rect` of the texture, unscaled, at `point`.
  void drawRectAt(const Rectangle& rect, Vector point);
  // `count` points of `vertices` and `texels` (x, y pairs) in GL mode `mode`.
  void drawPolygonTexelsCountMode(const float* vertices, const float* texels, int count,
                                  GLenum mode);

  // --- Class-wide settings (no lock: set them just before making a texture) ---
  static void setTexParameters(const TexParams* params);
  static TexParams texParameters();
  // Sets the class-wide parameters on the texture bound now.
  static void applyTexParameters();
  // One saved slot, not a stack.
  static void saveTexParameters();
  static void restoreTexParameters();
  // Both filters nearest / both linear; wrap modes stay.
  static void setAliasTexParameters();
  static void setAntiAliasTexParameters();
  // The format createWithImage(image) gives pictures with colours.
  static void setDefaultAlphaPixelFormat(int pixelFormat);
  static int defaultAlphaPixelFormat();

  // --- Atlas data (read by images, fonts, tile maps; set by the loaders) ---
  std::vector<Quad2D> quads;         // texture coordinates of each quad
  std::vector<Vector> quadOffsets;   // drawing offset of each quad
  std::vector<Rectangle> quadRects;  // pixel rectangle of each quad
  Vector preCutSize{kNoPreCutSize, kNoPreCutSize};  // untrimmed frame size, if given
  int quadsCount = 0;

  // A texture that keeps no pixels but reads them only at the upload (from a
  // file, a band of rows at a time, so that they are never all in memory
  // beside the driver's copy) answers true: until it is first drawn it takes
  // no memory at all.
  virtual bool readsPixelsAtUpload() const { return false; }

protected:
  // An empty texture for subclasses that make their own pixels; captures the
  // class-wide parameters like every texture.
  Texture2D();

  // Deletes the GL name, if any, on the main thread, and forgets it.
  void releaseName();

  // The texture coordinates of quad `index`, whose pixel rectangle is
  // `rect`, in the texture it is drawn from (see nameOfQuad).
  virtual Quad2D coordinatesOfQuad(int index, const Rectangle& rect);

  // Writes `rows` rows from row `firstRow` on of a texture that reads its
  // pixels at the upload (see readsPixelsAtUpload) into its storage, which
  // is made without pixels, bound, and the unpack alignment set for its
  // rows. False is reported.
  virtual bool uploadRows(GLenum /*format*/, GLenum /*type*/, int /*firstRow*/, int /*rows*/) {
    return false;
  }

  GLuint name_ = kNoName;
  TextureSize size_;
  int width_ = 0;
  int height_ = 0;
  int format_ = PIXEL_FORMAT_RGBA8888;
  float maxS_ = 0;
  float maxT_ = 0;
  std::uint64_t realWidth_ = 0;
  std::uint64_t realHeight_ = 0;
  float invWidth_ = 0;
  float invHeight_ = 0;
  bool hasPremultipliedAlpha_ = false;
  std::vector<std::uint8_t> data_;  // pixels kept until the upload
  int magnification_ = 1;           // drawing units per pixel
  bool cleared_ = false;            // uploaded as zeros, which are not kept
  bool drawingTarget_ = false;      // uploaded without pixels
  TexParams texParams_;

 private:
  // A texture of width x height premultiplied pixels in a format fit for
  // them, halved until it fits; `fromPremultipliedPicture` says whether the
  // picture's own colours were already premultiplied.
  static Ref<Texture2D> fromPremultiplied(std::vector<std::uint8_t> pixels, int width, int height,
                                          bool fromPremultipliedPicture, int format);
  // A texture of width x height pixels already in `format`, showing a
  // picture of `size` points.
  static Ref<Texture2D> fromPacked(std::vector<std::uint8_t> data, TextureSize size, int width,
                                   int height, bool fromPremultipliedPicture, int format);
  void upload();
  // Makes the storage of a texture read at its upload, then writes up to
  // `rows` of its rows; the name is set once the last row is in.
  std::size_t uploadNextRows(int rows);
  // Binds `name` with this texture's parameters and the unpack alignment of
  // its rows, and answers the binding and alignment to put back.
  std::pair<GLint, GLint> bindForUpload(GLuint name, std::size_t rowBytes) const;
  // The name of a texture read at its upload while its rows go in, a part
  // at a time, and the rows that are in.
  GLuint partialName_ = kNoName;
  int rowsUploaded_ = 0;
};

// Drawing helpers for code outside the class (as drawAtPoint, an atlas quad,
// and drawRectAt).
void drawTexture(Texture2D* texture, float x, float y);
// Quad `quad` with its top-left corner at (x, y), at its pixel size; the
// quad's offset is the caller's to add.
void drawTextureQuad(Texture2D* texture, int quad, float x, float y);
// The same, as a piece of a picture that meets other pieces at the edges
// `joinedEdges` names (drawImagePartJoined), the texture magnified or not.
void drawTextureQuadJoined(Texture2D* texture, int quad, float x, float y, int joinedEdges);
void drawTexturePart(Texture2D* texture, float sx, float sy, float w, float h, float x, float y);
