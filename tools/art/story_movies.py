#!/usr/bin/env python3
"""The two story movies: "intro" (before the first level) and "outro" (after
the last box).

intro: a parcel drops into Gulpo's cardboard room and bounces; its flaps
spring open and a candy floats up out of it until a rope from the ceiling
catches it; Gulpo, who watched it all, hops under the swinging candy with its
mouth wide open. The first level starts where the movie ends.

outro: Gulpo sits on the stack of opened boxes of its journey, round and
full; one last candy floats down under a bubble, the bubble pops, the candy
drops into its mouth, and Gulpo chews it with hearts and twinkles rising.

Every frame is computed from its time (12 frames a second). The creature, its
face and the helpers come from the cartoon episode's script, so the shipped
movies share one drawing of Gulpo.

Writes content/art/intro-movie.svg and content/art/outro-movie.svg: the
frames "f00".. (360 x 240: the movie player shows movies across the screen,
as the cartoons are). The movies are made by
the generator from content/manifest/game-movies.xml.

Usage: tools/art/story_movies.py [--check]
  --check  writes nothing; fails when a file differs from what it would write.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cartoon_episode import ease, f, face, gulpo_parts  # noqa: E402

FPS = 12
WIDTH, HEIGHT = 360, 240
FLOOR = 190.0            # where the room's floor begins
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "content", "art")


def clamp(s):
    return min(max(s, 0.0), 1.0)


def room(id_):
    """Gulpo's cardboard room: dotted wallpaper, a window with the moon, the
    ceiling beam and the plank floor."""
    dots = "".join(
        f'<circle cx="{14 + 30 * i + (15 if j % 2 else 0)}" cy="{26 + 28 * j}" r="3" class="f-white" fill-opacity="0.4"/>'
        for j in range(6) for i in range(12))
    planks = "".join(
        f'<path d="M0,{f(y)} L360,{f(y)}" class="t-card-d" stroke-width="1.2" stroke-opacity="0.6"/>'
        for y in (206, 222, 234))
    seams = "".join(
        f'<path d="M{x},{f(y)} l0,22" class="t-card-d" stroke-width="1" stroke-opacity="0.5"/>'
        for x, y in ((40, 190), (150, 190), (280, 190), (96, 206), (210, 206), (330, 206), (30, 222), (170, 222)))
    return f'''<g id="{id_}">
      <rect x="0" y="0" width="360" height="{f(FLOOR)}" class="f-orange-l"/>
      <rect x="0" y="120" width="360" height="{f(FLOOR - 120)}" class="f-orange" fill-opacity="0.3"/>
      {dots}
      <g transform="translate(270 30) scale(0.85)">
        <rect x="-4" y="-4" width="74" height="82" class="f-shade" transform="translate(2 2)"/>
        <rect x="-4" y="-4" width="74" height="82" fill="url(shared.svg#v-wood)" class="ink"/>
        <rect x="2" y="2" width="62" height="70" class="f-night"/>
        <circle cx="44" cy="22" r="16" fill="url(shared.svg#glow-yellow)" fill-opacity="0.7"/>
        <circle cx="44" cy="22" r="9" class="f-cream ink thin"/>
        <circle cx="18" cy="16" r="1.4" class="f-white"/>
        <circle cx="26" cy="50" r="1.1" class="f-white"/>
        <circle cx="52" cy="58" r="1.3" class="f-white"/>
        <path d="M33,2 L33,72 M2,37 L64,37" class="t-wood-d" stroke-width="4"/>
        <rect x="2" y="2" width="62" height="70" fill="none" class="ink"/>
      </g>
      <rect x="0" y="0" width="360" height="14" fill="url(shared.svg#v-wood)" class="ink"/>
      <rect x="0" y="{f(FLOOR)}" width="360" height="{f(HEIGHT - FLOOR)}" fill="url(shared.svg#v-card)"/>
      {planks}{seams}
      <path d="M0,{f(FLOOR)} L360,{f(FLOOR)}" class="ink bold"/>
    </g>'''


def candy(x, y, angle, size):
    return (f'<g transform="translate({f(x)} {f(y)}) rotate({f(angle)}) scale({f(size)})">'
            f'<use href="shared.svg#candy"/><use href="shared.svg#candy-gloss"/></g>')


def creature(x, y, p):
    return (f'<g transform="translate({f(x)} {f(y)}) scale({f(p["sx"])} {f(p["sy"])})">'
            f'<use href="#mv-gulpo-body"/>{face(p)}</g>')


def rope_path(a, b, sag):
    """A rope from a to b, hanging by `sag` at its middle."""
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + sag
    path = f"M{f(a[0])},{f(a[1])} Q{f(mx)},{f(my)} {f(b[0])},{f(b[1])}"
    return (f'<path d="{path}" fill="none" class="t-ink" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="{path}" fill="none" class="t-wood-l" stroke-width="2.6" stroke-linecap="round"/>')


def hook(x, y):
    return (f'<circle cx="{f(x)}" cy="{f(y)}" r="6" fill="url(shared.svg#g-metal)" class="ink"/>'
            f'<circle cx="{f(x - 1.8)}" cy="{f(y - 1.8)}" r="1.6" class="f-shine"/>')


def star4(x, y, r, hue, fade):
    return (f'<path d="M0,{f(-r)} L{f(r * 0.3)},{f(-r * 0.3)} L{f(r)},0 L{f(r * 0.3)},{f(r * 0.3)} L0,{f(r)} '
            f'L{f(-r * 0.3)},{f(r * 0.3)} L{f(-r)},0 L{f(-r * 0.3)},{f(-r * 0.3)} Z" '
            f'transform="translate({f(x)} {f(y)})" class="f-{hue} ink thin" fill-opacity="{f(fade)}" '
            f'stroke-opacity="{f(fade)}"/>')


def parcel(x, y, sx, sy, flaps):
    """A taped cardboard parcel standing on (x, y), 64 wide and 48 high, its
    two top flaps turned open by `flaps` (0 shut, 1 wide open)."""
    lid = 130  # degrees each flap turns outwards when wide open
    # Each flap is hinged at its top corner and shows its inner, darker face
    # as it turns out.
    left = (f'<path d="M0,0 L28,0 L24,-12 L3,-12 Z" transform="translate(-32 -48) rotate({f(-lid * flaps)})" '
            f'class="f-card-d ink"/>') if flaps > 0 else ""
    right = (f'<path d="M0,0 L-28,0 L-24,-12 L-3,-12 Z" transform="translate(32 -48) rotate({f(lid * flaps)})" '
             f'class="f-card-d ink"/>') if flaps > 0 else ""
    top = ('<path d="M-32,-48 L32,-48 L32,-40 L-32,-40 Z" class="f-card-l ink"/>'
           '<rect x="-6" y="-48" width="12" height="8" class="f-card-l" fill-opacity="0.9"/>') if flaps <= 0 else (
        '<path d="M-30,-48 L30,-48 L26,-42 L-26,-42 Z" class="f-card-d"/>')
    return f'''<g transform="translate({f(x)} {f(y)}) scale({f(sx)} {f(sy)})">
        <ellipse cx="0" cy="1" rx="38" ry="5" class="f-shade"/>
        <rect x="-32" y="-48" width="64" height="48" fill="url(shared.svg#v-card)" class="ink"/>
        <rect x="-6" y="-48" width="12" height="48" class="f-card-l" fill-opacity="0.85"/>
        <path d="M-6,-48 L-6,0 M6,-48 L6,0" class="t-card-d" stroke-width="1"/>
        <path d="M-24,-14 l10,0 m-10,5 l7,0" class="t-card-d" stroke-width="1.2"/>
        {top}{left}{right}
      </g>'''


def neutral(**changes):
    p = {"sx": 1.0, "sy": 1.0, "open": 0.0, "happy": 0.0, "look": (0.0, -1.0)}
    p.update(changes)
    return p


def look_at(p, origin, target):
    dx, dy = target[0] - origin[0], target[1] - origin[1]
    n = math.hypot(dx, dy) or 1.0
    p["look"] = (dx / n, dy / n)
    return p


# The intro, 6 seconds.
INTRO_FRAMES = 72
PARCEL_X = 100.0
DROP = 0.7               # the parcel falls from above the screen until here
OPEN = 1.5               # its flaps spring open
RISE = (1.7, 2.9)        # the candy floats up out of it
CATCH = 2.9              # the rope from the ceiling has it
ANCHOR = (190.0, 14.0)
ROPE = 66.0
HOP = (3.4, 5.0)         # Gulpo hops from its corner to under the candy
GULPO_FROM, GULPO_TO = 290.0, 190.0


def intro_parcel_y(t):
    """The parcel's bottom: a fall under gravity and two bounces."""
    if t < DROP:
        s = t / DROP
        return -10 + (FLOOR + 10) * s * s
    bounce = t - DROP
    for length, height in ((0.34, 22.0), (0.2, 7.0)):
        if bounce < length:
            s = bounce / length
            return FLOOR - 4 * height * s * (1 - s)
        bounce -= length
    return FLOOR


def intro_parcel_squash(t):
    """Squashed where it lands, for a tenth of a second at each landing."""
    for land in (DROP, DROP + 0.34, DROP + 0.54):
        s = (t - land) / 0.1
        if 0 <= s <= 1:
            k = math.sin(math.pi * s) * (0.18 if land == DROP else 0.08)
            return 1 + k, 1 - k
    return 1.0, 1.0


def intro_candy(t):
    """The candy's centre and turn, or None while it is in the parcel."""
    if t < RISE[0]:
        return None
    if t < CATCH:
        s = ease((t - RISE[0]) / (RISE[1] - RISE[0]))
        x = PARCEL_X + (ANCHOR[0] - PARCEL_X) * s
        y = FLOOR - 40 + (ANCHOR[1] + ROPE - FLOOR + 40) * s + 6 * math.sin(math.pi * s)
        return x, y, 360 * s
    swing = 16 * math.exp(-(t - CATCH) * 0.5) * math.sin(2 * math.pi * (t - CATCH) / 1.3)
    a = math.radians(swing)
    return ANCHOR[0] + ROPE * math.sin(a), ANCHOR[1] + ROPE * math.cos(a), swing


def intro_gulpo(t):
    """Where the creature stands and its pose."""
    x = GULPO_FROM
    p = neutral()
    breath = 0.025 * math.sin(2 * math.pi * t / 0.8)
    p["sx"], p["sy"] = 1 - breath, 1 + breath
    if t < HOP[0]:
        # Startled by the landing parcel: a jump of surprise, mouth round.
        s = (t - DROP) / 0.3
        if 0 <= s <= 1:
            p["sx"], p["sy"] = 1 - 0.1 * math.sin(math.pi * s), 1 + 0.12 * math.sin(math.pi * s)
            p["open"] = 0.5 * math.sin(math.pi * s)
        y = FLOOR - (10 * math.sin(math.pi * s) if 0 <= s <= 1 else 0)
    else:
        # Two hops to the middle, the mouth opening wider with each.
        s = clamp((t - HOP[0]) / (HOP[1] - HOP[0]))
        x = GULPO_FROM + (GULPO_TO - GULPO_FROM) * s
        phase = (s * 2) % 1.0
        y = FLOOR - 24 * math.sin(math.pi * phase) if s < 1 else FLOOR
        if s < 1:
            stretch = math.sin(math.pi * phase)
            p["sx"], p["sy"] = 1 - 0.08 * stretch, 1 + 0.1 * stretch
        p["open"] = 0.4 + 0.6 * ease(s)
        if s >= 1:
            wobble = math.sin(2 * math.pi * (t - HOP[1]) / 0.5)
            p["sx"], p["sy"] = 1 + 0.03 * wobble, 1 - 0.03 * wobble
    c = intro_candy(t)
    target = (c[0], c[1]) if c is not None else (PARCEL_X, intro_parcel_y(t) - 30)
    look_at(p, (x, y - 50), target)
    return x, y, p


def intro_frame(i):
    t = i / FPS
    flaps = ease((t - OPEN) / 0.25)
    sx, sy = intro_parcel_squash(t)
    body = parcel(PARCEL_X, intro_parcel_y(t), sx, sy, flaps)
    c = intro_candy(t)
    out = body
    if c is not None:
        if t >= CATCH:
            out += rope_path(ANCHOR, (c[0], c[1]), 0)
        else:
            # The rope reaches down from the hook as the candy comes up.
            s = clamp((t - (CATCH - 0.5)) / 0.5)
            if s > 0:
                end = (ANCHOR[0] + (c[0] - ANCHOR[0]) * s, ANCHOR[1] + (c[1] - ANCHOR[1]) * s)
                out += rope_path(ANCHOR, end, 10 * (1 - s))
        out += candy(c[0], c[1], c[2], 0.7)
    # The poof of dust where the parcel lands.
    dust = ""
    ds = (t - DROP) / 0.4
    if 0 <= ds <= 1:
        for k in (-1, 1):
            dust += (f'<circle cx="{f(PARCEL_X + k * (34 + 22 * ds))}" cy="{f(FLOOR - 6 - 8 * ds)}" r="{f(5 + 6 * ds)}" '
                     f'class="f-card-l" fill-opacity="{f(0.8 * (1 - ds))}"/>')
    # Sparkles round the candy as it rises.
    sparkle = ""
    if c is not None and t < CATCH + 0.6:
        for k in range(3):
            a = 2 * math.pi * (t * 0.9 + k / 3)
            sparkle += star4(c[0] + 26 * math.cos(a), c[1] + 26 * math.sin(a), 4, ("yellow", "pink", "blue")[k], 0.9)
    gx, gy, p = intro_gulpo(t)
    return (f'<g id="f{i:02d}"><use href="#mv-room"/>{hook(*ANCHOR)}{out}{dust}{sparkle}'
            f'{creature(gx, gy, p)}</g>')


# The outro, 6 seconds.
OUTRO_FRAMES = 72
SEAT = (180.0, FLOOR - 48)  # the creature's feet on the closed box
FLOAT = (0.0, 2.2)       # the last candy comes down under its bubble
POP = 2.2
EATEN = 2.62


def outro_candy(t):
    if t < POP:
        s = ease(t / FLOAT[1])
        return SEAT[0] + 30 * math.sin(2.2 * t), -30 + (SEAT[1] - 100 + 30) * s, 12 * math.sin(3 * t)
    s = (t - POP) / (EATEN - POP)
    if s > 1:
        return None
    x0, y0, a0 = outro_candy(POP - 1e-6)
    return x0 + (SEAT[0] - x0) * s, y0 + (SEAT[1] - 30 - y0) * s * s, a0 + 200 * s


def outro_pose(t):
    p = neutral()
    if t < EATEN:
        breath = 0.03 * math.sin(2 * math.pi * t / 0.9)
        p["sx"], p["sy"] = 1.12 - breath, 1.0 + breath
        p["open"] = ease((t - (POP - 0.3)) / 0.4)
        c = outro_candy(t)
        look_at(p, (SEAT[0], SEAT[1] - 50), (c[0], c[1]))
    elif t < EATEN + 0.16:
        s = (t - EATEN) / 0.16
        squash = math.sin(math.pi * s)
        p["sx"], p["sy"] = 1.12 + 0.14 * squash, 1 - 0.16 * squash
        p["open"] = 1 - ease(s * 2)
    else:
        chew = math.sin(2 * math.pi * (t - EATEN) / 0.36)
        p["sx"], p["sy"] = 1.12 - 0.05 * chew, 1 + 0.06 * chew
        p["happy"] = 1.0
    return p


def box_stack():
    """The opened boxes of the journey round the closed box the creature sits
    on: a stack of three on the left, two on the right."""
    out = ""
    for x, y in ((46, FLOOR), (110, FLOOR), (78, FLOOR - 48), (252, FLOOR), (316, FLOOR)):
        out += parcel(x, y, 1.0, 1.0, 1.0)
    return out + parcel(SEAT[0], SEAT[1] + 48, 1.0, 1.0, 0.0)


def bubble(x, y, r, pop):
    if pop >= 1:
        return ""
    if pop <= 0:
        return (f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="url(shared.svg#soap)" class="t-blue-l" stroke-width="1.5"/>'
                f'<ellipse cx="{f(x - r * 0.4)}" cy="{f(y - r * 0.45)}" rx="{f(r * 0.25)}" ry="{f(r * 0.14)}" '
                f'transform="rotate(-35 {f(x - r * 0.4)} {f(y - r * 0.45)})" class="f-shine"/>')
    out = ""
    for k in range(8):
        a = 2 * math.pi * k / 8
        d = r * (1 + 0.6 * pop)
        out += (f'<circle cx="{f(x + d * math.cos(a))}" cy="{f(y + d * math.sin(a))}" r="{f(3 * (1 - pop) + 0.8)}" '
                f'class="f-blue-l" fill-opacity="{f(1 - pop)}"/>')
    return out


def outro_frame(i):
    t = i / FPS
    c = outro_candy(t)
    falling = ""
    if c is not None:
        falling = candy(c[0], c[1], c[2], 0.62)
        if t < POP + 0.2:
            falling += bubble(c[0], c[1], 26, (t - POP) / 0.2)
    rising = ""
    for k, (dx, delay, shape) in enumerate(((-40, 0.0, "heart"), (42, 0.35, "star"), (-20, 0.7, "heart"),
                                           (30, 1.05, "star"), (-46, 1.4, "star"), (12, 1.75, "heart"))):
        s = (t - EATEN - 0.2 - delay) / 1.1
        if s < 0 or s > 1:
            continue
        x = SEAT[0] + dx + 7 * math.sin(5 * s + k)
        y = SEAT[1] - 80 - 45 * s
        fade = 1 - s * s
        if shape == "heart":
            rising += (f'<g transform="translate({f(x)} {f(y)}) scale({f((1.6 + 0.6 * math.sin(math.pi * s)) * fade)})" '
                       f'><use href="shared.svg#gulpo-heart"/></g>')
        else:
            rising += star4(x, y, 4 + 3 * math.sin(math.pi * s), ("yellow", "blue")[k % 2], fade)
    twinkles = "".join(
        f'<g transform="translate({x} {y}) scale({f(0.5 + 0.4 * abs(math.sin(2 * t + x)))})"><use href="shared.svg#twinkle"/></g>'
        for x, y in ((30, 40), (230, 60), (150, 30)))
    return (f'<g id="f{i:02d}"><use href="#mv-room"/>{twinkles}{box_stack()}'
            f'{creature(SEAT[0], SEAT[1], outro_pose(t))}{falling}{rising}</g>')


def document(name, frames, frame_fn):
    body = "\n    ".join(frame_fn(i) for i in range(frames))
    preview = "\n    ".join(
        f'<use href="#f{i:02d}" transform="translate({4 + 364 * (k % 4)} {4 + 244 * (k // 4)})"/>'
        for k, i in enumerate(range(0, frames, 6)))
    rows = (len(range(0, frames, 6)) + 3) // 4
    width, height = 4 + 364 * 4, 4 + 244 * rows
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<?xml-stylesheet type="text/css" href="palette.css"?>
<!-- Written by tools/art/story_movies.py: edit the script, not this file.
     The {name} movie: frames f00 to f{frames - 1:02d} (360 x 240, 12 a second). -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{width}" height="{height}" viewBox="0 0 {width} {height}">
  <defs>
    {room("mv-room")}
    {gulpo_parts().replace('id="ep-gulpo-body"', 'id="mv-gulpo-body"')}
    {body}
  </defs>
  <g id="preview">
    {preview}
  </g>
</svg>
'''


MOVIES = (("intro", INTRO_FRAMES, intro_frame), ("outro", OUTRO_FRAMES, outro_frame))


def main():
    check = "--check" in sys.argv[1:]
    failed = 0
    for name, frames, frame_fn in MOVIES:
        path = os.path.join(ART, f"{name}-movie.svg")
        text = document(name, frames, frame_fn)
        if check:
            with open(path, encoding="utf-8") as existing:
                if existing.read() != text:
                    print(f"{path} differs from what {sys.argv[0]} writes")
                    failed = 1
            continue
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
    return failed


if __name__ == "__main__":
    sys.exit(main())
