#pragma once

class DynamicArray;
class GameScene;

// Hands touch records to the level's touch input as if the player made them:
// a began record as a touch-down, a moved one as a move, an ended or
// cancelled one as a lift, each at its device position under its finger
// slot. The level controller does this with a played hint's touches (and
// its own touches once it has made records of them).
void passTouchRecordsToScene(GameScene* scene, const DynamicArray* records);
