"""Names shared by the content tools and the game's scripts: the screen scripts of the game
flow, the data paths each screen reads, and the pictures the screens' scripts use."""

# Screen scripts named by gameflow.xml (written with the screens).
SCRIPTS = {
    'story': 'HiddenObject/Script/storyscreen.lua',
    'scene': 'HiddenObject/Script/hiddenobjectgame.lua',
    'concentration': 'Concentration/Script/concentration.lua',
    'mastermind': 'Mastermind/Script/mastermind.lua',
    'simon': 'Simon/Script/simon.lua',
}

# The six rooms: folder name, theme.
SCENES = ['Study', 'Kitchen', 'Greenhouse', 'Attic', 'Workshop', 'Harbour']


def level_file(scene):
    return f'HiddenObject/Levels/{scene}/Level.xml'


def revisit_file(scene):
    """A room the game comes back to, at another hour and with other things (scenes.py)."""
    return f'HiddenObject/Revisits/{scene}/Level.xml'


CONCENTRATION_LEVEL = 'Concentration/Data/level1.xml'
CREDITS_FILE = 'HiddenObject/Data/credits.txt'

# The game as it is played: (screen kind, Information text). Each room comes back once, later,
# with other objects to find.
FLOW = [
    ('story', 'HiddenObject/Story/Opening/'),
    ('scene', level_file('Study')),
    ('scene', level_file('Kitchen')),
    ('concentration', CONCENTRATION_LEVEL),
    ('scene', revisit_file('Study')),
    ('mastermind', '3'),
    ('story', 'HiddenObject/Story/ActOne/'),
    ('scene', level_file('Greenhouse')),
    ('scene', revisit_file('Kitchen')),
    ('scene', level_file('Attic')),
    ('simon', '1'),
    ('scene', revisit_file('Greenhouse')),
    ('mastermind', '4'),
    ('story', 'HiddenObject/Story/ActTwo/'),
    ('scene', level_file('Workshop')),
    ('scene', revisit_file('Attic')),
    ('scene', level_file('Harbour')),
    ('scene', revisit_file('Workshop')),
    ('mastermind', '5'),
    ('scene', revisit_file('Harbour')),
    ('story', 'HiddenObject/Story/Ending/'),
]

# Centres of Simon's four bells (top, right, bottom, left around the hand at 402, 269).
SIMON_PADS = [(402, 134), (537, 269), (402, 404), (267, 269)]
