#pragma once

// Small functions of the level scene: the easing curves of its breathing
// animations and the picks among four values used by rope cutting.

// c × t / d + b.
float easeLinear(float t, float b, float c, float d);
// Quadratic ease in and out: half of c by d / 2, all of c by d.
float easeInOutQuad(float t, float b, float c, float d);
// The first of a, b, c, d that is at least each of the others; -1 after a
// report when none is (a NaN among them).
float maxOf4(float a, float b, float c, float d);
// The first that is at most each of the others; -1 after a report when none is.
float minOf4(float a, float b, float c, float d);
