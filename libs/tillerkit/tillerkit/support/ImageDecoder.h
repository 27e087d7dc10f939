#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tillerkit/base/Object.h"
#include "tillerkit/support/AlphaPlane.h"
#include "tillerkit/support/PlatformImage.h"

// Decodes PNG and JPEG pictures (told apart by their first bytes, whatever
// the file name says) into 8-bit RGBA pictures: PNGs with straight alpha,
// JPEGs opaque. Pictures larger than kMaxDecodedImageSide on a side are refused
// before any pixel memory is taken.
constexpr int kMaxDecodedImageSide = 16384;

// Null, after a report, when the bytes are not a picture that can be decoded
// or the picture is larger than maxSide on a side (checked before any pixel
// memory is taken).
Ref<PlatformImage> decodeImageData(const std::vector<std::uint8_t>& bytes,
                                   int maxSide = kMaxDecodedImageSide);
// Null, after a report, when the file cannot be read or decoded.
Ref<PlatformImage> decodeImageFile(const std::string& path);
// The alpha plane of an alpha picture's file: an 8-bit grey PNG without
// alpha of its own (as the alpha pictures are) decodes straight into it, any
// other picture whole first. Nothing, after a report, when the file cannot
// be read or decoded.
std::optional<AlphaPlane> decodeAlphaFile(const std::string& path);

// The whole file, or false when it cannot be read.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);
