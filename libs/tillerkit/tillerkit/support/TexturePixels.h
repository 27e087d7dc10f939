#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tillerkit/support/PlatformImage.h"

// Pixel conversions for textures made from pictures. Buffers of "RGBA" pixels
// hold four bytes per pixel (R, G, B, A), top row first, colours premultiplied
// by alpha.

// The picture's pixels as RGBA with premultiplied colours, as drawing it into
// a cleared premultiplied buffer gives them: opaque pictures get alpha 255,
// alpha masks black colours.
std::vector<std::uint8_t> premultipliedPixels(const PlatformImage& image);
// The same, premultiplied where they are: the picture's pixels are taken and
// it is left without any. For the picture's only holder: no second buffer.
std::vector<std::uint8_t> takePremultipliedPixels(PlatformImage& image);
// The same for one pixel: the four bytes at `in`, read as `alpha` says,
// written premultiplied to `out` (which may be `in`: the pixel is converted
// where it is).
void premultiplyPixel(const std::uint8_t* in, ImageAlpha alpha, std::uint8_t* out);

// Half the size in each direction (integer division), each pixel the rounded
// mean of the 2 x 2 block it covers; a last odd row or column is dropped.
std::vector<std::uint8_t> halvePixels(const std::vector<std::uint8_t>& rgba, int width, int height);

// The picture stretched to newWidth x newHeight (both above 0): each new
// pixel is the mean of the old pixels it covers, weighted by how much of each
// it covers and by their alpha, so that transparent pixels lend no colour.
// Straight alpha in and out.
std::vector<std::uint8_t> resamplePixels(const std::vector<std::uint8_t>& rgba, int width,
                                         int height, int newWidth, int newHeight);
// RGBA pixels, rows of `width`, in a texture pixel format 0 to 4: RGBA8888 as
// they are, A8 as the alpha bytes, the 16-bit formats as native-order 16-bit
// values. Every picture stored in fewer bits goes through here, and is
// dithered here: each component takes the level below or above its value by
// a 4 x 4 ordered pattern, so that a smooth gradient keeps its mean colour
// instead of falling into bands; values a format holds exactly stay exact,
// and premultiplied colours stay within their alpha. Empty for any other
// format. Given a buffer it may keep (moved in), RGBA8888 keeps it: a large
// picture is not copied once more.
std::vector<std::uint8_t> convertPixels(std::vector<std::uint8_t> rgba, int width, int pixelFormat);
// The same from pixels it may not keep: RGBA8888 copies them.
std::vector<std::uint8_t> packPixels(std::span<const std::uint8_t> rgba, int width,
                                     int pixelFormat);

// The byte count of one PVRTC image of `length` x `length` pixels at `bpp`
// bits per pixel: length x length x bpp / 8, and never below 32 (the
// smallest block set the hardware reads).
int pvrtcDataSize(int length, int bpp);
