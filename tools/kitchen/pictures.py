# Writes the kitchen's picture recipes into assets/manifest/Kitchen.json from the records (sizes) and
# the ground table (the background's floor and walls).
import json, os
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
P = json.load(open(ROOT + '/resources/sceneWidgets/Kitchen/KitchenParameters.json'))
M = ROOT + '/assets/manifest/Kitchen.json'
man = json.load(open(M))
man['assets'] = [a for a in man['assets'] if not a['path'].startswith('assets/kitchen_game/')]
man['about'] = ("This feature's pictures: the menu thumbnail, and the kitchen's background, furniture, buttons, "
                "wall spots and object pictures in assets/kitchen_game/. Sizes are in content units; pictures also get an @2x file unless hidpi is false.")
F = 'assets/kitchen_game/'
def rect(box, fill, radius=0, **k):
    d = {'recipe': 'shape', 'shape': 'rect', 'box': box, 'fill': fill, 'radius': radius}; d.update(k); return d
def circle(box, fill, **k):
    d = {'recipe': 'shape', 'shape': 'circle', 'box': box, 'fill': fill}; d.update(k); return d
def poly(points, fill, box=None, **k):
    d = {'recipe': 'shape', 'shape': 'polygon', 'points': points, 'fill': fill}; d.update(k)
    if box: d['box'] = box
    return d
def emoji(e, box, **k):
    d = {'recipe': 'emoji', 'emoji': e, 'box': box}; d.update(k); return d
def lin(a, b, angle=90): return {'linear': [a, b], 'angle': angle}
def pic(name, w, h, layers, hidpi=True):
    d = {'path': F + name, 'size': [w, h], 'recipe': 'layers', 'layers': layers}
    if not hidpi: d['hidpi'] = False
    man['assets'].append(d)

# Sizes by picture, from the records.
sizes = {}
for r in P['staticImages'] + P['interactiveImages'] + P['wallPaintings']:
    sizes.setdefault(r['name'], (r['width'], r['height']))
for r in P['onOffImages']:
    sizes.setdefault(r['on'], (r['width'], r['height']))
    sizes.setdefault(r['off'], (r.get('offWidth', r['width']), r.get('offHeight', r['height'])))
for r in P['interactiveImages']:
    if 'brokenImage' in r: sizes.setdefault(r['brokenImage'], (r['brokenWidth'], r['brokenHeight']))
    for key, wk, hk in [('zoomImage', 'zoomImageWidth', 'zoomImageHeight'), ('drawingImage', 'drawingImageWidth', 'drawingImageHeight'),
                        ('soupImage', 'soupWidth', 'soupHeight'), ('potBackImage', 'potBackWidth', 'potBackHeight')]:
        if key in r: sizes.setdefault(r[key], (r.get(wk, r['width']), r.get(hk, r['height'])))

WOOD = lin('#c98b52', '#a86a36'); WHITE = lin('#ffffff', '#e4e8ec'); STEEL = lin('#e8edf2', '#aab4bf')
def cabinet(w, h, doors):
    L = [rect([0, 0, w, h], lin('#f4efe6', '#ddd3c3'), 6, stroke='#9c8a74', strokeWidth=2),
         rect([0, 0, w, 14], lin('#8b6b4a', '#6e5238'), 4)]
    dw = (w - 16) / doors
    for i in range(doors):
        L.append(rect([8 + i * dw + 3, 22, dw - 6, h - 30], lin('#fffaf2', '#eadfcd'), 5, stroke='#b5a38b', strokeWidth=2))
        L.append(rect([8 + i * dw + dw / 2 - 3, 30, 6, 18], '#8a7560', 3))
    return L
def shelf(w, h):
    return [rect([0, h * 0.45, w, h * 0.14], WOOD, 3), rect([4, 0, 8, h], WOOD, 2), rect([w - 12, 0, 8, h], WOOD, 2)]
def shadow(w, h): return [{'recipe': 'shape', 'shape': 'circle', 'box': [0, h * 0.3, w, h * 0.6], 'fill': '#0000000d'}]
def chair(w, h):
    return [rect([w * 0.15, 0, w * 0.7, h * 0.5], WOOD, 10, stroke='#7a4b24', strokeWidth=2),
            rect([w * 0.05, h * 0.48, w * 0.9, h * 0.12], lin('#b4773f', '#8e5a2c'), 6),
            rect([w * 0.12, h * 0.58, w * 0.1, h * 0.42], '#7a4b24', 3), rect([w * 0.78, h * 0.58, w * 0.1, h * 0.42], '#7a4b24', 3)]
def table(w, h):
    return [rect([0, 0, w, h * 0.22], lin('#d39a60', '#b57a40'), 10, stroke='#7a4b24', strokeWidth=2),
            rect([w * 0.06, h * 0.2, w * 0.05, h * 0.8], '#8e5a2c', 4), rect([w * 0.89, h * 0.2, w * 0.05, h * 0.8], '#8e5a2c', 4)]
transparent = [rect([0, 0, 10, 10], '#00000000')]

def cup(w, h, colour):
    return [rect([w * 0.66, h * 0.25, w * 0.34, h * 0.45], '#00000000', 6, stroke=colour, strokeWidth=3),
            rect([0, 0, w * 0.8, h], colour, 5), rect([w * 0.06, h * 0.06, w * 0.68, h * 0.14], '#ffffff99', 3)]
def bowl(w, h, a, b, rim):
    return [poly([[0, h * 0.25], [w, h * 0.25], [w * 0.8, h], [w * 0.2, h]], lin(a, b)), circle([0, 0, w, h * 0.5], rim)]
def pack(w, h, colour, e):
    return [rect([0, h * 0.1, w, h * 0.9], lin(colour, colour), 4), poly([[0, h * 0.12], [w * 0.25, 0], [w * 0.5, h * 0.12], [w * 0.75, 0], [w, h * 0.12]], colour),
            rect([w * 0.1, h * 0.3, w * 0.8, h * 0.55], '#ffffffdd', 4), emoji(e, [w * 0.15, h * 0.33, w * 0.7, w * 0.7])]
def tin(w, h, a, b):
    return [rect([0, h * 0.04, w, h * 0.92], lin(a, b, 0), 4), rect([w * 0.05, 0, w * 0.9, h * 0.08], '#c9ced4', 2), rect([w * 0.05, h * 0.92, w * 0.9, h * 0.08], '#c9ced4', 2),
            rect([w * 0.2, h * 0.35, w * 0.6, h * 0.3], '#ffffffcc', 3)]
def bottle(w, h, body, cap):
    return [rect([w * 0.28, 0, w * 0.44, h * 0.1], cap, 2), rect([w * 0.3, h * 0.08, w * 0.4, h * 0.16], '#f1f5f8'),
            rect([0, h * 0.22, w, h * 0.78], lin(body, '#e3eaf0'), 7, stroke='#c4d0da', strokeWidth=1.5), rect([w * 0.1, h * 0.48, w * 0.8, h * 0.28], cap, 3)]
def paper(w, h):
    return [rect([0, 0, w, h], '#ffffff', 3, stroke='#c8ced4', strokeWidth=1.5), rect([w * 0.1, h * 0.08, w * 0.8, h * 0.04], '#e3e8ee')]
def pencil(w, h, colour):
    return [rect([0, h * 0.14, w, h * 0.78], colour, 1), rect([0, h * 0.9, w, h * 0.1], '#f4a9a8', 1),
            poly([[0, h * 0.15], [w / 2, 0], [w, h * 0.15]], '#f3d3a1'), poly([[w * 0.3, h * 0.05], [w / 2, 0], [w * 0.7, h * 0.05]], '#333333')]
def sticker(w, h, e):
    return [circle([0, 0, w, h], '#ffffff', stroke='#e0e0e0', strokeWidth=2), emoji(e, [w * 0.14, h * 0.14, w * 0.72, h * 0.72])]
pics = {
 'BottomKitchenSetShadow.png': lambda w, h: shadow(w, h),
 'Dustbin01.png': lambda w, h: [rect([6, 8, w - 12, h - 8], lin('#7cc576', '#4e9a48'), 8), rect([0, 0, w, 14], '#3d7d38', 6), emoji('♻️', [w * 0.3, h * 0.38, w * 0.4, w * 0.4])],
 'BottomSelfSet1.png': lambda w, h: cabinet(w, h, 2),
 'BottomSelfSet2.png': lambda w, h: cabinet(w, h, 1),
 'BottomSelfSet3.png': lambda w, h: cabinet(w, h, 2),
 'Refrigerator.png': lambda w, h: [rect([0, 0, w, h], lin('#f7fbff', '#cdd9e4'), 12, stroke='#8ea2b4', strokeWidth=3), rect([8, 10, w - 16, h - 20], '#dfe9f1', 8),
                                   ] + [rect([10, h / 2 + top, w - 20, 6], '#b5c6d4') for top in (-60, -3, 62, 140)],
 'Left-Shadow.png': lambda w, h: shadow(w, h),
 'LeftShelf.png': lambda w, h: shelf(w, h), 'LeftShelf1.png': lambda w, h: shelf(w, h),
 'RightShelf.png': lambda w, h: shelf(w, h), 'RightShelf1.png': lambda w, h: shelf(w, h),
 'Exast-fan.png': lambda w, h: [rect([0, 0, w, h], STEEL, 10, stroke='#7d8a96', strokeWidth=2)] + [rect([14, 12 + i * 12, w - 28, 5], '#7d8a96', 2) for i in range(4)],
 'MarbleSelf.png': lambda w, h: [rect([0, 0, w, h], lin('#ffffff', '#d6d6dc'), 4, stroke='#a9a9b3', strokeWidth=2)],
 'LeftTopSelf2.png': lambda w, h: [rect([0, 0, w, h], lin('#ffffff', '#d6d6dc'), 6, stroke='#a9a9b3', strokeWidth=2)],
 'SpoonHanger.png': lambda w, h: [rect([0, 2, w, h - 4], '#8a8f96', 4)],
 'Mat.png': lambda w, h: [circle([0, 0, w, h], lin('#ff9f80', '#ff7b5c')), circle([10, 8, w - 20, h - 16], '#ffc3ad')],
 'FloorMat.png': lambda w, h: [circle([0, 0, w, h], lin('#8fc9e8', '#6aa8cf')), circle([40, 20, w - 80, h - 40], '#b9e0f4')],
 'chair5.png': chair, 'BackChair.png': chair,
 'table01.png': table, 'Table.png': table,
 'Towel.png': lambda w, h: [rect([0, 0, w, h], lin('#ff8fb1', '#f06c95'), 6), rect([0, h * 0.4, w, 4], '#ffffff')],
 'WindowMask.png': lambda w, h: [rect([0, 0, w, h], lin('#ffffff', '#e5d8c4'), 4, stroke='#b39c7c', strokeWidth=2)],
 'Jugwithforks.png': lambda w, h: [rect([4, h * 0.35, w - 8, h * 0.65], lin('#6ec1e4', '#3c93bd'), 6)],
 'JugwithforksTop.png': lambda w, h: [rect([w * 0.3, 0, 3, h * 0.5], '#9aa3ad'), rect([w * 0.5, 2, 3, h * 0.5], '#9aa3ad'), rect([w * 0.7, 0, 3, h * 0.5], '#9aa3ad')],
 'PencilHolder2.png': lambda w, h: [rect([2, h * 0.3, w - 4, h * 0.7], '#c44b5a', 5)],
 'PencilHolder.png': lambda w, h: [rect([0, h * 0.4, w, h * 0.6], lin('#ff6b7d', '#d9485a'), 6)],
 'EggTry.png': lambda w, h: [rect([0, h * 0.4, w, h * 0.6], lin('#e8d3a6', '#c7aa74'), 8)] + [circle([6 + i * 25, 4, 22, 18], '#fff6e5') for i in range(3)],
 'DoorGlass.png': lambda w, h: [rect([0, 0, w, h], '#cfeaff66', 6, stroke='#9fc4e0', strokeWidth=2)] + [rect([4, y, w - 8, 4], '#9fc4e0') for y in (28, 95, 160)],
 'Basket.png': lambda w, h: [rect([4, h * 0.3, w - 8, h * 0.7], lin('#d9a45f', '#b07b3a'), 10, stroke='#8a5a25', strokeWidth=2), emoji('🥖', [w * 0.15, 0, w * 0.7, h * 0.5])],
 'kattleStove.png': lambda w, h: [rect([0, h * 0.5, w, h * 0.5], '#3a3f45', 6), circle([w * 0.2, h * 0.55, w * 0.6, h * 0.3], '#5b6169')],
 'transperentImage.png': lambda w, h: transparent,
 'BabyWalcker.png': lambda w, h: [circle([w * 0.1, h * 0.05, w * 0.8, h * 0.4], lin('#ffd86b', '#f5b642')), rect([w * 0.2, h * 0.4, w * 0.6, h * 0.35], '#62b6e8', 10),
                                  circle([w * 0.05, h * 0.78, w * 0.22, h * 0.2], '#444'), circle([w * 0.73, h * 0.78, w * 0.22, h * 0.2], '#444')],
 # buttons
 'LightSwitch01.png': lambda w, h: [rect([0, 0, w, h], '#ffffff', 2, stroke='#999', strokeWidth=1), rect([w * 0.3, h * 0.15, w * 0.4, h * 0.35], '#ffcf3f', 1)],
 'LightSwitch02.png': lambda w, h: [rect([0, 0, w, h], '#ffffff', 2, stroke='#999', strokeWidth=1), rect([w * 0.3, h * 0.5, w * 0.4, h * 0.35], '#888', 1)],
 'Light01.png': lambda w, h: [rect([w * 0.47, 0, w * 0.06, h * 0.4], '#666'), poly([[w * 0.15, h * 0.65], [w * 0.85, h * 0.65], [w * 0.65, h * 0.35], [w * 0.35, h * 0.35]], '#8d99a6'), circle([w * 0.35, h * 0.55, w * 0.3, h * 0.3], '#d8dde2')],
 'Light02.png': lambda w, h: [circle([0, h * 0.25, w, h * 0.75], '#fff3a055'), rect([w * 0.47, 0, w * 0.06, h * 0.4], '#666'), poly([[w * 0.15, h * 0.65], [w * 0.85, h * 0.65], [w * 0.65, h * 0.35], [w * 0.35, h * 0.35]], '#8d99a6'), circle([w * 0.35, h * 0.55, w * 0.3, h * 0.3], '#ffe45c')],
 'JuicerOn.png': lambda w, h: [rect([w * 0.1, h * 0.55, w * 0.8, h * 0.45], lin('#ff9b3d', '#e07515'), 8), rect([w * 0.2, h * 0.05, w * 0.6, h * 0.5], '#d9f1ff99', 6, stroke='#8cc4e4', strokeWidth=2), circle([w * 0.42, h * 0.72, w * 0.16, w * 0.16], '#7dff7a')],
 'JuicerOff.png': lambda w, h: [rect([w * 0.1, h * 0.5, w * 0.8, h * 0.5], lin('#ff9b3d', '#e07515'), 8), rect([w * 0.2, 0, w * 0.6, h * 0.5], '#d9f1ff99', 6, stroke='#8cc4e4', strokeWidth=2), circle([w * 0.42, h * 0.68, w * 0.16, w * 0.16], '#7a2c00')],
 'kattleBurnerOn.png': lambda w, h: [circle([w * 0.1, h * 0.55, w * 0.8, h * 0.3], '#3a3f45'), emoji('🔥', [w * 0.25, h * 0.4, w * 0.5, w * 0.5])],
 'kattleBurnerOff.png': lambda w, h: [circle([w * 0.1, h * 0.55, w * 0.8, h * 0.3], '#3a3f45'), circle([w * 0.3, h * 0.62, w * 0.4, h * 0.16], '#62676e')],
 'BurnerOn.png': lambda w, h: [circle([w * 0.08, h * 0.58, w * 0.84, h * 0.3], '#3a3f45'), emoji('🔥', [w * 0.25, h * 0.42, w * 0.5, w * 0.5])],
 'BurnerOff.png': lambda w, h: [circle([w * 0.08, h * 0.58, w * 0.84, h * 0.3], '#3a3f45'), circle([w * 0.3, h * 0.65, w * 0.4, h * 0.16], '#62676e')],
 'SinkOn.png': lambda w, h: [rect([0, 0, w, h * 0.35], STEEL, 3), rect([w * 0.1, h * 0.3, w * 0.35, h * 0.7], STEEL, 2), rect([w * 0.55, 0, w * 0.45, h * 0.2], '#3aa0e8', 2)],
 'SinkOff.png': lambda w, h: [rect([0, 0, w, h * 0.35], STEEL, 3), rect([w * 0.1, h * 0.3, w * 0.35, h * 0.7], STEEL, 2)],
 'ovenMeterOn.png': lambda w, h: [rect([0, 0, w, h], lin('#3b4047', '#25292e'), 8)] + [circle([w * 0.15 + i * w * 0.25, h * 0.15, w * 0.2, w * 0.2], '#ff7043' if i == 0 else '#c9ced4') for i in range(3)],
 'ovenMeterOff.png': lambda w, h: [rect([0, 0, w, h], lin('#3b4047', '#25292e'), 8)] + [circle([w * 0.15 + i * w * 0.25, h * 0.15, w * 0.2, w * 0.2], '#c9ced4') for i in range(3)],
 'ovenOff.png': lambda w, h: [rect([0, 0, w, h], '#4a4f55', 4)],
 'ovenOn.png': lambda w, h: [rect([0, 0, w, h], lin('#ffe082', '#ffb300'), 4)],
 'OpenDoor.png': lambda w, h: [rect([0, 0, w, h], lin('#f7fbff', '#cdd9e4'), 10, stroke='#8ea2b4', strokeWidth=3), rect([w * 0.1, h * 0.05, w * 0.8, h * 0.9], '#e8f0f6', 8)],
 'CloseDoor.png': lambda w, h: [rect([0, 0, w, h], lin('#f7fbff', '#c6d3df'), 12, stroke='#8ea2b4', strokeWidth=3), rect([w * 0.82, h * 0.3, w * 0.06, h * 0.22], '#8ea2b4', 3), rect([6, h * 0.36, w - 12, 4], '#b5c6d4')],
 'DispenserOn.png': lambda w, h: [rect([0, 0, w, h], '#9fb3c4', 6), rect([w * 0.3, h * 0.55, w * 0.4, h * 0.45], '#6ec6ff', 2)],
 'DispenserOff.png': lambda w, h: [rect([0, 0, w, h], '#9fb3c4', 6), rect([w * 0.3, h * 0.55, w * 0.4, h * 0.12], '#5b6d7c', 2)],
 'exastOn.png': lambda w, h: [rect([0, 0, w, h], '#ffffff', 2, stroke='#777', strokeWidth=1), rect([w * 0.5, 1, w * 0.45, h - 2], '#4caf50', 1)],
 'exastOff.png': lambda w, h: [rect([0, 0, w, h], '#ffffff', 2, stroke='#777', strokeWidth=1), rect([w * 0.05, 1, w * 0.45, h - 2], '#9e9e9e', 1)],
 'Paper_Selection.png': lambda w, h: [rect([1, 1, w - 2, h - 2], '#ffffff88', 4, stroke='#ffffff', strokeWidth=2)],
 # interactive objects
 'Knife.png': lambda w, h: [rect([w * 0.25, 0, w * 0.5, h * 0.36], lin('#8d5a3b', '#5d3a24'), 3), rect([w * 0.2, h * 0.34, w * 0.6, h * 0.05], '#9aa3ad', 1),
                           poly([[w * 0.15, h * 0.38], [w * 0.85, h * 0.38], [w * 0.85, h * 0.8], [w * 0.15, h]], lin('#f4f7fa', '#aab4bf', 0), stroke='#8a939c', strokeWidth=1)],
 'DosaSpoon.png': lambda w, h: [rect([w * 0.42, 0, w * 0.16, h * 0.7], '#8a8f96', 3), rect([0, h * 0.68, w, h * 0.3], STEEL, 4)],
 'HollsSpoon.png': lambda w, h: [rect([w * 0.42, 0, w * 0.16, h * 0.65], '#8a8f96', 3), circle([0, h * 0.62, w, h * 0.36], STEEL)],
 'HandGlouse.png': lambda w, h: [emoji('🧤', [0, 0, w, h])],
 'Bowl01.png': lambda w, h: [poly([[0, h * 0.25], [w, h * 0.25], [w * 0.8, h], [w * 0.2, h]], lin('#5aa9f0', '#2f7bc4')), circle([0, 0, w, h * 0.5], '#8cc8ff')],
 'Bowl02.png': lambda w, h: [poly([[0, h * 0.25], [w, h * 0.25], [w * 0.8, h], [w * 0.2, h]], lin('#f58fb8', '#d95d8f')), circle([0, 0, w, h * 0.5], '#ffb9d4')],
 'broken_bowl1.png': lambda w, h: [poly([[0, h], [w * 0.4, h * 0.3], [w * 0.45, h]], '#2f7bc4'), poly([[w * 0.5, h], [w * 0.7, h * 0.2], [w, h]], '#5aa9f0')],
 'broken_bowl2.png': lambda w, h: [poly([[0, h], [w * 0.4, h * 0.3], [w * 0.45, h]], '#d95d8f'), poly([[w * 0.5, h], [w * 0.7, h * 0.2], [w, h]], '#f58fb8')],
 # the authored objects
 'Pan.png': lambda w, h: [rect([w * 0.62, h * 0.3, w * 0.38, h * 0.22], '#4a3526', 3), circle([0, 0, w * 0.64, h], lin('#5b6169', '#2f3338')), circle([w * 0.06, h * 0.12, w * 0.52, h * 0.5], '#7d848c')],
 'Kattle.png': lambda w, h: [poly([[w * 0.78, h * 0.55], [w, h * 0.3], [w * 0.95, h * 0.25], [w * 0.72, h * 0.45]], '#c0392b'),
                             circle([w * 0.08, h * 0.25, w * 0.72, h * 0.75], lin('#ff7a6b', '#d64534')), rect([w * 0.22, 0, w * 0.44, h * 0.26], '#00000000', 8, stroke='#6b2a20', strokeWidth=3),
                             rect([w * 0.36, h * 0.18, w * 0.16, h * 0.1], '#6b2a20', 3)],
 'Pot.png': lambda w, h: [rect([0, h * 0.28, w * 0.1, h * 0.12], '#555b63', 2), rect([w * 0.9, h * 0.28, w * 0.1, h * 0.12], '#555b63', 2),
                          rect([w * 0.08, h * 0.2, w * 0.84, h * 0.8], lin('#f07f3c', '#c85a1e'), 8), rect([w * 0.06, h * 0.16, w * 0.88, h * 0.1], '#ffad76', 4)],
 'PotBack.png': lambda w, h: [circle([w * 0.06, 0, w * 0.88, h], '#8a3e14')],
 'PotSoup.png': lambda w, h: [circle([0, 0, w, h], lin('#ffb347', '#e8892b')), circle([w * 0.2, h * 0.2, w * 0.15, h * 0.4], '#7cc576'), circle([w * 0.6, h * 0.3, w * 0.12, h * 0.35], '#ff6b5c')],
 'PotLid.png': lambda w, h: [circle([0, h * 0.35, w, h * 0.65], lin('#ffad76', '#e07a3c')), rect([w * 0.4, 0, w * 0.2, h * 0.45], '#555b63', 3)],
 'Cup1.png': lambda w, h: cup(w, h, '#ff8fb1'), 'Cup2.png': lambda w, h: cup(w, h, '#7cc6f0'), 'Cup3.png': lambda w, h: cup(w, h, '#ffd54f'),
 'Plate.png': lambda w, h: [circle([0, 0, w, h], lin('#ffffff', '#dfe6ec')), circle([w * 0.18, h * 0.18, w * 0.64, h * 0.5], '#f4f7fa'), circle([0, 0, w, h], '#00000000', stroke='#b8c4ce', strokeWidth=1.5)],
 'Bowl03.png': lambda w, h: bowl(w, h, '#7cd67a', '#4fae4c', '#b3f0b0'), 'Bowl04.png': lambda w, h: bowl(w, h, '#ffd54f', '#e8a820', '#ffe99a'),
 'FingerChips.png': lambda w, h: pack(w, h, '#e53935', '🍟'), 'PotatoFood.png': lambda w, h: pack(w, h, '#8d6e63', '🥔'), 'CornFood.png': lambda w, h: pack(w, h, '#43a047', '🌽'),
 'Glass.png': lambda w, h: [rect([w * 0.08, 0, w * 0.84, h], '#e8f6ff88', 5, stroke='#9cc7e0', strokeWidth=2), rect([w * 0.2, h * 0.08, w * 0.12, h * 0.7], '#ffffffaa', 2)],
 'TinGreen.png': lambda w, h: tin(w, h, '#7ed957', '#3f9b2c'), 'TinRed.png': lambda w, h: tin(w, h, '#ff5a6e', '#c4162e'),
 'TinDark.png': lambda w, h: tin(w, h, '#e53935', '#7f1010'), 'TinBlue.png': lambda w, h: tin(w, h, '#5c8de0', '#27458f'),
 'MilkBottle.png': lambda w, h: bottle(w, h, '#ffffff', '#4fc3f7'), 'MilkBottle1.png': lambda w, h: bottle(w, h, '#ffffff', '#f48fb1'),
 'SauceBottle.png': lambda w, h: [rect([w * 0.3, 0, w * 0.4, h * 0.16], '#ffffff', 2), rect([w * 0.18, h * 0.14, w * 0.64, h * 0.14], '#e53935', 3),
                                  rect([0, h * 0.26, w, h * 0.74], lin('#ff5a3c', '#c62828'), 6), rect([w * 0.12, h * 0.48, w * 0.76, h * 0.26], '#fff3e0', 3), emoji('🍅', [w * 0.22, h * 0.49, w * 0.56, w * 0.56])],
 'Apple.png': lambda w, h: [emoji('🍎', [0, 0, w, h])], 'Banana.png': lambda w, h: [emoji('🍌', [0, 0, w, h])], 'Grapes.png': lambda w, h: [emoji('🍇', [0, 0, w, h])],
 'Lemon.png': lambda w, h: [emoji('🍋', [0, 0, w, h])], 'Mango.png': lambda w, h: [emoji('🥭', [0, 0, w, h])], 'Pear.png': lambda w, h: [emoji('🍐', [0, 0, w, h])],
 'Pomegranate.png': lambda w, h: [circle([w * 0.04, h * 0.14, w * 0.92, h * 0.86], lin('#e8485c', '#a8182e')), poly([[w * 0.36, h * 0.2], [w * 0.42, 0], [w * 0.5, h * 0.12], [w * 0.58, 0], [w * 0.64, h * 0.2]], '#a8182e'),
                                  circle([w * 0.24, h * 0.34, w * 0.2, h * 0.16], '#ff8a9a')],
 'WatermelonFruit.png': lambda w, h: [emoji('🍉', [0, 0, w, h])],
 'DrawingPaper.png': paper, 'DrawingPaperZoom.png': paper,
 'Drawing1.png': lambda w, h: [emoji('🐱', [0, 0, w, h])], 'Drawing2.png': lambda w, h: [emoji('🚗', [0, 0, w, h])], 'Drawing3.png': lambda w, h: [emoji('🌼', [0, 0, w, h])],
 'Drawing4.png': lambda w, h: [emoji('🏠', [0, 0, w, h])], 'Drawing5.png': lambda w, h: [emoji('🐟', [0, 0, w, h])],
 'Pencil1.png': lambda w, h: pencil(w, h, '#e53935'), 'Pencil2.png': lambda w, h: pencil(w, h, '#1e88e5'),
 'Pencil3.png': lambda w, h: pencil(w, h, '#43a047'), 'Pencil4.png': lambda w, h: pencil(w, h, '#fdd835'),
 'Sticker_cat.png': lambda w, h: sticker(w, h, '🐱'), 'Sticker_watermelon.png': lambda w, h: sticker(w, h, '🍉'), 'Sticker_tree.png': lambda w, h: sticker(w, h, '🌳'),
 'Sticker_ship.png': lambda w, h: sticker(w, h, '🚢'), 'Sticker_camposs.png': lambda w, h: sticker(w, h, '🧭'),
}
missing = [n for n in sizes if n not in pics]
assert not missing, missing
for name, (w, h) in sorted(sizes.items()):
    pic(name, w, h, pics[name](w, h))
pic('arrowRight.png', 60, 36, [poly([[0, 10], [36, 10], [36, 0], [60, 18], [36, 36], [36, 26], [0, 26]], lin('#ffd54f', '#ff9800'), stroke='#ffffff', strokeWidth=2)])

# The background, drawn to meet the ground table: the ceiling's lower edge at 3, walls at both
# ends, and the floor from the first ledges (y 553) down, so objects come to rest on the floor.
W, H = 1692, 770
bg = [rect([0, 0, W, H], lin('#fff3d6', '#fde7bd')),
      rect([0, 0, W, 6], '#d9c3a0'),
      # backsplash tiles behind the counters
      rect([300, 240, 670, 270], '#e6f3f7')]
for x in range(300, 970, 34):
    bg.append(rect([x, 240, 2, 270], '#cfe4ea'))
for y in range(240, 510, 34):
    bg.append(rect([300, y, 670, 2], '#cfe4ea'))
bg += [
    # floor: a band in perspective from the counters' foot to the bottom edge
    rect([0, 505, W, H - 505], lin('#d8a873', '#b98652')),
    rect([0, 500, W, 10], '#a06f3f'),
]
for i in range(1, 14):
    bg.append(rect([0, 505 + i * 20, W, 2], '#c4915d'))
for x0 in (152, 1416):  # the two windows under the masks at y 120
    bg += [rect([x0 - 106, 125, 212, 220], '#ffffff', 6, stroke='#c9b18d', strokeWidth=6),
           rect([x0 - 96, 135, 192, 200], lin('#9fdcff', '#dff4ff')),
           rect([x0 - 2, 135, 4, 200], '#ffffff'),
           emoji('🌳', [x0 - 80, 220, 70, 70]), emoji('☁️', [x0 + 10, 150, 60, 45])]
# the garden door at the right end, where the arrow points
bg += [rect([1606, 132, 86, 390], '#6b4326', 4),
       rect([1612, 138, 80, 380], '#fff8e1')]
pic('background.jpg', W, H, bg, hidpi=False)
# One picture a line, as the other manifests are written.
open(M, 'w').write('{"about":' + json.dumps(man['about'], ensure_ascii=False) + ',"assets":[\n' +
                   ',\n'.join(json.dumps(a, separators=(',', ':'), ensure_ascii=False) for a in man['assets']) + ']}\n')
print(len(man['assets']), 'pictures; furniture', len({r['name'] for r in P['staticImages']}), 'buttons', len({n for r in P['onOffImages'] for n in (r['on'], r['off'])}))
