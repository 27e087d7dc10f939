#!/usr/bin/env python3
"""The cartoon episode shipped with the game: "Gulpo and the swinging candy".

A candy swings on a rope over a cardboard stage while Gulpo watches it; the
rope snaps, the candy drops into Gulpo's mouth, and Gulpo chews it happily.
Every frame is computed from the time of the frame (12 frames a second): the
swing angle, the fall, the creature's squash, where its eyes look, how wide
its mouth is open, the rising sparkles.

Writes content/art/episode-gulpo-01.svg: the movie's frames "f00".."f47"
(360 x 240, the stage drawn whole in each) and the still picture "still"
(288 x 160) that the gallery's tile shows. The movie and the still are made
by the generator from content/manifest/game-cartoons.xml.

Usage: tools/art/cartoon_episode.py [--check]
  --check  writes nothing; fails when the file differs from what it would write.
"""

import math
import os
import sys

FPS = 12
FRAMES = 48
WIDTH, HEIGHT = 360, 240
ANCHOR = (180.0, 14.0)   # where the rope hangs from
ROPE = 92.0              # rope length to the candy's centre
SWING = 26.0             # swing amplitude in degrees
PERIOD = 1.6             # seconds per swing
CUT = 1.6                # the rope snaps (the candy is at the bottom of its swing)
FALL = 0.42              # seconds the candy falls
GULP = 0.16              # seconds of the swallow squash
GULPO = (180.0, 214.0)   # the middle of the creature's feet
MOUTH = (180.0, 186.0)   # where the candy goes in

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "art", "episode-gulpo-01.svg")


def f(x):
    """A number as short SVG text."""
    text = f"{x:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def swing_angle(t):
    return SWING * math.sin(2 * math.pi * t / PERIOD)


def candy_on_rope(t):
    a = math.radians(swing_angle(t))
    return ANCHOR[0] + ROPE * math.sin(a), ANCHOR[1] + ROPE * math.cos(a), swing_angle(t)


def candy_at(t):
    """The candy's centre, turn and size, or None once it is eaten."""
    if t < CUT:
        return candy_on_rope(t) + (0.62,)
    s = (t - CUT) / FALL
    if s > 1:
        return None
    x0, y0, a0 = candy_on_rope(CUT)
    # Falls under gravity (s squared) while it drifts to the mouth and spins,
    # and goes smaller as it goes in.
    size = 0.62 * (1 - 0.45 * ease((s - 0.55) / 0.45))
    return x0 + (MOUTH[0] - x0) * s, y0 + (MOUTH[1] - y0) * s * s, a0 + 220 * s, size


def ease(s):
    s = min(max(s, 0.0), 1.0)
    return s * s * (3 - 2 * s)


def pose(t):
    """The creature's numbers at time t."""
    eaten = CUT + FALL
    p = {"sx": 1.0, "sy": 1.0, "open": 0.0, "happy": 0.0, "look": (0.0, -1.0)}
    if t < eaten:
        # Breathing while it watches; the mouth opens as the candy comes.
        breath = 0.025 * math.sin(2 * math.pi * t / 0.8)
        p["sx"], p["sy"] = 1 - breath, 1 + breath
        p["open"] = ease((t - (CUT - 0.5)) / 0.6)
        c = candy_at(t)
        if c is not None:
            dx, dy = c[0] - MOUTH[0], c[1] - (GULPO[1] - 52)
            n = math.hypot(dx, dy) or 1.0
            p["look"] = (dx / n, dy / n)
    elif t < eaten + GULP:
        s = (t - eaten) / GULP
        squash = math.sin(math.pi * s)
        p["sx"], p["sy"] = 1 + 0.14 * squash, 1 - 0.16 * squash
        p["open"] = 1 - ease(s * 2)
        p["look"] = (0.0, 0.4)
    else:
        chew = math.sin(2 * math.pi * (t - eaten - GULP) / 0.36)
        p["sx"], p["sy"] = 1 - 0.05 * chew, 1 + 0.06 * chew
        p["happy"] = 1.0
    return p


def stage():
    """The cardboard stage: wallpaper, the hook's beam, the floor and a box."""
    dots = "".join(
        f'<circle cx="{12 + 36 * i + (18 if j % 2 else 0)}" cy="{14 + 30 * j}" r="3.2" class="f-white" opacity="0.45"/>'
        for j in range(6) for i in range(10))
    planks = "".join(
        f'<path d="M0,{f(y)} L360,{f(y)}" class="t-card-d" stroke-width="1.2" opacity="0.6"/>'
        for y in (190, 212, 232))
    return f'''<g id="stage">
      <rect x="0" y="0" width="360" height="176" class="f-blue-l"/>
      <rect x="0" y="110" width="360" height="66" class="f-blue" opacity="0.35"/>
      {dots}
      <circle cx="52" cy="48" r="34" fill="url(shared.svg#glow-yellow)"/>
      <circle cx="52" cy="48" r="17" fill="url(shared.svg#g-yellow)" class="ink"/>
      <ellipse cx="46" cy="42" rx="5" ry="3" transform="rotate(-30 46 42)" class="f-shine"/>
      <rect x="0" y="0" width="360" height="12" fill="url(shared.svg#v-wood)" class="ink"/>
      <rect x="0" y="176" width="360" height="64" fill="url(shared.svg#v-card)"/>
      {planks}
      <path d="M0,176 L360,176" class="ink bold"/>
      <g transform="translate(286 150)">
        <path d="M2,28 L58,28 L58,-2 L2,-2 Z" class="f-shade" transform="translate(2 2)"/>
        <rect x="0" y="0" width="56" height="28" fill="url(shared.svg#v-card)" class="ink"/>
        <path d="M-4,0 L8,-12 L64,-12 L56,0 Z" class="f-card-l ink"/>
        <path d="M28,0 L28,28" class="t-card-d" stroke-width="1.2"/>
      </g>
    </g>'''


def gulpo_parts():
    """The creature's body and face, centred on the middle of its feet."""
    return '''<g id="ep-gulpo-body">
      <ellipse cx="0" cy="1" rx="40" ry="6" class="f-shade"/>
      <ellipse cx="-15" cy="-4" rx="11" ry="6" class="f-green-d ink"/>
      <ellipse cx="15" cy="-4" rx="11" ry="6" class="f-green-d ink"/>
      <ellipse cx="-34" cy="-30" rx="7" ry="10" transform="rotate(25 -34 -30)" fill="url(shared.svg#g-green)" class="ink"/>
      <ellipse cx="34" cy="-30" rx="7" ry="10" transform="rotate(-25 34 -30)" fill="url(shared.svg#g-green)" class="ink"/>
      <path d="M0,-72 C24,-72 38,-56 38,-36 C38,-14 24,-4 0,-4 C-24,-4 -38,-14 -38,-36 C-38,-56 -24,-72 0,-72 Z" fill="url(shared.svg#g-green)" class="ink bold"/>
      <ellipse cx="0" cy="-20" rx="21" ry="12" class="f-green-l" opacity="0.5"/>
      <path d="M2,-72 C1,-79 5,-84 10,-85 C9,-80 7,-76 6,-72 Z" class="f-green-d ink thin"/>
      <path d="M7,-82 C11,-88 18,-87 20,-83 C15,-81 11,-81 7,-82 Z" fill="url(shared.svg#g-green)" class="ink thin"/>
      <ellipse cx="-17" cy="-58" rx="8" ry="4.5" transform="rotate(-35 -17 -58)" class="f-shine"/>
    </g>'''


def face(p):
    """Eyes and mouth for a pose, in the body's frame."""
    ex, ey = p["look"]
    if p["happy"]:
        eyes = ('<path d="M-19,-48 Q-12,-56 -5,-48" fill="none" class="ink bold"/>'
                '<path d="M5,-48 Q12,-56 19,-48" fill="none" class="ink bold"/>'
                '<ellipse cx="-24" cy="-36" rx="6" ry="3.5" class="f-pink-l" opacity="0.85"/>'
                '<ellipse cx="24" cy="-36" rx="6" ry="3.5" class="f-pink-l" opacity="0.85"/>')
        mouth = ('<path d="M-11,-30 Q0,-22 11,-30" fill="none" class="ink bold"/>'
                 '<ellipse cx="-13" cy="-31" rx="4" ry="3" class="f-green" opacity="0.9"/>')
        return eyes + mouth
    eyes = ""
    for cx in (-12, 12):
        eyes += (f'<ellipse cx="{cx}" cy="-49" rx="8.5" ry="10" class="f-white ink"/>'
                 f'<circle cx="{f(cx + 3.5 * ex)}" cy="{f(-49 + 4.5 * ey)}" r="4.4" class="f-ink"/>'
                 f'<circle cx="{f(cx + 3.5 * ex + 1.5)}" cy="{f(-49 + 4.5 * ey - 1.8)}" r="1.6" class="f-white"/>')
    o = p["open"]
    if o < 0.05:
        mouth = '<path d="M-10,-31 Q0,-25 10,-31" fill="none" class="ink bold"/>'
    else:
        h = 3 + 13 * o
        mouth = (f'<ellipse cx="0" cy="{f(-29 + h / 2)}" rx="{f(9 + 5 * o)}" ry="{f(h)}" class="f-red-d ink"/>'
                 f'<ellipse cx="0" cy="{f(-29 + 1.4 * h)}" rx="{f(5 + 3 * o)}" ry="{f(0.45 * h)}" class="f-pink"/>')
    return eyes + mouth


def rope(t):
    """The rope: whole while it swings, its upper half springing up after the cut."""
    if t < CUT:
        x, y, _ = candy_on_rope(t)
        return (f'<path d="M{f(ANCHOR[0])},{f(ANCHOR[1])} L{f(x)},{f(y)}" class="t-ink" stroke-width="5" stroke-linecap="round"/>'
                f'<path d="M{f(ANCHOR[0])},{f(ANCHOR[1])} L{f(x)},{f(y)}" class="t-wood-l" stroke-width="2.6" stroke-linecap="round"/>')
    s = ease((t - CUT) / 0.35)
    x, y, _ = candy_on_rope(CUT)
    half = 0.5 * (1 - 0.7 * s)
    ex, ey = ANCHOR[0] + (x - ANCHOR[0]) * half, ANCHOR[1] + (y - ANCHOR[1]) * half
    path = f"M{f(ANCHOR[0])},{f(ANCHOR[1])} Q{f(ANCHOR[0] + 8 * s)},{f((ANCHOR[1] + ey) / 2)} {f(ex)},{f(ey)}"
    return (f'<path d="{path}" fill="none" class="t-ink" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="{path}" fill="none" class="t-wood-l" stroke-width="2.6" stroke-linecap="round"/>')


def snip(t):
    """The white star where the rope snaps, for a quarter of a second."""
    s = (t - CUT) / 0.25
    if s < 0 or s > 1:
        return ""
    x, y, _ = candy_on_rope(CUT)
    cx, cy = ANCHOR[0] + (x - ANCHOR[0]) * 0.5, ANCHOR[1] + (y - ANCHOR[1]) * 0.5
    r = 6 + 10 * s
    return (f'<path d="M0,{f(-r)} Q{f(r * 0.2)},{f(-r * 0.2)} {f(r)},0 Q{f(r * 0.2)},{f(r * 0.2)} 0,{f(r)} '
            f'Q{f(-r * 0.2)},{f(r * 0.2)} {f(-r)},0 Q{f(-r * 0.2)},{f(-r * 0.2)} 0,{f(-r)} Z" '
            f'transform="translate({f(cx)} {f(cy)}) rotate({f(45 * s)})" class="f-white" opacity="{f(1 - s * 0.8)}"/>')


def sparkles(t):
    """Little stars rising from the happy creature."""
    start = CUT + FALL + GULP
    out = ""
    for i, (dx, delay) in enumerate(((-46, 0.0), (44, 0.3), (-30, 0.6), (36, 0.9))):
        s = (t - start - delay) / 0.9
        if s < 0 or s > 1:
            continue
        x = GULPO[0] + dx + 6 * math.sin(6 * s + i)
        y = GULPO[1] - 70 - 60 * s
        r = 4 + 3 * math.sin(math.pi * s)
        hue = ("yellow", "pink", "yellow", "blue")[i]
        out += (f'<path d="M0,{f(-r)} L{f(r * 0.3)},{f(-r * 0.3)} L{f(r)},0 L{f(r * 0.3)},{f(r * 0.3)} L0,{f(r)} '
                f'L{f(-r * 0.3)},{f(r * 0.3)} L{f(-r)},0 L{f(-r * 0.3)},{f(-r * 0.3)} Z" '
                f'transform="translate({f(x)} {f(y)})" class="f-{hue} ink thin" opacity="{f(1 - s * s)}"/>')
    return out


def frame(i):
    t = i / FPS
    p = pose(t)
    gx, gy = GULPO
    body = (f'<g transform="translate({f(gx)} {f(gy)}) scale({f(p["sx"])} {f(p["sy"])})">'
            f'<use href="#ep-gulpo-body"/>{face(p)}</g>')
    c = candy_at(t)
    candy = ""
    if c is not None:
        candy = (f'<g transform="translate({f(c[0])} {f(c[1])}) rotate({f(c[2])}) scale({f(c[3])})">'
                 f'<use href="shared.svg#candy"/><use href="shared.svg#candy-gloss"/></g>')
    hook = (f'<circle cx="{f(ANCHOR[0])}" cy="{f(ANCHOR[1])}" r="5" fill="url(shared.svg#g-metal)" class="ink"/>')
    # The candy falls in front of the creature's face into its mouth.
    return (f'<g id="f{i:02d}"><use href="#stage"/>{rope(t)}{hook}{snip(t)}{body}{candy}'
            f'{sparkles(t)}</g>')


def document():
    frames = "\n    ".join(frame(i) for i in range(FRAMES))
    preview = "\n    ".join(
        f'<use href="#f{i:02d}" transform="translate({4 + 364 * (k % 4)} {4 + 244 * (k // 4)})"/>'
        for k, i in enumerate(range(0, FRAMES, 4)))
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<?xml-stylesheet type="text/css" href="palette.css"?>
<!-- Written by tools/art/cartoon_episode.py: edit the script, not this file.
     The shipped cartoon episode: frames f00 to f{FRAMES - 1:02d} of the movie
     (360 x 240, 12 a second) and the tile's still picture (288 x 160). -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="1460" height="740" viewBox="0 0 1460 740">
  <defs>
    {stage()}
    {gulpo_parts()}
    {frames}
    <g id="still"><g transform="translate(0 -16) scale(0.8)"><use href="#f12"/></g></g>
  </defs>
  <g id="preview">
    {preview}
  </g>
</svg>
'''


def main():
    text = document()
    if "--check" in sys.argv[1:]:
        with open(OUT, encoding="utf-8") as existing:
            if existing.read() != text:
                print(f"{OUT} differs from what {sys.argv[0]} writes")
                return 1
        return 0
    with open(OUT, "w", encoding="utf-8") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
