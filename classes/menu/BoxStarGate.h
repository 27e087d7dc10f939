#pragma once

// The star gate of the boxes: a box of seasons 1-16 opens once its season
// holds the stars the box needs (and the season itself is open).

// The stars box `pack` (0-16) needs in its season; 0 outside the table.
int boxStarsToUnlock(int pack);
// The stars box `pack` still needs: its need less its season's stars.
// Zero or less once the gate can open.
int missingStarsForPack(int pack);
// Opens a locked box whose open season holds enough stars (its lock is then
// still to be seen breaking). Whether the box is open afterwards.
bool runStarGateForPack(int pack);
