#!/usr/bin/env python3
# Writes animations.json, the guide character's animations, from the poses below. The JSON file
# is the data the build installs; this script is how it is written, so edit here and rerun:
#   python3 content/character/author_animations.py content/character/animations.json
# Short bone names map to the rig's part names (RIG); an optional second argument is a JSON
# object of renames, for a rig whose parts are named differently.
import json, sys
RIG = dict(torso='torso', head='head', hair='hairFront', hairBack='hairBack', uaL='upperArmL', laL='lowerArmL',
           hL='handL', uaR='upperArmR', laR='lowerArmR', hR='handR', legL='legL', legR='legR',
           footL='footL', footR='footR', eyesOpen='eyesOpen', eyesClosed='eyesClosed',
           smile='mouthSmile', open='mouthOpen', o='mouthO')
if len(sys.argv) > 2:
    RIG.update(json.load(open(sys.argv[2])))

def keys(kind, pts):
    out = []
    for p in pts:
        t, *v = p
        curve = 'ease'
        if v and isinstance(v[-1], str):
            curve = v.pop()
        k = {'time': round(t, 3)}
        if kind == 'rotate':
            k['angle'] = v[0]
        else:
            k['x'], k['y'] = v[0], v[1]
        if curve != 'linear':
            k['curve'] = curve
        out.append(k)
    return out

class Anim:
    def __init__(self, name, duration):
        self.name, self.d, self.bones, self.slots, self.events = name, duration, {}, {}, []
    def rot(self, bone, *pts):
        self.bones.setdefault(RIG[bone], {})['rotate'] = keys('rotate', pts); return self
    def move(self, bone, *pts):
        self.bones.setdefault(RIG[bone], {})['translate'] = keys('translate', pts); return self
    def scale(self, bone, *pts):
        self.bones.setdefault(RIG[bone], {})['scale'] = keys('scale', pts); return self
    def eyes(self, *pts):
        self.slots['eyes'] = [{'time': t, 'attachment': RIG['eyesOpen' if s == 'open' else 'eyesClosed']} for t, s in pts]; return self
    def mouth(self, *pts):
        self.slots['mouth'] = [{'time': round(t, 3), 'attachment': RIG[s]} for t, s in pts]; return self
    def event(self, t, name):
        self.events.append({'time': t, 'name': name}); return self
    def blink(self, at):
        return self.eyes((0, 'open'), (at, 'closed'), (round(at + 0.12, 3), 'open'))
    def json(self):
        body = {'duration': self.d, 'bones': self.bones}
        if self.slots: body['slots'] = self.slots
        if self.events: body['events'] = self.events
        return body

def talking(start, end, step=0.14, pause_every=0):
    pts, t, i = [], start, 0
    shapes = ['open', 'smile', 'o', 'smile', 'open', 'o', 'smile']
    while t < end - 1e-6:
        pts.append((round(t, 3), shapes[i % len(shapes)]))
        t += step * (1.6 if pause_every and i % pause_every == pause_every - 1 else 1)
        i += 1
    pts.append((end, 'smile'))
    return [(0, 'smile')] + pts

anims = []

# Breathing and a blink; everything comes back to where it started so the loop is seamless.
anims.append(Anim('Idle', 3.0)
    .scale('torso', (0, 1, 1), (1.5, 1, 1.025), (3.0, 1, 1))
    .rot('head', (0, 0), (1.5, 2.5), (3.0, 0))
    .rot('hair', (0, 0), (1.6, -1.5), (3.0, 0))
    .rot('hairBack', (0, 0), (0.8, 1.2), (2.2, -1.2), (3.0, 0))
    .rot('uaL', (0, -4), (1.5, -6.5), (3.0, -4))
    .rot('uaR', (0, 4), (1.5, 6.5), (3.0, 4))
    .rot('laL', (0, 6), (1.5, 3), (3.0, 6))
    .rot('laR', (0, -6), (1.5, -3), (3.0, -6))
    .blink(2.3).mouth((0, 'smile')))

# Shows how to play: she points at the first difference, taps, pulls back, then the second.
anims.append(Anim('Info screen', 4.2)
    .rot('torso', (0, 0), (0.6, -3), (3.4, -3), (4.0, 0))
    .rot('head', (0, 0), (0.6, -7), (1.0, -9), (1.5, -7), (2.5, -4), (3.0, -6), (3.4, -6), (4.0, 0))
    .rot('uaR', (0, 4), (0.6, 72), (0.9, 74), (1.0, 66), (1.2, 68), (1.5, 80), (2.1, 64), (2.5, 56),
         (2.7, 58), (3.0, 74), (3.5, 30), (4.0, 4))
    .rot('laR', (0, -6), (0.6, 18), (0.9, 20), (1.0, 4), (1.2, 6), (1.5, 24), (2.1, 18), (2.5, 2),
         (2.7, 4), (3.0, 22), (3.5, 5), (4.0, -6))
    .rot('hR', (0, 0), (0.6, 10), (1.0, -8), (1.5, 10), (2.5, -8), (3.0, 10), (4.0, 0))
    .rot('uaL', (0, -4), (1.0, -8), (2.0, -5), (3.0, -8), (4.0, -4))
    .rot('laL', (0, 6), (2.0, 10), (4.0, 6))
    .event(1.0, 'touch1Info').event(1.5, 'touch1BackInfo')
    .event(2.5, 'touch2Info').event(3.0, 'touch2BackInfo')
    .blink(2.05)
    .mouth((0, 'smile'), (0.3, 'open'), (0.45, 'smile'), (0.6, 'open'), (0.75, 'smile'),
           (1.55, 'open'), (1.75, 'smile'), (3.05, 'open'), (3.3, 'smile')))

# The level is done: a crouch, a jump with both arms up, a little hop, and back to rest.
anims.append(Anim('Play screen', 2.0)
    .move('torso', (0, 0, 0), (0.25, 0, -9), (0.55, 0, 40), (0.85, 0, 0), (0.95, 0, -6), (1.1, 0, 0),
          (1.3, 0, 16), (1.5, 0, 0), (1.6, 0, -4), (1.8, 0, 0))
    .scale('torso', (0, 1, 1), (0.25, 1.03, 0.94), (0.45, 0.98, 1.06), (0.85, 1, 1), (0.95, 1.03, 0.95),
           (1.1, 1, 1), (1.5, 1, 1), (1.6, 1.02, 0.97), (1.8, 1, 1))
    .rot('legL', (0, 0), (0.25, -9), (0.55, 7), (0.85, 0), (0.95, -6), (1.1, 0), (1.3, 4), (1.5, 0))
    .rot('legR', (0, 0), (0.25, 9), (0.55, -7), (0.85, 0), (0.95, 6), (1.1, 0), (1.3, -4), (1.5, 0))
    .rot('footL', (0, 0), (0.55, -12), (0.85, 0), (1.3, -8), (1.5, 0))
    .rot('footR', (0, 0), (0.55, 12), (0.85, 0), (1.3, 8), (1.5, 0))
    .rot('uaL', (0, -4), (0.35, -150), (1.6, -148), (2.0, -4))
    .rot('uaR', (0, 4), (0.35, 150), (1.6, 148), (2.0, 4))
    .rot('laL', (0, 6), (0.35, -10), (0.55, 15), (0.75, -15), (0.95, 15), (1.15, -15), (1.35, 15), (1.6, 0), (2.0, 6))
    .rot('laR', (0, -6), (0.35, 10), (0.55, -15), (0.75, 15), (0.95, -15), (1.15, 15), (1.35, -15), (1.6, 0), (2.0, -6))
    .rot('head', (0, 0), (0.55, -4), (1.0, 5), (1.5, -2), (2.0, 0))
    .rot('hair', (0, 0), (0.55, 6), (0.85, -5), (1.3, 3), (1.5, -3), (2.0, 0))
    .rot('hairBack', (0, 0), (0.55, -4), (0.85, 4), (1.3, -3), (1.5, 3), (1.8, -1), (2.0, 0))
    .eyes((0, 'open'), (0.5, 'closed'), (0.8, 'open'), (1.75, 'closed'), (1.87, 'open'))
    .mouth((0, 'smile'), (0.3, 'open'), (1.7, 'smile')))

# Opening a message: she leans in, lifts her hand to present it and starts talking.
anims.append(Anim('dialog box', 1.2)
    .rot('uaL', (0, -4), (0.5, -55), (1.2, -50))
    .rot('laL', (0, 6), (0.5, -42), (1.2, -35))
    .rot('hL', (0, 0), (0.5, 14), (1.2, 10))
    .rot('head', (0, 0), (0.4, 5), (1.2, 3))
    .rot('torso', (0, 0), (0.5, 2.5), (1.2, 2))
    .rot('uaR', (0, 4), (0.6, 8), (1.2, 6))
    .mouth(*talking(0.35, 1.2)))

# Talking on: the presenting hand gestures, the head nods, the mouth moves with small pauses.
anims.append(Anim('dialog box_loop', 1.6)
    .rot('uaL', (0, -50), (0.8, -58), (1.6, -50))
    .rot('laL', (0, -35), (0.8, -46), (1.6, -35))
    .rot('hL', (0, 10), (0.8, 18), (1.6, 10))
    .rot('head', (0, 3), (0.4, 0), (0.8, 3), (1.2, 0.5), (1.6, 3))
    .rot('torso', (0, 2), (0.8, 3), (1.6, 2))
    .rot('uaR', (0, 6), (0.8, 9), (1.6, 6))
    .scale('torso', (0, 1, 1), (0.8, 1, 1.015), (1.6, 1, 1))
    .blink(1.1)
    .mouth(*talking(0.0, 1.5, step=0.13, pause_every=4)))

# Hello: the right arm goes up and waves, head tilted, a word of greeting.
anims.append(Anim('welcome screen', 2.0)
    .rot('uaR', (0, 4), (0.35, 140), (2.0, 140))
    .rot('laR', (0, -6), (0.35, 0), (0.55, 25), (0.75, -15), (0.95, 25), (1.15, -15), (1.35, 25),
         (1.55, -15), (1.75, 10), (2.0, 0))
    .rot('hR', (0, 0), (0.55, 10), (0.75, -10), (0.95, 10), (1.15, -10), (1.35, 10), (1.55, -10), (2.0, 0))
    .rot('head', (0, 0), (0.4, 6), (2.0, 6))
    .rot('hair', (0, 0), (0.5, -3), (1.0, 1), (2.0, 0))
    .rot('hairBack', (0, 0), (0.5, 2), (1.2, -1.5), (2.0, 0))
    .rot('torso', (0, 0), (0.4, -3), (2.0, -3))
    .rot('uaL', (0, -4), (0.5, -8), (2.0, -6))
    .scale('torso', (0, 1, 1), (0.2, 1, 1.03), (0.5, 1, 1))
    .blink(1.45)
    .mouth((0, 'smile'), (0.3, 'open'), (0.5, 'smile'), (0.62, 'open'), (0.9, 'smile')))

# Keeps waving while she waits; starts and ends in the pose "welcome screen" ends in.
anims.append(Anim('welcome screen_loop', 1.2)
    .rot('uaR', (0, 140), (0.6, 134), (1.2, 140))
    .rot('laR', (0, 0), (0.3, 22), (0.6, -12), (0.9, 22), (1.2, 0))
    .rot('hR', (0, 0), (0.3, 10), (0.6, -10), (0.9, 10), (1.2, 0))
    .rot('head', (0, 6), (0.6, 4), (1.2, 6))
    .rot('torso', (0, -3), (0.6, -2), (1.2, -3))
    .rot('uaL', (0, -6), (0.6, -8), (1.2, -6))
    .rot('hair', (0, 0), (0.6, -1.5), (1.2, 0))
    .rot('hairBack', (0, 0), (0.6, 1.5), (1.2, 0))
    .blink(0.8)
    .mouth((0, 'smile')))

# The rig defines the slots ("eyes", "mouth"); this file only keys them.
out = ['{', ' "animations": {']
for ai, a in enumerate(anims):
    body = a.json()
    out.append('  %s: {' % json.dumps(a.name))
    out.append('   "duration": %s,' % json.dumps(body['duration']))
    sections = []
    bones = ['   "bones": {']
    for bi, (bone, channels) in enumerate(body['bones'].items()):
        bones.append('    %s: {' % json.dumps(bone))
        for ci, (channel, ks) in enumerate(channels.items()):
            bones.append('     %s: [' % json.dumps(channel))
            bones += ['      ' + json.dumps(k) + (',' if ki < len(ks) - 1 else '') for ki, k in enumerate(ks)]
            bones.append('     ]' + (',' if ci < len(channels) - 1 else ''))
        bones.append('    }' + (',' if bi < len(body['bones']) - 1 else ''))
    bones.append('   }')
    sections.append(bones)
    if 'slots' in body:
        sl = ['   "slots": {']
        for si, (slot, ks) in enumerate(body['slots'].items()):
            sl.append('    %s: [' % json.dumps(slot))
            sl += ['     ' + json.dumps(k) + (',' if ki < len(ks) - 1 else '') for ki, k in enumerate(ks)]
            sl.append('    ]' + (',' if si < len(body['slots']) - 1 else ''))
        sl.append('   }')
        sections.append(sl)
    if 'events' in body:
        ev = ['   "events": [']
        ev += ['    ' + json.dumps(e) + (',' if ei < len(body['events']) - 1 else '') for ei, e in enumerate(body['events'])]
        ev.append('   ]')
        sections.append(ev)
    for si, sec in enumerate(sections):
        if si < len(sections) - 1:
            sec[-1] += ','
        out += sec
    out.append('  }' + (',' if ai < len(anims) - 1 else ''))
out += [' }', '}']
text = '\n'.join(out) + '\n'
json.loads(text)
open(sys.argv[1], 'w').write(text)
