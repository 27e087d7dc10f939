#pragma once

// Rows of the game's resource table that the menu widgets and popups draw
// from (standard-resolution ids; the resource manager maps them for the
// screen).
namespace MenuArt {

constexpr int LONG_BUTTON = 5;      // quads 0 up, 1 down
constexpr int SOCIAL_BUTTON = 11;   // quad 0: the social network's icon
constexpr int BIG_FONT = 6;         // labels
constexpr int SMALL_FONT = 7;       // messages
constexpr int SHORT_BUTTON = 10;    // quads 0 up, 1 down
constexpr int POPUP = 13;           // popup panel and its round buttons
constexpr int PROMO = 14;           // box-list promotion banner, curtain parts
constexpr int AUDIO_ICONS = 16;     // square button and the options icons
constexpr int BOOSTER_POPUP = 21;   // booster popups with round buttons
constexpr int EXTRA_BUTTONS = 121;  // back arrow, language flags
constexpr int GAME_FINISHED_ICON = 138;
constexpr int GALLERY = 139;         // cartoon gallery, its back button
constexpr int HINT_GRADIENTS = 241;  // the curtains' band
constexpr int MASCOT_MESSAGE = 245;
constexpr int AGE_POPUP = 486;             // the number wheel and the age popup's places
constexpr int AGE_POPUP_BACKGROUND = 487;  // quad 0: the age popup's picture

// The popup panel: top, tiled centre and bottom quads of POPUP.
constexpr int PANEL_TOP = 7;
constexpr int PANEL_CENTER = 6;
constexpr int PANEL_BOTTOM = 5;
// Round buttons: backing up and down, and the cancel cross of POPUP.
constexpr int ROUND_UP = 8;
constexpr int ROUND_DOWN = 9;
constexpr int BOOSTER_ROUND_UP = 37;
constexpr int BOOSTER_ROUND_DOWN = 36;
constexpr int CANCEL_CROSS = 10;

}  // namespace MenuArt
