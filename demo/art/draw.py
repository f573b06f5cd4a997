#!/usr/bin/env python3
"""Draws the demo game's pictures as PNG sources: the night background, the
two characters, the lighthouse lamp's frames and the frame list and sequence
of its animation, the message window's frame with its name plate, its prompt
icons, the buttons with their tooltips, the backlog view's buttons, the
start-up logo, the title picture, the four yes/no questions and the ending
list's background. Run once; the PNGs are committed
and packed by make.sh. Text is rendered by ImageMagick's convert in a
Japanese gothic face that fontconfig finds, and drawn here as coverage."""
import math
import os
import random
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, w, h, rgba):
    """rgba: bytearray of w*h*4."""
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        raw += rgba[y * w * 4:(y + 1) * w * 4]

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    return tuple(int(round(lerp(x, y, t))) for x, y in zip(c1, c2))


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(fill) * (w * h))

    def blend(self, x, y, colour, cover):
        if not (0 <= x < self.w and 0 <= y < self.h) or cover <= 0:
            return
        i = (y * self.w + x) * 4
        r, g, b, a = self.px[i:i + 4]
        sa = cover * (colour[3] / 255.0 if len(colour) > 3 else 1.0)
        da = a / 255.0
        oa = sa + da * (1 - sa)
        if oa <= 0:
            return
        out = []
        for k in range(3):
            out.append(int(round((colour[k] * sa + self.px[i + k] * da * (1 - sa)) / oa)))
        self.px[i:i + 4] = bytes(out + [int(round(oa * 255))])

    def shape(self, inside, box, colour, sub=3):
        """Fills where inside(x, y) holds, sub x sub samples a pixel."""
        x0, y0, x1, y1 = (max(0, int(box[0])), max(0, int(box[1])),
                          min(self.w, int(box[2]) + 1), min(self.h, int(box[3]) + 1))
        n = sub * sub
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(sub):
                    for sx in range(sub):
                        if inside(x + (sx + 0.5) / sub, y + (sy + 0.5) / sub):
                            hits += 1
                if hits:
                    self.blend(x, y, colour, hits / n)

    def circle(self, cx, cy, r, colour):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
                   (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1), colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        self.shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1,
                   (cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1), colour)

    def polygon(self, pts, colour):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]

        def inside(x, y):
            c = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c

        self.shape(inside, (min(xs), min(ys), max(xs), max(ys)), colour)

    def text(self, x, y, text, size, colour, centre=False):
        """Draws text with its top-left corner (or, with centre, its centre)
        at (x, y)."""
        w, h, cover = text_mask(text, size)
        if centre:
            x, y = int(round(x - w / 2)), int(round(y - h / 2))
        for yy in range(h):
            for xx in range(w):
                c = cover[yy * w + xx]
                if c:
                    self.blend(x + xx, y + yy, colour, c / 255.0)

    def save(self, name):
        write_png(os.path.join(HERE, name), self.w, self.h, self.px)


def text_mask(text, size):
    """The coverage of a text (width, height, bytes) in the gothic face."""
    face = subprocess.run(["fc-match", "IPAGothic:lang=ja", "--format=%{file}"],
                          check=True, capture_output=True, text=True).stdout
    pgm = subprocess.run(["convert", "-background", "black", "-fill", "white", "-font", face,
                          "-pointsize", str(size), "label:" + text, "-depth", "8", "pgm:-"],
                         check=True, capture_output=True).stdout
    fields = pgm.split(maxsplit=4)
    w, h = int(fields[1]), int(fields[2])
    return w, h, fields[4][-w * h:]


def background():
    w, h = 1024, 600
    c = Canvas(w, h, (0, 0, 0, 255))
    sky_top, sky_low = (8, 12, 40), (44, 52, 110)
    sea_top, sea_low = (18, 30, 70), (4, 8, 24)
    horizon = 420
    for y in range(h):
        if y < horizon:
            col = mix(sky_top, sky_low, y / horizon)
        else:
            col = mix(sea_top, sea_low, (y - horizon) / (h - horizon))
        row = bytes(col + (255,)) * w
        c.px[y * w * 4:(y + 1) * w * 4] = row
    rnd = random.Random(7)
    for _ in range(160):
        x, y = rnd.randrange(w), rnd.randrange(horizon - 40)
        v = rnd.randrange(150, 256)
        c.blend(x, y, (v, v, min(255, v + 20)), 1.0)
    c.shape(lambda x, y: (x - 820) ** 2 + (y - 110) ** 2 <= 46 ** 2 and (x - 842) ** 2 + (y - 96) ** 2 > 44 ** 2,
            (772, 62, 868, 158), (250, 244, 214))
    for k in range(40):  # the moon's glitter on the sea
        y = horizon + 6 + k * 4
        half = 30 - k * 0.6
        c.shape(lambda x, yy, y=y, half=half: abs(x - 820) < half and y <= yy < y + 1.5,
                (820 - half, y, 820 + half, y + 2), (230, 220, 170, 150), sub=2)
    # The headland and the lighthouse.
    c.polygon([(0, 430), (60, 404), (180, 396), (260, 420), (300, 600), (0, 600)], (12, 16, 20))
    c.polygon([(100, 400), (160, 400), (150, 204), (110, 204)], (214, 210, 200))
    for band in (254, 324):
        c.polygon([(108, band), (152, band), (154, band + 26), (106, band + 26)], (170, 40, 40))
    c.polygon([(102, 204), (158, 204), (130, 172)], (40, 40, 46))
    c.save("night.png")


def person(name, skin, hair, coat, accent, lean):
    w, h = 300, 520
    c = Canvas(w, h)
    cx = w / 2
    c.polygon([(cx - 110, 520), (cx - 90, 250), (cx + 90, 250), (cx + 110, 520)], coat)
    c.polygon([(cx - 30, 250), (cx + 30, 250), (cx, 330)], accent)
    c.ellipse(cx, 230, 38, 20, skin)
    c.circle(cx + lean, 160, 70, skin)
    c.ellipse(cx + lean, 112, 78, 44, hair)
    for ex in (-24, 24):
        c.ellipse(cx + lean + ex, 168, 8, 11, (30, 30, 40))
        c.circle(cx + lean + ex + 3, 164, 3, (250, 250, 250))
    c.ellipse(cx + lean, 204, 16, 6, (180, 80, 80))
    c.save(name + ".png")


def lamp_frames():
    """Eight frames of the lamp's glow, and the frame list and sequence."""
    size = 96
    names = []
    for f in range(8):
        c = Canvas(size, size)
        glow = 0.5 + 0.5 * math.cos(2 * math.pi * f / 8)
        for r in range(44, 0, -4):
            a = int((1 - r / 44) * 200 * (0.35 + 0.65 * glow))
            c.circle(size / 2, size / 2, r, (255, 230, 140, a))
        c.circle(size / 2, size / 2, 9, (255, 252, 230))
        name = "lamp%d.png" % f
        c.save(name)
        names.append(name)
    with open(os.path.join(HERE, "lamp.frames"), "w") as f:
        f.write("\n".join(names) + "\n")
    with open(os.path.join(HERE, "lamp.seq"), "w") as f:
        f.write("0 " + " ".join(str(i) for i in range(8)) + "\n")


def rounded(c, x0, y0, x1, y1, r, colour):
    def inside(x, y):
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    c.shape(inside, (x0, y0, x1, y1), colour)


def window_pictures():
    """The message window's frame (translucent, with a light rim) with its
    name plate, and the two prompt icons as square cels stacked top to
    bottom. The plate is drawn into the frame rather than given as
    "namewnd1": the engine lays that picture over every window, the
    frameless narration's too. It takes the place names are centred in
    without one: 256 x 44 at (45, 9)."""
    c = Canvas(960, 170)
    rounded(c, 0, 0, 959, 169, 18, (200, 214, 240, 200))
    rounded(c, 3, 3, 956, 166, 15, (10, 16, 40, 190))
    rounded(c, 45, 9, 300, 52, 12, (200, 214, 240, 220))
    rounded(c, 47, 11, 298, 50, 10, (40, 50, 96, 230))
    c.save("frame.png")
    cels = 4
    size = 24
    for name, shape in (("pp", "tri"), ("fp", "dot")):
        c = Canvas(size, size * cels)
        for k in range(cels):
            top = k * size
            lift = [0, 2, 4, 2][k]
            if shape == "tri":
                c.polygon([(5, top + 7 - lift), (19, top + 7 - lift), (12, top + 19 - lift)],
                          (250, 240, 200))
            else:
                c.circle(12, top + 12, 4 + lift, (250, 240, 200, 150 + 25 * lift))
        c.save(name + ".png")


def button_pictures():
    """Buttons of three cels stacked top to bottom (normal, hover, pressed):
    the menu's wait button, the window's auto and skip buttons, and its quick
    save (an arrow down onto a bar) and quick load (an arrow up from a bar)."""
    looks = [((200, 214, 240, 210), (30, 40, 80, 220)),
             ((240, 230, 180, 230), (60, 70, 130, 230)),
             ((255, 250, 220, 240), (90, 60, 40, 240))]
    w, h = 240, 48
    c = Canvas(w, h * 3)
    for k, (rim, body) in enumerate(looks):
        rounded(c, 0, k * h, w - 1, k * h + h - 1, 14, rim)
        rounded(c, 2, k * h + 2, w - 3, k * h + h - 3, 12, body)
    c.save("btn.png")
    size = 28
    for name, marks in (("bauto", 1), ("bskip", 2)):
        c = Canvas(size, size * 3)
        for k, (rim, body) in enumerate(looks):
            top = k * size
            rounded(c, 0, top, size - 1, top + size - 1, 7, rim)
            rounded(c, 2, top + 2, size - 3, top + size - 3, 5, body)
            for m in range(marks):
                x0 = 8 + m * 7 - (marks - 1) * 3
                c.polygon([(x0, top + 8), (x0 + 8, top + 14), (x0, top + 20)], rim)
        c.save(name + ".png")
    for name, down in (("bqsave", True), ("bqload", False)):
        c = Canvas(size, size * 3)
        for k, (rim, body) in enumerate(looks):
            top = k * size
            rounded(c, 0, top, size - 1, top + size - 1, 7, rim)
            rounded(c, 2, top + 2, size - 3, top + size - 3, 5, body)
            if down:
                c.polygon([(9, top + 7), (19, top + 7), (14, top + 15)], rim)
                c.polygon([(8, top + 18), (20, top + 18), (20, top + 21), (8, top + 21)], rim)
            else:
                c.polygon([(8, top + 7), (20, top + 7), (20, top + 10), (8, top + 10)], rim)
                c.polygon([(9, top + 21), (19, top + 21), (14, top + 13)], rim)
        c.save(name + ".png")


def logo():
    """The start-up logo: a ring of light around a lamp on black, the
    runtime's name under it."""
    w, h = 1024, 600
    c = Canvas(w, h, (0, 0, 0, 255))
    cx, cy = 512, 250
    for r in range(120, 60, -3):
        a = int(90 * (1 - (r - 60) / 60.0))
        c.shape(lambda x, y, r=r: r - 3 <= math.hypot(x - cx, y - cy) <= r, (cx - r, cy - r, cx + r, cy + r),
                (240, 200, 120, a), sub=2)
    c.shape(lambda x, y: 56 <= math.hypot(x - cx, y - cy) <= 62, (cx - 63, cy - 63, cx + 63, cy + 63),
            (250, 236, 200))
    for k in range(12):
        ang = 2 * math.pi * k / 12
        x0, y0 = cx + 70 * math.cos(ang), cy + 70 * math.sin(ang)
        x1, y1 = cx + 104 * math.cos(ang), cy + 104 * math.sin(ang)
        nx, ny = -math.sin(ang) * 2, math.cos(ang) * 2
        c.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], (250, 226, 160))
    c.circle(cx, cy, 22, (255, 248, 224))
    c.text(cx, 420, "qel", 72, (240, 236, 226), centre=True)
    c.text(cx, 486, "visual novel runtime", 22, (150, 146, 140), centre=True)
    c.save("ld_logo.png")


def title_picture():
    """The title: the night at the lighthouse, darker, with the game's name."""
    w, h = 1024, 600
    c = Canvas(w, h, (0, 0, 0, 255))
    night = read_png(os.path.join(HERE, "night.png"))
    for i in range(w * h):
        for k in range(3):
            c.px[i * 4 + k] = night[i * 4 + k] * 3 // 5
    c.text(624, 210, "灯台守の夜", 84, (250, 242, 214), centre=True)
    c.text(624, 290, "― 北の岬の灯台で ―", 28, (200, 206, 230), centre=True)
    c.save("title.png")


def read_png(path):
    """The RGBA bytes of a PNG this script wrote (8-bit RGBA, filter 0)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w = struct.unpack(">I", body[:4])[0]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * 4 + 1
    out = bytearray()
    for y in range(len(raw) // stride):
        out += raw[y * stride + 1:(y + 1) * stride]
    return out


def yes_no_pictures():
    """The four questions as the yes/no box reads them: the 352 x 192 dialog
    on top, then the yes and no buttons side by side in three bands of 56
    rows: normal, hover, pressed."""
    questions = (("qload_yn", "クイックロードしますか？"), ("end_yn", "ゲームを終了しますか？"),
                 ("title_yn", "タイトルに戻りますか？"), ("cfini_yn", "設定を初期値に戻しますか？"))
    looks = [((200, 214, 240, 220), (30, 40, 80, 235), (235, 238, 250)),
             ((250, 236, 180, 240), (70, 80, 140, 240), (255, 250, 230)),
             ((255, 250, 220, 250), (110, 80, 50, 245), (255, 255, 255))]
    for name, question in questions:
        c = Canvas(352, 360)
        rounded(c, 0, 0, 351, 191, 20, (200, 214, 240, 230))
        rounded(c, 3, 3, 348, 188, 17, (14, 20, 48, 235))
        c.text(176, 64, question, 26, (246, 242, 226), centre=True)
        for k, (rim, body, ink) in enumerate(looks):
            top = 192 + 56 * k
            for b, label in enumerate(("はい", "いいえ")):
                x0 = 152 * b
                rounded(c, x0 + 4, top + 4, x0 + 147, top + 51, 14, rim)
                rounded(c, x0 + 6, top + 6, x0 + 145, top + 49, 12, body)
                c.text(x0 + 76, top + 28, label, 24, ink, centre=True)
        c.save(name + ".png")


def ending_background():
    """The ending list's background: pale paper with room for the heading and
    the five rows on the left, the lamp's light on the right."""
    w, h = 1024, 600
    c = Canvas(w, h, (0, 0, 0, 255))
    for y in range(h):
        col = mix((236, 232, 220), (214, 218, 228), y / h)
        c.px[y * w * 4:(y + 1) * w * 4] = bytes(col + (255,)) * w
    for r in range(220, 20, -10):
        c.circle(800, 260, r, (255, 236, 180, 14))
    c.polygon([(770, 600), (790, 330), (810, 330), (830, 600)], (180, 176, 170, 120))
    c.polygon([(782, 330), (818, 330), (800, 300)], (150, 146, 140, 140))
    c.save("endm_bk.png")


def panel(c, w, h, top, bottom):
    for y in range(h):
        col = mix(top, bottom, y / h)
        c.px[y * w * 4:(y + 1) * w * 4] = bytes(col + (255,)) * w


LOOKS = [((200, 214, 240, 230), (30, 40, 80, 235), (235, 238, 250)),
         ((250, 236, 180, 240), (70, 80, 140, 240), (255, 250, 230)),
         ((255, 250, 220, 250), (110, 80, 50, 245), (255, 255, 255))]


def labelled(c, x, y, w, h, r, look, label, size):
    rim, body, ink = look
    rounded(c, x, y, x + w - 1, y + h - 1, r, rim)
    rounded(c, x + 2, y + 2, x + w - 3, y + h - 3, max(r - 2, 1), body)
    if label:
        c.text(x + w / 2, y + h / 2, label, size, ink, centre=True)


def save_pictures():
    """The save and load screens: a background with the thumbnail's frame,
    the parts (slot rows, page buttons, back, the newest mark) and the
    dialog with room for the comment box in the save screen."""
    for mode, title, question in (("save", "セーブ", "ここにセーブしますか？"), ("load", "ロード", "このデータをロードしますか？")):
        c = Canvas(1024, 600, (0, 0, 0, 255))
        panel(c, 1024, 600, (18, 26, 58), (40, 52, 96))
        c.text(40, 24, title, 36, (246, 242, 226))
        rounded(c, 7, 85, 530, 396, 8, (200, 214, 240, 255))
        rounded(c, 13, 91, 524, 390, 4, (10, 14, 30, 255))
        if mode == "load":
            c.text(63, 424, "クイックセーブ", 20, (246, 242, 226))
        c.save(mode + "_bk.png")
        c = Canvas(600, 264)
        rows = [(236, 240, 250, 235), (255, 246, 210, 245), (255, 230, 180, 250)]
        for k, body in enumerate(rows):
            rounded(c, 0, k * 48, 415, k * 48 + 46, 10, (120, 130, 170, 240))
            rounded(c, 2, k * 48 + 2, 413, k * 48 + 44, 8, body)
        for k, look in enumerate(LOOKS):
            for p in range(10):
                labelled(c, 40 * p, 144 + 40 * k, 38, 38, 8, look, str(p + 1), 18)
            labelled(c, 416, 40 * k, 184, 38, 12, look, "戻る", 22)
        labelled(c, 416, 120, 48, 24, 6, ((255, 120, 90, 255), (200, 40, 40, 255), (255, 255, 255)), "NEW", 14)
        c.save(mode + "_cp.png")
        c = Canvas(352, 360)
        rounded(c, 0, 0, 351, 191, 20, (200, 214, 240, 230))
        rounded(c, 3, 3, 348, 188, 17, (14, 20, 48, 235))
        c.text(176, 40, question, 22, (246, 242, 226), centre=True)
        if mode == "save":
            rounded(c, 54, 76, 297, 103, 4, (246, 242, 226, 255))
        for k, look in enumerate(LOOKS):
            for b, label in enumerate(("はい", "いいえ")):
                labelled(c, 152 * b + 4, 192 + 56 * k + 4, 144, 48, 14, look, label, 24)
        c.save(mode + "_yn.png")


def config_pictures():
    """The settings screen: its two page backgrounds with the labels and the
    slider tracks, and its parts (tabs, reset, face arrows, back, knob,
    switch, radio button)."""
    ink = (246, 242, 226)
    pages = (
        [("画面", 81), ("画面効果", 133), ("なめらかカーソル", 185), ("文字の速さ", 274), ("オートの速さ", 337),
         ("フォント", 402), ("スキップ", 450), ("クリックで声を止める", 502)],
        [("音楽", 88), ("音声", 133), ("効果音", 178), ("音声の絞り", 246), ("音声の種類", 291)],
    )
    marks = (
        [(290, 81, "窓"), (435, 81, "全画面"), (594, 81, "等倍"), (381, 133, "あり"), (545, 133, "なし"),
         (381, 185, "あり"), (545, 185, "なし"), (281, 274, "遅い"), (403, 274, "普通"), (525, 274, "速め"),
         (647, 274, "速い"), (381, 450, "既読"), (545, 450, "全部"), (381, 502, "止める"), (545, 502, "続ける")],
        [(532, 246, "あり"), (690, 246, "なし"), (270, 291, "あり"), (410, 291, "なし"), (746, 291, "あり"),
         (886, 291, "なし")],
    )
    # The two voice classes of 音声の種類: the voices of the minor parts
    # (group codes, bit 0) and of the named characters (character codes, bit 1).
    classes = (("脇役の声", 158, 291), ("人物の声", 630, 291))
    tracks = ([(311, 337, 324)], [(402, 88, 304), (402, 133, 304), (402, 178, 304)] +
              [(x, y, 224) for x in (181, 656) for y in (357, 402, 447, 492)])
    speakers = [("灯台守", 60, 357), ("旅人", 60, 402), ("船乗り", 60, 447), ("娘", 60, 492),
                ("老人", 535, 357), ("子ども", 535, 402), ("医者", 535, 447), ("ほか", 535, 492)]
    for page in range(2):
        c = Canvas(1024, 600, (0, 0, 0, 255))
        panel(c, 1024, 600, (20, 30, 62), (44, 56, 100))
        for label, y in pages[page]:
            c.text(40, y + 8, label, 20, ink)
        for x, y, label in marks[page]:
            if label:
                c.text(x, y + 10, label, 16, ink)
        for x, y, track in tracks[page]:
            rounded(c, x, y + 17, x + track + 15, y + 22, 2, (150, 160, 200, 255))
        if page == 1:
            for label, x, y in classes:
                c.text(x, y + 10, label, 16, ink)
            for label, x, y in speakers:
                c.text(x, y + 8, label, 18, ink)
        if page == 0:
            rounded(c, 311, 402, 650, 441, 6, (236, 240, 250, 255))
        c.save("cfm_bk%d.png" % page)
    c = Canvas(256, 376)
    for k, look in enumerate(LOOKS):
        labelled(c, 0, 40 * k, 128, 38, 12, look, "画面と文字", 18)
        labelled(c, 128, 40 * k, 128, 38, 12, look, "音", 18)
        labelled(c, 0, 120 + 32 * k, 176, 30, 10, look, "初期化", 18)
        labelled(c, 176, 120 + 32 * k, 30, 30, 8, look, "<", 18)
        labelled(c, 208, 120 + 32 * k, 30, 30, 8, look, ">", 18)
        labelled(c, 0, 216 + 40 * k, 184, 38, 12, look, "戻る", 22)
        labelled(c, 184, 216 + 40 * k, 16, 40, 4, look, "", 0)
        c.circle(16 + 32 * k, 356, 12, look[0])
        c.circle(16 + 32 * k, 356, 9, look[1])
    c.circle(80, 356, 5, (255, 250, 220, 255))
    for k, (look, label) in enumerate(((LOOKS[0], "ON"), (LOOKS[1], "ON"), (LOOKS[2], "OFF"))):
        labelled(c, 200, 216 + 32 * k, 56, 30, 10, look, label, 16)
    c.save("cfm_cp.png")


def window_menu_buttons():
    """The window's buttons for the save screen (a floppy-like square), the
    load screen (an open box) and the settings (a cog)."""
    size = 28
    looks = [((200, 214, 240, 210), (30, 40, 80, 220)),
             ((240, 230, 180, 230), (60, 70, 130, 230)),
             ((255, 250, 220, 240), (90, 60, 40, 240))]
    for name, letter in (("bsave", "S"), ("bload", "L"), ("bconfig", "C")):
        c = Canvas(size, size * 3)
        for k, (rim, body) in enumerate(looks):
            top = k * size
            rounded(c, 0, top, size - 1, top + size - 1, 7, rim)
            rounded(c, 2, top + 2, size - 3, top + size - 3, 5, body)
            c.text(14, top + 14, letter, 18, rim[:3], centre=True)
        c.save(name + ".png")


# The window buttons' tooltips, by the picture's name: what each button does.
TOOLTIPS = (("tsave", "セーブ"), ("tload", "ロード"), ("tconfig", "設定"), ("tqsave", "クイックセーブ"),
            ("tqload", "クイックロード"), ("tauto", "オート"), ("tskip", "スキップ"))


def tooltip_pictures():
    """The window buttons' tooltips: a small dark label with a light rim,
    24 pixels high and as wide as its text."""
    for name, label in TOOLTIPS:
        w = text_mask(label, 15)[0] + 16
        c = Canvas(w, 24)
        rounded(c, 0, 0, w - 1, 23, 6, (200, 214, 240, 235))
        rounded(c, 1, 1, w - 2, 22, 5, (16, 22, 52, 240))
        c.text(w / 2, 12, label, 15, (240, 242, 250), centre=True)
        c.save(name + ".png")


def backlog_buttons():
    """The backlog view's five buttons in their three looks stacked top to
    bottom: the previous and the next page, the oldest and the newest page,
    and closing the view."""
    for name, label in (("blprev", "前へ"), ("blnext", "次へ"), ("blfirst", "最初"), ("bllast", "最後"),
                        ("blclose", "閉じる")):
        c = Canvas(96, 32 * 3)
        for k, look in enumerate(LOOKS):
            labelled(c, 0, 32 * k, 96, 32, 10, look, label, 16)
        c.save(name + ".png")


def fill(c, x0, y0, x1, y1, colour):
    """A rectangle of one opaque or translucent colour, clipped."""
    x0, y0, x1, y1 = max(0, x0), max(0, y0), min(c.w, x1), min(c.h, y1)
    row = bytes(colour) * (x1 - x0)
    for y in range(y0, y1):
        c.px[(y * c.w + x0) * 4:(y * c.w + x1) * 4] = row


def gallery_pictures():
    """The picture gallery (cgm_), the scene-replay gallery (hm_) and the
    music room (bgmm_): a background per album, the parts of the tabs, page
    buttons and back button in their three looks, the thumbnail pages (the
    night, reduced), the dark picture of what is not seen yet, the room's
    track buttons; and the gallery's two further pictures, cg02 and cg03."""
    night_w, night_h = 1024, 600
    night = read_png(os.path.join(HERE, "night.png"))
    looks = [(60, 70, 96, 230), (96, 110, 150, 240), (150, 160, 200, 250)]
    for prefix, albums, title in (("cgm", 2, "ギャラリー"), ("hm", 1, "シーン回想")):
        for album in range(albums):
            c = Canvas(1024, 600, (0, 0, 0, 255))
            for y in range(600):
                col = mix((24 + 30 * album, 30, 52), (8, 10, 22), y / 600)
                c.px[y * 4096:(y + 1) * 4096] = bytes(col + (255,)) * 1024
            c.text(40, 24, title + (" %d" % (album + 1) if albums > 1 else ""), 28, (230, 230, 240, 255))
            c.save("%s_bk%d.png" % (prefix if prefix == "hm" else "cgm", album))
        parts = Canvas(552, 504)
        for tab in range(7):
            for look in range(3):
                fill(parts, 184 * look, 48 * tab, 184 * look + 180, 48 * tab + 44, looks[look])
                parts.text(184 * look + 90, 48 * tab + 22, "アルバム %d" % (tab + 1), 18, (255, 255, 255, 255), centre=True)
        for page in range(5):
            for look in range(3):
                fill(parts, 56 * page, 336 + 56 * look, 56 * page + 52, 336 + 56 * look + 52, looks[look])
                parts.text(56 * page + 26, 336 + 56 * look + 26, str(page + 1), 20, (255, 255, 255, 255), centre=True)
        for look in range(3):
            fill(parts, 280, 336 + 40 * look, 466, 336 + 40 * look + 38, looks[look])
            parts.text(373, 336 + 40 * look + 19, "もどる", 20, (255, 255, 255, 255), centre=True)
        parts.save(prefix + "_cp.png")
        locked = Canvas(192, 113, (20, 22, 34, 230))
        locked.text(96, 56, "？", 40, (90, 96, 120, 255), centre=True)
        locked.save(prefix + "_no.png")
        for album in range(albums):
            page = Canvas(576, 339, (0, 0, 0, 255))
            for cell in range(9):
                x0, y0 = 192 * (cell % 3), 113 * (cell // 3)
                shade = cell + 3 * album
                for y in range(113):
                    for x in range(192):
                        i = ((y * night_h // 113) * night_w + x * night_w // 192) * 4
                        r, g, b = night[i], night[i + 1], night[i + 2]
                        j = ((y0 + y) * 576 + x0 + x) * 4
                        page.px[j:j + 4] = bytes((min(255, r + 12 * shade), g, b, 255))
            page.save("%s%d00.png" % (prefix, album))
    # The two pictures the story does not show: the night in other colours.
    for name, tint in (("cg02", (60, 0, 30)), ("cg03", (0, 40, 60))):
        c = Canvas(1024, 600, (0, 0, 0, 255))
        for i in range(0, 1024 * 600 * 4, 4):
            c.px[i:i + 4] = bytes((min(255, night[i] + tint[0]), min(255, night[i + 1] + tint[1]),
                                   min(255, night[i + 2] + tint[2]), 255))
        c.save(name + ".png")
    room = Canvas(1024, 600, (0, 0, 0, 255))
    for y in range(600):
        col = mix((40, 24, 50), (10, 8, 20), y / 600)
        room.px[y * 4096:(y + 1) * 4096] = bytes(col + (255,)) * 1024
    room.text(40, 24, "ミュージック", 28, (230, 230, 240, 255))
    room.save("bgmm_bk.png")
    chip = Canvas(568, 144)
    for n, label in enumerate(("停止", "連続", "リピート")):
        for look in range(3):
            fill(chip, 128 * n, 48 * look, 128 * n + 124, 48 * look + 44, looks[look])
            chip.text(128 * n + 62, 48 * look + 22, label, 18, (255, 255, 255, 255), centre=True)
    for look in range(3):
        fill(chip, 384, 40 * look, 566, 40 * look + 38, looks[look])
        chip.text(475, 40 * look + 19, "もどる", 20, (255, 255, 255, 255), centre=True)
    chip.save("bgmm_cp.png")
    tracks = Canvas(480, 768)
    titles = ("灯台の夜", "波の音", "雪の岬", "遠い船", "北風", "灯の番", "月の道", "岬の朝",
              "港の灯", "霧笛", "星の海", "冬の窓", "帰り船", "潮騒", "灯台へ", "夜明け")
    for look in range(3):
        for t in range(16):
            x0, y0 = 240 * (t // 8), 256 * look + 32 * (t % 8)
            fill(tracks, x0, y0, x0 + 236, y0 + 30, looks[look])
            label = "%02d  %s" % (t + 1, titles[t])
            tracks.text(x0 + 10, y0 + 4, label, 18, (255, 255, 255, 255))
    tracks.save("bgmm000.png")


if __name__ == "__main__":
    background()
    person("keeper", (238, 204, 176), (70, 60, 56), (40, 60, 90), (210, 200, 180), -6)
    person("visitor", (244, 214, 190), (150, 60, 40), (150, 70, 90), (240, 230, 120), 6)
    lamp_frames()
    window_pictures()
    button_pictures()
    logo()
    title_picture()
    yes_no_pictures()
    ending_background()
    save_pictures()
    config_pictures()
    window_menu_buttons()
    gallery_pictures()
    tooltip_pictures()
    backlog_buttons()
