#pragma once

// Makes every large block (a decoded picture, a texture's storage in a
// software driver) come from its own mapping, given back to the system as
// soon as it is freed. The C library otherwise raises its threshold for
// separate mappings after the first such block is freed, and later large
// blocks freed inside the heap stay resident: at start-up, where pictures
// are decoded one after another, that kept several MiB for nothing. Call it
// once the graphics driver is loaded: the driver's set-up allocates and frees
// many large blocks, and with the threshold fixed each of them would be
// mapped and unmapped, an unmapping stopping every core that runs one of the
// program's threads (it made the first frame come about a tenth later).
void giveLargeBlocksBackWhenFreed();
