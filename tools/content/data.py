#!/usr/bin/python3
"""The game's data files: settings, sounds and effects by role, the message and string tables,
the game flow, the story files, the credits text, Mastermind's hint grid and the cross-sell list.

    data.py OUT        writes them under OUT (the asset folder)

Every text here is the game's own. The hidden-object scenes write their own Level.xml and
object-name lists (scenes.py), since their positions come from the painting.
"""
import os
import re
import sys
from xml.sax.saxutils import escape, quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import names  # noqa: E402


def write(out, rel, text):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path) or '.', exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


def elements(d, indent='  '):
    """Nested dict/list of (tag, value) pairs as XML elements, in the given order."""
    lines = []
    for tag, value in d:
        if isinstance(value, list):
            lines.append(f'{indent}<{tag}>')
            lines.extend(elements(value, indent + '  '))
            lines.append(f'{indent}</{tag}>')
        else:
            lines.append(f'{indent}<{tag}>{escape(str(value))}</{tag}>')
    return lines


def xml_doc(root, body):
    return '<?xml version="1.0" encoding="UTF-8"?>\n<%s>\n%s\n</%s>\n' % (root, '\n'.join(elements(body)), root)


NUMBER_WORDS = ['no', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten',
                'eleven', 'twelve']


def number_word(n):
    return NUMBER_WORDS[n]


# ------------------------------------------------------------------ settings.xml
def simon_buttons():
    out = []
    for i, (x, y) in enumerate(names.SIMON_PADS):
        out.append((f'Button{i + 1}', [
            ('Normal', f'Simon/Image/pad{i + 1}'),
            ('Active', f'Simon/Image/pad{i + 1}lit'),
            ('RotationClockWise', f'Simon/Image/gear{i + 1}'),
            ('RotationAntiClockWise', f'Simon/Image/ring{i + 1}'),
            ('Sound', f'Simon/Sound/tone{i + 1}.ogg'),
            ('x', x), ('y', y), ('x1', x), ('y1', y)]))
    return out


# Memory Cards: the goal time its result panel states is the first slot, the time within
# which a finish earns the most hints (the panel shows TimeSlot1); a finish within the second
# or third slot earns fewer.
CONCENTRATION_GOAL_MS = 180000
CONCENTRATION_SLOTS = [(CONCENTRATION_GOAL_MS, 3), (270000, 2), (360000, 1)]

# The Bell Tower: a tune of this many bells rung back ends the game with its hints (the
# first occurrence's milestone; each later occurrence would add HintMilestoneOffset).
SIMON_TUNE = 5

SETTINGS = [
    ('HintCount', 3),
    ('Language', ''),
    ('TextEffects', 'STRIKE_TEXT_EFFECT'),
    ('PenaltyScore', 50),
    ('PenaltyTime', 10000),
    ('BonusScore', 100),
    ('BonusTimeLimitPercentage', 50),
    ('TimeSaveBonusScore', 500),
    ('Concentration', [(f'TimeSlot{i + 1}', ms) for i, (ms, _) in enumerate(CONCENTRATION_SLOTS)]
                      + [(f'HintsAwardedSlot{i + 1}', n) for i, (_, n) in enumerate(CONCENTRATION_SLOTS)]),
    ('Mastermind', [
        ('colors3', [('noOfAttempts1', 3), ('noOfAttempts2', 5), ('HintsAwardedSlot1', 3), ('HintsAwardedSlot2', 2)]),
        ('colors4', [('noOfAttempts1', 4), ('noOfAttempts2', 6), ('HintsAwardedSlot1', 3), ('HintsAwardedSlot2', 2)]),
        ('colors5', [('noOfAttempts1', 5), ('noOfAttempts2', 7), ('HintsAwardedSlot1', 4), ('HintsAwardedSlot2', 2)])]),
    ('Simon', simon_buttons()),
]

COMMON = [
    ('HiddenObject', [('HintSfx', 'HiddenObject/Audio/Sfx/hint.ogg'),
                      ('ObjectFoundSfx', 'HiddenObject/Audio/Sfx/objectfound.ogg'),
                      ('MisClickSfx', 'HiddenObject/Audio/Sfx/misclick.ogg'),
                      ('QuickFoundSfx', 'HiddenObject/Audio/Sfx/quickfound.ogg'),
                      ('HintPfx', 'ParticleEffectsLibrary/hint.lua')]),
    ('Concentration', [('MouseDownSfx', 'Concentration/Audio/sfx/cardflip.ogg'),
                       ('CardsMatchedSfx', 'Concentration/Audio/sfx/match.ogg'),
                       ('CardsMisMatchSfx', 'Concentration/Audio/sfx/mismatch.ogg'),
                       ('WildCardSfx', 'Concentration/Audio/sfx/wildcard.ogg')]),
    ('Mastermind', [('PegPlacedSfx', 'Mastermind/Sound/pegplaced.ogg'),
                    ('RevealSfx', 'Mastermind/Sound/reveal.ogg'),
                    ('WinSfx', 'Mastermind/Sound/win.ogg'),
                    ('HintsSfx', 'Mastermind/Sound/hints.ogg'),
                    ('bgSfx', 'Mastermind/Sound/mastermindbg.ogg'),
                    ('levelEndPfx', 'ParticleEffectsLibrary/win.lua')]),
    ('Simon', [('HintMilestone', SIMON_TUNE), ('HintMilestoneOffset', 2)]),
]

MESSAGES = [
    ('messages', [('underminuteLeft', 'Less than a minute left!'),
                  ('hurryup', 'Hurry up!'),
                  ('retrysuccesstext', 'Would you like to play once more?'),
                  ('retrysuccessheader', 'Well solved!'),
                  ('retryheader', 'Try again?'),
                  ('retryfailuretext', 'Not this time.<br>Would you like another try?')]),
    ('concentration', [('goaltime', 'Goal time'), ('timetaken', 'Time taken'), ('hintsearned', 'Hints earned'),
                       ('totalhints', 'Total hints'), ('congrats', 'Every pair found!')]),
    ('mastermind', [('rightcolorrightpos', 'Right colour in the right place'),
                    ('rightcolorwrongpos', 'Not the right colour here'),
                    ('win', 'The lock opens!'), ('loss', 'The lock holds fast.'),
                    ('attempts', 'Attempts'), ('hintbonus', 'Hints earned'), ('hintleft', 'Total hints'),
                    ('all', 'All nine'), ('congrats', 'Code broken!')]),
    ('simon', [('hintsearned', 'Hints earned'), ('roundscompleted', 'Rounds completed'),
               ('totalhints', 'Total hints'), ('congratulations', 'The bells ring true!')]),
]


# ------------------------------------------------------------------ strings.xml
def string_table(rows):
    # A label given twice in one table keeps only its last text: the first was never shown.
    seen = set()
    twice = sorted({k for k, _ in rows if k in seen or seen.add(k)})
    if twice:
        raise SystemExit('string table: labels given twice: ' + ', '.join(twice))
    head = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"\n'
            ' xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">\n'
            ' <Worksheet ss:Name="Strings">\n  <Table>\n')
    body = ''.join('   <Row><Cell><Data ss:Type="String">%s</Data></Cell>'
                   '<Cell><Data ss:Type="String">%s</Data></Cell></Row>\n' % (escape(k), escape(v)) for k, v in rows)
    return head + body + '  </Table>\n </Worksheet>\n</Workbook>\n'


# How to play a scene: the help dialog's and the tutorial's text.
HIDDEN_OBJECT_HELP = ('Find the ten objects named in the list at the bottom of the screen and click '
                      'each of them. Every find scores points, and two finds close together earn a '
                      'bonus.<br><br>'
                      'Stuck? The Hint button shows where one object hides; the number beside it '
                      'counts the hints you have left. The puzzles between the rooms earn more.<br><br>'
                      'Clicking at random costs you time, or points in Relaxed mode. '
                      'Escape pauses the game.')

STRINGS = [
    # read by the program
    ('windowtitle', 'Fernhollow'),
    ('leftHighScoreHeading1', 'Player'),
    ('leftHighScoreHeading2', 'Score'),
    ('rightHighScoreHeading', 'Your rank'),
    ('rightHighScoreBody1', 'Not in the'),
    ('rightHighScoreBody2', 'top ten yet.'),
    ('rightHighScoreBody3', 'You are'),
    ('leftHighScoreEmpty', 'No scores yet.'),
    ('enternameprompt', 'Enter your name'),
    ('hint', 'Hint'),
    ('nowloading', 'Now loading...'),
    ('loadingsavedgame', 'Loading your saved game'),
    ('clickanywhere', 'Click anywhere to begin'),
    ('levelcomplete', 'Room complete!'),
    # the room's statistics: the room's time limit (its time bonus comes within half of it)
    ('goaltime', 'Time allowed'),
    ('timetaken', 'Time taken'),
    ('timebonus', 'Time bonus'),
    ('penalty', 'Penalty'),
    ('levelscore', 'Room score'),
    ('quickbonus', 'Quick-find bonus'),
    ('totalscore', 'Total score'),
    ('hintsused', 'Hints used'),
    ('hintsleft', 'Hints left'),
    # the screens' scripts
    ('gametitle', 'Fernhollow'),
    ('gamesubtitle', 'The Lantern of Fernhollow'),
    ('welcome', 'Welcome,'),
    ('newgame', 'New Game'),
    ('continue', 'Continue'),
    ('options', 'Options'),
    ('credits', 'Credits'),
    ('highscores', 'High Scores'),
    ('moregames', 'More Games'),
    ('quit', 'Quit'),
    ('quitconfirm', 'Do you really want to quit?'),
    ('changeplayer', 'Change Player'),
    ('untimed', 'Relaxed mode'),
    ('timed', 'Timed mode'),
    ('ok', 'OK'),
    ('savefailedtitle', 'Progress not saved'),
    ('savefailedadvice', 'You can play on, but what you do now will be lost when the game closes.'),
    ('saveddamagedtitle', 'Saved game damaged'),
    ('saveddamagedadvice', 'A new game starts from the beginning. The damaged file is kept as prefs.dat.damaged.'),
    ('namedamagedtitle', 'Player name damaged'),
    ('namedamagedadvice', 'Rename them under Change Player. The damaged file is kept as prefs.dat.damaged.'),
    ('screensskippedtitle', 'Damaged game data'),
    ('screensskippedadvice', 'Your progress from here on is saved.'),
    ('scoresnotsavedtitle', 'High scores not saved'),
    ('scoresnotsavedadvice', 'Your own progress is saved. The game tries again each time you move on.'),
    ('playerscuttitle', "Players' file damaged"),
    ('playerscutadvice', 'The file as it was found is kept as prefs.dat.damaged.'),
    ('datadamagedtitle', 'Game data damaged'),
    ('datadamagedtext', "The game's data is damaged: no game can be started or continued."),
    ('datadamagedadvice', 'Your saved game is kept. Installing the game again mends its data.'),
    ('cancel', 'Cancel'),
    ('yes', 'Yes'),
    ('no', 'No'),
    ('back', 'Back'),
    ('next', 'Next'),
    ('previous', 'Previous'),
    ('skip', 'Skip'),
    ('done', 'Done'),
    ('play', 'Play'),
    ('pause', 'Pause'),
    ('resume', 'Resume'),
    ('menu', 'Menu'),
    ('mainmenu', 'Main Menu'),
    ('help', 'Help'),
    ('reset', 'Reset'),
    ('retry', 'Retry'),
    ('apply', 'Apply'),
    ('save', 'Save'),
    ('defaults', 'Defaults'),
    ('delete', 'Delete'),
    ('create', 'Create'),
    ('go', 'Go!'),
    ('reveal', 'Reveal'),
    ('paused', 'Game Paused'),
    ('pausetext', 'Take a breath. The house will wait for you.'),
    ('optionstitle', 'Options'),
    ('soundvolume', 'Sound effects'),
    ('musicvolume', 'Music'),
    ('mute', 'Mute all sound'),
    ('fullscreen', 'Full screen'),
    ('choosename', 'Who is playing?'),
    ('newplayer', 'New Player'),
    ('rename', 'Rename'),
    ('renameplayer', 'Rename Player'),
    ('deleteplayer', 'Delete Player'),
    ('deleteconfirm', 'Delete %1% and their saved game?'),
    ('enternamequestion', 'Please type your name:'),
    ('renamequestion', 'Type the player\'s new name:'),
    ('nameinvalid', 'Please type a name that does not start with a blank.'),
    ('nametaken', 'That name is already taken.'),
    ('playersfull', 'There are ten players already: delete one first.'),
    ('letterrefused', 'That letter cannot be written here: please use another.'),
    ('namefull', 'That is as long as a name can be.'),
    ('nameinuse', 'That name is already taken.'),
    ('gameover', 'Out of time!'),
    ('outoftime', 'The clock ran out before you found everything.'),
    ('resetlevel', 'Start this room again?'),
    ('skiptitle', 'Skip this puzzle?'),
    ('helptitle', 'How to Play'),
    ('hiddenobjecthelp', HIDDEN_OBJECT_HELP),
    ('quitgame', 'Quit Game'),
    ('showtipagain', 'Show this tip again'),
    ('sfxlabel', 'Sound effects'),
    ('musiclabel', 'Music'),
    ('minigamepause', 'Pause'),
    ('minigamehelp', 'Help'),
    ('minigameskip', 'Skip'),
    ('gameovertext', 'The clock ran out before you found everything.<br><br>'
                     'Try the room again? It hides a new set of objects each time.'),
    ('resetquestion', 'Start this room again?'),
    ('resettext', 'Your finds and score in this room will be lost.'),
    ('skipquestion', 'Skip this puzzle?'),
    ('skiptext', 'You will earn no hints for it.'),
    ('penaltyhelptitle', 'Careful!'),
    ('penaltyhelptext', 'Clicking at random costs you: three misses within three seconds take time '
                        'off the clock, or points in Relaxed mode. Look closely, then click.'),
    ('bonushelptitle', 'Quick find!'),
    ('bonushelptext', 'Two finds close together earn a bonus.'),
    ('dontshowagain', 'Do not show this again'),
    ('hiddenobjecthelptitle', 'How to play'),
    ('hiddenobjecthelptext', HIDDEN_OBJECT_HELP),
    ('MATCH', 'Match!'),
    ('NOMATCH', 'No match'),
    ('concentrationhelptitle', 'Memory Cards'),
    ('concentrationhelptext', 'Turn two cards at a time and find the pairs. A pair stays face up; '
                              'two that differ turn back: remember where they lie.<br><br>'
                              'The golden lantern card matches any card.<br><br>'
                              'Clear the board to uncover the picture beneath it. The faster you '
                              'finish, the more hints you take into the rooms ahead.'),
    ('mastermindhelptitle', 'The Coloured Lock'),
    ('mastermindhelptext', 'The lock opens to one row of coloured pegs. Drag pegs from the column '
                           'on the right into the glowing row and press Go.<br><br>'
                           'Each try gets one mark for each of its five pegs, in the same order, at '
                           'the left of its row. Gold: that peg is right. Slate: that peg is '
                           'wrong.<br><br>'
                           'Open the lock within nine tries. The fewer you need, the more hints '
                           'you earn.'),
    ('simonhelptitle', 'The Bell Tower'),
    ('simonhelptext', 'Listen as the tower bells ring, then ring them back in the same order '
                      'by clicking them.<br><br>'
                      'Each round adds one more bell to the tune. Ring back a tune of %s bells '
                      'to earn hints for the rooms ahead.<br><br>'
                      'Take your time: a wrong bell starts a new tune of one bell.' % number_word(SIMON_TUNE)),
    ('simonfailure', 'Wrong bell!'),
    ('simonfailuretext', 'Listen closely and try again.'),
    ('simonsuccess', 'Well rung!'),
    ('highscoretitle', 'Hall of Fame'),
    ('rank', 'Rank'),
    ('name', 'Name'),
    ('score', 'Score'),
    ('creditstitle', 'Credits'),
    ('storyskip', 'Skip story'),
    ('loading', 'Loading...'),
    ('rounds', 'Rounds:'),
    ('time', 'Time :'),
    ('moregamestitle', 'More games from the Fernhollow team'),
    # text fed to the splash movies
    ('FLASH_title', 'Fernhollow'),
    ('FLASH_subtitle', 'The Lantern of Fernhollow'),
    ('FLASH_studio', 'Fernhollow Team'),
    ('FLASH_presents', 'presents'),
]


# ------------------------------------------------------------------ game flow and story
# Aunt Wren's note, pinned to the study door in the story's third picture (story.py) and
# quoted in its caption.
DOOR_NOTE = ('Six rooms keep\nmy secrets.', 'Look closely, and look twice.')

STORIES = {
    'Opening': ['A letter came at dusk, sealed with green wax:\n"Come to Fernhollow. Quickly. - Aunt Wren"',
                'The old house on the hill was dark.\nNot one lamp burned in its windows.',
                'Her note on the study door: "%s\n%s %s"' % (DOOR_NOTE[0].split('\n')[0], DOOR_NOTE[0].split('\n')[1],
                                                              DOOR_NOTE[1]),
                'Somewhere in this house lies the way\nto light the great lantern again.'],
    'ActOne': ['Behind the kitchen jars: a map of the grounds,\nthe greenhouse and the attic circled in ink.',
               'In the greenhouse, a brass lock like a moth:\nit will want its code once the storm is past.',
               '"The lantern needs its glass, its flame\nand its song," the margin says.'],
    'ActTwo': ['In the attic trunk, Aunt Wren\'s log:\n"The last piece waits by the sea."',
               'The workshop hums with gears and springs.\nThe harbour bell rings across the water.',
               'Five rooms more, and one last lock,\nstand between you and the lighthouse stair.'],
    'Ending': ['The lantern is whole. Its glass glows\nbrighter than a harvest moon.',
               'Far out on the water, a small boat\nturns towards the light.',
               'Aunt Wren steps ashore, laughing:\n"I knew you would find the way."',
               'Fernhollow shines again.\nThank you for playing!'],
}

STORY_MUSIC = {'Opening': 'HiddenObject/Audio/Music/story.ogg', 'ActOne': 'HiddenObject/Audio/Music/story.ogg',
               'ActTwo': 'HiddenObject/Audio/Music/story.ogg', 'Ending': 'HiddenObject/Audio/Music/ending.ogg'}


# What the game's texts may count, and what each count is of. A number word (or "twice")
# before one of these words is a claim about the game flow (names.FLOW), checked below:
#   N rooms            the rooms of the house
#   N rooms more       the visits to rooms still ahead, from the story to the game's end
#   N (last) lock(s)   the coloured locks (Mastermind) still ahead
#   N puzzle(s) (more) the puzzles (every mini-game) still ahead
#   look twice         every room is visited twice
PUZZLES = ('concentration', 'mastermind', 'simon')
COUNTED = re.compile(r'\b(%s)\s+(?:(last|more)\s+)?(rooms?|locks?|puzzles?)\b(\s+more\b)?' % '|'.join(NUMBER_WORDS[1:]),
                     re.IGNORECASE)
NUMBER_BEFORE = re.compile(r'\b(%s|\d+)\s+(?:\w+\s+)?(rooms?|visits?|locks?|puzzles?|games?|screens?)\b'
                           % '|'.join(NUMBER_WORDS[1:]), re.IGNORECASE)


def room_of(info):
    return info.rstrip('/').split('/')[-2]


def story_position(story):
    return names.FLOW.index(('story', f'HiddenObject/Story/{story}/'))


def count_claims(text, position=None):
    """The counts a text claims and the true ones, as (claim, said, true); position is the
    screen of the game flow the text is shown on (None: a text about the whole game), from
    which "more" and "last" count what lies ahead."""
    ahead = names.FLOW[position + 1:] if position is not None else None
    rooms = [room_of(info) for kind, info in names.FLOW if kind == 'scene']
    out = []
    for m in COUNTED.finditer(text):
        said = NUMBER_WORDS.index(m.group(1).lower())
        what = m.group(3).lower().rstrip('s')
        onward = bool(m.group(2) or m.group(4)) or what != 'room'
        if onward and ahead is None:
            out.append((m.group(0), said, None))
        elif what == 'room':
            out.append((m.group(0), said, sum(k == 'scene' for k, _ in ahead) if onward else len(set(rooms))))
        elif what == 'lock':
            out.append((m.group(0), said, sum(k == 'mastermind' for k, _ in ahead)))
        else:
            out.append((m.group(0), said, sum(k in PUZZLES for k, _ in ahead)))
    if re.search(r'\btwice\b', text):
        out.append(('twice', 2, min(rooms.count(r) for r in set(rooms))
                    if len(set(rooms.count(r) for r in set(rooms))) == 1 else None))
    return out


def check_counts():
    """Every count in the story and in the game's own description is true of the game flow;
    a number before a thing the check cannot count is refused too, so a new counting line
    is checked or reworded."""
    texts = [(f'story {name}', line, story_position(name)) for name, lines in STORIES.items() for line in lines]
    texts += [('door note', ' '.join(DOOR_NOTE).replace('\n', ' '), story_position('Opening'))]
    texts += [('description', f'{title}. {text}', None) for title, text, _ in XSELL[:1]]
    wrong = []
    for where, text, position in texts:
        flat = text.replace('\n', ' ')
        claims = count_claims(flat, position)
        for claim, said, true in claims:
            if true != said:
                wrong.append(f'{where}: "{claim}" says {said}, the game flow has '
                             f'{true if true is not None else "no such count"}')
        counted = {m.start() for m in COUNTED.finditer(flat)}
        for m in NUMBER_BEFORE.finditer(flat):
            if m.start() not in counted:
                wrong.append(f'{where}: "{m.group(0)}" counts what the check does not know')
    # The Bell Tower's help gives the first occurrence's tune length; a later one's is longer.
    if sum(kind == 'simon' for kind, _ in names.FLOW) > 1:
        wrong.append('simonhelptext: the tune of %d bells is the first Bell Tower\'s only' % SIMON_TUNE)
    if wrong:
        raise SystemExit('texts that count untruly:\n  ' + '\n  '.join(wrong))


def gameflow():
    rows = []
    for kind, info in names.FLOW:
        rows.append(('Screen', [('Script', names.SCRIPTS[kind]), ('Information', info)]))
    return xml_doc('GameFlow', rows)


def story_xml(name):
    return xml_doc('Story', [('Count', len(STORIES[name])), ('Music', STORY_MUSIC[name])])


# ------------------------------------------------------------------ credits
CREDITS = """[Fernhollow]

[The Lantern of Fernhollow]


[Made by]
Game, engine and story|The Fernhollow developers
Pictures, music, sounds|made with our own tools


[Pictures]
Object drawings|Open Clip Art Library
Painted with|cairo, librsvg, Pillow, NumPy


[Lettering]
Linux Libertine, Biolinum|Philipp H. Poll
DejaVu Sans|Bitstream, DejaVu authors


[Music and Sound]
Instruments|Fluid R3 sound font
Sound font by|Frank Wen and friends
Played with|FluidSynth and Mido
Sound effects made with|SoX and vorbis-tools


[Libraries]
Window, input, sound|SDL 2
Scripting|Lua 5.1
Music and sounds|libvorbis
Pictures|libpng, libjpeg-turbo
Movies shown with|WebKitGTK
Movies played by|Ruffle


[Licences]
The game's code|zlib licence
Pictures, music, texts|CC BY 4.0
Object drawings|public domain
Libertine, Biolinum|SIL Open Font Licence 1.1
DejaVu Sans|Bitstream Vera licence
Sound font|MIT licence
Ruffle|MIT or Apache 2.0
Full texts|share/doc/fernhollow


[Thanks]
Everyone who shares their work freely


Thank you for playing!
"""


# ------------------------------------------------------------------ Mastermind hint grid, cross-sell
def hint_positions():
    rows = []
    for r in range(10):
        rows.append(('Result', [('Hint', [('x', 78 + 13 * k), ('y', 99 + 44 * r)]) for k in range(5)]))
    return xml_doc('HintPositions', [('Results', rows)])


XSELL = [
    ('Fernhollow: The Lantern', 'Six rooms, each searched twice, to light Aunt Wren\'s lantern again.',
     'About this game'),
    ('Fernhollow: Moth and Key', 'A new mystery in the greenhouse. Coming soon.', 'Read more'),
    ('Fernhollow: Tide Bells', 'Ring the harbour bells before the storm. Coming soon.', 'Read more'),
]
PROJECT_PAGE = 'https://fernhollow.example.org/'


def xsell():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<xsell>']
    for title, text, link in XSELL:
        lines.append('  <gameinfo description=%s linktext=%s link=%s/>' % (
            quoteattr(f'{title}. {text}'), quoteattr(link), quoteattr(PROJECT_PAGE)))
    lines.append('  <sitelink link=%s/>' % quoteattr(PROJECT_PAGE))
    lines.append('  <centertext text1=%s text2=%s/>' % (
        quoteattr('More games from the Fernhollow team'), quoteattr('Visit our project page for news')))
    lines.append('</xsell>')
    return '\n'.join(lines) + '\n'


def concentration_level():
    faces = [('file%02d' % i, f'Concentration/Image/faces/face{i:02d}') for i in range(13)]
    return xml_doc('images', faces + [
        ('rebusImage', 'Concentration/Image/rebus1'),
        ('rebusText', 'Light + House = Lighthouse!'),
        ('rebusXPos', 290), ('rebusYPos', 250)])


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else 'assets'
    check_counts()
    write(out, 'settings.xml', xml_doc('settings', SETTINGS))
    write(out, 'common.xml', xml_doc('common', COMMON))
    write(out, 'messagestrings.xml', xml_doc('statistics', MESSAGES))
    write(out, 'strings.xml', string_table(STRINGS))
    write(out, 'gameflow.xml', gameflow())
    for name in STORIES:
        write(out, f'HiddenObject/Story/{name}/story.xml', story_xml(name))
    write(out, names.CREDITS_FILE, CREDITS)
    write(out, 'Mastermind/MastermindHintPositions/mastermindHintPosition.xml', hint_positions())
    write(out, 'xsell/xsell.xml', xsell())
    write(out, names.CONCENTRATION_LEVEL, concentration_level())


if __name__ == '__main__':
    main()
