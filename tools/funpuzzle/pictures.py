# Writes the picture puzzle's pictures into assets/manifest/FunPuzzle.json: the menu thumbnail,
# the island map (sea, island, eight places and their pressed overlays), and (levels.py) each
# level's background, pieces and silhouettes with the board. Run from anywhere; it rewrites
# only its own entries.
import json, os
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
M = ROOT + '/assets/manifest/FunPuzzle.json'
man = json.load(open(M))
man['assets'] = [a for a in man['assets'] if not a['path'].startswith('assets/shape_puzzle/')]
man['about'] = ("This feature's pictures: the menu thumbnail; the island map with its sea, island and eight places "
                "(each with the overlay shown while it is pressed); the puzzle's board; and per level its place, "
                "and per thing a 160 x 160 piece with its silhouette drawn from the same picture. "
                "tools/funpuzzle/pictures.py writes them. Sizes are in content units; pictures also get an @2x file unless hidpi is false.")

def rect(box, fill, radius=0, **k):
    d = {'recipe': 'shape', 'shape': 'rect', 'box': box, 'fill': fill, 'radius': radius}; d.update(k); return d
def circle(box, fill, **k):
    d = {'recipe': 'shape', 'shape': 'circle', 'box': box, 'fill': fill}; d.update(k); return d
def blob(box, fill, seed, wobble=0.12, **k):
    d = {'recipe': 'shape', 'shape': 'blob', 'box': box, 'fill': fill, 'seed': seed, 'wobble': wobble}; d.update(k); return d
def poly(points, fill, **k):
    d = {'recipe': 'shape', 'shape': 'polygon', 'points': points, 'fill': fill}; d.update(k); return d
def emoji(e, box, **k):
    d = {'recipe': 'emoji', 'emoji': e, 'box': box}; d.update(k); return d
def text(t, box, color='#ffffff', **k):
    d = {'recipe': 'text', 'text': t, 'font': 'fonts/KnicknackRegular.otf', 'color': color, 'box': box}; d.update(k); return d
def lin(a, b, angle=90): return {'linear': [a, b], 'angle': angle}
def rad(a, b): return {'radial': [a, b]}
def pic(path, w, h, layers, hidpi=True):
    d = {'path': path, 'size': [w, h], 'recipe': 'layers', 'layers': layers}
    if not hidpi: d['hidpi'] = False
    man['assets'].append(d)

# The island map. ------------------------------------------------------------------------------
SEL = 'assets/shape_puzzle/level_selection/'
pic(SEL + 'background.jpg', 1460, 720, [
    {'recipe': 'scene', 'scene': 'sea', 'clouds': 4, 'sun': True},
    emoji('⛵', [90, 430, 110, 110]), emoji('🐬', [1250, 520, 110, 90]), emoji('🐳', [60, 590, 120, 90]),
    emoji('🦀', [1300, 640, 60, 50]), emoji('🐟', [1180, 430, 60, 50]),
], hidpi=False)

# The island: a sandy shore round a grassy middle, with paths between the places. The places
# stand at the map's table positions; the island's centre is the screen centre.
IW, IH = 1009, 650
def at(x, y):  # a point given from the island's centre
    return [IW / 2 + x, IH / 2 + y]
island = [
    blob([10, 20, IW - 20, IH - 30], '#f3d9a0', 7, 0.07),
    blob([40, 50, IW - 80, IH - 90], lin('#9be07a', '#5fb845'), 11, 0.06),
    blob([70, 80, IW - 140, IH - 150], '#86d066', 5, 0.08, alpha=0.6),
]
# Paths from place to place, drawn as thin pale bands under the places.
PLACES = [('farm', -250, -170), ('zoo', 0, -190), ('jungle', 220, -210), ('doctor_clinic', -250, 0),
          ('workshop', -15, -10), ('firehouse', 300, -10), ('park', -150, 130), ('kitchen', 140, 110)]
def path_between(a, b, width=26):
    (x1, y1), (x2, y2) = at(a[1], a[2]), at(b[1], b[2])
    dx, dy = x2 - x1, y2 - y1
    n = (dx * dx + dy * dy) ** 0.5 or 1
    ox, oy = -dy / n * width / 2, dx / n * width / 2
    return poly([[x1 + ox, y1 + oy], [x2 + ox, y2 + oy], [x2 - ox, y2 - oy], [x1 - ox, y1 - oy]], '#e9d29a', alpha=0.9)
P = {p[0]: p for p in PLACES}
for a, b in [('farm', 'zoo'), ('zoo', 'jungle'), ('farm', 'doctor_clinic'), ('doctor_clinic', 'workshop'),
             ('workshop', 'zoo'), ('workshop', 'firehouse'), ('jungle', 'firehouse'), ('doctor_clinic', 'park'),
             ('park', 'kitchen'), ('workshop', 'kitchen'), ('kitchen', 'firehouse')]:
    island.append(path_between(P[a], P[b]))
# Trees and rocks away from the places (a place covers 180 x 180 about its centre).
for e, x, y, s in [('🌴', -440, -60, 90), ('🌴', 430, 150, 100), ('🌳', 110, -270, 70), ('🌲', 420, -190, 70),
                   ('🌼', -30, 240, 50), ('🪨', 330, 230, 60), ('🌴', -400, 200, 80), ('🌷', 330, 80, 40),
                   ('🌻', -110, -90, 40)]:
    island.append(emoji(e, [IW / 2 + x - s / 2, IH / 2 + y - s / 2, s, s]))
pic(SEL + 'island.png', IW, IH, island)

# A place: a round badge in its own colour with its picture and its name on a ribbon.
LOOK = {
    'farm': ('🚜', 'Farm', '#ffcc80', '#ef6c00'),
    'zoo': ('🦁', 'Zoo', '#fff59d', '#f9a825'),
    'jungle': ('🌴', 'Jungle', '#a5d6a7', '#2e7d32'),
    'doctor_clinic': ('🏥', 'Clinic', '#b3e5fc', '#0277bd'),
    'workshop': ('🔧', 'Workshop', '#cfd8dc', '#546e7a'),
    'firehouse': ('🚒', 'Firehouse', '#ffab91', '#c62828'),
    'park': ('🎠', 'Park', '#f8bbd0', '#ad1457'),
    'kitchen': ('🍳', 'Kitchen', '#ffe0b2', '#8d6e63'),
}
for name, (e, label, light, dark) in LOOK.items():
    pic(SEL + name + '.png', 180, 180, [
        circle([10, 14, 160, 160], '#00000030'),
        circle([8, 6, 164, 164], rad('#ffffff', light), stroke='#ffffff', strokeWidth=7),
        circle([8, 6, 164, 164], None, stroke=dark, strokeWidth=3),
        emoji(e, [38, 20, 104, 104]),
        rect([14, 122, 152, 44], dark, 20, stroke='#ffffff', strokeWidth=3),
        text(label, [22, 125, 136, 38]),
    ])
    # The pressed look, laid over the place at half alpha: the badge's own shape, darkened.
    pic(SEL + name + '_overlay.png', 180, 180, [
        circle([8, 6, 164, 164], '#1a237e'),
        rect([14, 122, 152, 44], '#1a237e', 20),
    ])

exec(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'levels.py')).read()) if os.path.exists(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), 'levels.py')) else None

with open(M, 'w') as f:
    f.write('{"about":' + json.dumps(man['about'], ensure_ascii=False) + ',"assets":[\n')
    f.write(',\n'.join(json.dumps(a, ensure_ascii=False, separators=(',', ':')) for a in man['assets']))
    f.write(']}\n')
