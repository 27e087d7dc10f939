#pragma once

// Where large blocks (decoded pictures, files read whole, a texture's storage
// in a software driver) live, and when freed memory goes back to the system.
//
// Until giveLargeBlocksBackWhenFreed, the C library's own policy holds: once
// a large block is freed, later ones come from the heap, where freed blocks
// are used again. The start-up screen's batch runs under it: each page the
// process touches for the first time costs a fault, and there fresh pages
// were most of the loading (a decoded picture, its 16-bit copy and the
// texture it goes into, one after another). The graphics driver's own
// set-up, which allocates and frees many large blocks, runs under it too.
//
// After the start-up, every large block comes from its own mapping, given
// back as soon as it is freed: a screen's pictures are freed while others
// stay, and freed blocks kept between them in the heap would stay resident.
void giveLargeBlocksBackWhenFreed();
// Makes every thread allocate from the one heap, before any thread starts.
// Pictures are decoded on loader threads and their textures' storage is
// allocated by the graphics driver on the main thread: with a heap of its
// own per thread, the pages a freed picture leaves stay in the loader's heap
// and every texture takes fresh ones. With one heap, the next picture or
// texture uses them again: the start-up and a level's opening touch fewer
// new pages and end with a lower peak.
void keepOneHeapForAllThreads();
// Gives the whole free pages inside the heap back to the system: at the end
// of a loading batch, so that what its loading freed does not stay resident.
void giveFreeHeapBack();
