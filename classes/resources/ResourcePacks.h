#pragma once

#include <vector>

// The game's resource packs: lists of resource ids ended by
// RESOURCE_PACK_END, one per group of resources that a screen needs and that
// is loaded and freed together. The ids are rows of the game's resource
// table (standard resolution; the resource manager maps them for the
// screen).
namespace ResourcePacks {

constexpr int BOXES_COUNT = 17;

const int* startup();           // launch picture, loading bar
const int* startupSounds();     // sound effects and the string table
const int* startupInterface();  // menu buttons, fonts, popups
// The loading screen's progress pictures (1.6 MiB on the retina tablet),
// whose strip a level's box shows as it opens and closes: loaded when first
// drawn (loadedWhenAskedFor), freed when the loading screen hands over to
// the next screen.
const int* loadingPicture();
// The booster popups' pictures (their panel, pictures and round buttons, 4.5
// MiB in 32 bits on the retina tablet): most screens never open one, so
// they load when a popup first asks for them (loadedWhenAskedFor), and go
// with the screen that opened it.
const int* boosterPopups();
// What a level shows only when the player asks for it: the pause menu's
// superpowers button, the hint's glow and sparks, the hint popups' pictures
// (32 bits, 1 MiB on the retina tablet). Loaded when first asked for, freed
// with the level.
const int* levelPicturesOnRequest();
// Whether the id (standard resolution) loads when it is first asked for
// rather than with a pack: the ids of the three packs above.
bool loadedWhenAskedFor(int id);
const int* music();             // menu and game music
const int* menu1();             // menu background, shadow, extra buttons, daily gift
const int* menu2();             // main menu: album icon, hand and glow, logo, logo candies
// The season, box and level selects' pictures (box art, covers, level
// tiles, booster counters, more-games shelf): loaded while one of those
// views is open.
const int* selection();
const int* menu3();             // age popup
// The packs the start-up screen loads, in order: the sounds, the interface,
// the main menu's pictures, the age popup's where the start may ask the age
// (`withAgeQuestion`: the question is asked only at start-up), and the music
// where it is loaded whole (`withMusic`, screens that do not stream it).
std::vector<const int*> startupBatch(bool withMusic, bool withAgeQuestion);
// The drawings album's pictures: loaded while the album is open.
const int* album();
const int* gallery();           // cartoon gallery background
const int* levelObjects();      // level object atlases
// Stars, bubbles, candy, creature, HUD, result screen (not the pictures
// of levelPicturesOnRequest).
const int* game();
// What every level's first frame shows of game(): the creature, the candy,
// its hooks, the stars, the HUD and the shade of the box's opening; with the
// box's pack, what a level's batch uploads before the level is shown
// (ResourceMgr::markDrawnAtOnce).
const int* levelDrawnAtOnce();
// What the main menu's first frame shows: its background, shadow, logo and
// buttons, the big font.
const int* mainMenuDrawnAtOnce();
const int* pollen();
const int* resultText();  // localised result-screen lettering
// The box's level background and creature support; the last box has its own
// pair on the tall screen. Null (reported) for a box outside 0 to 16.
const int* box(int pack, bool tallScreen);
// The box's cover picture, drawn by the loading screen; null (reported)
// outside 0 to 16.
const int* cover(int pack);

}  // namespace ResourcePacks
