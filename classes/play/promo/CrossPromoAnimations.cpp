/*
 * Builds the key frame timelines for the portal, the flying letter, the promotion popup and the
 * mascot's transformation into the bird. Motions are written as tables of rows with times in 1/42
 * s and positions in a design frame. buildTimeline turns a table into a Timeline, placedPosition
 * maps each position to the device, and attachAndPlay starts the result on an element. The portal
 * and letter timelines are returned for the caller to play, while the popup and transformation
 * methods find their elements by name and skip those that are missing.
 */
#include "classes/play/promo/CrossPromoAnimations.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "classes/play/promo/PromoFrame.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Timeline.h"

namespace {

// How a script's design positions land on the screen.
enum class Placement {
  SCREEN_CENTRE,          // (W / 2, H / 2), the row's y an extra 68 (170 on a retina tablet) or 0
  CENTRED_DESIGN,         // the 640 x 960 frame centred on the screen
  SCALED_DESIGN,          // scaled to the screen's width, moved down on a tall screen
  SCALED_DESIGN_NO_TALL,  // scaled to the width only (the mascot's own y)
  RAW_DESIGN,             // as written
};

// The tracks a script animates.
enum : int { P = 1, S = 2, R = 4, C = 8 };
constexpr int I = FRAME_TRANSITION_IMMEDIATE;
constexpr int L = FRAME_TRANSITION_LINEAR;

constexpr RGBAColor white(float alpha) { return RGBAColor{1, 1, 1, alpha}; }
constexpr RGBAColor CLEAR_BLACK{0, 0, 0, 0};

// One key frame on every track of a script, at n/42 s from its start.
struct Row {
  // Counted from the start of the script, not from the row before. Rows must stand in rising
  // order, since buildTimeline subtracts neighbours; two rows with the same time make an instant
  // jump.
  int time;
  int transition;
  float x;
  float y;
  double scaleX;
  double scaleY;
  float rotation;
  RGBAColor color;
};

// The key frames of one element's timeline.
struct Script {
  const char* name;
  // Row values on tracks not named here are ignored, so the colour of a P | S | R script or the
  // position of a colour-only script has no effect.
  int tracks;
  // The limit given to createWithMaxKeyFramesOnTrack. It must cover the number of rows, because
  // each row adds one key frame to each track in use.
  int capacity;
  std::vector<Row> rows;
};

bool isRetinaTablet() { return IS_IPAD && IS_RETINA; }

// The rules are computed on the layout screen (PromoFrame); the key frame
// functions put the result on the screen.
KeyFrame placedPosition(float offset, const Row& row, Placement placement) {
  const double W = PromoFrame::width();
  const double H = PromoFrame::height();
  switch (placement) {
    case Placement::SCREEN_CENTRE: {
      // Here the row's x is not used and its y is only a switch: 0 means the exact centre, any
      // other value the fixed shift. On a layout 960 high, a row with y 68 lands at 480 + 68 =
      // 548.
      const double extra = row.y == 0 ? 0 : (isRetinaTablet() ? 170 : 68);
      const Vector centre{std::trunc(static_cast<float>(W * 0.5)),
                          std::trunc(static_cast<float>(H * 0.5 + extra))};
      const Vector at = PromoFrame::toScreen(centre);
      return KeyFrame::makePosition(offset, at.x, at.y, row.transition);
    }
    case Placement::CENTRED_DESIGN: {
      // On a 768 x 1024 layout the offsets are 64 and 32, so x 510 becomes 574. On a retina tablet
      // the 75 is added before makePositionKeyFrame doubles the value: (510 + 75) * 2 = 1170.
      const double offX = isRetinaTablet() ? 75 : (W - 640) / 2;
      const double offY = isRetinaTablet() ? 0 : (H - 960) / 2;
      return CrossPromoAnimations::makePositionKeyFrame(
          offset, static_cast<int>(row.x + offX), static_cast<int>(row.y + offY), row.transition);
    }
    case Placement::SCALED_DESIGN:
    case Placement::SCALED_DESIGN_NO_TALL: {
      // Only the height is corrected here, because makeScaledPositionKeyFrame scales x to the
      // width but leaves y alone outside retina tablets. A retina tablet has its own y factor
      // there and gets no shift.
      const bool tall =
          placement == Placement::SCALED_DESIGN && IS_TALL_SCREEN && !isRetinaTablet();
      const double offY = tall ? (H - 960) / 2 : 0;
      return CrossPromoAnimations::makeScaledPositionKeyFrame(
          offset, static_cast<int>(row.x), static_cast<int>(row.y + offY), row.transition);
    }
    case Placement::RAW_DESIGN: break;
  }
  // As written still means passing through makePositionKeyFrame, which doubles the values on a
  // retina tablet and maps them to the screen.
  return CrossPromoAnimations::makePositionKeyFrame(offset, static_cast<int>(row.x),
                                                    static_cast<int>(row.y), row.transition);
}

// The timeline of a script: row by row, a key frame on each of its tracks
// in the order position, scale, rotation, colour. Scales are multiplied by
// (factorX, factorY) in double precision.
Ref<Timeline> buildTimeline(const Script& script, Placement placement, double factorX = 1,
                            double factorY = 1) {
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(script.capacity);
  int previous = 0;
  for (const Row& row : script.rows) {
    // Key frames take the time since the previous one. Rows at 8 and 20 give the second an offset
    // of 12 / 42, about 0.29 s. The tracks of a row share this offset and so stay in step.
    const float offset = static_cast<float>(row.time - previous) / 42.0f;
    previous = row.time;
    if (script.tracks & P) timeline->addKeyFrame(placedPosition(offset, row, placement));
    if (script.tracks & S) {
      timeline->addKeyFrame(KeyFrame::makeScale(offset, static_cast<float>(row.scaleX * factorX),
                                                static_cast<float>(row.scaleY * factorY),
                                                row.transition));
    }
    if (script.tracks & R) {
      timeline->addKeyFrame(KeyFrame::makeRotation(offset, row.rotation, row.transition));
    }
    if (script.tracks & C) {
      timeline->addKeyFrame(KeyFrame::makeColor(offset, row.color, row.transition));
    }
  }
  return timeline;
}

// Adds the timeline to the element and plays it at once; a missing element
// gets nothing.
void attachAndPlay(BaseElement* element, Timeline* timeline) {
  if (element == nullptr) return;
  // addTimeline returns the index under which the element plays the new timeline.
  element->playTimeline(element->addTimeline(timeline));
}

// Accepts a null holder, so a lookup inside a missing parent ends as a missing element, which
// attachAndPlay ignores.
BaseElement* find(BaseElement* holder, const char* name) {
  return holder != nullptr ? holder->getChildWithName(name) : nullptr;
}

// A part that rises from below, squashed, shoots up stretched past its place
// by `overshoot` and settles there at its own scale.
Script rising(const char* name, float x, float y, double sx, double sy, float drop,
              float overshoot) {
  // y grows downwards, so adding `drop` starts the part below its place. For "papaer_l" (y 491,
  // drop 700, overshoot 40) the design y runs 1191, 451, about 477.7 and 491. A negative sx keeps
  // the part mirrored in all four rows, since it is a factor in each.
  return {name,
          P | S | C,
          12,
          {{0, I, x, y + drop, 0.9 * sx, 0.6 * sy, 0, white(1)},
           {8, L, x, y - overshoot, 0.9 * sx, 1.1 * sy, 0, white(1)},
           {20, L, x, y - overshoot / 3, 0.95 * sx, 1.05 * sy, 0, white(1)},
           {48, L, x, y, sx, sy, 0, white(1)}}};
}

// A part that rises like the others and turns as it settles: the gems and
// the feather.
Script risingTurning(const char* name, int t2, int t3, int t4, float x, float y, float drop,
                     float peak, float rotation, float swing) {
  // The rotation swings to one side of its final value, then half as far to the other. For
  // "feather" (27, swing 23) it runs 0, 4, 38.5, 27. A negative swing reverses the sides: "gem_3"
  // (-9, swing -24) runs 0, 15, -21, -9.
  return {name,
          P | S | R,
          12,
          {{0, I, x, y + drop, 0.9, 0.6, 0, white(1)},
           {t2, L, x, y - peak, 0.9, 1.1, rotation - swing, white(1)},
           {t3, L, x, y - peak / 4, 1.05, 0.95, rotation + swing / 2, white(1)},
           {t4, L, x, y, 1, 1, rotation, white(1)}}};
}

// The hat and the two curls: they rise, stretch past their place and pass
// through squashed rows before they settle.
Script bouncing(const char* name, std::vector<int> times, float x, float y, std::vector<float> dy,
                std::vector<double> sx, std::vector<double> sy) {
  // The four lists are read by the same index, so dy, sx and sy need at least as many entries as
  // times. For "hat" (y 142) the design y runs 842, 92, 122, 148, 142.
  Script script{name, P | S | C, static_cast<int>(times.size()) * 3, {}};
  for (size_t i = 0; i < times.size(); ++i) {
    script.rows.push_back({times[i], i == 0 ? I : L, x, y + dy[i], sx[i], sy[i], 0, white(1)});
  }
  return script;
}

// A character of the release popup: hidden until `appear`, then a jump to a
// small transparent scale, a pop to about full size and opacity by 42/42 s,
// and a settle to its scale by `settle`.
Script character(const char* name, int appear, int settle, float x, float y, double small,
                 double pop, double scale, float rotation, float startAlpha, float endAlpha) {
  // `appear` has to lie before 42 and `settle` after it, or an offset would become negative. The
  // second row is immediate, so the character stays hidden until `appear` instead of growing from
  // nothing. An endAlpha below 1 leaves it partly transparent at rest, as with "kaboom" at 0.5.
  return {name,
          P | S | R | C,
          16,
          {{0, I, x, y, 0, 0, rotation, white(0)},
           {appear, I, x, y, small, small, rotation, white(startAlpha)},
           {42, L, x, y, pop, pop, rotation, white(1)},
           {settle, L, x, y, scale, scale, rotation, white(endAlpha)}}};
}

// The popup's parts in the order their timelines are attached: rows 1 to 13
// (every popup), then the release popup's rows 14 to 26; the close button is
// built apart (its scale depends on the button's own).
std::vector<Script> popupScripts() {
  // addPopupAppearTimelines relies on positions in this list: the first two entries are placed
  // from the screen's centre, the others in the design frame, and "hat" must directly follow the
  // parts of every popup. An insertion or a move has to keep these borders right.
  return {
      {"background",
       P | S | C,
       12,
       {{0, I, 0, 0, 0, 0, 0, white(0)},
        {7, I, 0, 0, 0, 0, 0, white(0)},
        {54, L, 0, 68, 4.17, 4.17, 0, white(1)},
        {121, L, 0, 68, 4, 4, 0, white(1)}}},
      {"prtc_glow_back",
       P | S | C,
       12,
       {{0, I, 0, 68, 0, 0, 0, white(0)},
        {7, I, 0, 68, 0, 0, 0, white(0)},
        {54, L, 0, 68, 4.17, 4.17, 0, white(1)},
        {121, L, 0, 68, 3.7, 3.7, 0, white(1)}}},
      {"glow",
       P | S | C,
       15,
       {{0, I, 340, 1131, 3.9, 3.9, 0, white(1)},
        {8, L, 340, 430, 3.95, 3.95, 0, white(1)},
        {19, L, 340, 370, 4.1, 4.1, 0, white(1)},
        {52, L, 340, 420, 4, 4, 0, white(1)},
        {133, L, 340, 420, 4, 4, 0, white(1)}}},
      rising("papaer_l", 63, 491, 1, 1, 700, 40),
      rising("papaer_r", 591, 481, 1, 1.07, 720, 36),
      rising("papaer_topr", 428, 483, 1, 1, 640, 24),
      rising("papaer_topl", 211, 483, -1, 1, 640, 24),
      rising("envelop_front", 318, 760, 1, 1, 576, 14),
      {"flash_bottom",
       P | S | C,
       12,
       {{0, I, 334, 734, 0, 0, 0, white(0)},
        {30, L, 334, 734, 0.8, 0.8, 0, white(1)},
        {42, L, 334, 669, 1.3, 1.3, 0, white(1)},
        {140, L, 334, 689, 1, 1, 0, white(1)}}},
      rising("paperDecor", 320, 256, 1, 1, 829, 72),
      {"paper_1_fx",
       P | S | C,
       9,
       {{0, I, 390, 103, 0.9, 1.1, 0, white(0)},
        {30, L, 390, 103, 0.9, 1.1, 0, white(0)},
        {43, L, 390, 146, 0.9, 1.1, 0, white(1)}}},
      {"envelope_right",
       P | S | C,
       9,
       {{0, I, 520, 528, 0, 0, 0, white(0)},
        {45, L, 520, 528, 1.07, 1.07, 0, white(0)},
        {115, L, 585, 540, 1.3, 1.3, 0, white(1)}}},
      {"envelope_left",
       P | S | C,
       9,
       {{0, I, 170, 508, 0, 0, 0, white(0)},
        {45, L, 170, 508, 1.07, 1.07, 0, white(0)},
        {115, L, 106, 518, 1.2, 1.2, 0, white(1)}}},
      bouncing("hat", {0, 10, 20, 50, 100}, 428, 142, {700, -50, -20, 6, 0},
               {0.9, 0.9, 1.05, 0.97, 1}, {0.6, 1.1, 0.85, 1.03, 1}),
      bouncing("zovi_1", {0, 10, 20, 50, 100}, 164, 205, {700, -45, -20, 3, 0},
               {0.9, 0.9, 1.06, 0.98, 1}, {0.6, 1.1, 0.86, 1.02, 1}),
      bouncing("zovi_2", {0, 10, 20, 40, 63, 100}, 489, 677, {623, -37, -57, 13, -5, 0},
               {0.9, 0.9, 0.95, 1.08, 0.97, 1}, {0.6, 1.1, 1.08, 0.86, 1.04, 1}),
      risingTurning("feather", 10, 22, 90, 525, 435, 665, 240, 27, 23),
      risingTurning("gem_1", 10, 25, 85, 121, 377, 623, 47, -20, 20),
      risingTurning("gem_2", 10, 22, 78, 105, 463, 627, 43, -24, 21),
      risingTurning("gem_3", 10, 22, 73, 139, 523, 627, 33, -9, -24),
      character("bird", 29, 93, 379, 563, 0.45, 1.0, 0.81, 7, 0, 1),
      character("dragon", 30, 100, 238, 662, 0.5, 1.05, 0.84, 0, 0, 1),
      character("gulpo", 30, 100, 376, 737, 0.55, 1.1, 0.84, 0, 0, 1),
      character("kaboom", 30, 100, 376, 737, 0.41, 1.23, 0.84, 0, 0.04f, 0.5f),
      character("kaboom_dragon", 30, 100, 225, 621, 0.6, 1.15, 0.87, 0, 0, 1),
      character("kaboom_bird", 30, 100, 399, 621, 0.65, 0.86, 0.76, 6, 0, 1),
  };
}

// Also the index of "hat", the first entry that belongs to the release popup alone.
constexpr size_t POPUP_PARTS_OF_EVERY_POPUP = 13;

// The scales are relative: addPopupAppearTimelines multiplies them by a factor taken from the
// button's own scale.
const Script CLOSE_BUTTON{"closeButton",
                          P | S | C,
                          12,
                          {{0, I, 510, 996, 0.9, 0.6, 0, white(1)},
                           {10, L, 510, 182, 0.9, 1.1, 0, white(1)},
                           {20, L, 510, 122, 0.9, 1.1, 0, white(1)},
                           {50, L, 529, 194, 1, 1, 0, white(1)}}};

// A cloud, ball or star of the transformation: hidden near the creature
// until `appear`, a jump to a small scale, a burst outwards by `burst`, a
// drift to its place while it grows and fades out by `end`.
Script burstPart(const char* name, int appear, int burst, int end, float x, float y, double smallX,
                 double smallY, double scale, float appearAlpha, float burstAlpha) {
  // The part starts a tenth of the way from (320, 640) to its place and after the burst has
  // covered 73 percent of it (0.1 + 0.9 * 0.7). For "transformCloud1" at (217, 542) that is about
  // (309.7, 630.2), then (244.8, 568.5). With a scale of 2 it measures 1.5 by 1.6 at the burst and
  // 2 by 2 at the end, where it is fully transparent.
  const float startX = 320 + (x - 320) * 0.1f;
  const float startY = 640 + (y - 640) * 0.1f;
  const float burstX = startX + (x - startX) * 0.7f;
  const float burstY = startY + (y - startY) * 0.7f;
  return {name,
          P | S | C,
          12,
          {{0, I, startX, startY, 0, 0, 0, white(0)},
           {appear, I, startX, startY, smallX, smallY, 0, white(appearAlpha)},
           {burst, L, burstX, burstY, scale * 0.75, scale * 0.8, 0, white(burstAlpha)},
           {end, L, x, y, scale, scale, 0, white(0)}}};
}

Script glowColumn(const char* name, float alphaHeld, float alphaBurst) {
  // A narrow column holds still until 19/42 s, widens from 0.3 to 2.5 within 6/42 s and then
  // shrinks a little while it fades out. With alphaHeld 0 it stays invisible until that burst.
  return {name,
          P | S | C,
          12,
          {{0, I, 320, 722, 0.3, 1.7, 0, white(alphaHeld)},
           {19, I, 320, 722, 0.3, 1.7, 0, white(alphaHeld)},
           {25, L, 320, 660, 2.5, 2.2, 0, white(alphaBurst)},
           {95, L, 320, 660, 1.9, 1.4, 0, white(0)}}};
}

Script standFade(const char* name) {
  // Only the colour is animated, so the element keeps its own position and scale, and the
  // placement passed to buildTimeline makes no difference. It stays opaque until 10/42 s and is
  // gone by 20/42 s.
  return {name,
          C,
          3,
          {{0, I, 0, 0, 1, 1, 0, white(1)},
           {10, L, 0, 0, 1, 1, 0, white(1)},
           {20, L, 0, 0, 1, 1, 0, CLEAR_BLACK}}};
}

// Timed against mascot(): the bird is invisible until 20/42 s and opaque at 26/42 s, while the
// mascot fades out between 11/42 and 27/42 s. The two overlap, so a change to one table needs a
// look at the other.
const Script MAGIC_BIRD{"magic_bird",
                        P | S | C,
                        21,
                        {{0, I, 320, 679, 0, 0, 0, white(0)},
                         {20, I, 320, 676, 0.88, 0.93, 0, white(0)},
                         {26, L, 320, 620, 0.72, 1.33, 0, white(1)},
                         {52, L, 320, 590, 0.6, 1.38, 0, white(1)},
                         {74, L, 320, 592, 1.12, 0.85, 0, white(1)},
                         {115, L, 320, 645, 0.92, 1.04, 0, white(1)},
                         {149, L, 320, 598, 1, 1, 0, white(1)}}};

Script mascot(float y0) {
  // All rows share one position, so the mascot squashes and stretches on the spot. The two rows at
  // 27 make an instant jump: once it has faded out, its scale drops to 0.
  return {"gulpo",
          P | S | C,
          15,
          {{0, I, 320, y0, 1, 1, 0, white(1)},
           {3, L, 320, y0, 1.12, 0.85, 0, white(1)},
           {11, L, 320, y0, 0.77, 1.43, 0, white(1)},
           {27, L, 320, y0, 1.45, 0.85, 0, white(0)},
           {27, I, 320, y0, 0, 0, 0, white(0)}}};
}

// The letter's path: position, scale and rotation of rows 0 to 44, 3/42 s
// apart. The rotation turns on continuously; its stored value wraps past
// 180 degrees between rows 7 and 8 and rows 41 and 42.
struct LetterRow {
  // In design units, like a script's rows; createLetterTimeline adds the times and the
  // transitions.
  int x, y;
  float scaleX, scaleY, rotation;
};
constexpr LetterRow LETTER_PATH[] = {
    {-136, 343, 0.16f, 0.65f, 53},     {-19, 318, 0.177f, 0.64f, 67},
    {101, 286, 0.193f, 0.63f, 80},     {221, 255, 0.21f, 0.62f, 94},
    {338, 230, 0.227f, 0.61f, 108},    {449, 216, 0.243f, 0.6f, 121},
    {551, 218, 0.26f, 0.3f, 135},      {631, 326, 0.28f, 0.58f, 162},
    {639, 445, 0.3f, 0.59f, -172},     {584, 479, 0.313f, 0.583f, -152},
    {514, 510, 0.327f, 0.577f, -132},  {434, 537, 0.34f, 0.57f, -112},
    {350, 560, 0.353f, 0.563f, -92},   {266, 579, 0.367f, 0.557f, -71},
    {190, 594, 0.38f, 0.55f, -51},     {125, 604, 0.393f, 0.543f, -31},
    {77, 609, 0.407f, 0.537f, -11},    {52, 610, 0.42f, 0.53f, 9},
    {42, 606, 0.43f, 0.533f, 13},      {37, 599, 0.426f, 0.536f, 17},
    {35, 590, 0.422f, 0.539f, 21},     {36, 577, 0.418f, 0.543f, 25},
    {41, 563, 0.414f, 0.546f, 29},     {49, 547, 0.411f, 0.549f, 33},
    {59, 530, 0.407f, 0.552f, 37},     {72, 513, 0.403f, 0.555f, 41},
    {87, 495, 0.399f, 0.558f, 45},     {105, 477, 0.395f, 0.562f, 48},
    {124, 459, 0.391f, 0.565f, 52},    {144, 443, 0.387f, 0.568f, 56},
    {166, 428, 0.383f, 0.571f, 60},    {189, 415, 0.379f, 0.574f, 64},
    {213, 404, 0.376f, 0.577f, 68},    {238, 396, 0.372f, 0.581f, 72},
    {262, 390, 0.368f, 0.584f, 76},    {287, 389, 0.364f, 0.587f, 80},
    {312, 391, 0.36f, 0.59f, 84},      {359, 395, 0.342f, 0.61f, 100},
    {436, 411, 0.324f, 0.63f, 117},    {523, 458, 0.306f, 0.65f, 133},
    {599, 552, 0.288f, 0.67f, 150},    {643, 714, 0.27f, 0.69f, 166},
    {621, 1042, 0.247f, 0.717f, -170}, {549, 1521, 0.223f, 0.743f, -146},
    {477, 2000, 0.2f, 0.77f, -122},
};

// The zeros for x and y in the portal rows select the exact centre of the screen under this
// placement; they do not stand for the top left corner.
Ref<Timeline> portalTimeline(const std::vector<Row>& rows) {
  return buildTimeline({"portal", P | S | R | C, 20, rows}, Placement::SCREEN_CENTRE);
}

}  // namespace

// Takes layout coordinates and returns a key frame in screen coordinates. On a retina tablet x and
// y are doubled first, so (320, 480) enters toScreen as (640, 960).
KeyFrame CrossPromoAnimations::makePositionKeyFrame(float time, int x, int y, int transition) {
  const int factor = isRetinaTablet() ? 2 : 1;
  const Vector at =
      PromoFrame::toScreen(Vector{static_cast<float>(x * factor), static_cast<float>(y * factor)});
  return KeyFrame::makePosition(time, at.x, at.y, transition);
}

KeyFrame CrossPromoAnimations::makeScaledPositionKeyFrame(float time, int x, int y,
                                                          int transition) {
  // The factors lead straight to screen coordinates, so this branch does not go through
  // PromoFrame::toScreen: (320, 640) becomes (768, 1376).
  if (isRetinaTablet()) {
    return KeyFrame::makePosition(time, std::trunc(static_cast<float>(x * 2.4)),
                                  std::trunc(static_cast<float>(y * 2.15)), transition);
  }
  // On a layout 768 wide, x 217 becomes 260.4 and is cut to 260. y keeps its value, which is why
  // placedPosition adds the tall screen's shift beforehand.
  const double scaledX = std::trunc(x * static_cast<double>(PromoFrame::width()) / 640.0);
  const Vector at =
      PromoFrame::toScreen(Vector{static_cast<float>(scaledX), static_cast<float>(y)});
  return KeyFrame::makePosition(time, at.x, at.y, transition);
}

Ref<Timeline> CrossPromoAnimations::createPortalTimeline1() {
  // Invisible until 4/42 s, the portal then jumps to its first size without a transition, because
  // two rows share that time. It grows, turns from -18 to 41 degrees and fades until 51/42 s,
  // about 1.2 s, and a last immediate row resets it to scale 0.
  return portalTimeline({{0, I, 0, 0, 0, 0, -18, white(0)},
                         {4, I, 0, 0, 0, 0, -18, white(0)},
                         {4, I, 0, 0, 5.94, 3.195, -18, white(1)},
                         {51, L, 0, 0, 16.185, 21.165, 41, CLEAR_BLACK},
                         {51, I, 0, 0, 0, 0, -18, white(0)}});
}

Ref<Timeline> CrossPromoAnimations::createPortalTimeline2() {
  // Runs as long as createPortalTimeline1 and ends in the same hidden state, with scale 0 and
  // rotation -18. This one does not turn while visible: it widens quickly, dims to 0.59 by 19/42 s
  // and then fades out.
  return portalTimeline({{0, I, 0, 0, 6.45, 7.74, 0, white(0)},
                         {4, L, 0, 0, 16.68, 9, 0, white(1)},
                         {19, L, 0, 0, 16.68, 9, 0, white(0.59f)},
                         {51, L, 0, 0, 16.68, 9, 0, CLEAR_BLACK},
                         {51, I, 0, 0, 0, 0, -18, white(0)}});
}

Ref<Timeline> CrossPromoAnimations::createLetterTimeline() {
  Script letter{"letter", P | S | R, 144, {}};
  int time = 0;
  for (const LetterRow& row : LETTER_PATH) {
    // The first row is immediate, so the letter is put at its start beyond the left edge, at x
    // -136, and not moved there. The other rows are linear; the last stands at 44 * 3 = 132, about
    // 3.1 s in. The white is unused, as the script has no colour track.
    letter.rows.push_back({time, time == 0 ? I : L, static_cast<float>(row.x),
                           static_cast<float>(row.y), row.scaleX, row.scaleY, row.rotation,
                           white(1)});
    time += 3;
  }
  return buildTimeline(letter, Placement::RAW_DESIGN);
}

void CrossPromoAnimations::addPopupAppearTimelines(BaseElement* popup, TimelineDelegate* delegate) {
  const std::vector<Script> scripts = popupScripts();
  for (size_t i = 0; i < scripts.size(); ++i) {
    // The presence of "hat" tells the release popup from the others. The return leaves the whole
    // method, so the close button's timeline below is built only for a popup that has a hat.
    if (i == POPUP_PARTS_OF_EVERY_POPUP && find(popup, "hat") == nullptr) return;
    const Script& script = scripts[i];
    const Placement placement = i < 2 ? Placement::SCREEN_CENTRE : Placement::CENTRED_DESIGN;
    Ref<Timeline> timeline = buildTimeline(script, placement);
    // The delegate is attached to this one timeline and therefore hears nothing from the other
    // parts. It is set before playback starts; the script ends at 115/42 s, about 2.7 s.
    if (std::string_view(script.name) == "envelope_right") timeline->setDelegate(delegate);
    attachAndPlay(find(popup, script.name), timeline.get());
  }
  BaseElement* close = find(popup, CLOSE_BUTTON.name);
  // The button's scale has to be read before its timeline plays, since the timeline animates that
  // same scale. A missing button gets 1 here only so that the timeline can be built; attachAndPlay
  // then drops it.
  const double ownX = close != nullptr ? close->scaleX : 1;
  const double ownY = close != nullptr ? close->scaleY : 1;
  // The last row has scale 1, so the button settles at its own scale divided by 1.6: an own scale
  // of 1.6 ends at 1, and one of 0.8 at 0.5.
  Ref<Timeline> timeline =
      buildTimeline(CLOSE_BUTTON, Placement::CENTRED_DESIGN, ownX / 1.6, ownY / 1.6);
  attachAndPlay(close, timeline.get());
}

void CrossPromoAnimations::addMagicTransformTimelines(BaseElement* effects, BaseElement* gulpo,
                                                      BaseElement* magicBird, BaseElement* view) {
  BaseElement* teaserLevel = find(view, "teaserLevel");
  // Each call builds a fresh timeline for one element; `effect` below adds the lookup in `effects`
  // by the script's own name.
  const auto play = [](BaseElement* element, const Script& script, Placement placement) {
    Ref<Timeline> timeline = buildTimeline(script, placement);
    attachAndPlay(element, timeline.get());
  };
  const auto effect = [&](const Script& script) {
    play(find(effects, script.name), script, Placement::SCALED_DESIGN);
  };
  effect(glowColumn("glowTransform1", 0.3f, 0.3f));
  effect(glowColumn("glowTransform2", 0, 1));
  effect({"gulpoShine",
          P | S | C,
          9,
          {{0, I, 320, 662, 1, 1, 0, white(1)},
           {10, I, 320, 662, 1, 1, 0, white(1)},
           {22, L, 320, 662, 1, 1, 0, white(0)}}});
  // The mascot stays where it stands, so its position is brought back from screen to layout units,
  // because the key frame functions convert to the screen again. Without a mascot the 0 is never
  // used, as attachAndPlay ignores the null element.
  const float y0 = gulpo != nullptr ? std::trunc(PromoFrame::fromScreen(gulpo->y)) : 0;
  // Uses the placement without the tall screen's shift: y0 is the mascot's real position, and a
  // shift would move it away from there.
  play(gulpo, mascot(y0), Placement::SCALED_DESIGN_NO_TALL);
  play(find(teaserLevel, "support"), standFade("support"), Placement::SCALED_DESIGN);
  play(find(teaserLevel, "shineSupport"), standFade("shineSupport"), Placement::SCALED_DESIGN);
  // The clouds appear at full opacity, already 0.82 by 0.93 in size, and so cover the middle of
  // the screen while the mascot gives way to the bird.
  effect(burstPart("transformCloud1", 20, 32, 95, 217, 542, 0.82, 0.93, 2, 1, 1));
  effect(burstPart("transformCloud2", 20, 32, 95, 417, 718, 0.82, 0.93, 2, 1, 1));
  effect(burstPart("transformCloud3", 20, 32, 95, 482, 496, 0.82, 0.93, 2, 1, 1));
  play(magicBird, MAGIC_BIRD, Placement::SCALED_DESIGN);
  // Balls and stars appear with alpha 0 and become visible during the burst, unlike the clouds.
  // This ball appears 2/42 s before the others but bursts more slowly, over 24/42 s instead of
  // 12/42 s, and fades out last, at 108/42 s.
  effect(burstPart("ball_pink_1", 18, 42, 108, 135, 780, 0.2, 0.2, 0.42, 0, 1));
  effect(burstPart("ball_pink_2", 20, 32, 95, 531, 601, 0.25, 0.25, 0.42, 0, 1));
  effect(burstPart("ball_pink_3", 20, 32, 95, 615, 851, 0.25, 0.25, 0.42, 0, 1));
  effect(burstPart("ball_pink_4", 20, 32, 95, 444, 807, 0.4, 0.4, 0.86, 0, 1));
  effect(burstPart("ball_pink_5", 20, 32, 95, 205, 433, 0.4, 0.4, 0.86, 0, 1));
  effect(burstPart("star_green_1", 20, 32, 95, 33, 626, 0.3, 0.3, 0.56, 0, 1));
  effect(burstPart("star_green_2", 20, 32, 95, 158, 498, 0.3, 0.3, 0.56, 0, 1));
  effect(burstPart("star_green_3", 20, 32, 95, 587, 538, 0.35, 0.35, 0.68, 0, 1));
  effect(burstPart("star_green_4", 20, 32, 95, 566, 708, 0.25, 0.25, 0.49, 0, 1));
}
