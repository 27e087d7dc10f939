#!/usr/bin/env python3
"""The poses of Gulpo, the creature of the level screen.

Every frame of the creature is a pose: a handful of numbers (squash, lean,
hop, where the eyes look, how far the lids are down, the mouth's shape and
opening, the arms' angles, tears, twinkles, the magic glow) computed per frame
from the motion of its animation. A pose is drawn from the creature's parts in
content/art/shared.svg ("gulpo-body", "gulpo-eye-white", "gulpo-arm", ...);
only the mouth, lids, brows and closed eyes are paths made here.

Writes:
  content/art/gulpo.svg        the frames of resource 224 (every animation
                               and the two blink lids),
  content/art/gulpo-magic.svg  the frames of resource 225 (its magic form),
  and the <texture> elements of both in content/manifest/game-level.xml, each
  frame trimmed to what it shows, at its offset in the 205 x 220 frame (the
  generator cuts what stays clear around it at each scale: cutClearBorders),
  each frame a texture of its own in the game, uploaded when first shown
  (quadsApart).

Usage: tools/art/gulpo.py [--check]
  --check  writes nothing; fails when a file differs from what it would write.

Frame geometry (units of the base scale): the frame is 205 x 220 and the
creature stands centred on x = 102.5; its feet touch the ground at y = 145
(the game turns and breathes it about that point); its closed mouth is the
line at y = 111, the game's mouth box.
"""

import math
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ART = os.path.join(ROOT, "content", "art")
MANIFEST = os.path.join(ROOT, "content", "manifest", "game-level.xml")

FRAME_W, FRAME_H = 205, 220
CX = 102.5          # the creature's middle
GROUND = 145.0      # where the feet touch
BODY_Y = 141.0      # the body's bottom (its origin) when standing
MOUTH_Y = -30.0     # the closed mouth, body coordinates (frame y 111)
EYE_X, EYE_Y = 17.0, -55.0
EYE_RX, EYE_RY = 10.5, 12.5
SHOULDER = (41.0, -38.0)
REST_ARM = 28.0


# ---------------------------------------------------------------- geometry

class Affine:
    """An SVG matrix(a b c d e f)."""

    def __init__(self, a=1.0, b=0.0, c=0.0, d=1.0, e=0.0, f=0.0):
        self.m = (a, b, c, d, e, f)

    def __mul__(self, o):
        a, b, c, d, e, f = self.m
        A, B, C, D, E, F = o.m
        return Affine(a * A + c * B, b * A + d * B, a * C + c * D, b * C + d * D,
                      a * E + c * F + e, b * E + d * F + f)

    def apply(self, x, y):
        a, b, c, d, e, f = self.m
        return (a * x + c * y + e, b * x + d * y + f)

    def svg(self):
        return "matrix(%s)" % " ".join(num(v) for v in self.m)


def T(x, y):
    return Affine(e=x, f=y)


def S(sx, sy=None):
    return Affine(a=sx, d=sx if sy is None else sy)


def R(degrees):
    r = math.radians(degrees)
    return Affine(math.cos(r), math.sin(r), -math.sin(r), math.cos(r))


def num(v):
    text = "%.2f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def lerp(a, b, t):
    return a + (b - a) * t


def smooth(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


def track(t, keys, ease=smooth):
    """The value at time t of a track of (time, value) keys, eased between keys."""
    if t <= keys[0][0]:
        return keys[0][1]
    for (t0, v0), (t1, v1) in zip(keys, keys[1:]):
        if t <= t1:
            k = ease((t - t0) / (t1 - t0)) if t1 > t0 else 1.0
            if isinstance(v0, tuple):
                return tuple(lerp(a, b, k) for a, b in zip(v0, v1))
            return lerp(v0, v1, k)
    return keys[-1][1]


# ---------------------------------------------------------------- a frame

class Frame:
    """The SVG of one frame and the box of what it shows."""

    def __init__(self):
        self.parts = []
        self.box = [1e9, 1e9, -1e9, -1e9]

    def cover(self, m, x0, y0, x1, y1):
        for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
            px, py = m.apply(x, y)
            self.box = [min(self.box[0], px), min(self.box[1], py),
                        max(self.box[2], px), max(self.box[3], py)]

    def use(self, part, m, box, extra=""):
        """A shared part placed by m; box is its extent around its origin. A part shrunk to nothing is left out."""
        a, b, c, d = m.m[:4]
        if abs(a * d - b * c) < 1e-4:
            return
        self.parts.append('<use href="shared.svg#%s" transform="%s"%s/>' % (part, m.svg(), extra))
        self.cover(m, *box)

    def raw(self, svg, m, box):
        self.parts.append('<g transform="%s">%s</g>' % (m.svg(), svg))
        self.cover(m, *box)

    def trimmed(self):
        """(x, y, w, h) of the drawn part, grown by a margin for soft edges, inside the frame."""
        x0 = max(0, int(math.floor(self.box[0] - 2)))
        y0 = max(0, int(math.floor(self.box[1] - 2)))
        x1 = min(FRAME_W, int(math.ceil(self.box[2] + 2)))
        y1 = min(FRAME_H, int(math.ceil(self.box[3] + 2)))
        return x0, y0, x1 - x0, y1 - y0


# Extents of the shared parts around their origins (outline included).
BOX = {
    "gulpo-body": (-47.5, -83.5, 47.5, 1.5),
    "gulpo-eye-white": (-11, -13, 11, 13),
    "gulpo-eye-rim": (-11.5, -13.5, 11.5, 13.5),
    "gulpo-pupil": (-7, -7, 7, 7),
    "gulpo-pupil-magic": (-7.5, -7.5, 7.5, 7.5),
    "gulpo-arm": (-6.5, -6, 6.5, 27),
    "gulpo-foot": (-12.5, -7, 12.5, 7),
    "gulpo-sprout": (-15.5, -28, 23.5, 4.5),
    "gulpo-blush": (-7.5, -4.5, 7.5, 4.5),
    "gulpo-tear": (-6, -7, 6, 9),
    "gulpo-heart": (-7.5, -7.5, 7.5, 6),
    "twinkle": (-8.5, -8.5, 8.5, 8.5),
    "twinkle-blue": (-8.5, -8.5, 8.5, 8.5),
    "gulpo-emblem": (-9.5, -9.5, 9.5, 9.5),
}


# ---------------------------------------------------------------- poses

NEUTRAL = dict(
    dx=0.0, dy=0.0, sx=1.0, sy=1.0, lean=0.0,
    eyes="open", es=1.0, look=(0.0, 0.0), ps=1.0, lid=0.0, tilt=0.0,
    brows=None,             # (lift, angle): angle > 0 lifts the inner ends (sad)
    mouth=("smile", 20.0, 4.5), mx=0.0,
    blush=0.0, arms=(REST_ARM, REST_ARM), sprout=0.0,
    tears=(), twinkles=(), hearts=(),
    magic=None,             # dict(aura, emblem, orbit, orbit_r, hands)
)


def pose(**changes):
    p = dict(NEUTRAL)
    p.update(changes)
    return p


def breath(i, n, amount=1.0):
    """Idle breathing: a little stretch up and back, looping over n frames."""
    b = math.sin(2 * math.pi * i / n)
    return dict(sy=1 + 0.02 * b * amount, sx=1 - 0.012 * b * amount)


def body_matrix(p):
    return T(CX + p["dx"], BODY_Y + p["dy"]) * R(p["lean"]) * S(p["sx"], p["sy"])


# ---------------------------------------------------------------- drawing

def mouth_path(p):
    """The mouth's SVG (body coordinates) and its extent."""
    kind = p["mouth"][0]
    args = p["mouth"][1:]
    x, y = p["mx"], MOUTH_Y
    if kind == "smile":          # a closed smile: width, how far the middle dips
        w, c = args
        d = "M%s,%s Q%s,%s %s,%s" % (num(x - w / 2), num(y), num(x), num(y + 2 * c), num(x + w / 2), num(y))
        ticks = "M%s,%s q-2,-1 -3,-3 M%s,%s q2,-1 3,-3" % (
            num(x - w / 2 + 0.5), num(y + 0.2), num(x + w / 2 - 0.5), num(y + 0.2))
        svg = '<path d="%s" fill="none" class="ink bold"/>' % d
        if c > 2:
            svg += '<path d="%s" fill="none" class="ink thin"/>' % ticks
        return svg, (x - w / 2 - 4, y - 5, x + w / 2 + 4, y + max(c, 0) * 2 + 2)
    if kind == "frown":          # width, depth
        w, c = args
        d = "M%s,%s Q%s,%s %s,%s" % (num(x - w / 2), num(y + c * 0.6), num(x), num(y - c * 1.4),
                                     num(x + w / 2), num(y + c * 0.6))
        return '<path d="%s" fill="none" class="ink bold"/>' % d, (x - w / 2 - 2, y - c - 2, x + w / 2 + 2, y + c + 2)
    if kind == "wavy":           # a closed mouth full of candy: width, phase
        w, ph = args
        n = 4
        pts = []
        for k in range(n * 4 + 1):
            u = k / (n * 4)
            pts.append((x - w / 2 + w * u, y + 1.6 * math.sin(u * n * math.pi + ph)))
        d = "M" + " L".join("%s,%s" % (num(a), num(b)) for a, b in pts)
        return '<path d="%s" fill="none" class="ink bold"/>' % d, (x - w / 2 - 2, y - 4, x + w / 2 + 2, y + 4)
    if kind == "o":              # a small round mouth: radius
        r, = args
        svg = ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" class="f-red-d ink"/>'
               '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" class="f-pink" fill-opacity="0.8"/>') % (
            num(x), num(y + r * 0.4), num(r), num(r * 1.15),
            num(x), num(y + r * 0.85), num(r * 0.55), num(r * 0.45))
        return svg, (x - r - 2, y - r, x + r + 2, y + r * 2 + 2)
    if kind in ("open", "grin"):  # width, height; a grin keeps a flat upper lip
        w, h = args
        top = y - (0 if kind == "grin" else h * 0.22)
        bottom = top + h
        lip = top + (1.5 if kind == "grin" else -min(2.5, h * 0.1))
        l, r = x - w / 2, x + w / 2
        d = ("M%s,%s Q%s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
            num(l), num(top), num(x), num(lip), num(r), num(top),
            num(r), num(top + h * 0.7), num(x + w * 0.28), num(bottom), num(x), num(bottom),
            num(x - w * 0.28), num(bottom), num(l), num(top + h * 0.7), num(l), num(top)))
        inside = '<path d="%s" class="f-red-d"/>' % d
        if h > 7:
            tongue_y = bottom - h * 0.18
            inside += '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" class="f-pink" clip-path="url(#%%CLIP%%)"/>' % (
                num(x), num(tongue_y), num(w * 0.3), num(h * 0.3))
            inside += '<path d="M%s,%s q%s,%s %s,0" fill="none" class="t-pink-d" stroke-width="1" clip-path="url(#%%CLIP%%)"/>' % (
                num(x - w * 0.12), num(tongue_y - h * 0.08), num(w * 0.12), num(h * 0.1), num(w * 0.24))
        if h > 5:
            tooth = min(4.5, h * 0.3)
            inside += ('<path d="M%s,%s v%s q0,1.6 1.6,1.6 h1.8 q1.6,0 1.6,-1.6 v-%s Z" class="f-white ink thin" clip-path="url(#%%CLIP%%)"/>' % (
                num(x - 7.5), num(top + 0.2), num(tooth), num(tooth)))
            inside += ('<path d="M%s,%s v%s q0,1.6 1.6,1.6 h1.8 q1.6,0 1.6,-1.6 v-%s Z" class="f-white ink thin" clip-path="url(#%%CLIP%%)"/>' % (
                num(x + 2.5), num(top + 0.2), num(tooth), num(tooth)))
        svg = ('<clipPath id="%%CLIP%%"><path d="%s"/></clipPath>' % d + inside +
               '<path d="%s" fill="none" class="ink bold"/>' % d)
        return svg, (l - 2, top - 3, r + 2, bottom + 2)
    if kind == "lick":           # a tongue licking the upper lip: where (-1 left .. 1 right), how far out (0..1)
        t, out = args
        w = 18.0
        svg = '<path d="M%s,%s Q%s,%s %s,%s" fill="none" class="ink bold"/>' % (
            num(x - w / 2), num(y), num(x), num(y + 5), num(x + w / 2), num(y))
        if out > 0.02:
            tx = x + t * w * 0.4
            ty = y + 2.4 * (1 - t * t)
            tip = 10.5 * out
            svg += ('<g transform="translate(%s %s) rotate(%s)">'
                    '<path d="M-5.5,2 C-5.5,%s 5.5,%s 5.5,2 Z" class="f-pink ink"/>'
                    '<path d="M0,0 v%s" class="t-pink-d" stroke-width="1"/></g>') % (
                num(tx), num(ty), num(18 * t), num(2 - tip * 1.3), num(2 - tip * 1.3), num(-tip * 0.55))
        return svg, (x - w / 2 - 6, y - 14, x + w / 2 + 6, y + 8)
    raise ValueError(kind)


def lid_path(p, side, cover=1.0):
    """The upper lid of one eye (eye coordinates): how far down, sloped by 'tilt'."""
    lid = p["lid"]
    base = -EYE_RY + 2 * EYE_RY * lid
    tilt = p["tilt"]
    # The outer corner (away from the face's middle) is at x = side * EYE_RX.
    y_outer = base + tilt
    y_inner = base - tilt * 0.6
    yl, yr = (y_outer, y_inner) if side < 0 else (y_inner, y_outer)
    sag = 2.5 * min(1.0, lid * 4)
    ym = (yl + yr) / 2 + sag
    ctrl = 2 * ym - (yl + yr) / 2
    edge = "M%s,%s Q0,%s %s,%s" % (num(-EYE_RX - 2), num(yl), num(ctrl), num(EYE_RX + 2), num(yr))
    top = -EYE_RY * cover - 3
    fill = "M%s,%s L%s,%s L%s,%s Q0,%s %s,%s Z" % (
        num(-EYE_RX - 2), num(top), num(EYE_RX + 2), num(top), num(EYE_RX + 2), num(yr), num(ctrl),
        num(-EYE_RX - 2), num(yl))
    return fill, edge


def draw_eye(f, p, side, m_body):
    ex = side * EYE_X
    if p["eyes"] in ("happy", "closed", "squint"):
        m = m_body * T(ex, EYE_Y)
        if p["eyes"] == "happy":
            d = "M-8,3 Q0,-8 8,3"
        elif p["eyes"] == "closed":
            d = "M-8,-1 Q0,6 8,-1 M%s,%s l%s,2" % (num(side * 8), "-1", num(side * 2.5))
        else:  # squeezed shut: > <
            d = "M%s,-5 L%s,0 L%s,5" % (num(-side * 7), num(side * 5), num(-side * 7))
        f.raw('<path d="%s" fill="none" class="ink bold"/>' % d, m, (-10, -9, 10, 8))
        return
    es = p["es"]
    m = m_body * T(ex, EYE_Y) * S(es, es)
    f.use("gulpo-eye-white", m, BOX["gulpo-eye-white"])
    px, py = p["look"]
    pupil = "gulpo-pupil-magic" if p["magic"] and p["magic"].get("eyes", 1) > 0.5 else "gulpo-pupil"
    pm = m * T(px * 4.0, py * 5.0 + 1.0) * S(p["ps"])
    f.parts.append('<g clip-path="url(shared.svg#gulpo-eye-clip)" transform="%s"><use href="shared.svg#%s" transform="%s"/>' % (
        m.svg(), pupil, (T(px * 4.0, py * 5.0 + 1.0) * S(p["ps"])).svg()))
    if p["lid"] > 0.01:
        fill, edge = lid_path(p, side)
        f.parts.append('<path d="%s" class="f-green"/><path d="%s" fill="none" class="ink"/>' % (fill, edge))
    f.parts.append('</g>')
    f.cover(pm, *BOX[pupil])
    f.use("gulpo-eye-rim", m, BOX["gulpo-eye-rim"])
    brows = p["brows"]
    if brows:
        lift, angle = brows[0 if side < 0 else 1] if isinstance(brows[0], tuple) else brows
        bm = m_body * T(ex, EYE_Y - EYE_RY * es - 4 - lift) * R(side * angle)
        f.raw('<path d="M-6,1 Q0,-2 6,1" fill="none" class="ink bold"/>', bm, (-8, -4, 8, 3))


def draw_arm(f, p, side, m_body, behind=True):
    sx, sy = SHOULDER
    shoulder = m_body.apply(side * sx, sy)
    m = T(*shoulder) * R(p["lean"] - side * p["arms"][0 if side < 0 else 1])
    f.use("gulpo-arm", m, BOX["gulpo-arm"])
    return m


def draw_magic_back(f, p):
    g = p["magic"]
    cx, cy = CX + p["dx"], BODY_Y + p["dy"] - 42
    if g.get("aura", 0) > 0.01:
        r = 74 * g.get("aura_scale", 1.0)
        f.raw('<circle cx="0" cy="0" r="%s" fill="url(shared.svg#gulpo-aura)" fill-opacity="%s"/>'
              '<path d="M%s,0 A%s,%s 0 0 1 0,%s" fill="none" class="t-white" stroke-width="2.5" stroke-linecap="round" stroke-opacity="%s"/>' % (
                  num(r), num(g["aura"]), num(-r * 0.86), num(r * 0.86), num(r * 0.86), num(-r * 0.86), num(0.6 * g["aura"])),
              T(cx, cy), (-r, -r, r, r))
    for x, y, s, front in orbit(g, cx, cy):
        if not front:
            f.use("twinkle-blue", T(x, y) * S(s), BOX["twinkle-blue"])


def orbit(g, cx, cy):
    """The twinkles circling the magic creature: (x, y, scale, in front)."""
    out = []
    n = g.get("orbit_n", 3)
    for k in range(n):
        a = g.get("orbit", 0.0) + 2 * math.pi * k / n
        r = g.get("orbit_r", 0.0)
        if r <= 0:
            continue
        x = cx + r * math.cos(a)
        y = cy + 22 + r * 0.32 * math.sin(a)
        s = (0.75 + 0.25 * math.sin(a)) * g.get("orbit_s", 1.0)
        out.append((x, y, s, math.sin(a) > 0))
    return out


def draw_magic_front(f, p, m_body, arm_matrices):
    g = p["magic"]
    cx, cy = CX + p["dx"], BODY_Y + p["dy"] - 42
    if g.get("emblem", 0) > 0.01:
        em = m_body * T(0, -72) * S(g.get("emblem_scale", 1.0))
        a = num(g["emblem"])
        f.use("gulpo-emblem", em, BOX["gulpo-emblem"], ' fill-opacity="%s" stroke-opacity="%s"' % (a, a))
    if g.get("hands", 0) > 0.01:
        for m in arm_matrices:
            f.use("twinkle-blue", m * T(0, 24) * S(1.1 * g["hands"]), BOX["twinkle-blue"])
    for x, y, s, front in orbit(g, cx, cy):
        if front:
            f.use("twinkle-blue", T(x, y) * S(s), BOX["twinkle-blue"])


def draw(p, clip_id):
    f = Frame()
    hop = max(0.0, -p["dy"])
    k = max(0.35, 1 - hop / 45)
    shadow = '<ellipse cx="0" cy="0" rx="%s" ry="%s" class="f-shade"/>' % (num(40 * k * p["sx"]), num(5 * k))
    f.raw(shadow, T(CX + p["dx"] * 0.5, GROUND + 0.5), (-41 * k * p["sx"], -5, 41 * k * p["sx"], 5))
    if p["magic"]:
        draw_magic_back(f, p)
    m_body = body_matrix(p)
    for side in (-1, 1):
        fx = CX + p["dx"] + side * 19 * (1 + (p["sx"] - 1) * 1.5)
        f.use("gulpo-foot", T(fx, GROUND - 5 + p["dy"]) * R(p["lean"] * 0.3), BOX["gulpo-foot"])
    arms = [draw_arm(f, p, side, m_body) for side in (-1, 1)]
    f.use("gulpo-sprout", m_body * T(1, -79) * R(p["sprout"]), BOX["gulpo-sprout"])
    f.use("gulpo-body", m_body, BOX["gulpo-body"])
    if p["blush"] > 0.01:
        for side in (-1, 1):
            f.use("gulpo-blush", m_body * T(side * 29, -37), BOX["gulpo-blush"],
                  ' fill-opacity="%s"' % num(0.8 * min(1, p["blush"] / 0.6)))
    for side in (-1, 1):
        draw_eye(f, p, side, m_body)
    svg, box = mouth_path(p)
    f.raw(svg.replace("%CLIP%", clip_id), m_body, box)
    for x, y, s in p["tears"]:
        if s > 0.02:
            f.use("gulpo-tear", m_body * T(x, y) * S(s), BOX["gulpo-tear"])
    for x, y, s, a in p["hearts"]:
        if s > 0.02 and a > 0.02:
            f.use("gulpo-heart", T(x, y) * S(s * a), BOX["gulpo-heart"])
    for x, y, s, rot in p["twinkles"]:
        if s > 0.02:
            f.use("twinkle", T(x, y) * R(rot) * S(s), BOX["twinkle"])
    if p["magic"]:
        draw_magic_front(f, p, m_body, arms)
    return f


def draw_lids(p, lid):
    """The blink: both upper lids at 'lid' over the eyes of pose p, alone."""
    f = Frame()
    m_body = body_matrix(p)
    for side in (-1, 1):
        m = m_body * T(side * EYE_X, EYE_Y) * S(1.1)
        q = dict(p, lid=lid, tilt=0.0)
        fill, edge = lid_path(q, side)
        svg = ('<g clip-path="url(shared.svg#gulpo-eye-clip)"><path d="%s" class="f-green"/>'
               '<path d="%s" fill="none" class="ink"/></g>' % (fill, edge))
        if lid >= 0.99:
            svg = ('<g clip-path="url(shared.svg#gulpo-eye-clip)"><path d="%s" class="f-green"/></g>'
                   '<path d="M-8,0 Q0,6 8,0" fill="none" class="ink bold"/>' % fill)
        svg += '<use href="shared.svg#gulpo-eye-rim"/>'
        f.raw(svg, m, BOX["gulpo-eye-rim"])
    return f


# ---------------------------------------------------------------- animations

def idle(n=19):
    out = []
    for i in range(n):
        ph = 2 * math.pi * i / n
        out.append(pose(**breath(i, n),
                        arms=(REST_ARM + 4 * math.sin(ph + 0.6),) * 2,
                        sprout=6 * math.sin(ph - 1.0),
                        mouth=("smile", 20.0, 4.5 + 0.4 * math.sin(ph))))
    return out


def sad():
    out = []
    for i in range(13):
        shock = smooth(i / 2)
        droop = smooth((i - 2) / 4)
        sob = math.sin(i * 2.3) * 0.012 * smooth((i - 6) / 2)
        p = pose(
            sy=lerp(lerp(1, 1.05, shock), 0.93, droop) + sob,
            sx=lerp(lerp(1, 0.97, shock), 1.05, droop),
            es=lerp(lerp(1, 1.14, shock), 1.0, droop),
            ps=lerp(lerp(1, 0.75, shock), 1.08, droop),
            look=(0.0, lerp(lerp(0, -0.3, shock), 0.55, droop)),
            lid=lerp(0.0, 0.38, droop), tilt=lerp(0.0, 4.5, droop),
            brows=(lerp(lerp(0, 3, shock), 1, droop), lerp(0, 24, droop)),
            arms=(lerp(lerp(REST_ARM, 52, shock), 8, droop),) * 2,
            sprout=lerp(lerp(0, -10, shock), -28, droop),
        )
        if i <= 2:
            p["mouth"] = ("o", lerp(2.5, 5.0, shock))
        elif i <= 4:
            p["mouth"] = ("o", lerp(5.0, 2.5, (i - 2) / 2))
        else:
            p["mouth"] = ("frown", 18.0, 4.5 + 0.8 * math.sin(i * 1.9))
        tears = []
        for side, start in ((-1, 6), (1, 7.5)):
            t = (i - start) / 5.0
            if t >= 0:
                grow = smooth(t * 3)
                x = side * (EYE_X + 4 + 5 * smooth(t))
                y = EYE_Y + 12 + 24 * t * t
                tears.append((x, y, 0.9 * grow))
        p["tears"] = tuple(tears)
        out.append(p)
    return out


def mouth_open():
    out = []
    for i in range(9):
        t = smooth(i / 8) if i < 8 else 1.0
        u = i / 8
        p = pose(
            sy=lerp(1, 1.07, t), sx=lerp(1, 0.97, t), lean=lerp(0, -2.0, t),
            es=lerp(1, 1.12, smooth(u * 2)), look=(0.0, lerp(0, -0.55, smooth(u * 2))),
            arms=(lerp(REST_ARM, 78, t),) * 2, sprout=track(i, [(0, 0), (4, 14), (8, 9)]),
            blush=lerp(0, 0.5, t), brows=(lerp(0, 2.5, t), 0.0),
        )
        if i == 0:
            p["mouth"] = ("smile", 20.0, 4.0)
        else:
            open_t = smooth((i - 0.5) / 7.5)
            p["mouth"] = ("open", lerp(14, 36, open_t), lerp(4, 30, open_t))
        out.append(p)
    return out


def mouth_close():
    return [
        pose(mouth=("open", 30.0, 12.0), sy=1.02, sx=0.99, lid=0.3, arms=(62.0, 62.0),
             blush=0.5, sprout=8.0, look=(0.0, -0.3)),
        pose(mouth=("wavy", 16.0, 0.0), sy=0.9, sx=1.08, eyes="squint", arms=(40.0, 40.0),
             blush=0.8, sprout=-6.0),
        pose(mouth=("wavy", 15.0, 1.0), sy=1.04, sx=0.98, eyes="happy", arms=(24.0, 24.0),
             blush=0.75, sprout=6.0),
        pose(mouth=("wavy", 14.0, 2.0), sy=1.0, sx=1.01, eyes="happy", arms=(REST_ARM, REST_ARM),
             blush=0.7, sprout=2.0),
    ]


def chew(n=9):
    out = []
    for i in range(n):
        ph = 2 * math.pi * i / n
        c = math.sin(ph)
        p = pose(sy=1 + 0.035 * c, sx=1.01 - 0.03 * c, eyes="happy", blush=0.75,
                 arms=(REST_ARM + 6 * c,) * 2, sprout=8 * math.sin(ph - 1.2))
        p["mouth"] = ("o", 3.2 + 1.5 * c) if c > 0.35 else ("wavy", 14.0, ph * 2)
        hearts = []
        for k, x in ((0.0, CX + 36), (0.5, CX - 38)):
            u = (i / n + k) % 1.0
            hearts.append((x + 4 * math.sin(u * 2 * math.pi), 66 - 30 * u, 0.7 + 0.4 * u, math.sin(math.pi * u)))
        p["hearts"] = tuple(hearts)
        out.append(p)
    return out


def blink_pose():
    a, b = idle()[1], idle()[2]
    return pose(sy=(a["sy"] + b["sy"]) / 2, sx=(a["sx"] + b["sx"]) / 2)


def star_taken():
    out = []
    twinkle_at = ((CX - 58, 62, 0.0), (CX + 56, 50, 0.7), (CX + 8, 26, 1.4), (CX - 30, 30, 2.1))
    for i in range(20):
        if i <= 2:
            t = smooth(i / 2)
            p = pose(sy=lerp(1, 0.92, t), sx=lerp(1, 1.06, t), lid=lerp(0, 0.55, t),
                     arms=(lerp(REST_ARM, 18, t),) * 2, sprout=lerp(0, -8, t),
                     mouth=("smile", lerp(20, 24, t), lerp(4.5, 6, t)))
        elif i <= 5:
            t = (i - 2) / 3
            p = pose(sy=track(i, [(2, 0.92), (4, 1.1), (5, 1.05)]), sx=track(i, [(2, 1.06), (4, 0.95), (5, 0.98)]),
                     dy=track(i, [(2, 0), (4, -7), (5, -5)]), es=lerp(1, 1.15, smooth(t * 1.5)),
                     ps=lerp(1, 1.1, t), look=(0.0, -0.3), mouth=("grin", lerp(22, 30, t), lerp(6, 14, t)),
                     arms=(lerp(18, 150, smooth(t * 1.3)),) * 2, blush=lerp(0, 0.6, t),
                     sprout=track(i, [(2, -8), (4, 18), (5, 12)]))
        elif i <= 16:
            u = (i - 6) / 10
            w = 2 * math.pi * (i - 6) / 5.0
            p = pose(sy=1.05 - 0.03 * abs(math.sin(w)), sx=0.98, dy=-5 * (1 - u) - 2.5 * abs(math.sin(w)),
                     lean=6 * math.sin(w), es=1.15, ps=1.1, look=(0.0, -0.3),
                     mouth=("grin", 30.0, 14.0 - 2 * math.sin(w)),
                     arms=(150 + 22 * math.sin(w), 150 - 22 * math.sin(w)), blush=0.6,
                     sprout=12 - 14 * math.sin(w - 0.8))
        else:
            t = smooth((i - 16) / 3)
            p = pose(sy=lerp(1.04, 1, t), sx=lerp(0.98, 1, t), es=lerp(1.15, 1, t), ps=lerp(1.1, 1, t),
                     look=(0.0, lerp(-0.3, 0, t)), mouth=("smile", lerp(26, 20, t), lerp(7, 4.5, t)),
                     arms=(lerp(150, REST_ARM, t),) * 2, blush=lerp(0.6, 0, t), sprout=lerp(8, 0, t))
        tw = []
        if 3 <= i <= 16:
            for k, (x, y, off) in enumerate(twinkle_at):
                age = i - 3 - k * 0.7
                if age < 0:
                    continue
                s = smooth(age / 1.5) * (1 - smooth((i - 12) / 4)) * (0.8 + 0.25 * math.sin(age * 1.8 + off))
                tw.append((x, y - age * 1.2, 1.35 * s, age * 22))
        p["twinkles"] = tuple(tw)
        out.append(p)
    return out


def look_around():
    out = []
    for i in range(25):
        lx = track(i, [(0, 0.0), (2, 0.0), (6, -1.0), (10, -1.0), (13, 1.0), (18, 1.0), (22, 0.0)])
        lag = track(i - 2, [(0, 0.0), (2, 0.0), (6, -1.0), (10, -1.0), (13, 1.0), (18, 1.0), (22, 0.0)])
        side = abs(lx)
        out.append(pose(**breath(i, 25, 0.5), look=(lx, 0.12 * side), lean=2.5 * lx, lid=0.14 * side,
                        mx=2.5 * lx, mouth=("smile", lerp(20, 16, side), lerp(4.5, 2.5, side)),
                        sprout=-7 * lag, arms=(REST_ARM - 3 * lx, REST_ARM + 3 * lx)))
    return out


def lick():
    out = []
    for i in range(16):
        out_t = track(i, [(0, 0.0), (3, 1.0), (12, 1.0), (15, 0.0)])
        where = track(i, [(0, -1.0), (3, -1.0), (12, 1.0)])
        dream = track(i, [(0, 0.0), (3, 1.0), (12, 1.0), (15, 0.0)])
        p = pose(sy=1 + 0.015 * math.sin(2 * math.pi * i / 16), lean=3 * math.sin(2 * math.pi * (i - 2) / 16) * dream,
                 look=(0.45 * dream, -0.6 * dream), lid=0.28 * dream, blush=0.55 * dream,
                 mouth=("lick", where, out_t) if out_t > 0.02 else ("smile", 20.0, 4.5),
                 sprout=6 * math.sin(2 * math.pi * i / 16), arms=(REST_ARM + 5 * dream,) * 2)
        out.append(p)
    return out


def empty_bite():
    out = []
    for i in range(27):
        if i <= 5:
            c = math.sin(2 * math.pi * i / 3)
            p = pose(sy=1 + 0.03 * c, sx=1 - 0.025 * c, eyes="happy" if i < 2 else "open",
                     blush=lerp(0.7, 0.0, i / 5), look=(0.0, 0.3 * smooth((i - 2) / 3)))
            p["mouth"] = ("o", 2.5 + 1.2 * c) if c > 0.3 else ("wavy", lerp(14, 11, i / 5), i * 2.0)
        elif i <= 19:
            lx = track(i, [(9, 0.0), (11, -1.0), (13, -1.0), (15, 1.0), (17, 1.0), (19, 0.0)])
            p = pose(look=(lx, track(i, [(6, 0.6), (9, 0.6), (11, 0.1)])), lean=3 * lx,
                     brows=((4.0, -8.0), (0.5, 8.0)), mouth=("smile", 11.0, -0.5), mx=1.5,
                     sprout=track(i, [(6, 0), (8, 10), (10, -4), (13, 6), (16, -6), (19, 0)]),
                     arms=(REST_ARM + 4 * lx, REST_ARM - 4 * lx), es=1.04)
        else:
            t = smooth((i - 19) / 3)
            back = smooth((i - 23) / 3)
            p = pose(lid=lerp(0, 0.42, t) * (1 - back), tilt=3.5 * t * (1 - back),
                     sy=lerp(1, 0.95, t) + 0.05 * back, sx=lerp(1, 1.03, t) - 0.03 * back,
                     mouth=("frown", 14.0, 3.0) if back < 0.5 else ("smile", 20.0, lerp(1, 4.5, back)),
                     arms=(lerp(REST_ARM, 14, t * (1 - back)),) * 2, sprout=-12 * t * (1 - back),
                     look=(0.0, 0.35 * t * (1 - back)))
        out.append(p)
    return out


def greeting():
    out = []
    for i in range(29):
        if i <= 3:
            t = smooth(i / 3)
            p = pose(sy=lerp(1, 0.9, t), sx=lerp(1, 1.07, t), arms=(lerp(REST_ARM, 18, t),) * 2,
                     mouth=("smile", lerp(20, 24, t), lerp(4.5, 6, t)), sprout=lerp(0, -10, t))
        elif i <= 9:
            u = (i - 3) / 6
            p = pose(dy=-17 * math.sin(math.pi * u), sy=track(i, [(3, 0.9), (5, 1.08), (8, 1.02), (9, 0.92)]),
                     sx=track(i, [(3, 1.07), (5, 0.95), (8, 0.99), (9, 1.06)]),
                     arms=(lerp(18, 34, smooth(u)), lerp(18, 140, smooth(u * 1.4))),
                     mouth=("grin", lerp(22, 28, smooth(u * 2)), lerp(6, 12, smooth(u * 2))), es=1.06,
                     blush=0.5 * smooth(u * 2), sprout=track(i, [(3, -10), (6, 18), (9, -6)]))
        elif i <= 23:
            w = 2 * math.pi * (i - 10) / 4.667
            settle = smooth((i - 9) / 2)
            p = pose(sy=lerp(0.92, 1.0, settle) + 0.015 * math.sin(w), sx=lerp(1.06, 1.0, settle),
                     lean=2.5 * math.sin(w), arms=(34.0, 140 + 26 * math.sin(w)),
                     mouth=("grin", 28.0, 12.0), eyes="happy" if 12 <= i <= 21 else "open", es=1.06,
                     blush=0.5, sprout=8 * math.sin(w - 1.0))
        else:
            t = smooth((i - 23) / 5)
            p = pose(arms=(lerp(34, REST_ARM, t), lerp(140, REST_ARM, t)), es=lerp(1.06, 1, t),
                     mouth=("grin", 28.0, 12.0) if t < 0.45 else ("smile", lerp(26, 20, t), lerp(6.5, 4.5, t)),
                     blush=lerp(0.5, 0, t), sprout=lerp(-4, 0, t))
        out.append(p)
    return out


def fall_asleep():
    out = []
    for i in range(7):
        t = smooth(i / 4)
        p = pose(lid=track(i, [(0, 0.12), (4, 0.8)]), tilt=lerp(0, 2, t), look=(0.0, 0.3 * t), lean=lerp(0, 2.5, t),
                 sy=lerp(1, 0.97, t) if i < 6 else 1.0, sx=lerp(1, 1.02, t) if i < 6 else 1.0,
                 arms=(lerp(REST_ARM, 14, smooth(i / 6)),) * 2, sprout=lerp(0, -26, smooth(i / 6)),
                 mouth=("smile", lerp(20, 12, t), lerp(4.5, 2, t)) if i < 3 else ("o", lerp(2.2, 3.0, (i - 3) / 3)))
        if i >= 5:
            p["eyes"] = "closed"
        out.append(p)
    return out


# -- the magic form (resource 225)

def magic(**g):
    base = dict(aura=1.0, aura_scale=1.0, emblem=1.0, emblem_scale=1.0, orbit=0.0, orbit_r=62.0,
                orbit_s=1.0, hands=0.0, eyes=1.0)
    base.update(g)
    return base


HOVER_Y = -5.0
HOVER_ARMS = 105.0


def hover_pose(i, n=9):
    ph = 2 * math.pi * i / n
    return pose(dy=HOVER_Y - 2 * math.sin(ph), arms=(HOVER_ARMS + 6 * math.sin(ph + 0.5),) * 2,
                sy=1 + 0.012 * math.sin(ph + 1), sx=1 - 0.008 * math.sin(ph + 1),
                es=1.06, mouth=("smile", 22.0, 5.5), blush=0.35, sprout=7 * math.sin(ph - 0.8),
                magic=magic(aura_scale=1 + 0.04 * math.sin(ph), orbit=ph, emblem_scale=1 + 0.1 * math.sin(ph)))


def power_on():
    out = []
    end = hover_pose(0)
    for i in range(16):
        if i <= 3:
            t = smooth(i / 3)
            p = pose(sy=lerp(1, 0.92, t), sx=lerp(1, 1.05, t), eyes="squint" if i >= 2 else "open",
                     lid=0.4 * t, arms=(lerp(REST_ARM, 8, t),) * 2, sprout=lerp(0, -10, t),
                     mouth=("smile", 16.0, 3.0),
                     magic=magic(aura=0.0, emblem=0.5 * t, orbit_r=0.0, eyes=0.0))
        elif i <= 8:
            u = (i - 3) / 5
            p = pose(sy=track(i, [(3, 0.92), (5, 1.1), (8, 1.02)]), sx=track(i, [(3, 1.05), (5, 0.95), (8, 1.0)]),
                     dy=lerp(0, -9, smooth(u * 1.5)), arms=(lerp(8, 125, smooth(u * 1.4)),) * 2, es=1.12,
                     mouth=("grin", 26.0, lerp(6, 12, u)), blush=0.35, sprout=track(i, [(3, -10), (5, 16), (8, 4)]),
                     magic=magic(aura=smooth(u * 1.6), aura_scale=lerp(0.35, 1.05, smooth(u)),
                                 emblem=1.0, emblem_scale=track(i, [(3, 0.5), (5, 1.5), (8, 1.1)]),
                                 orbit=u * 2.2 - 2.2, orbit_r=lerp(25, 70, smooth(u)), orbit_s=lerp(0.5, 1.2, u)))
        else:
            t = smooth((i - 8) / 7)
            p = dict(end)
            p.update(dy=lerp(-9, end["dy"], t), arms=tuple(lerp(125, a, t) for a in end["arms"]),
                     es=lerp(1.12, end["es"], t), sprout=lerp(4, end["sprout"], t),
                     mouth=("grin", 26.0, 12.0) if t < 0.4 else end["mouth"])
            p["magic"] = magic(aura_scale=lerp(1.05, 1.0, t), orbit=lerp(0.0, 2 * math.pi, t),
                               orbit_r=lerp(70, 62, t), orbit_s=lerp(1.2, 1.0, t),
                               emblem_scale=lerp(1.1, end["magic"]["emblem_scale"], t))
        out.append(p)
    return out


def casting(n=9):
    out = []
    for i in range(n):
        ph = 2 * math.pi * i / n
        out.append(pose(dy=HOVER_Y - 1.5 * math.sin(2 * ph), arms=(158 + 3 * math.sin(3 * ph), 158 - 3 * math.sin(3 * ph)),
                        sy=1.03, sx=0.985, es=1.12, brows=(1.0, -14.0), mouth=("grin", 24.0, 9.0 + 1.5 * math.sin(ph)),
                        blush=0.4, sprout=12 + 4 * math.sin(2 * ph),
                        magic=magic(aura_scale=1.05 + 0.05 * math.sin(2 * ph), orbit=2 * ph, orbit_r=66.0,
                                    emblem_scale=1.3 + 0.15 * math.sin(2 * ph), hands=0.9 + 0.2 * math.sin(2 * ph))))
    return out


def power_off():
    out = []
    start = hover_pose(0)
    for i in range(5):
        t = smooth((i + 1) / 4)
        p = pose(dy=lerp(HOVER_Y, 0, t), arms=(lerp(HOVER_ARMS, REST_ARM, t),) * 2,
                 sy=track(i, [(0, 1.0), (2, 1.03), (3, 0.94), (4, 1.0)]), sx=track(i, [(0, 1.0), (2, 0.98), (3, 1.05), (4, 1.0)]),
                 es=lerp(start["es"], 1, t), blush=lerp(0.35, 0, t), mouth=("smile", lerp(22, 20, t), lerp(5.5, 4.5, t)),
                 sprout=track(i, [(0, 0), (2, 8), (3, -6), (4, 0)]),
                 magic=magic(aura=1 - t, aura_scale=lerp(1, 0.6, t), emblem=1 - t, orbit=0.8 * (i + 1),
                             orbit_r=lerp(62, 30, t), orbit_s=1 - t, eyes=1.0 if i < 2 else 0.0))
        out.append(p)
    return out


def magic_mouth():
    out = []
    for h, w in ((14.0, 24.0), (30.0, 36.0)):
        p = hover_pose(0)
        p.update(mouth=("open", w, h), es=1.12, look=(0.0, -0.5), arms=(HOVER_ARMS + 10,) * 2, sy=1.05, sx=0.98)
        out.append(p)
    return out


def magic_full():
    p = hover_pose(0)
    p.update(mouth=("wavy", 14.0, 2.0), eyes="happy", blush=0.75)
    return [p]


# ---------------------------------------------------------------- files

# (art id prefix, quad name, poses) in quad order.
CREATURE = [
    ("idle", "idle", idle),
    ("sad", "sad", sad),
    ("open", "mouth opens", mouth_open),
    ("close", "mouth closes", mouth_close),
    ("chew", "chews", chew),
    ("blink", "blink", None),
    ("star", "star taken", star_taken),
    ("look", "looks around", look_around),
    ("lick", "licks its lips", lick),
    ("empty", "bit nothing", empty_bite),
    ("hello", "greeting", greeting),
    ("sleep", "falls asleep", fall_asleep),
]

MAGIC = [
    ("on", "magic on", power_on),
    ("hover", "magic", lambda: [hover_pose(i) for i in range(9)]),
    ("cast", "casting", casting),
    ("off", "magic off", power_off),
    ("open", "magic mouth opens", magic_mouth),
    ("full", "magic mouth full", magic_full),
]

HEADER = '''<?xml version="1.0" encoding="UTF-8"?>
<?xml-stylesheet type="text/css" href="palette.css"?>
<!-- {title}
     Written by tools/art/gulpo.py from the creature's parts in shared.svg: change
     the parts there, the motion there, and run it again. Frames are 205 x 220; the
     feet touch y = 145 and the closed mouth is the line at y = 111. -->
'''


def frames_of(table):
    """[(art id, quad name, Frame)] in quad order."""
    out = []
    for prefix, name, make in table:
        if make is None:  # the blink: lids alone over the eyes of the idle pose
            p = blink_pose()
            out.append(("blink-1", "blink half", draw_lids(p, 0.55)))
            out.append(("blink-2", "blink shut", draw_lids(p, 1.0)))
            continue
        for k, p in enumerate(make()):
            art = "%s-%02d" % (prefix, k + 1)
            out.append((art, "%s %d" % (name, k + 1), draw(p, "m-" + art)))
    return out


def svg_file(title, frames, rows):
    cols = 10
    cell_w, cell_h = FRAME_W, FRAME_H
    lines = [HEADER.format(title=title)]
    total_rows = sum((len(r) + cols - 1) // cols for r in rows)
    width, height = cols * cell_w, total_rows * cell_h
    lines.append('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                 'width="%d" height="%d" viewBox="0 0 %d %d">\n  <defs>\n' % (width, height, width, height))
    for art, _, f in frames:
        lines.append('    <g id="%s">%s</g>\n' % (art, "".join(f.parts)))
    lines.append('  </defs>\n  <!-- Each animation on its own rows; the red line is the mouth box. -->\n'
                 '  <g id="preview">\n')
    y = 0
    for row in rows:
        for k, art in enumerate(row):
            x = (k % cols) * cell_w
            yy = y + (k // cols) * cell_h
            lines.append('    <rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="#a9733c" stroke-width="0.5"/>'
                         '<path d="M%d,%d h25" stroke="#ef4b4b" stroke-width="1"/><use href="#%s" x="%d" y="%d"/>\n' % (
                             x, yy, cell_w, cell_h, x + 90, yy + 111, art, x, yy))
        y += ((len(row) + cols - 1) // cols) * cell_h
    lines.append('  </g>\n</svg>\n')
    return "".join(lines)


def rows_of(frames):
    rows, last = [], None
    for art, _, _ in frames:
        prefix = art.rsplit("-", 1)[0]
        if prefix != last:
            rows.append([])
            last = prefix
        rows[-1].append(art)
    return rows


def texture_xml(res, hd_id, file, hd, art_file, frames, row_width):
    lines = ['  <texture id="%d" file="%s" hd="%s" hdId="%d" format="RGBA4444" maxRowWidth="%d" cutClearBorders="true"\n'
             '           quadsApart="true" tallestFirst="true" preCutWidth="%d" preCutHeight="%d" art="../art/%s">\n' % (
                 res, file, hd, hd_id, row_width, FRAME_W, FRAME_H, art_file)]
    for art, name, f in frames:
        x, y, w, h = f.trimmed()
        lines.append('    <quad name="%s" art="%s" w="%d" h="%d" ox="%d" oy="%d"/>\n' % (name, art, w, h, x, y))
    lines.append("  </texture>\n")
    return "".join(lines)


def replace_texture(manifest, res, xml):
    pattern = re.compile(r'  <texture [^>]*\bid="%d"[^>]*>.*?</texture>\n' % res, re.S)
    if not pattern.search(manifest):
        raise SystemExit("texture %d not found in %s" % (res, MANIFEST))
    return pattern.sub(lambda _: xml, manifest, count=1)


def row_width_for(frames):
    """The row limit that gives the smallest picture (no side over 2048) when the generator fills its rows
    with the quads tallest first; of equal pictures, the squarest."""
    sizes = sorted((f.trimmed()[2:] for _, _, f in frames), key=lambda size: -size[1])
    best = None
    for limit in range(400, 2049, 16):
        x = y = row = width = 0
        for w, h in sizes:
            if x > 0 and x + w > limit:
                x, y, row = 0, y + row + 2, 0
            x += w + 2
            row = max(row, h)
            width = max(width, x - 2)
        height = y + row
        score = (width * height, abs(math.log(width / max(1, height))))
        if height <= 2048 and (best is None or score < best[0]):
            best = (score, limit)
    return best[1]


def main():
    check = "--check" in sys.argv[1:]
    creature = frames_of(CREATURE)
    magic_frames = frames_of(MAGIC)
    assert len(creature) == 180 and len(magic_frames) == 42
    outputs = {
        os.path.join(ART, "gulpo.svg"): svg_file(
            "Gulpo (resource 224): idle 1-19, sad 20-32, mouth opening 33-41 (held open on 41), closing 42-45, "
            "chewing 46-54 (a loop), the blink lids 55-56, star taken 57-76 (also the wake-up), looking around 77-101, "
            "licking its lips 102-117 (played twice), bit nothing 118-144, greeting 145-173, falling asleep 174-180.",
            creature, rows_of(creature)),
        os.path.join(ART, "gulpo-magic.svg"): svg_file(
            "Gulpo's magic form (resource 225): powering up 1-16, hovering 17-25 (a loop), casting 26-34 (a loop), "
            "powering down 35-39, mouth opening 40-41, mouth full 42.",
            magic_frames, rows_of(magic_frames)),
    }
    with open(MANIFEST, encoding="utf-8") as f:
        manifest = f.read()
    manifest = replace_texture(manifest, 224, texture_xml(
        224, 249, "char_animations.raw", "char_animations_hd.raw", "gulpo.svg", creature, row_width_for(creature)))
    manifest = replace_texture(manifest, 225, texture_xml(
        225, 250, "char_animations2.raw", "char_animations2_hd.raw", "gulpo-magic.svg", magic_frames,
        row_width_for(magic_frames)))
    outputs[MANIFEST] = manifest
    stale = []
    for path, text in outputs.items():
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            stale.append(path)
            if not check:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
    if check and stale:
        print("out of date (run tools/art/gulpo.py): " + ", ".join(os.path.relpath(p, ROOT) for p in stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
