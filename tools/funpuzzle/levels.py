# The picture puzzle's levels: read by pictures.py (which defines pic, rect, circle, ... and man).
# Each level is a place with the things missing from it. A thing is drawn once as its piece and
# once, from the same drawing, as its silhouette; `props` are drawn on the place's picture under
# where the silhouettes stand, so each thing plainly belongs there. Positions are from the screen
# centre in content units; the picture is 1460 x 720 about that centre. It also writes the level
# table resources/sceneWidgets/FunPuzzle/Data.json and the instruction voices.
import json as _json

SP = 'assets/shape_puzzle/'
def R(x, y):  # a point given from the screen centre, in the 1460 x 720 picture
    return [730 + x, 360 + y]
def B(x, y, w, h):  # a box centred at (x, y) from the screen centre
    return [730 + x - w / 2, 360 + y - h / 2, w, h]
def E(e, x, y, s, **k):
    return emoji(e, B(x, y, s, s), **k)
def post(x, y, w, h, fill='#8d5a2b'):
    return rect(B(x, y, w, h), fill, min(w, h) / 3, stroke='#5d3a1a', strokeWidth=2)

# (stem, emoji, scale, x, y) per thing; the emoji may carry drawing options.
LEVELS = [
    {'name': 'level_1', 'place': 'farm', 'sound': 'farmhouse', 'batches': True,
     'text': "Welcome to the farm! Drag each picture to its shadow.",
     'things': [('cow', '🐄', 1.5, 65, 60), ('coat', '🧥', 1.7, 360, -25), ('green_duck', '🦆', 1, -150, 50),
                ('pig', '🐖', 1.4, 260, 205), ('seeds', '🌱', 0.6, -220, 220), ('rooster', '🐓', 1.2, -400, 180),
                ('sheep', '🐑', 0.8, -320, -100), ('white_duck', '🦢', 1.2, -30, 200)],
     'base': {'recipe': 'scene', 'scene': 'grass', 'clouds': 3},
     'props': [
         # The red barn and its hill, the sheep's pasture on the hill.
         blob(B(-300, -60, 420, 170), '#7cc85a', 3, 0.05),
         rect(B(-150, -200, 200, 150), lin('#e53935', '#b71c1c'), 6, stroke='#ffffff', strokeWidth=4),
         poly([R(-265, -275), R(-150, -340), R(-35, -275)], '#8e1b1b', stroke='#ffffff', strokeWidth=4),
         rect(B(-150, -170, 80, 90), '#6d2c0f', 4, stroke='#ffffff', strokeWidth=4),
         # The fence behind the cow.
         post(-40, 70, 14, 120), post(70, 70, 14, 120), post(180, 70, 14, 120),
         rect(B(70, 40, 250, 14), '#a86b3c', 4), rect(B(70, 95, 250, 14), '#a86b3c', 4),
         # The scarecrow that wears the coat: its post, arms and straw head.
         post(360, 30, 22, 330), post(360, -70, 250, 20),
         circle(B(360, -175, 90, 80), '#e8c37a', stroke='#a8803a', strokeWidth=3),
         E('👒', 360, -225, 110),
         # Mud for the pig, ponds for the ducks, a seed bed, the rooster's hay bale.
         blob(B(260, 265, 270, 70), '#7b5232', 9, 0.1), blob(B(260, 262, 220, 46), '#946640', 4, 0.12),
         blob(B(-150, 100, 230, 70), lin('#64c8f5', '#1e88e5'), 12, 0.06),
         blob(B(-30, 255, 230, 66), lin('#64c8f5', '#1e88e5'), 13, 0.06),
         rect(B(-220, 255, 190, 56), '#6b4226', 20), rect(B(-220, 243, 170, 6), '#4e2f1a', 3),
         rect(B(-220, 262, 170, 6), '#4e2f1a', 3),
         rect(B(-400, 280, 170, 70), lin('#f7d774', '#d9a82e'), 16, stroke='#b8860b', strokeWidth=3),
         E('🌻', 520, 250, 80), E('🌳', -560, -40, 180), E('🌾', 540, 90, 90),
     ]},
    {'name': 'level_2', 'place': 'zoo', 'sound': 'lets_visit_the_zoo', 'batches': True,
     'text': "Welcome to the zoo! Help every animal find its place.",
     'things': [('lion', '🦁', 1.2, -380, 150), ('elephant', '🐘', 1.6, -100, 150), ('giraffe', '🦒', 1.5, 400, -150),
                ('zebra', '🦓', 1.3, 200, 170), ('monkey', '🐒', 0.9, -300, -150), ('penguin', '🐧', 0.8, 440, 200)],
     'base': {'recipe': 'scene', 'scene': 'grass', 'clouds': 2},
     'props': [
         # The lion's rock, the elephant's pool, the zebra's savanna, the giraffe's tall tree, the
         # monkey's tree and the penguin's ice.
         blob(B(-380, 240, 230, 90), '#9e9e9e', 5, 0.12), blob(B(-380, 228, 180, 60), '#bdbdbd', 8, 0.1),
         blob(B(-100, 285, 330, 70), lin('#64c8f5', '#1e88e5'), 14, 0.05),
         blob(B(200, 265, 260, 70), '#e6c36a', 6, 0.1),
         rect(B(520, -60, 40, 300), '#8d5a2b', 12), blob(B(520, -250, 220, 150), '#43a047', 3, 0.12),
         rect(B(-300, -20, 36, 260), '#8d5a2b', 12), blob(B(-300, -230, 260, 150), '#2e7d32', 7, 0.12),
         rect(B(-300, -95, 200, 18), '#795030', 8),
         blob(B(440, 280, 220, 70), '#e3f2fd', 4, 0.08), blob(B(440, 300, 160, 34), '#90caf9', 11, 0.1),
         # The zoo's fence along the back and its sign.
         rect(B(0, 40, 1460, 12), '#8d6e63', 4), rect(B(0, 0, 1460, 10), '#8d6e63', 4),
         rect(B(180, -40, 150, 60), '#ffca28', 12, stroke='#8d6e63', strokeWidth=4),
         text('ZOO', B(180, -40, 130, 48), '#5d4037'),
     ]},
    {'name': 'level_3', 'place': 'jungle', 'sound': 'deep_in_the_jungle', 'batches': False,
     'text': "Deep in the jungle! Put each animal where it belongs.",
     'things': [('tiger', '🐅', 1.4, -320, 170), ('parrot', '🦜', 0.8, -380, -120), ('snake', '🐍', 1.0, 330, -170),
                ('gorilla', '🦍', 1.5, 330, 150), ('crocodile', '🐊', 1.3, -20, 200)],
     'base': {'recipe': 'scene', 'scene': 'grass', 'clouds': 1, 'skyTop': '#9ccc65', 'skyBottom': '#dcedc8', 'sun': False},
     'props': [
         blob(B(-500, -250, 600, 300), '#2e7d32', 21, 0.15), blob(B(500, -260, 620, 300), '#1b5e20', 22, 0.15),
         blob(B(0, -330, 700, 200), '#388e3c', 23, 0.15),
         # The river the crocodile swims in.
         rect(B(-20, 250, 420, 110), lin('#4fc3f7', '#0277bd'), 40),
         # The parrot's branch and its tree, the snake's vine branch, the tiger's long grass, the
         # gorilla's mossy rock.
         rect(B(-560, 0, 60, 640), '#6d4c41', 20), rect(B(-440, -60, 260, 22), '#795548', 10),
         rect(B(330, -240, 420, 24), '#795548', 10), rect(B(420, -120, 10, 240), '#558b2f', 4),
         blob(B(-320, 270, 300, 70), '#558b2f', 6, 0.15), E('🌿', -450, 250, 90), E('🌿', -200, 250, 90),
         blob(B(330, 260, 300, 80), '#78909c', 5, 0.1), blob(B(330, 240, 260, 40), '#7cb342', 2, 0.2),
         E('🌴', -620, 200, 200), E('🌴', 620, 120, 220), E('🍌', 560, -190, 70), E('🌺', 150, 300, 60),
     ]},
    {'name': 'level_4', 'place': 'doctor_clinic', 'sound': 'at_the_doctors_clinic', 'batches': True,
     'text': "At the doctor's clinic! Put the doctor's things in their places.",
     'things': [('stethoscope', '🩺', 1.2, -300, 40), ('syringe', '💉', 0.9, 320, -100),
                ('thermometer', '🌡️', 1.0, 40, 170), ('bandage', '🩹', 1.1, 340, 180)],
     'base': {'recipe': 'scene', 'scene': 'room', 'wall': '#e3f2fd', 'wall2': '#bbdefb', 'window': False},
     'props': [
         # The doctor's desk under the stethoscope, the shelf for the syringe, the patient's bed
         # with the thermometer beside the pillow, and the first-aid box for the bandage.
         rect(B(-300, 160, 300, 30), '#8d6e63', 8), rect(B(-420, 250, 24, 160), '#6d4c41', 6),
         rect(B(-180, 250, 24, 160), '#6d4c41', 6),
         rect(B(320, -110, 280, 220), '#e1f5fe', 14, stroke='#78909c', strokeWidth=6),
         rect(B(320, -15, 260, 16), '#90a4ae', 6),
         rect(B(60, 250, 360, 90), '#ffffff', 20, stroke='#90caf9', strokeWidth=5),
         rect(B(-60, 225, 110, 50), '#e1f5fe', 16, stroke='#90caf9', strokeWidth=3),
         rect(B(340, 275, 200, 90), '#ffffff', 14, stroke='#e53935', strokeWidth=5),
         rect(B(340, 275, 60, 20), '#e53935', 4), rect(B(340, 275, 20, 60), '#e53935', 4),
         # A red cross on the wall and a smiling chart.
         circle(B(-330, -200, 110, 110), '#ffffff', stroke='#e53935', strokeWidth=6),
         rect(B(-330, -200, 70, 24), '#e53935', 6), rect(B(-330, -200, 24, 70), '#e53935', 6),
         E('🧸', -560, 230, 110), E('🪴', 600, 250, 120),
     ]},
    {'name': 'level_5', 'place': 'workshop', 'sound': 'tools_in_the_workshop', 'batches': True,
     'text': "In the workshop! Put every tool back in its place.",
     'things': [('hammer', '🔨', 1.0, -400, -60), ('wrench', '🔧', 1.0, -220, -60), ('saw', '🪚', 1.2, 260, -150),
                ('screwdriver', '🪛', 0.8, -20, 110), ('toolbox', '🧰', 1.3, -330, 200), ('nut_and_bolt', '🔩', 0.6, 130, 125),
                ('ladder', '🪜', 1.6, 430, 130)],
     'base': {'recipe': 'scene', 'scene': 'room', 'wall': '#d7ccc8', 'wall2': '#bcaaa4', 'window': False},
     'props': [
         # The pegboard for the hammer and the wrench, the hook for the saw, the workbench for the
         # screwdriver and the nut, the floor mat for the toolbox, the wall for the ladder.
         rect(B(-310, -60, 360, 200), '#c8a06a', 10, stroke='#8d6e63', strokeWidth=5),
         circle(B(-400, -140, 14, 14), '#5d4037'), circle(B(-220, -140, 14, 14), '#5d4037'),
         rect(B(280, -150, 300, 250), '#a1887f', 12, stroke='#6d4c41', strokeWidth=5),
         rect(B(260, -232, 16, 26), '#424242', 4),
         rect(B(50, 180, 420, 34), '#a1887f', 8, stroke='#6d4c41', strokeWidth=3),
         rect(B(-130, 260, 26, 130), '#6d4c41', 6), rect(B(230, 260, 26, 130), '#6d4c41', 6),
         rect(B(-330, 295, 260, 40), '#546e7a', 12),
         E('🪵', 620, 280, 100), E('⚙️', 580, -220, 90),
     ]},
    {'name': 'level_6', 'place': 'firehouse', 'sound': 'at_the_firehouse', 'batches': True,
     'text': "At the firehouse! Help the firefighters get ready.",
     'things': [('fire_engine', '🚒', 1.7, -250, 150), ('firefighter', '🧑‍🚒', 1.3, 100, 160),
                ('extinguisher', '🧯', 0.9, 300, 190), ('helmet', '⛑️', 0.8, 470, -60), ('bell', '🔔', 0.9, 250, -200),
                ('dog', '🐕', 1.0, 470, 200)],
     'base': {'recipe': 'scene', 'scene': 'room', 'wall': '#ef9a9a', 'wall2': '#e57373', 'window': False},
     'props': [
         # The open garage bay for the fire engine, the bell's bracket, the helmet's hook, the
         # stand for the extinguisher and the dog's mat.
         rect(B(-250, 80, 460, 420), lin('#cfd8dc', '#b0bec5'), 30, stroke='#b71c1c', strokeWidth=10),
         rect(B(-250, 280, 420, 30), '#90a4ae', 6),
         rect(B(250, -270, 90, 14), '#5d4037', 4), rect(B(250, -250, 8, 30), '#5d4037', 3),
         rect(B(470, 0, 100, 14), '#5d4037', 4), rect(B(430, -30, 10, 50), '#5d4037', 3),
         rect(B(300, 270, 120, 30), '#9e9e9e', 8),
         blob(B(470, 285, 200, 50), '#1565c0', 3, 0.05),
         rect(B(-250, -210, 300, 70), '#b71c1c', 12, stroke='#ffffff', strokeWidth=4),
         text('FIRE STATION', B(-250, -210, 280, 56)),
         E('🔥', 620, 260, 70), E('🚿', 600, -230, 80),
     ]},
    {'name': 'level_7', 'place': 'park', 'sound': 'fun_in_the_park', 'batches': False,
     'text': "Fun in the park! Drag each picture to its shadow.",
     'things': [('kite', '🪁', 1.0, -370, -180), ('balloon', '🎈', 0.9, 330, -200), ('bicycle', '🚲', 1.4, -330, 150),
                ('ball', '⚽', 0.6, -60, 220), ('park_dog', '🐕', 1.0, 150, 190), ('butterfly', '🦋', 0.7, -120, -20),
                ('slide', '🛝', 1.5, 400, 130)],
     'base': {'recipe': 'scene', 'scene': 'grass', 'clouds': 4},
     'props': [
         # The path for the bicycle, flowers for the butterfly, the kite's string, the balloon's
         # string from the cart, the slide's sandpit and the dog's patch of grass.
         rect(B(-330, 250, 520, 80), '#d7ccc8', 40),
         blob(B(-120, 60, 220, 70), '#66bb6a', 4, 0.1), E('🌷', -170, 50, 60), E('🌼', -70, 50, 60),
         rect(B(-300, -20, 4, 300), '#5d4037', 2, rotation=0),
         rect(B(330, -80, 4, 200), '#5d4037', 2),
         rect(B(330, 40, 110, 60), '#ffb74d', 10, stroke='#e65100', strokeWidth=3),
         blob(B(400, 255, 300, 70), '#ffe082', 5, 0.08),
         blob(B(150, 270, 200, 50), '#43a047', 8, 0.15),
         E('🌳', -600, 40, 220), E('🌳', 620, -60, 200), E('🪑', 20, 40, 90),
     ]},
    {'name': 'level_8', 'place': 'kitchen', 'sound': 'in_the_kitchen_puzzle', 'batches': True,
     'text': "In the kitchen! Put everything in its place.",
     'things': [('teapot', '🫖', 1.0, -380, -40), ('frying_pan', '🍳', 1.1, -160, 20), ('bread', '🍞', 0.9, 120, 170),
                ('cheese', '🧀', 0.8, 260, 180), ('apple', '🍎', 0.7, 400, 185), ('cup', '☕', 0.8, -20, 180),
                ('milk', '🥛', 0.9, 440, -130), ('cutlery', '🍴', 0.8, 250, -130)],
     'base': {'recipe': 'scene', 'scene': 'room', 'wall': '#fff8e1', 'wall2': '#ffe0b2', 'window': False},
     'props': [
         # The shelf for the teapot, the stove for the pan, the table for the bread, the cheese,
         # the apple's bowl and the cup, the fridge shelf for the milk and the rack for the cutlery.
         rect(B(-380, 45, 240, 20), '#8d6e63', 6),
         rect(B(-160, 230, 220, 240), '#eceff1', 16, stroke='#90a4ae', strokeWidth=5),
         circle(B(-210, 118, 70, 16), '#455a64'), circle(B(-110, 118, 70, 16), '#455a64'),
         rect(B(200, 240, 560, 28), '#a1887f', 8, stroke='#6d4c41', strokeWidth=3),
         rect(B(-30, 310, 24, 120), '#6d4c41', 6), rect(B(430, 310, 24, 120), '#6d4c41', 6),
         circle(B(400, 222, 110, 30), '#ffcc80', stroke='#ef6c00', strokeWidth=3),
         rect(B(440, 40, 230, 560), lin('#ffffff', '#e0e0e0'), 20, stroke='#90a4ae', strokeWidth=5),
         rect(B(440, -60, 190, 14), '#b0bec5', 6), rect(B(345, 60, 10, 120), '#90a4ae', 5),
         rect(B(250, -70, 150, 12), '#795548', 4),
         E('🪟', -250, -200, 120), E('🧂', -470, 30, 40),
     ]},
]

man['assets'].append({'path': SP + 'board.png', 'size': [200, 200], 'recipe': 'layers', 'layers': [
    rect([4, 8, 192, 188], '#00000040', 22),
    rect([2, 2, 196, 192], lin('#c98b57', '#9c6237'), 22, stroke='#5d3a1a', strokeWidth=5),
    rect([20, 20, 160, 156], lin('#ffe9c7', '#ffd9a8'), 14, stroke='#b07a45', strokeWidth=3),
    circle([8, 8, 12, 12], '#5d3a1a'), circle([180, 8, 12, 12], '#5d3a1a'),
    circle([8, 176, 12, 12], '#5d3a1a'), circle([180, 176, 12, 12], '#5d3a1a'),
]})

SILHOUETTE = '#2b2d42'
_voices = {'assets/sounds/instructions/' + L['sound'] + '.mp3' for L in LEVELS}
man['assets'] = [a for a in man['assets'] if a['path'] not in _voices]
table = {}
for L in LEVELS:
    folder = SP + L['name'] + '/'
    bg = folder + 'background.jpg'
    pic(bg, 1460, 720, [L['base']] + L['props'], hidpi=False)
    things = []
    for stem, e, scale, x, y in L['things']:
        ans = folder + 'answer_images/' + stem + '.png'
        que = folder + 'question_images/' + stem + '.png'
        pic(ans, 160, 160, [emoji(e, [0, 0, 160, 160])])
        pic(que, 160, 160, [{'recipe': 'silhouette', 'emoji': e, 'box': [0, 0, 160, 160], 'color': SILHOUETTE,
                             'alpha': 0.85}])
        things.append({'scale': scale,
                       'questionImg': {'path': que, 'width': 160, 'height': 160, 'positionFactor': {'x': x, 'y': y}},
                       'answerImg': {'path': ans, 'width': 160, 'height': 160}})
    table[L['name']] = {'bgImgPath': bg, 'soundId': L['sound'], 'threeObjAtOnces': L['batches'], 'levelData': things}
    man['assets'].append({'path': 'assets/sounds/instructions/' + L['sound'] + '.mp3', 'recipe': 'voice',
                          'text': L['text']})

with open(ROOT + '/resources/sceneWidgets/FunPuzzle/Data.json', 'w') as f:
    f.write('{\n')
    f.write(',\n'.join('  ' + _json.dumps(k) + ': ' + _json.dumps(v, ensure_ascii=False) for k, v in table.items()))
    f.write('\n}\n')
