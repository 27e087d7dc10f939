#pragma once

// Quads of the cartoon gallery's picture (MenuArt::GALLERY, resource 139),
// placed by their offsets in the gallery's 320 x 480 frame. Some are only
// marks whose position the screens read.
namespace GalleryArt {

constexpr int SCREEN = 0;               // mark: the screen's middle column
constexpr int PLAYLIST_BACKGROUND = 1;  // a collection's background
constexpr int BACKGROUND = 2;           // the gallery's background
constexpr int BAND_FADE = 3;            // shadow along the band's edges
constexpr int BAND_LEDGE = 4;           // ledge under the band
constexpr int BAND_TOP = 6;             // mark: the band's top
constexpr int STACK_EDGE = 7;           // edge of a collection's stack
constexpr int TILE = 8;                 // mark: a tile's centre
constexpr int FRAME_QUARTER = 9;        // a tile's frame, top-left quarter
constexpr int PICTURE = 10;             // the picture's place (a dark screen)
constexpr int PLATE = 11;               // mark: the title plate's centre
constexpr int PLATE_HALF = 12;          // the title plate, left half
constexpr int TITLE = 13;               // mark: the title's centre
constexpr int COUNTER = 14;             // a collection's count badge
constexpr int COUNTER_ICON = 15;        // its film icon
constexpr int COUNT = 16;               // mark: the count's centre
constexpr int COLLECTIONS_TAB = 21;     // mark
constexpr int WHATS_NEW_TAB = 22;       // mark
constexpr int PATTERN = 23;             // the backgrounds' tiled pattern
constexpr int NEW_BADGE = 26;           // badge of a cartoon not yet watched

// The busy mark (resource 17, "menu_processing").
constexpr int SPINNER_RES = 17;

}  // namespace GalleryArt
