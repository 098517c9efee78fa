#!/usr/bin/python3
"""The game's data files: settings, sounds and effects by role, the message and string tables,
the game flow, the story files, the credits text, Mastermind's hint grid and the cross-sell list.

    data.py OUT        writes them under OUT (the asset folder)

Every text here is the game's own. The hidden-object scenes write their own Level.xml and
object-name lists (scenes.py), since their positions come from the painting.
"""
import os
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


SETTINGS = [
    ('HintCount', 3),
    ('Language', ''),
    ('TextEffects', 'STRIKE_TEXT_EFFECT'),
    ('PenaltyScore', 50),
    ('PenaltyTime', 10000),
    ('BonusScore', 100),
    ('BonusTimeLimitPercentage', 50),
    ('TimeSaveBonusScore', 500),
    ('Concentration', [('TimeSlot1', 90000), ('TimeSlot2', 150000), ('TimeSlot3', 240000),
                       ('HintsAwardedSlot1', 3), ('HintsAwardedSlot2', 2), ('HintsAwardedSlot3', 1)]),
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
    ('Simon', [('HintMilestone', 5), ('HintMilestoneOffset', 2)]),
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
                      'Clicking at random costs you time. Escape pauses the game.')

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
    ('goaltime', 'Goal time'),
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
    ('scoresnotsavedadvice', 'Your own progress is saved. The game tries again after your next room.'),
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
    ('outoftime', 'The candle burned down before you found everything.'),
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
    ('gameovertext', 'The candle burned down before you found everything.<br><br>'
                     'Try the room again? It hides a new set of objects each time.'),
    ('resetquestion', 'Start this room again?'),
    ('resettext', 'Your finds and score in this room will be lost.'),
    ('skipquestion', 'Skip this puzzle?'),
    ('skiptext', 'You will earn no hints for it.'),
    ('penaltyhelptitle', 'Careful!'),
    ('penaltyhelptext', 'Clicking all over the room costs you time. Look first, then click.'),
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
                      'Each round adds one more bell to the tune. Ring the whole tune to earn '
                      'hints for the rooms ahead.<br><br>'
                      'Take your time: a wrong bell starts the tune again from its first note.'),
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
STORIES = {
    'Opening': ['A letter came at dusk, sealed with green wax:\n"Come to Fernhollow. Quickly. - Aunt Wren"',
                'The old house on the hill was dark.\nNot one lamp burned in its windows.',
                'Her note on the study door: "Six rooms keep\nmy secrets. Look closely, and look twice."',
                'Somewhere in this house lies the way\nto light the great lantern again.'],
    'ActOne': ['Behind the kitchen jars: a map of the grounds,\nthe greenhouse and the attic circled in ink.',
               'In the greenhouse, a brass lock like a moth:\nit will want its code once the storm is past.',
               '"The lantern needs its glass, its flame\nand its song," the margin says.'],
    'ActTwo': ['In the attic trunk, Aunt Wren\'s log:\n"The last piece waits by the sea."',
               'The workshop hums with gears and springs.\nThe harbour bell rings across the water.',
               'Four rooms more, and one last lock,\nstand between you and the lighthouse stair.'],
    'Ending': ['The lantern is whole. Its glass glows\nbrighter than a harvest moon.',
               'Far out on the water, a small boat\nturns towards the light.',
               'Aunt Wren steps ashore, laughing:\n"I knew you would find the way."',
               'Fernhollow shines again.\nThank you for playing!'],
}

STORY_MUSIC = {'Opening': 'HiddenObject/Audio/Music/story.ogg', 'ActOne': 'HiddenObject/Audio/Music/story.ogg',
               'ActTwo': 'HiddenObject/Audio/Music/story.ogg', 'Ending': 'HiddenObject/Audio/Music/ending.ogg'}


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
    ('Fernhollow: The Lantern', 'Find the six lost pieces of Aunt Wren\'s lantern.', 'About this game'),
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
