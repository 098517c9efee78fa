"""The candidates' names a person has checked against their pictures at the size the game shows
them, on the review sheets (review.py): drawing: the name checked. visits.check_rooms refuses a
candidate listed under a name not recorded here; after renaming a drawing or listing a new one,
look at it on its room's sheet and record it."""

REVIEWED = {
    'baseballbat': 'Baseball Bat',
    'bowlingball': 'Bowling Ball',
    'cactus': 'Cactus',
    'clawhammer': 'Claw Hammer',
    'computermouse': 'Computer Mouse',
    'cricketbat': 'Cricket Bat',
    'eightball': 'Pool Ball',
    'dolphin': 'Dolphin',
    'jukebox': 'Jukebox',
    'drumkit': 'Drum Kit',
    'headset': 'Headphones',
    'gourd': 'Pumpkin',
    'xmastree': 'Christmas Tree',
    'toycamera': 'Toy Camera',
    'whale': 'Whale',
    'angelfish': 'Angelfish',
    'trombone': 'Trombone',
    'bassguitar': 'Electric Guitar',
    'handdrum': 'Drum',
    'paperbag': 'Paper Bag',
    'pennyfarthing': 'Old Bicycle',
    'candiedapples': 'Toffee Apples',
    'turkey': 'Roast Turkey',
    'spaghetti': 'Spaghetti',
    'steak': 'Steak',
    'coffeemug': 'Coffee Mug',
    'iceskate': 'Ice Skate',
    'dragonfly': 'Dragonfly',
    'fedora': 'Fedora',
    'joystick': 'Joystick',
    'lemonade': 'Glass of Lemonade',
    'pail': 'Bucket and Sponge',
    'printer': 'Printer',
    'wool': 'Ball of Wool',
    'accordion': 'Harp',
    'acorn': 'Acorn',
    'ammocan': 'Metal Box',
    'anchor': 'Anchor',
    'anvil': 'Anvil',
    'apple': 'Apple',
    'axe': 'Axe',
    'babybottle': 'Baby Bottle',
    'bag': 'Beach Bag',
    'ball': 'Beach Ball',
    'balloon': 'Balloon',
    'banana': 'Bananas',
    'basket': 'Basket',
    'bat': 'Bat',
    'bats': 'Table Tennis Paddles',
    'bells': 'Christmas Bells',
    'battery': 'Battery',
    'baubles': 'Christmas Baubles',
    'bee': 'Honeycomb',
    'bicycle': 'Bicycle',
    'bin': 'Waste Basket',
    'binoculars': 'Binoculars',
    'bird': 'Blackbird',
    'blender': 'Stand Mixer',
    'blocks': 'Letter Blocks',
    'boat': 'Tall Ship',
    'boombox': 'Radio',
    'boomerang': 'Boomerang',
    'boot': 'Hiking Boot',
    'bottle': 'Bottle',
    'box': 'Open Box',
    'bread': 'Loaf of Bread',
    'brick': 'Brick',
    'broom': 'Broom',
    'brush': 'Scrub Brush',
    'burger': 'Hamburger',
    'butterfly': 'Butterfly',
    'cake': 'Birthday Cake',
    'calculator': 'Calculator',
    'camcorder': 'Video Camera',
    'camera': 'Camera',
    'candy': 'Sweet',
    'cap': 'Baseball Cap',
    'cardboard': 'Cardboard Box',
    'cards': 'Playing Cards',
    'carrot': 'Carrot',
    'cassette': 'Video Cassette',
    'cat': 'Cat',
    'catbowl': 'Cat Bowl',
    'caterpillar': 'Caterpillar',
    'cd': 'Compact Disc',
    'certificate': 'Certificate',
    'chair': 'Folding Chair',
    'chainsaw': 'Chainsaw',
    'cheese': 'Cheese',
    'cherries': 'Cherries',
    'chilli': 'Chilli Pepper',
    'clipboard': 'Clipboard',
    'clock': 'Wall Clock',
    'coffeemaker': 'Coffee Maker',
    'cog': 'Small Cog',
    'colander': 'Pot and Colander',
    'compass': 'Compass',
    'corn': 'Corn Cob',
    'crab': 'Lobster',
    'crayon': 'Crayon',
    'croissant': 'Croissant',
    'crow': 'Crow',
    'crown': 'Crown',
    'cube': 'Puzzle Cube',
    'cultivator': 'Hand Fork',
    'daffodil': 'Daffodil',
    'daisy': 'Daisy',
    'dartboard': 'Dartboard',
    'diary': 'Diary',
    'dice': 'Pair of Dice',
    'dino': 'Toy Dinosaur',
    'drill': 'Drill',
    'duck': 'Rubber Duck',
    'dummy': "Baby's Dummy",
    'eagle': 'Eagle',
    'envelope': 'Envelope',
    'eraser': 'Eraser',
    'filmcamera': 'Film Camera',
    'filmreel': 'Film Reel',
    'firetruck': 'Fire Engine',
    'fish': 'Fish',
    'flask': 'Flask',
    'flatiron': 'Iron',
    'floppy': 'Floppy Disk',
    'folder': 'Folder',
    'frame': 'Picture Frame',
    'fries': 'Chips',
    'frog': 'Frog',
    'gameboy': 'Games Console',
    'garlic': 'Garlic',
    'gear': 'Gear Wheel',
    'geranium': 'Geranium',
    'giftbox': 'Gift',
    'glass': 'Glass of Punch',
    'glasses': 'Sunglasses',
    'globe': 'Globe',
    'goldfish': 'Orange Fish',
    'gramophone': 'Gramophone',
    'grapes': 'Grapes',
    'grasshopper': 'Grasshopper',
    'grinder': 'Meat Grinder',
    'guitar': 'Guitar',
    'hammer': 'Mallet',
    'handsaw': 'Hand Saw',
    'hat': 'Felt Hat',
    'headphones': 'Headphones',
    'helmet': 'Football Helmet',
    'hen': 'Hen',
    'horn': 'French Horn',
    'hotair': 'Hot-air Balloon',
    'hotdog': 'Hot Dog',
    'hourglass': 'Hourglass',
    'hurricane': 'Storm Lantern',
    'icecream': 'Ice Cream Cone',
    'ironingboard': 'Ironing Board',
    'juicebox': 'Juice Carton',
    'key': 'Key',
    'keyring': 'Bunch of Keys',
    'ladybird': 'Ladybird',
    'lamp': 'Oil Lamp',
    'leaf': 'Autumn Leaf',
    'lemon': 'Lemon',
    'level': 'Spirit Level',
    'lifebuoy': 'Life Ring',
    'lighthouse': 'Lighthouse',
    'lime': 'Lime',
    'lollipop': 'Lollipop',
    'lopper': 'Loppers',
    'magichat': "Magician's Hat",
    'magnet': 'Magnet',
    'magnifier': 'Magnifying Glass',
    'mailbox': 'Mailbox',
    'mallet': 'Mallet',
    'maracas': 'Maracas',
    'megaphone': 'Megaphone',
    'melon': 'Melon',
    'microscope': 'Microscope',
    'milk': 'Milk Carton',
    'mitt': 'Baseball Glove',
    'mitten': 'Mitten',
    'mobile': 'Mobile Phone',
    'motorbike': 'Toy Motorbike',
    'mouse': 'Mouse',
    'muffin': 'Cupcake',
    'mug': 'Mug',
    'mushroom': 'Mushroom',
    'nailpuller': 'Pliers',
    'newspaper': 'Newspaper',
    'notepad': 'Notepad',
    'oldbook': 'Book',
    'onion': 'Onion',
    'orange': 'Orange',
    'padlock': 'Padlock',
    'paintbrush': 'Paintbrush',
    'palette': 'Paint Palette',
    'pan': 'Frying Pan',
    'partyhat': 'Party Hat',
    'peach': 'Peach',
    'pear': 'Pear',
    'pencil': 'Pencil',
    'penguin': 'Penguin',
    'phone': 'Telephone',
    'pie': 'Cherry Pie',
    'pills': 'Pill Bottle',
    'pineapple': 'Pineapple',
    'pinetree': 'Christmas Tree',
    'pizza': 'Pizza Slice',
    'plane': 'Paper Plane',
    'plaster': 'Sticking Plaster',
    'plum': 'Plum',
    'popcan': 'Fizzy Drink',
    'potato': 'Potato',
    'pretzel': 'Pretzel',
    'projector': 'Projector',
    'pruner': 'Secateurs',
    'puffin': 'Puffin',
    'pumpkin': 'Pumpkin',
    'quill': 'Quill',
    'rabbit': 'Rabbit',
    'racket': 'Tennis Racket',
    'radish': 'Radish',
    'rake': 'Leaf Rake',
    'record': 'Record',
    'ribbon': 'Ribbon Bow',
    'rings': 'Wedding Rings',
    'robot': 'Toy Robot',
    'rocket': 'Toy Rocket',
    'roller': 'Paint Roller',
    'rucksack': 'Rucksack',
    'sailboat': 'Sailing Boat',
    'sandals': 'Flip-flops',
    'sandwich': 'Sandwich',
    'saw': 'Saw',
    'scissors': 'Scissors',
    'screwdriver': 'Screwdriver',
    'screws': 'Screws',
    'scuba': 'Diving Tank',
    'seagull': 'Seagull',
    'seahorse': 'Seahorse',
    'seal': 'Seal',
    'shamrock': 'Shamrock',
    'shears': 'Hedge Shears',
    'shirt': 'T-shirt',
    'shorts': 'Shorts',
    'skates': 'Inline Skate',
    'skull': 'Skull',
    'sledge': 'Sledge',
    'sleepingbag': 'Sleeping Bag',
    'smithhammer': "Smith's Hammer",
    'snail': 'Snail',
    'snowman': 'Snowman',
    'soap': 'Liquid Soap',
    'soccer': 'Football',
    'socks': 'Socks',
    'sombrero': 'Straw Hat',
    'spider': 'Spider',
    'sprayer': 'Weedkiller',
    'squirrel': 'Squirrel',
    'stapler': 'Stapler',
    'stepladder': 'Stepladder',
    'stopwatch': 'Stopwatch',
    'strawberry': 'Strawberry',
    'suitcase': 'Suitcases',
    'surfboard': 'Surfboard',
    'tape': 'Sticky Tape',
    'tapemeasure': 'Tape Measure',
    'teacup': 'Teacup',
    'teapot': 'Teapot',
    'teddy': 'Teddy Bear',
    'tennisshoe': 'Trainer',
    'testtubes': 'Test Tubes',
    'ticket': 'Ticket',
    'tie': 'Bow Tie',
    'toadstool': 'Toadstool',
    'tomato': 'Tomatoes',
    'toothbrush': 'Toothbrush',
    'tophat': 'Top Hat',
    'toque': "Chef's Hat",
    'tractor': 'Toy Tractor',
    'train': 'Toy Train',
    'trowel': 'Trowel',
    'truck': 'Toy Lorry',
    'trumpet': 'Trumpet',
    'tulips': 'Tulips',
    'turtle': 'Turtle',
    'tv': 'Television',
    'typewriter': 'Cash Register',
    'umbrella': 'Umbrella',
    'vacuum': 'Vacuum Cleaner',
    'violin': 'Violin',
    'volleyball': 'Volleyball',
    'wagon': 'Toy Wagon',
    'wasp': 'Wasp',
    'watermelon': 'Watermelon',
    'wheelbarrow': 'Wheelbarrow',
    'winterhat': 'Woolly Hat',
    'wreath': 'Wreath',
    'wrench': 'Spanner and Screwdriver',
    'xylophone': 'Xylophone',
}

# Pairs a person marked on the review sheets as things a player could take one for the other at
# game size, whatever their kinds: the telephone drawn as a keypad box with no handset beside the
# calculator, the potato the colour and shape of a rolling pin's end, the pill bottle a jar.
# visits.check_rooms lets no visit show both of a pair with one of them to find.
LOOKALIKES = {('calculator', 'phone'), ('potato', 'rollingpin'), ('jar', 'pills'), ('calculator', 'typewriter')}


def lookalike(a, b):
    """Whether the review sheets mark a and b as look-alikes."""
    return (a, b) in LOOKALIKES or (b, a) in LOOKALIKES


# ---------------------------------------------------------------- the blind review
# Every find of the shipped visits was shown, cut out of its room as the game draws it and
# enlarged three times, to a reviewer who was never told the lists (blind.py's contact sheets);
# what the reviewer wrote of each is recorded in blind_review.tsv, one find a line:
#   visit  drawing  name asked for  what the reviewer wrote  verdict  what was done  drawing hash
# verdict: 'named' (the name or a plain synonym given), 'not named', or 'new' (a drawing listed
# since, checked by the developer on the sheets, awaiting the next blind review); what was done:
# 'kept', 'dropped', or how a find not named was changed (renamed, moved, recoloured, redrawn).
# A find not named is listed again only changed. The hash is of
# the drawing's source and how the tools colour it: a drawing changed since its verdict asks for
# its review again (stale_reviews, run by check_visits.py).
import hashlib  # noqa: E402
import os  # noqa: E402

BLIND_REVIEW = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'blind_review.tsv')
COLUMNS = ('visit', 'drawing', 'name', 'words', 'verdict', 'done', 'hash')


def blind_review(path=BLIND_REVIEW):
    """The blind review's lines, as dicts of COLUMNS (header and blank lines skipped)."""
    rows = []
    for line in open(path, encoding='utf-8').read().splitlines()[1:]:
        if line.strip():
            rows.append(dict(zip(COLUMNS, line.split('\t'))))
    return rows


def drawing_hash(key):
    """A short hash of what a drawing looks like as the tools make it: its source file, its
    name, and how it is recoloured."""
    from objects import POOL, RECOLOUR, drawing
    h = hashlib.sha256(open(drawing(key), 'rb').read())
    h.update(repr((POOL[key][0], RECOLOUR.get(key))).encode())
    return h.hexdigest()[:12]


def stale_reviews(candidates, path=BLIND_REVIEW):
    """The listed finds (candidates: room: (first visit's, revisit's)) with no verdict in the blind
    review, one the reviewer could not name still listed, or whose drawing changed since its
    verdict."""
    got = {}
    for row in blind_review(path):
        got[row['drawing']] = row
    problems = []
    for room, visits in candidates.items():
        for key in visits[0] + visits[1]:
            row = got.get(key)
            if row is None:
                problems.append(f'{room}: {key} has no verdict in the blind review')
            elif row['verdict'] == 'not named' and (row['done'] in ('', 'kept') or row['done'].startswith('dropped')):
                problems.append(f'{room}: {key} is listed as it was though the blind review could not name it'
                                f' ("{row["words"]}")')
            elif row['hash'] != drawing_hash(key):
                problems.append(f'{room}: {key}\'s drawing changed since its blind review: look at it again')
    return problems
