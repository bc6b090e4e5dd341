# Writes resources/sceneWidgets/Kitchen/KitchenParameters.json: the given rows of the kitchen and the
# rows authored for it. Run with python3 from anywhere; it rewrites the file whole.
import json, os
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
def poly(*pts):
    out=[]
    for p in pts: out += list(p)
    return out
def polys(s):
    res=[]
    for part in s.split(';'):
        nums=[float(x) if '.' in x else int(x) for x in part.replace('(',' ').replace(')',' ').replace(',',' ').split()]
        res.append(nums)
    return res
P={
 'dustbin':"(-40, -15) (40, -15) (40, -18) (-40, -18)",
 'self1':"(-100, 105) (105, 105) (105, 110) (-100, 110); (-105, -10) (-100, -10) (-100, 110) (-105, 110); (103, -10) (108, -10) (108, 110) (103, 110)",
 'self2':"(-42, 65) (48, 65) (48, 70) (-42, 70); (-42, 10) (-47, 10) (-47, 70) (-42, 70); (52, 10) (47, 10) (47, 70) (52, 70)",
 'self3':"(-105, 75) (100, 75) (100, 80) (-105, 80); (-102, -40) (-107, -40) (-107, 80) (-102, 80); (105, -40) (100, -40) (100, 80) (105, 80)",
 'refrigerator':"(-65, -54) (65, -54) (65, -60) (-65, -60); (-65, -3) (65, -3) (65, 2) (-65, 2); (-65, 62) (65, 62) (65, 68) (-65, 68); (-65, 140) (65, 140) (65, 145) (-65, 145); (-62, -140) (-72, -140) (-72, 130) (-62, 130); (63, -140) (72, -140) (72, 130) (63, 130)",
 'leftShelf':"(-125, -28) (-119, -28) (-119, 81) (-125, 81); (112, -28) (119, -28) (119, 81) (112, 81); (-125, 23) (112, 23) (112, 30) (-125, 30)",
 'leftShelf1':"(-125, 22) (119, 22) (119, 30) (-125, 30); (-120, 160) (119, 160) (119, 170) (-120, 170); (530, 150) (290, 150) (290, 160) (530, 160)",
 'marbleShelf1':"(-85, -3) (80, -3) (80, 3) (-85, 3)",
 'rightShelf':"(-107, -28) (-112, -28) (-112, 85) (-107, 85); (115, -28) (120, -28) (120, 85) (115, 85); (-107, 28) (115, 28) (115, 33) (-107, 33)",
 'rightShelf1':"(-107, 23) (115, 23) (115, 33) (-107, 33)",
 'table2':"(-88, -30) (90, -30) (90, -25) (-88, -25); (-170, -130) (120, -130) (120, -115) (-170, -115)",
 'refrigeratorGlass':"(-45, -60) (40, -60) (40, -57) (-45, -57); (-45, -85) (-40, -85) (-40, -60) (-45, -60); (45, -90) (40, -90) (40, -60) (45, -60); (-45, 15) (45, 15) (45, 19) (-45, 19); (-45, -10) (-40, -10) (-40, 13) (-45, 13); (45, -10) (40, -10) (40, 13) (45, 13); (-45, 83) (40, 87) (40, 80) (-45, 80); (-45, 85) (-40, 85) (-40, 55) (-45, 55); (45, 85) (40, 85) (40, 63) (45, 63)",
}
static_rows = """bottomShadow|BottomKitchenSetShadow.png|929x151|750,460||
dustbin|Dustbin01.png|87x103|269,444||
self1|BottomSelfSet1.png|256x260|436,375||lowerRightSelfDoor,setBodyActive
self2|BottomSelfSet2.png|169x197|633,408||ovenDoor,setBodyActive
self3|BottomSelfSet3.png|255x194|832,406||lowerLeftSelfDoor,setBodyActive
refrigerator|Refrigerator.png|147x335|1070,325||refregratorDoor,setBodyActive
leftShadow|Left-Shadow.png|320x123|419,166||
leftShelf|LeftShelf.png|250x60|427,124||
leftShelf1|LeftShelf1.png|250x60|427,184||
fan|Exast-fan.png|174x72|639,130|5|
marbleShelf1|MarbleSelf.png|187x34|637,228||
rightShadow|Left-Shadow.png|320x123|840,166||
rightShelf|RightShelf1.png|240x65|840,124||
rightShelf1|RightShelf.png|240x65|840,183||
marbleShelf2|LeftTopSelf2.png|180x46|635,156|4|
hanger|SpoonHanger.png|91x11|768,230||
mat1|Mat.png|133x82|1610,570||
mat2|FloorMat.png|1106x205|689,687||
chair1|chair5.png|87x160|589,637||
chair2|chair5.png|87x160|769,637||
chair3|chair5.png|87x160|399,650||
chair4|chair5.png|87x160|1068,642||
table1|table01.png|640x181|735,672||
chair5|chair5.png|87x160|682,735||
chair6|chair5.png|87x160|908,735||
chair7|chair5.png|87x160|497,735||
chair8|BackChair.png|65x80|1492,425||
chair9|BackChair.png|65x80|1379,425||
table2|Table.png|199x111|1454,467||
chair10|BackChair.png|65x80|1490,488||
chair11|BackChair.png|65x80|1406,488||
towel1|Towel.png|97x30|713,610||
mask1|WindowMask.png|212x19|1416,120|4|
mask2|WindowMask.png|212x19|152,120|4|
forksHolder|Jugwithforks.png|40x46|529,315||
forksHolderBack|JugwithforksTop.png|40x46|529,315|3|
pencilsHolderBack|PencilHolder2.png|41x63|1530,305|2|
pencilsHolder|PencilHolder.png|41x63|1530,305|4|
tray|EggTry.png|84x38|1188,255|5|refregratorDoor,onVisibleChangeAccordingToParent
refrigeratorGlass|DoorGlass.png|92x175|1186,320|5|refregratorDoor,onVisibleChangeAccordingToParent
basket|Basket.png|83x81|715,585||
stove1|kattleStove.png|82x61|649,302||
stove2|transperentImage.png|70x70|592,287||
fireExtinguisher|transperentImage.png|50x50|329,254||
mtGlassTrans|transperentImage.png|70x70|1063,290||
coffeeMugTrans|transperentImage.png|50x50|940,270||
ovenTransImage|transperentImage.png|80x80|634,454||
mixerTransImage|transperentImage.png|30x20|877.5,226||
walcker|BabyWalcker.png|117x182|252,600||"""
def num(s):
    f=float(s); return int(f) if f==int(f) else f
static=[]
for line in static_rows.splitlines():
    id_,name,size,pos,z,rel=line.split('|')
    w,h=size.split('x'); x,y=pos.split(',')
    r={'id':id_,'name':name,'width':num(w),'height':num(h),'x':num(x),'y':num(y)}
    if z: r['zIndex']=int(z)
    if rel:
        p,a=rel.split(','); r['parentId']=p; r['action']=a
    if id_ in P: r['shapes']=polys(P[id_])
    static.append(r)
assert len(static)==49
assert sum(len(r.get('shapes',[])) for r in static)==38, sum(len(r.get('shapes',[])) for r in static)
assert sum(1 for r in static if 'shapes' in r)==12

disabled=[{'id':'self1','parentId':'lowerRightSelfDoor'},{'id':'self2','parentId':'ovenDoor'},{'id':'self3','parentId':'lowerLeftSelfDoor'},{'id':'refrigerator','parentId':'refregratorDoor'},{'id':'refrigeratorGlass','parentId':'refregratorDoor'}]
def inter(id_,name,w,h,x,y,parent,shape):
    return {'id':id_,'name':name,'width':w,'height':h,'x':x,'y':y,'touchEndParentId':parent,'touchEndAction':'putBackAnimation','shapes':[shape]}
interactive=[
 inter('knife','Knife.png',15,63,741,260,'hanger',[-6,15,6,15,6,18,-6,18]),
 inter('spoon1','DosaSpoon.png',17,64,757,260,'hanger',[-7,30,7,30,7,33,-7,33]),
 inter('spoon2','HollsSpoon.png',22,62,775,260,'hanger',[-9,28,9,28,9,32,-9,32]),
 inter('handGlouse','HandGlouse.png',41,44,799,250,'hanger',[-19,20,19,20,19,23,-19,23]),
 inter('bowleBlue','Bowl01.png',52,37,342,129,'leftShelf',[-6,14,6,14,6,17,-6,17]),
 inter('bowlePink','Bowl02.png',52,37,396,129,'leftShelf',[-6,14,6,14,6,17,-6,17]),
]
interactive[4].update({'brokenImage':'broken_bowl1.png','brokenWidth':89,'brokenHeight':36,'finalRotation':0,'collisionId':'ground','collisionAction':'breakIt','collisionForce':0.95,
 'attachedWith':[{'id':'fillingBowl01','deltaY':-16.5},{'id':'fingerFilling','deltaX':5.5,'deltaY':-40},{'id':'potatoFilling','deltaX':8,'deltaY':-43},{'id':'cornFilling','deltaX':5,'deltaY':-42.2},{'id':'sauceDropAnim05','deltaY':-15}],'disabledElements':disabled})
interactive[5].update({'brokenImage':'broken_bowl2.png','brokenWidth':89,'brokenHeight':36,'finalRotation':0,'collisionId':'ground','collisionAction':'breakIt','collisionForce':0.95,
 'attachedWith':[{'id':'fillingBowl02','deltaY':-16.5},{'id':'fingerFilling01','deltaX':5,'deltaY':-39},{'id':'potatoFilling01','deltaX':8,'deltaY':-43},{'id':'cornFilling01','deltaX':5,'deltaY':-42.2},{'id':'sauceDropAnim06','deltaY':-15}],'disabledElements':disabled})

L='L'
def btn(id_,on,off,w,h,x,y,**k):
    r={'id':id_,'on':on,'off':off,'width':w,'height':h,'x':x,'y':y}; r.update(k); return r
buttons=[
 btn('switch','LightSwitch01.png','LightSwitch02.png',10,16,1585,285,offWidth=9,offHeight=16),
]
for i,x in enumerate([1477,1157,837.5,517.5,197.5]):
    buttons.append(btn('light%d'%(i+1),'Light01.png','Light02.png',50,58,x,'lampY',touchable=False,parentId='switch',action='onOnOffAction'))
buttons += [
 btn('juicer','JuicerOn.png','JuicerOff.png',71,99,890,290,offWidth=71,offHeight=85,zIndex=3,offX=890,offY=297.5,spriteCompleteAction='onOnOffAction'),
 btn('kattleBurner','kattleBurnerOn.png','kattleBurnerOff.png',90,180,678,278),
 btn('panBurner','BurnerOn.png','BurnerOff.png',110,177,578,279),
 btn('sink','SinkOn.png','SinkOff.png',16,24,396,298,offWidth=13,offHeight=24,offX=396),
 btn('ovenMeter','ovenMeterOn.png','ovenMeterOff.png',75,113,612,431,spriteCompleteAction='onOnOffAction'),
 btn('ovenLight','ovenOff.png','ovenOn.png',25,17,650,390,touchable=False,parentId='ovenMeter',action='onOnOffAction'),
 btn('refregratorDoor','OpenDoor.png','CloseDoor.png',115,332,1122,325,offWidth=145,offHeight=313,zIndex=4,offsetX=70,offX=1002,offY=325),
 btn('dispenser','DispenserOn.png','DispenserOff.png',50,105,1040,295,zIndex=4,parentId='refregratorDoor',action='onReverseVisibleChangeAccordingToParent',spriteCompleteAction='onOnOffAction'),
 btn('exastBtn','exastOn.png','exastOff.png',16,8,636,154,zIndex=5),
]
assert len(buttons)==15
spots=[{'id':'wall_painted%d'%(i+1),'name':'Paper_Selection.png','width':35,'height':53,'x':x,'y':y,'zIndex':5} for i,(x,y) in enumerate([(1060,120),(1120,120),(1180,120),(1180,205),(1180,290)])]
sprites=[
 {'id':'waterAnimate','name':'waterAnimate','zIndex':3,'x':416,'y':296,'isVisible':True,'parentId':'sink','action':'onSpriteAction',
  'sequence':[{'name':'open','start':1,'count':7,'time':1000,'loopCount':1},{'name':'running','start':8,'count':24,'time':2000,'loopCount':0},{'name':'close','frames':list(range(35,54)),'time':3000,'loopCount':1}]},
 {'id':'ovenDoor','name':'ovenDoor','zIndex':4,'x':633,'y':467,'isVisible':True,'touchable':True,
  'sequence':[{'name':'open','start':1,'count':4,'time':200,'loopCount':1},{'name':'close','frames':[4,3,2,1],'time':200,'loopCount':1}]},
 {'id':'appleJuice','name':'appleJuice','x':890,'y':269,'isVisible':False,'isJuice':True,'isFillable':True,'reportParentOnComplete':True,'parentId':'juicer','action':'onSpriteActionAccordingToParent',
  'attachedWith':[{'id':'appleDropAnim','deltaX':-35,'deltaY':28}],'disabledElements':disabled,
  'touchRotateParentIds':['fillingCup01','fillingCup02','fillingCup03','fillingBowl01','fillingBowl02','fillingBowl03','fillingBowl04']+['fillingGlass0%d'%i for i in range(1,7)],
  'touchRotateActions':['onParentAction']*13,'touchEndParentIds':['juicer','fillingCup01'],'touchEndActions':['putBackAnimation','touchEndRotate'],
  'shapes':[[-1,35,1,35,1,37,-1,37]],'sequence':{'name':'normal','start':2,'count':53,'time':5000,'loopCount':1}},
]
doc={'about':"The kitchen as data: the static furniture, the interactive objects, the on/off buttons, the wall spots and the sprite objects, in build order. Positions are centres in kitchen units (1692 x 770, y down); polygons are flat x, y lists relative to the centre. A lamp's y of \"lampY\" is 40 on an iPad and 70 elsewhere.",
 'lampY':{'iPad':40,'other':70},
 'staticImages':static,'interactiveImages':interactive,'onOffImages':buttons,'wallPaintings':spots,'sprites':sprites}
open(ROOT + '/resources/sceneWidgets/Kitchen/KitchenParameters.json','w').write(json.dumps(doc,indent=1)+"\n")

def seq_once(name, start, count, time):
    return {'name': name, 'start': start, 'count': count, 'time': time, 'loopCount': 1}
door_seq = [seq_once('open', 1, 4, 200), {'name': 'close', 'frames': [4, 3, 2, 1], 'time': 200, 'loopCount': 1}]
more = [
 {'id': 'lowerRightSelfDoor', 'name': 'lowerRightSelfDoor', 'zIndex': 4, 'x': 436, 'y': 431, 'isVisible': True, 'touchable': True,
  'touchAreas': [{'x': 0, 'y': 0, 'width': 100, 'height': 140}, {'x': 0, 'y': 0, 'width': 100, 'height': 140}], 'sequence': door_seq},
 {'id': 'lowerLeftSelfDoor', 'name': 'lowerLeftSelfDoor', 'zIndex': 4, 'x': 832, 'y': 431, 'isVisible': True, 'touchable': True,
  'touchAreas': [{'x': 0, 'y': 0, 'width': 100, 'height': 140}, {'x': 0, 'y': 0, 'width': 100, 'height': 140}], 'sequence': door_seq},
]
def filling(id_, sheet, x, y, frames, visible=True, fill=True):
    r = {'id': id_, 'name': sheet, 'zIndex': 3, 'x': x, 'y': y, 'isVisible': visible, 'sequence': seq_once('normal', 1, frames, 1500)}
    if fill: r['isFillable'] = True
    return r
# What rides on the two bowls, at the bowls' offsets.
for bowl, (bx, by), ids in [('bowleBlue', (342, 129), ['fillingBowl01', 'fingerFilling', 'potatoFilling', 'cornFilling', 'sauceDropAnim05']),
                            ('bowlePink', (396, 129), ['fillingBowl02', 'fingerFilling01', 'potatoFilling01', 'cornFilling01', 'sauceDropAnim06'])]:
    row = next(r for r in interactive if r['id'] == bowl)
    for f in row['attachedWith']:
        sheet = {'fillingBowl01': 'fillingBowl01', 'fillingBowl02': 'fillingBowl01', 'fingerFilling': 'fingerFilling', 'fingerFilling01': 'fingerFilling',
                 'potatoFilling': 'potatoFilling', 'potatoFilling01': 'potatoFilling', 'cornFilling': 'cornFilling', 'cornFilling01': 'cornFilling',
                 'sauceDropAnim05': 'sauceDropAnim', 'sauceDropAnim06': 'sauceDropAnim'}[f['id']]
        count = {'fillingBowl01': 9, 'fingerFilling': 6, 'potatoFilling': 6, 'cornFilling': 7, 'sauceDropAnim': 11}[sheet]
        r = filling(f['id'], sheet, bx + f.get('deltaX', 0), by + f.get('deltaY', 0), count,
                    visible=sheet == 'fillingBowl01', fill=sheet != 'sauceDropAnim')
        if sheet == 'sauceDropAnim':
            r['sequence'] = {'name': 'normal', 'start': 1, 'count': 11, 'time': 800, 'loopCount': 0}
        more.append(r)
# The pouring targets, standing on the dining table.
for i, x in enumerate([520, 565, 610]):
    more.append(filling('fillingCup0%d' % (i + 1), 'fillingCup01', x, 588, 9))
for i, x in enumerate([660, 710]):
    more.append(filling('fillingBowl0%d' % (i + 3), 'fillingBowl01', x, 590, 9))
for i in range(6):
    more.append(filling('fillingGlass0%d' % (i + 1), 'fillingGlass01', 770 + 40 * i, 582, 11))
more.append({'id': 'appleDropAnim', 'name': 'coffeeDropAnim', 'zIndex': 4, 'x': 855, 'y': 297, 'isVisible': False,
             'sequence': {'name': 'normal', 'start': 1, 'count': 10, 'time': 600, 'loopCount': 0}})
doc['sprites'] = sprites + more
open(ROOT + '/resources/sceneWidgets/Kitchen/KitchenParameters.json','w').write(json.dumps(doc,indent=1)+"\n")
print(len(doc['sprites']))

# The doors, the window and its curtain, the eggs, the extinguisher and the fridge's glass.
def loop(name, start, count, time):
    return {'name': name, 'start': start, 'count': count, 'time': time, 'loopCount': 0}
apple = next(r for r in sprites if r['id'] == 'appleJuice')
rest = [
 {'id': 'openDoor', 'name': 'openDoor', 'zIndex': 4, 'x': 1650, 'y': 330, 'isVisible': True, 'touchable': True,
  'touchAreas': [{'x': 0, 'y': 0, 'width': 100, 'height': 700}, {'x': 0, 'y': 0, 'width': 100, 'height': 700}], 'sequence': door_seq},
 {'id': 'windowAnim', 'name': 'windowAnim', 'zIndex': 3, 'x': 1416, 'y': 235, 'isVisible': True, 'touchable': True,
  'touchAreas': [{'x': 0, 'y': 0, 'width': 100, 'height': 300}, {'x': 0, 'y': 0, 'width': 100, 'height': 300}],
  'sequence': [seq_once('open', 1, 3, 300), {'name': 'close', 'frames': [3, 2, 1], 'time': 300, 'loopCount': 1}]},
 {'id': 'winCloth', 'name': 'winCloth', 'zIndex': 4, 'x': 1416, 'y': 232, 'isVisible': True, 'touchable': True,
  'touchAreas': [{'x': -110, 'y': 0, 'width': 100, 'height': 360}, {'x': 110, 'y': 0, 'width': 100, 'height': 360}],
  'sequence': [{'name': 'open', 'frames': [1, 2], 'time': 300, 'loopCount': 1}, {'name': 'close', 'frames': [2, 1], 'time': 300, 'loopCount': 1}]},
]
for i, x in enumerate([1170, 1188, 1206]):
    rest.append({'id': 'eggAnim0%d' % (i + 1), 'name': 'eggAnim', 'zIndex': 5, 'x': x, 'y': 228, 'isVisible': False,
                 'parentId': 'refregratorDoor', 'action': 'onVisibleChangeAccordingToParent',
                 'sequence': seq_once('dropping', 1, 34, 1500)})
rest += [
 {'id': 'fireAnim', 'name': 'fireAnim', 'zIndex': 4, 'x': 329, 'y': 254, 'isVisible': True, 'moveable': True,
  'touchEndParentId': 'fireExtinguisher', 'touchEndAction': 'putBackAnimation', 'sequence': loop('normal', 1, 13, 800)},
 {'id': 'refrigratrGlass', 'name': 'refrigratrGlass', 'zIndex': 5, 'x': 1063, 'y': 290, 'isVisible': False, 'isFillable': True,
  'parentId': 'refregratorDoor', 'action': 'onVisibleChangeAccordingToParent', 'sequence': seq_once('normal', 1, 9, 1500)},
 {'id': 'coffeeMug', 'name': 'coffeeMug', 'zIndex': 3, 'x': 940, 'y': 270, 'isVisible': True, 'sequence': seq_once('normal', 1, 6, 1200)},
 {'id': 'meetAnim', 'name': 'meetAnim', 'zIndex': 3, 'x': 1425, 'y': 405, 'isVisible': True, 'sequence': seq_once('cooking', 1, 30, 4000)},
 {'id': 'fullChickenAnim', 'name': 'fullChickenAnim', 'zIndex': 3, 'x': 1485, 'y': 405, 'isVisible': True, 'sequence': seq_once('cooking', 1, 30, 4000)},
]
# The other juice glasses of the juicer, in the form of the apple juice's.
for name in ['bananaJuice', 'grapeJuice', 'lemonJuice', 'mangoJuice', 'peeJuice', 'pomoJuice', 'watermelonJuice']:
    r = json.loads(json.dumps(apple)); r['id'] = name; r['name'] = name; del r['attachedWith']
    rest.append(r)
# The sheets that steam, flame, glow, stir and cook, each on the appliance that runs it.
rest += [
 {'id': 'kattleSteam', 'name': 'kattleSteam', 'zIndex': 4, 'x': 690, 'y': 200, 'parentId': 'kattleBurner', 'action': 'onVisibleChange', 'sequence': loop('normal', 1, 3, 600), 'autoStart': True},
 {'id': 'panSteam', 'name': 'panSteam', 'zIndex': 4, 'x': 578, 'y': 200, 'parentId': 'panBurner', 'action': 'onVisibleChange', 'sequence': loop('normal', 1, 3, 600), 'autoStart': True},
 {'id': 'flaming', 'name': 'flaming', 'zIndex': 3, 'x': 578, 'y': 262, 'parentIds': ['panBurner'], 'actions': ['onVisibleChange'], 'sequence': loop('normal', 1, 12, 800), 'autoStart': True},
 {'id': 'exastSteam', 'name': 'exastSteam', 'zIndex': 5, 'x': 639, 'y': 200, 'parentId': 'exastBtn', 'action': 'onVisibleChange', 'sequence': loop('normal', 1, 6, 900), 'autoStart': True},
 {'id': 'mixer', 'name': 'mixer', 'zIndex': 3, 'x': 877.5, 'y': 215, 'isVisible': True, 'sequence': loop('normal', 1, 4, 400)},
 {'id': 'freezerWave', 'name': 'freezerWave', 'zIndex': 5, 'x': 1070, 'y': 325, 'parentId': 'refregratorDoor', 'action': 'onVisibleChange', 'sequence': loop('normal', 1, 2, 800), 'autoStart': True},
 {'id': 'ovenLightAnimation', 'name': 'ovenLightAnimation', 'zIndex': 4, 'x': 633, 'y': 467, 'isVisible': True, 'parentId': 'ovenMeter', 'action': 'onSpriteAction', 'reportParentOnComplete': True, 'sequence': seq_once('normal', 1, 20, 4000)},
 {'id': 'potSoup', 'name': 'potSoup', 'zIndex': 3, 'x': 578, 'y': 250, 'sequence': seq_once('cooking', 1, 30, 6000)},
 {'id': 'fishAnim', 'name': 'fishAnim', 'zIndex': 3, 'x': 578, 'y': 262, 'sequence': seq_once('cooking', 1, 30, 6000)},
 {'id': 'chickenLegAnim', 'name': 'chickenLegAnim', 'zIndex': 3, 'x': 578, 'y': 262, 'sequence': seq_once('cooking', 1, 30, 6000)},
]
# Six glasses of drink stand in the fridge, three on its top shelf and three on its lowest, seen
# while its door is open.
for i in range(6):
    rest.append({'id': 'glass0%d' % (i + 1), 'name': 'glass0%dAnim' % (i + 1), 'zIndex': 3, 'x': 1030 + 40 * (i % 3),
                 'y': 227.5 if i < 3 else 427.5, 'isVisible': False, 'parentId': 'refregratorDoor',
                 'action': 'onVisibleChangeAccordingToParent', 'isFillable': True, 'sequence': seq_once('normal', 2, 9, 1500)})
doc['sprites'] = doc['sprites'] + rest
open(ROOT + '/resources/sceneWidgets/Kitchen/KitchenParameters.json', 'w').write(json.dumps(doc, indent=1) + "\n")
print(len(doc['sprites']), 'sprites;', len({r['name'] for r in doc['sprites']}), 'sheets used')

# The interactive objects after the six given ones: where each rests, what it shows and what its
# touches do. Shelf lines (where a resting object's foot stands): the upper left shelf 147, the lower
# shelves 206, the upper right shelf 152, the counter right of the stove 309, the dining table 590,
# the sill under the window 337.
sprites_by_id = {r['id']: r for r in doc['sprites']}
def obj(id_, name, w, h, x, y, **k):
    r = {'id': id_, 'name': name, 'width': w, 'height': h, 'x': x, 'y': y}; r.update(k); return r
def ends(*pairs):
    return {'touchEndParentIds': [p for p, _ in pairs], 'touchEndActions': [a for _, a in pairs]}
def rotates(parents, action):
    return {'touchRotateParentIds': list(parents), 'touchRotateActions': [action] * len(parents)}
def foot(h, line): return line - h / 2
vessels = ['fillingCup01', 'fillingCup02', 'fillingCup03', 'fillingBowl01', 'fillingBowl02', 'fillingBowl03', 'fillingBowl04'] + \
          ['fillingGlass0%d' % i for i in range(1, 7)]
def follow(sprite_id, leader, dx, dy):
    """Places a riding sprite's home at its leader's offset and returns the follower entry."""
    sp = sprites_by_id[sprite_id]; sp['x'] = leader['x'] + dx; sp['y'] = leader['y'] + dy
    e = {'id': sprite_id}
    if dx: e['deltaX'] = dx
    if dy: e['deltaY'] = dy
    return e
def drops(id_, x, y):
    r = {'id': id_, 'name': 'coffeeDropAnim', 'zIndex': 4, 'x': x, 'y': y, 'isVisible': False,
         'sequence': {'name': 'normal', 'start': 1, 'count': 10, 'time': 600, 'loopCount': 0}}
    doc['sprites'].append(r); sprites_by_id[id_] = r
    return r
more_objects = []
# The stove: the pan on the pan burner, the kettle on the kettle burner; the pot and its lid on the
# left counter under the lower shelf. Each frees its burner when picked up and stands on a burner let go over it.
burners = {'touchBeganAction': ['makePanBurnerFree', 'makeKattleBurnerFree']}
pan = obj('pan', 'Pan.png', 84, 22, 599, 282, placedOnPanBurner=True, finalRotation=0, **burners,
          **ends(('stove2', 'placedOnPanStove'), ('stove1', 'placedOnKattleStove')))
kattle = obj('kattle', 'Kattle.png', 52, 48, 670, 279, placedOnKattleBurner=True, finalRotation=0, **burners,
             **ends(('stove1', 'placedOnKattleStove'), ('stove2', 'placedOnPanStove')))
pan['attachedWith'] = [follow('panSteam', pan, -21, -82)]
kattle['attachedWith'] = [follow('kattleSteam', kattle, 20, -79)]
pot = obj('pot', 'Pot.png', 66, 46, 470, foot(46, 245), finalRotation=0, **burners,
          potBackImage='PotBack.png', potBackWidth=66, potBackHeight=16, potBackY=-18,
          soupImage='PotSoup.png', soupWidth=54, soupHeight=12, soupX=0, soupY=-16,
          **ends(('self1', 'putBackAnimation'), ('stove2', 'placedOnPanStove'), ('stove1', 'placedOnKattleStove')))
potLid = obj('potLid', 'PotLid.png', 60, 16, 534, foot(16, 245), finalRotation=0, touchBeganAction='makePotTopFree',
             **ends(('self1', 'putBackAnimation'), ('pot', 'putIntoPotTopAction')))
more_objects += [pan, kattle, pot, potLid]
# The dining table: three cups, two plates, two bowls and the three foods; the drinks pour into
# the cups and bowls, the foods into the two shelf bowls' fillings.
table_line = 590
for i, (x, name) in enumerate(zip([455, 495, 535], ['Cup1.png', 'Cup2.png', 'Cup3.png'])):
    cup = obj('cup%d' % (i + 1), name, 30, 26, x, foot(26, table_line), finalRotation=0, **ends(('table1', 'putBackAnimation')))
    cup['attachedWith'] = [follow('fillingCup0%d' % (i + 1), cup, -3, -3.5)]
    more_objects.append(cup)
for i, x in enumerate([595, 800]):
    more_objects.append(obj('plate%d' % (i + 1), 'Plate.png', 58, 14, x, foot(14, table_line), finalRotation=0,
                            **ends(('table1', 'putBackAnimation'))))
for i, (x, name) in enumerate(zip([870, 926], ['Bowl03.png', 'Bowl04.png'])):
    bowl = obj('bowle%d' % (i + 3), name, 52, 37, x, foot(37, table_line), finalRotation=0, **ends(('table1', 'putBackAnimation')))
    bowl['attachedWith'] = [follow('fillingBowl0%d' % (i + 3), bowl, 0, -16.5)]
    more_objects.append(bowl)
for x, id_, name, fillings in [(975, 'fingerChips', 'FingerChips.png', ['fingerFilling', 'fingerFilling01']),
                               (1007, 'potatoFood', 'PotatoFood.png', ['potatoFilling', 'potatoFilling01']),
                               (1039, 'cornFood', 'CornFood.png', ['cornFilling', 'cornFilling01'])]:
    more_objects.append(obj(id_, name, 28, 38, x, foot(38, table_line), finalRotation=0, **rotates(fillings, 'sauceRotation'),
                            **ends(('table1', 'putBackAnimation'), (fillings[0], 'touchEndRotate'))))
# Six glasses on the upper right shelf, each carrying its pouring target.
for i in range(6):
    g = obj('glass%d' % (i + 1), 'Glass.png', 34, 46, 755 + 36 * i, foot(46, 152), finalRotation=0,
            **ends(('rightShelf', 'putBackAnimation')))
    g['attachedWith'] = [follow('fillingGlass0%d' % (i + 1), g, 0, -1.75)]
    more_objects.append(g)
# The lower left shelf: four tins, two milk bottles and the sauce; each pours into a vessel held over it.
for x, id_, name, w, h in [(320, 'dewTinPack', 'TinGreen.png', 22, 38), (346, 'stingTinPack', 'TinRed.png', 22, 38),
                           (372, 'cokeTinPack', 'TinDark.png', 22, 38), (398, 'redBullTinPack', 'TinBlue.png', 22, 38),
                           (430, 'milkBottle', 'MilkBottle.png', 24, 48), (460, 'milkBottle1', 'MilkBottle1.png', 24, 48)]:
    r = obj(id_, name, w, h, x, foot(h, 206), finalRotation=0, **rotates(vessels, 'onParentAction'),
            **ends(('leftShelf1', 'putBackAnimation'), ('fillingCup01', 'touchEndRotate')))
    d = drops(id_ + 'Drop', x - 14, foot(h, 206) + 26)
    r['attachedWith'] = [{'id': d['id'], 'deltaX': -14, 'deltaY': 26}]
    more_objects.append(r)
more_objects.append(obj('sauceBottle', 'SauceBottle.png', 22, 50, 496, foot(50, 206), finalRotation=0,
                        **rotates(['sauceDropAnim05', 'sauceDropAnim06'], 'sauceRotation'),
                        **ends(('leftShelf1', 'putBackAnimation'), ('sauceDropAnim05', 'touchEndRotate'))))
# The eight fruits, four on the lower right shelf (the mixer stands at its right end) and four
# beside the bowls on the upper left shelf: each goes into the juicer, onto a plate or into the pot.
fruits = [('apple', 'Apple.png', 'appleJuice'), ('banana', 'Banana.png', 'bananaJuice'), ('grapes', 'Grapes.png', 'grapeJuice'),
          ('lemon', 'Lemon.png', 'lemonJuice'), ('mango', 'Mango.png', 'mangoJuice'), ('pear', 'Pear.png', 'peeJuice'),
          ('pomegranate', 'Pomegranate.png', 'pomoJuice'), ('watermelonFruit', 'WatermelonFruit.png', 'watermelonJuice')]
for i, (id_, name, juice) in enumerate(fruits):
    x, line, shelf = (750 + 26 * i, 206, 'rightShelf1') if i < 4 else (440 + 28 * (i - 4), 147, 'leftShelf')
    more_objects.append(obj(id_, name, 28, 28, x, foot(28, line), finalRotation=0, juiceId=juice,
                            **ends((shelf, 'putBackAnimation'), ('pot', 'putIntoPotAction'),
                                   ('plate1', 'putIntoPlateAction'), ('plate2', 'putIntoPlateAction'))))
# The juice glasses other than the apple's get drops of their own, as the apple's has.
for r in list(doc['sprites']):
    if r.get('isJuice') and r['id'] != 'appleJuice':
        d = drops(r['id'].replace('Juice', 'DropAnim'), r['x'] - 35, r['y'] + 28)
        r['attachedWith'] = [{'id': d['id'], 'deltaX': -35, 'deltaY': 28}]
# Five drawing papers lean on the sill under the window, in front of the curtain; picked up, a paper shows large, and laid
# on a wall spot it stays so. The four pencils stand in their holder between its two pictures.
for i, (x, drawing) in enumerate(zip([1318, 1352, 1386, 1420, 1454], ['Drawing1.png', 'Drawing2.png', 'Drawing3.png', 'Drawing4.png', 'Drawing5.png'])):
    more_objects.append(obj('drawing_paper%d' % (i + 1), 'DrawingPaper.png', 28, 38, x, foot(38, 337), zIndex=5, finalRotation=0,
                            zoomImage='DrawingPaperZoom.png', zoomImageWidth=45, zoomImageHeight=61,
                            drawingImage=drawing, drawingImageWidth=22, drawingImageHeight=22,
                            touchBeganAction='showZoomedImage', **ends(('table2', 'hideZoomedImage'))))
for i, x in enumerate([1521, 1527, 1533, 1539]):
    more_objects.append(obj('pencil%d' % (i + 1), 'Pencil%d.png' % (i + 1), 6, 58, x, 292 - 4 * (i % 2),
                            **ends(('pencilsHolder', 'putBackAnimation'))))
# The stickers sit on the closed fridge door, hidden while it stands open; let go over the fridge a
# sticker stays where it is put, elsewhere it drops to the floor.
for id_, x, y in [('cat', 1030, 196), ('watermelon', 1084, 204), ('tree', 1030, 398), ('ship', 1086, 404), ('camposs', 1056, 452)]:
    more_objects.append(obj(id_, 'Sticker_%s.png' % id_, 34, 34, x, y, zIndex=5, finalRotation=0,
                            parentId='refregratorDoor', action='onReverseVisibleChangeAccordingToParent',
                            **ends(('refrigerator', 'updateActiveBodyOnBounds'))))
doc['interactiveImages'] = doc['interactiveImages'] + more_objects
open(ROOT + '/resources/sceneWidgets/Kitchen/KitchenParameters.json', 'w').write(json.dumps(doc, indent=1) + "\n")
print(len(doc['interactiveImages']), 'interactive;', len(doc['sprites']), 'sprites')

# The salt and pepper shakers on the hood's shelf: dragged over the pan, the pot, a plate or a bowl
# each shakes its grains over it; let go over the shelf it goes home, elsewhere it falls.
salted = ['pan', 'pot', 'plate1', 'plate2', 'bowleBlue', 'bowlePink', 'bowle3', 'bowle4']
for id_, x in [('saltDropAnim', 590), ('pepperDropAnim', 612)]:
    doc['sprites'].append({'id': id_, 'name': id_, 'zIndex': 3, 'x': x, 'y': 227, 'isVisible': True, 'moveable': True,
                           'shapes': [[-10, -30, 10, -30, 10, -2, -10, -2]],
                           'sequence': {'name': 'normal', 'start': 1, 'count': 8, 'time': 700, 'loopCount': 0},
                           **rotates(salted, 'saltAction'), **ends(('marbleShelf1', 'putBackAnimation'), ('pan', 'touchEndRotate'))})
open(ROOT + '/resources/sceneWidgets/Kitchen/KitchenParameters.json', 'w').write(json.dumps(doc, indent=1) + "\n")
print(len(doc['sprites']), 'sprites with the shakers')
