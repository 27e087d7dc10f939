#pragma once

// Makes every large block (a decoded picture, a texture's storage in a
// software driver) come from its own mapping, given back to the system as
// soon as it is freed. The C library otherwise raises its threshold for
// separate mappings after the first such block is freed, and later large
// blocks freed inside the heap stay resident: at start-up, where pictures
// are decoded one after another, that kept several MiB for nothing. Call it
// first thing in main, before any thread starts.
void giveLargeBlocksBackWhenFreed();
