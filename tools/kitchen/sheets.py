# Writes assets/manifest/KitchenSheets.json: the 45 sprite sheets of the kitchen as packed-sheet
# recipes. Each sheet has its frame names, source sizes and sheet size; each frame is a drawing
# whose values step with the frame (a door's swing, a fill level, a stream, steam, an egg's crack).
# Fillings and drops are white, so that a drink's tint colours them.
import json, os
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = ROOT + '/assets/manifest/KitchenSheets.json'
F = 'assets/kitchen_game/sprites/'

def rect(x, y, w, h, fill, r=0, **k):
    d = {'recipe': 'shape', 'shape': 'rect', 'box': [x, y, w, h], 'fill': fill, 'radius': r}; d.update(k); return d
def oval(x, y, w, h, fill, **k):
    d = {'recipe': 'shape', 'shape': 'circle', 'box': [x, y, w, h], 'fill': fill}; d.update(k); return d
def poly(pts, fill, **k):
    d = {'recipe': 'shape', 'shape': 'polygon', 'points': pts, 'fill': fill}; d.update(k); return d
def lin(a, b, angle=90): return {'linear': [a, b], 'angle': angle}
def frac(i, n): return i / max(1, n - 1)

sheets = []
def sheet(name, size, frames, blank=2):
    sheets.append({'path': F + name + '.png', 'size': size, 'recipe': 'sheet', 'pack': True, 'hidpi': False,
                   'blankSize': blank, 'table': F + name + '.json', 'frames': frames})
def frame(name, size, layers): return {'name': name, 'size': size, 'layers': layers}

# Juice glasses of the juicer: the level rises over 54 frames.
juices = {'appleJuice': ('App', '#f6e7a8'), 'bananaJuice': ('Bana', '#f7ef9a'), 'grapeJuice': ('Grape', '#9b5fd0'),
          'lemonJuice': ('Lemon', '#eef36a'), 'mangoJuice': ('Mango', '#f9c93b'), 'peeJuice': ('Pee', '#e4ca4d'),
          'pomoJuice': ('Pom', '#cf4f6a'), 'watermelonJuice': ('Watermelon', '#e5505a')}
for name, (prefix, colour) in juices.items():
    fr = []
    for i in range(54):
        level = 100 * frac(i, 54)
        L = [rect(27, 14, 88, 120, '#e8f6ffaa', 10, stroke='#9cc7e0', strokeWidth=3)]
        if level > 1: L.append(rect(31, 130 - level, 80, level, colour, 6))
        fr.append(frame('%s%04d' % (prefix, i), [143, 150], L))
    sheet(name, [1134, 914], fr)

def cooking(prefix, n, size, draw, start=1):
    return [frame('%s%04d' % (prefix, i + start), size, draw(frac(i, n))) for i in range(n)]
def brown(t, a, b):
    ca = [int(a[k:k + 2], 16) for k in (1, 3, 5)]; cb = [int(b[k:k + 2], 16) for k in (1, 3, 5)]
    return '#' + ''.join('%02x' % int(ca[k] + (cb[k] - ca[k]) * t) for k in range(3))
sheet('chickenLegAnim', [1756, 128], cooking('ChickenLeg', 30, [196, 147], lambda t: [
    oval(70, 24, 50, 70, brown(t, '#f2c7a0', '#b86a2c')), rect(90, 86, 12, 30, '#fff3e0', 5), oval(84, 108, 24, 12, '#fff3e0')]))
sheet('fishAnim', [1982, 190], cooking('Fish', 30, [176, 132], lambda t: [
    oval(24, 40, 100, 50, brown(t, '#9fc9e8', '#c0783a')), poly([[118, 65], [150, 42], [150, 88]], brown(t, '#7fb2d8', '#a8652e')),
    oval(40, 56, 10, 10, '#333333')]))
sheet('fullChickenAnim', [1510, 322], cooking('FullChicken', 30, [177, 133], lambda t: [
    oval(40, 40, 90, 70, brown(t, '#f2c7a0', '#b5652a')), oval(30, 60, 30, 24, brown(t, '#eab894', '#a65a24')),
    oval(112, 60, 30, 24, brown(t, '#eab894', '#a65a24'))]))
sheet('meetAnim', [1324, 204], cooking('Meet', 30, [196, 147], lambda t: [
    oval(56, 40, 80, 60, brown(t, '#e0606a', '#8a4a2a')), oval(76, 56, 30, 20, brown(t, '#f3b0b0', '#b07050'))]))
sheet('potSoup', [246, 2004], cooking('soup', 30, [153, 170], lambda t: [
    oval(18, 60, 116, 50, '#f0a64a'), oval(30 + 50 * t, 70, 14, 10, '#ffd08a'), oval(90 - 40 * t, 84, 10, 8, '#ffd08a')]))

# The coffee drops: a stream that lengthens and then breaks off; the first and last are blank.
fr = [frame('%02d' % i, [20, 80], [] if i in (0, 9) else [rect(8, 4 * (i - 1) if i > 5 else 0, 4, 18 + 6 * min(i, 5), '#ffffff', 2)]) for i in range(10)]
sheet('coffeeDropAnim', [32, 222], fr)
sheet('coffeeMug', [796, 112], [frame('Coffe%02d' % (i + 1), [127, 103], [
    rect(0, 20, 100, 83, '#ffffff', 12, stroke='#b98b6a', strokeWidth=3), oval(98, 36, 29, 44, '#00000000', stroke='#ffffff', strokeWidth=8),
    rect(6, 26, 88, 10 + 6 * i, '#5e3943', 6), rect(10 + 12 * i, 0, 6, 18, '#ffffffaa', 3)]) for i in range(6)])

def pile(prefix, names, size, colour, width, maxh, blankFirst=True):
    out = []
    n = len(names)
    for k, nm in enumerate(names):
        if blankFirst and k == 0:
            out.append(frame(prefix + nm, size, [])); continue
        h = maxh * (k + (0 if blankFirst else 1)) / (n - (1 if blankFirst else 0))
        x0 = (size[0] - width) / 2
        out.append(frame(prefix + nm, size, [oval(x0, size[1] * 0.55 - h / 2, width, h, colour)] +
                         [oval(x0 + width * (0.2 + 0.15 * j), size[1] * 0.55 - h / 2 - 4, 12, 10, colour) for j in range(k % 4)]))
    return out
sheet('cornFilling', [230, 254], pile('Corn', ['%02d' % i for i in range(1, 8)], [106, 150], '#f7d23e', 66, 36))
sheet('potatoFilling', [102, 420], pile('Potato', ['%02d' % i for i in range(1, 7)], [120, 150], '#e8c27a', 90, 66))
sheet('fingerFilling', [418, 128], pile('FingerChips', ['01', '02', '03', '04', '06', '07'], [108, 135], '#f2c14e', 84, 52, False))

# Eggs: a whole egg wobbles in four frames, then cracks and spreads over thirty smaller frames.
fr = [frame('%02d' % (i + 1), [134, 131], [oval(44 + 2 * i, 40, 38, 50, '#fff4e0', stroke='#e6cfa8', strokeWidth=2)]) for i in range(4)]
for i in range(30):
    t = frac(i, 30)
    w = 30 + 52 * t
    fr.append(frame('%02d' % (i + 5), [98, 56], [oval(49 - w / 2, 12, w, 14 + 12 * t, '#ffffff'), oval(40, 14 + 4 * t, 18, 14, '#ffb300')]))
sheet('eggAnim', [1828, 108], fr)

# Steam: puffs that rise and thin out (pairs of frames alike on the extractor).
def steam(size, w, h, t):
    return [oval((size[0] - w) / 2 + 10 * t, size[1] - h - 40 * t, w, h, '#ffffff99'),
            oval((size[0] - w * 0.6) / 2 - 8 * t, size[1] - h * 1.4 - 40 * t, w * 0.6, h * 0.5, '#ffffff77')]
sheet('exastSteam', [982, 250], [frame('%02d' % (i + 1), [391, 425], steam([391, 425], 300, 140, frac(i // 2, 3))) for i in range(6)])
sheet('kattleSteam', [92, 206], [frame('%02d' % (i + 1), [27, 209], [rect(6 + 2 * i, 10, 14 - 2 * i, 180 - 20 * i, '#ffffffaa', 7)]) for i in range(3)])
sheet('panSteam', [354, 244], [frame('%02d' % (i + 1), [127, 239], [oval(14 + 6 * i, 20 + 10 * i, 90 - 10 * i, 200 - 20 * i, '#ffffff88')]) for i in range(3)])
sheet('flaming', [122, 832], [frame('FSingle%04d' % (i + 1), [150, 94], [
    poly([[25, 90], [75 + 6 * ((i % 3) - 1), 30 + 3 * (i % 4)], [125, 90]], '#ff8a00'),
    poly([[50, 90], [75 - 4 * ((i % 3) - 1), 52 + 2 * (i % 3)], [100, 90]], '#ffd54f')]) for i in range(12)])
sheet('freezerWave', [404, 542], [frame('FrezerWave%02d' % (i + 1), [214, 538], [
    rect(10 + 20 * i, 6, 180 - 20 * i, 526, '#e6f6ff66', 40), rect(40 + 20 * i, 20, 40, 500, '#ffffff55', 20)]) for i in range(2)])
sheet('mixer', [126, 158], [frame('Mixer%02d' % (i + 1), [143, 150], [
    rect(22, 4, 100, 100, '#d9f1ff99', 10, stroke='#8cc4e4', strokeWidth=3), rect(16, 104, 112, 44, lin('#ff9b3d', '#e07515'), 8)]) for i in range(4)])

# The fill sheets of the vessels: a white liquid rising (frame 1 blank).
def fill(prefix, names, size, width, maxh, bottom):
    out = [frame(prefix + names[0], size[0], [])]
    n = len(names) - 1
    for k in range(n):
        h = 4 + (maxh - 4) * frac(k, n)
        out.append(frame(prefix + names[k + 1], size[1], [rect((size[1][0] - width) / 2, bottom - h, width, h, '#ffffff', 4)]))
    return out
amp = 'JuiceonlyApple&amp;Banna'
# A bowl is seen from a little above: its drink is a pool inside the rim's oval (the bowl's top
# half, centred 7.25 below the filling's middle at the bowl's scale of 0.5), widening as it rises.
def pool(prefix, names, size):
    out = [frame(prefix + names[0], size, [])]
    n = len(names) - 1
    for k in range(n):
        t = frac(k, n)
        w, h = 40 + 16 * t, 8 + 14 * t
        out.append(frame(prefix + names[k + 1], size, [oval((size[0] - w) / 2, 92 - 2.5 * t - h / 2, w, h, '#ffffff')]))
    return out
sheet('fillingBowl01', [502, 30], pool(amp, ['%04d' % i for i in range(67, 76)], [125, 150]))
sheet('fillingCup01', [248, 26], fill(amp, ['%04d' % i for i in range(77, 86)], [[125, 150], [125, 150]], 26, 20, 80))
sheet('fillingGlass01', [336, 122], fill(amp, ['%04d' % i for i in range(0, 11)], [[200, 200], [94, 113]], 60, 54, 100))
for g in range(1, 7):
    width = 66 if g != 2 else 62
    fr = [frame('Glass0100', [90, 150], [])]
    for i in range(9):
        level = 120 * frac(i, 9)
        L = [rect((90 - width) / 2, 4, width, 136, '#e8f6ff88', 8, stroke='#9cc7e0', strokeWidth=3)]
        if level > 1: L.append(rect((90 - width) / 2 + 4, 136 - level, width - 8, level, '#ffffff', 5))
        fr.append(frame('Glass0%d%04d' % (g, i), [90, 150], L))
    sheet('glass0%dAnim' % g, [222 if g == 2 else 234, 438], fr, blank=6)
sheet('sauceDropAnim', [246, 118], [frame('010008', [81, 46], [])] + [frame(nm, [81, 46], [
    oval(30 + 2 * k, 2 + 2 * (k % 4), 14, 16 + (k % 3) * 2, '#ffffff'), oval(50 - 2 * k, 6, 8, 10, '#ffffff')])
    for k, nm in enumerate(['010009', '010010', '010011', '010012', '010013', '010014', '010015', '010017', '010018', '010020'])])

# The fire extinguisher: its spray grows; the first and last frames are alike.
def spray(t):
    L = [rect(10, 50, 44, 120, '#e53935', 14), rect(20, 34, 24, 20, '#424242', 4)]
    if t > 0: L.append(poly([[54, 60], [54 + 260 * t, 20], [54 + 260 * t, 110]], '#ffffffcc'))
    return L
fr = [frame('extinguisher%04d' % i, [376, 188], spray(0 if i in (0, 12) else i / 11)) for i in range(13)]
sheet('fireAnim', [1940, 388], fr)
sheet('ovenLightAnimation', [1516, 252], [frame('Oven%04d' % (i + 1), [173, 132],
    [] if i in (0, 19) else [oval(8 + 2 * (18 - i), 6 + (18 - i), 156 - 4 * (18 - i), 116 - 2 * (18 - i), '#ffd54f%02x' % int(40 + 160 * (1 - abs(i - 9.5) / 9.5)))]) for i in range(20)])

# Doors: the lower shelf doors swing open over four frames, the oven door folds down, the garden
# door turns on its hinge.
def shelfdoor(k, hingeRight):
    w = [236, 170, 104, 40][k]
    x = 482 - 4 - w if hingeRight else 4
    return [rect(x, 6, w, 260, lin('#fffaf2', '#eadfcd', 0), 6, stroke='#b5a38b', strokeWidth=3),
            rect(x + (12 if hingeRight else w - 20), 100, 8, 36, '#8a7560', 3)]
sheet('lowerLeftSelfDoor', [486, 548], [frame('right%02d' % (k + 1), [482, 296], shelfdoor(k, True)) for k in range(4)])
sheet('lowerRightSelfDoor', [486, 548], [frame('left%d' % (k + 1), [482, 296], shelfdoor(k, False)) for k in range(4)])
sheet('ovenDoor', [484, 190], [frame('Oven%02d' % (k + 1), [253, 205], [
    rect(8, 110 + 26 * k, 236, 88 - 26 * k, lin('#3b4047', '#25292e'), 8), rect(40, 120 + 26 * k, 172, max(6, 50 - 16 * k), '#ffb74d88', 6)]) for k in range(4)])
sheet('openDoor', [182, 1548], [frame('Door%02d' % (k + 1), [156, 777], [
    poly([[2, 2], [2 + [84, 62, 40, 18][k], 2 + 20 * k], [2 + [84, 62, 40, 18][k], 766 - 20 * k], [2, 766]], lin('#b07a4b', '#8a5a32', 0))]) for k in range(4)])
sheet('refrigratrGlass', [56, 972], [frame('Glass%02d' % i, [51, 112], [
    rect(2, 2, 46, 104, '#e8f6ffaa', 8, stroke='#9cc7e0', strokeWidth=3)] + ([rect(6, 102 - 10 * i, 38, 10 * i, '#ffffff', 5)] if i else [])) for i in range(9)])
sheet('waterAnimate', [2024, 524], [])
# Tap water: nothing at rest, a stream that reaches down ("open"), a running stream whose ripples
# repeat every three frames, then a thinning stream ("close").
def water(i):
    if i == 1: return []
    if i <= 7: return [rect(40, 10, 16, 22 * (i - 1), '#8fd3ff', 8)]
    if i <= 31:
        phase = ((i - 11) // 3) % 3 if i >= 11 else -1
        L = [rect(40, 10, 16, 150, '#8fd3ff', 8)]
        if phase >= 0: L.append(oval(30, 140 - 10 * phase, 36, 16, '#d9f1ff'))
        return L
    if i <= 34: return [rect(40, 10, 16, 150, '#8fd3ff', 8), oval(26, 150, 44, 20, '#d9f1ff')]
    k = i - 35
    if i == 46: k = 38 - 35
    return [rect(42 + k // 8, 10 + 7 * k, 12 - k // 3, max(4, 150 - 7 * k), '#8fd3ff', 6)]
sheets[-1]['frames'] = [frame('%02d' % i, [301, 196], water(i)) for i in range(1, 54)]
sheet('winCloth', [426, 780], [frame('CloseCloth', [421, 395], [rect(4, 4, 412, 380, lin('#ff8a80', '#e5736a', 0), 10)] +
                                     [rect(30 + 60 * j, 4, 8, 380, '#ffffff55') for j in range(6)]),
                               frame('OpenCloth', [405, 376], [rect(2, 2, 90, 368, lin('#ff8a80', '#e5736a', 0), 10), rect(312, 2, 90, 368, lin('#ff8a80', '#e5736a', 0), 10)])])
sheet('windowAnim', [912, 350], [frame('Window%02d' % (k + 1), [299, 346], [
    rect(4, 4, [290, 200, 110][k], 338, '#d9f1ffcc', 6, stroke='#ffffff', strokeWidth=8)]) for k in range(3)])

assert len(sheets) == 45, len(sheets)
# The two shakers, sheets of the kitchen's own beside the 45: frame 1 is the shaker at rest, the
# others shake grains out of its cap, falling a little further each frame.
def shaker(prefix, cap, body, grain, edge):
    out = []
    for k in range(8):
        L = [rect(12, 10, 36, 44, body, 8, stroke=edge, strokeWidth=2), rect(14, 0, 32, 13, cap, 4),
             oval(20, 3, 4, 4, '#00000055'), oval(28, 3, 4, 4, '#00000055'), oval(36, 3, 4, 4, '#00000055')]
        if k:
            for j in range(6):
                y = 60 + (k * 7 + j * 11) % 56
                L.append(oval(18 + (j * 7 + k * 3) % 22, y, 5, 5, grain, stroke=edge, strokeWidth=1))
        out.append(frame('%s%02d' % (prefix, k + 1), [60, 120], L))
    return out
sheet('saltDropAnim', [160, 256], shaker('Salt', '#c9ced4', '#fafcff', '#ffffff', '#aab4bf'))
sheet('pepperDropAnim', [160, 256], shaker('Pepper', '#c9ced4', '#6d4c41', '#2b2b2b', '#3e2723'))
about = "The kitchen's 45 sprite sheets and its two shakers, packed from their frames at build time (tools/kitchen/sheets.py writes this file)."
open(OUT, 'w').write('{"about":' + json.dumps(about) + ',"assets":[\n' + ',\n'.join(json.dumps(s, separators=(',', ':')) for s in sheets) + ']}\n')
print(sum(len(s['frames']) for s in sheets), 'frames in', len(sheets), 'sheets')
