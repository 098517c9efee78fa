"""The object drawings the rooms are furnished with: (id, displayed name, drawing, height in
pixels). Drawings are paths under the public-domain clip-art folder, or in drawings/ beside this
file (drawing() gives the file). The names are what a
player calls the picture (checked on the review sheets, tools/content/review.py)."""

import os

import numpy as np

from sizes import FLYING, REAL

OC = '/usr/share/openclipart/svg/'
# drawings made for the game, where the clip art has none that reads at game size
OWN = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'drawings') + '/'

T, F, O, R, M, E = 'tools/', 'food/', 'office/', 'recreation/', 'recreation/music/', 'education/'

POOL = {
    # ---- study
    'magnifier': ('Magnifying Glass', OWN + 'magnifier.svg', 46),
    'compass': ('Compass', T + 'bussola_architetto_franc_01.svg', 34),
    'padlock': ('Padlock', T + 'padlock_aj_ashton_01.svg', 36),
    'key': ('Key', T + 'chiave_architetto_france_01.svg', 26),
    'globe': ('Globe', 'geography/' + 'globe_01.svg', 56),
    'hourglass': ('Hourglass', O + 'clessidra_architetto_fra_01.svg', 44),
    'quill': ('Quill', O + 'feather.svg', 44),
    'envelope': ('Envelope', O + 'envelope_01.svg', 26),
    'scissors': ('Scissors', O + 'scissors_02.svg', 34),
    'telescope': ('Telescope', T + 'telescope_01.svg', 52),
    'teddy': ('Teddy Bear', R + 'toys/teddybear_jarno_vasamaa_.svg', 64),
    'cube': ('Puzzle Cube', R + 'toys/rubik_s_cube_petri_lumme_01.svg', 26),
    'oldbook': ('Book', E + 'books/old_book_lumen_design_st_01.svg', 38),
    'calculator': ('Calculator', O + 'calculator.svg', 36),
    'pen': ('Fountain Pen', O + 'pen_01.svg', 36),
    'violin': ('Violin', OWN + 'violin.svg', 70),
    'dice': ('Pair of Dice', R + 'games/two_red_dice_01.svg', 28),
    'glasses': ('Sunglasses', 'people/clothing/sunglasses_01.svg', 22),
    'tophat': ('Top Hat', 'people/clothing/tophat_benji_park_01.svg', 40),
    'candle': ('Candle', 'unsorted/candela.svg', 46),
    'microscope': ('Microscope', OWN + 'microscope.svg', 60),
    'paperclip': ('Paper Clip', O + 'paperclip.svg', 26),
    'stapler': ('Stapler', O + 'stappler.svg', 30),
    'phone': ('Telephone', O + 'phone_sergio_luiz_araujo_01.svg', 40),
    'certificate': ('Certificate', O + 'certificate_01.svg', 40),
    'trophy': ('Trophy', OWN + 'trophy.svg', 44),
    'tabletelescope': ('Telescope', OWN + 'telescope.svg', 50),
    'oldtypewriter': ('Typewriter', OWN + 'typewriter.svg', 50),
    'pockettrumpet': ('Trumpet', M + 'trumpet_pocket_colour_ganso.svg', 30),
    'laptop': ('Laptop', 'computer/hardware/laptop.svg', 36),
    'rotaryphone': ('Telephone', OWN + 'telephone.svg', 40),
    'birdcage': ('Bird Cage', OWN + 'birdcage.svg', 60),
    'piggybank': ('Piggy Bank', OWN + 'piggybank.svg', 30),
    'skateboard': ('Skateboard', OWN + 'skateboard.svg', 40),
    'deskfan': ('Electric Fan', OWN + 'desk_fan.svg', 46),
    'abacus': ('Abacus', OWN + 'abacus.svg', 36),
    'boxingglove': ('Boxing Glove', OWN + 'boxing_glove.svg', 36),
    'basketball': ('Basketball', OWN + 'basketball.svg', 32),
    'alarmclock': ('Alarm Clock', OWN + 'alarm_clock.svg', 34),
    # ---- kitchen
    'teapot': ('Teapot', F + 'beverages/teapot_ganson.svg', 48),
    'teacup': ('Teacup', F + 'beverages/teacup_ganson.svg', 26),
    'apple': ('Apple', F + 'fruit/an_apple_01.svg', 28),
    'pear': ('Pear', F + 'fruit/green_pear_01.svg', 34),
    'banana': ('Bananas', F + 'fruit/bananas_nicu_buculei_01.svg', 34),
    'cherries': ('Cherries', F + 'fruit/cherries.svg', 30),
    'lemon': ('Lemon', F + 'fruit/lemon_whole_ganson.svg', 26),
    'strawberry': ('Strawberry', F + 'fruit/strawberry_01.svg', 22),
    'grapes': ('Grapes', F + 'fruit/grapes_01.svg', 36),
    'pineapple': ('Pineapple', F + 'fruit/pineapple.svg', 50),
    'watermelon': ('Watermelon', F + 'fruit/watermelon_james_kilfige_01.svg', 46),
    'garlic': ('Garlic', F + 'vegetables/aglio_architetto_frances_01.svg', 28),
    'onion': ('Onion', F + 'vegetables/onion_joerg_rosenbauer_01.svg', 28),
    'corn': ('Corn Cob', F + 'vegetables/corn_cob.svg', 44),
    'radish': ('Radish', F + 'vegetables/ravanello_architetto_fra_01.svg', 30),
    'carrot': ('Carrot', OWN + 'carrot_lying.svg', 16),
    'bread': ('Loaf of Bread', F + 'breads_and_carbs/bread_01.svg', 34),
    'croissant': ('Croissant', F + 'breads_and_carbs/croissant_01.svg', 26),
    'pretzel': ('Pretzel', F + 'breads_and_carbs/pretzel_01.svg', 28),
    'cheese': ('Cheese', F + 'dairy/cheese_01.svg', 30),
    'milk': ('Milk Carton', F + 'beverages/milk_ganson.svg', 46),
    'mug': ('Mug', F + 'beverages/mug.svg', 30),
    'pie': ('Cherry Pie', F + 'desserts/pie_cherry.svg', 30),
    'muffin': ('Cupcake', F + 'desserts/muffin_jean_victor_balin_.svg', 34),
    'pan': ('Frying Pan', T + 'pan_frouke_01.svg', 36),
    'colander': ('Pot and Colander', T + 'scolapasta_e_pentola_arc_01.svg', 44),
    'grinder': ('Meat Grinder', T + 'meatgrinder_benji_park_.svg', 46),
    'coffeemaker': ('Coffee Maker', F + 'beverages/macchina_caffe_architett_01.svg', 46),
    'glass': ('Glass of Punch', F + 'beverages/drinking_glass_with_red_punch_01.svg', 34),
    'lollipop': ('Lollipop', F + 'desserts/lollipop_dave_pena_01.svg', 40),
    'turkey': ('Roast Turkey', F + 'meats_and_eggs/turkey_on_platter_01.svg', 34),
    'spaghetti': ('Spaghetti', F + 'spaghetti_ganson.svg', 28),
    'steak': ('Steak', F + 'meats_and_eggs/steak-v0.1.svg', 36),
    'melonslice': ('Slice of Watermelon', F + 'fruit/watermelon_simple.svg', 30),
    'softdrink': ('Soft Drink', F + 'beverages/soft_drink.svg', 40),
    'kettle': ('Kettle', OWN + 'kettle.svg', 40),
    'toaster': ('Toaster', OWN + 'toaster.svg', 40),
    'ovenglove': ('Oven Glove', OWN + 'oven_glove.svg', 45),
    'kitchenscales': ('Kitchen Scales', OWN + 'kitchen_scales.svg', 45),
    'lobster': ('Lobster', OWN + 'lobster.svg', 34),
    'aubergine': ('Aubergine', OWN + 'aubergine.svg', 26),
    # ---- greenhouse / garden
    'daisy': ('Daisy', 'plants/flowers/daisy_jonathan_dietrich_01.svg', 52),
    'geranium': ('Geranium', 'plants/flowers/geranium_ganson.svg', 52),
    'mushroom': ('Mushroom', 'plants/mushroom_benji_park_.svg', 34),
    'toadstool': ('Toadstool', 'plants/toadstool_daniel_steele_r.svg', 36),
    'acorn': ('Acorn', 'plants/acorn_jonathan_dietrich_01.svg', 28),
    'leaf': ('Autumn Leaf', 'plants/fall_coloured_leaf_geral_01.svg', 30),
    'shovel': ('Shovel', T + 'simple_shovel_jeff_simps_01.svg', 70),
    'trowel': ('Trowel', T + 'trowel_benji_park_01.svg', 40),
    'rake': ('Leaf Rake', T + 'leafrake_benji_park_01.svg', 80),
    'shears': ('Hedge Shears', T + 'hedgeshear_benji_park_01.svg', 50),
    'lopper': ('Loppers', T + 'bypasslopper_benji_park_01.svg', 48),
    'cultivator': ('Hand Fork', T + 'cultivator_benji_park_01.svg', 44),
    'sprayer': ('Weedkiller', T + 'insecticide_nicu_buculei_01.svg', 44),
    'bee': ('Honeycomb', 'unsorted/ape_miele.svg', 26),
    'butterfly': ('Butterfly', 'animals/bugs/butterfly_jonathan_dietr_01.svg', 30),
    'ladybird': ('Ladybird', 'animals/bugs/coccinella_architetto_fr_01.svg', 26),
    'frog': ('Frog', 'animals/rana01_architetto_france_01.svg', 30),
    'basket': ('Basket', 'containers/cesto_architetto_frances_01.svg', 44),
    'hat': ('Felt Hat', 'people/clothing/adventurer_hat_nicu_bucu_01.svg', 30),
    'boot': ('Hiking Boot', 'people/clothing/hiking_boot_jarno_vasama_.svg', 40),
    'thermometer': ('Thermometer', T + 'thermometer_www.jonasste_01.svg', 52),
    'bird': ('Blackbird', 'animals/birds/uccello_profilo_01_archi_01.svg', 32),
    'spade': ('Shovel', T + 'roundpointshovel_benji_p_01.svg', 90),
    'lizard': ('Lizard', 'animals/az-lizard_benji_park_01.svg', 36),
    'sunflower': ('Sunflower', OWN + 'sunflower.svg', 60),
    'roses': ('Roses', 'unsorted/rose.svg', 50),
    'dog': ('Dog', 'animals/mammals/dogs/beagle_copper_ganson.svg', 60),
    'greycat': ('Cat', 'animals/mammals/housecats/gatto_cat_architetto_fra_01.svg', 40),
    'wildturkey': ('Turkey', 'animals/birds/tacchino_architetto_fran_01.svg', 70),
    'piglet': ('Piglet', 'animals/mammals/pig_marcelo_caiafa1.svg', 50),
    'flyagaric': ('Mushroom', 'plants/mushroom.svg', 40),
    'raccoon': ('Raccoon', 'animals/mammals/raccoon_ganson.svg', 50),
    'gnome': ('Garden Gnome', OWN + 'garden_gnome.svg', 60),
    'birdhouse': ('Birdhouse', OWN + 'birdhouse.svg', 50),
    'beehive': ('Beehive', OWN + 'beehive.svg', 56),
    'lawnflamingo': ('Flamingo', OWN + 'lawn_flamingo.svg', 58),
    'gardenkite': ('Kite', OWN + 'garden_kite.svg', 56),
    'hosereel': ('Hose Reel', OWN + 'hose_reel.svg', 50),
    'raincoat': ('Raincoat', OWN + 'raincoat.svg', 58),
    'pinwheel': ('Pinwheel', OWN + 'pinwheel.svg', 58),
    # ---- attic
    'gramophone': ('Gramophone', M + 'gramophone.svg', 70),
    'trumpet': ('Trumpet', M + 'trumpet_b_flat_colour_ganso.svg', 34),
    'guitar': ('Guitar', M + 'guitar_ganson.svg', 90),
    'drum': ('Drum', M + 'africandrum_benji_park1.svg', 54),
    'maracas': ('Maracas', M + 'maracas_ganson.svg', 40),
    'record': ('Record', M + '45_rpm_record_gerald_g._01.svg', 34),
    'horn': ('French Horn', M + 'french_horn_ganson.svg', 44),
    'xylophone': ('Xylophone', M + 'xylophone_ganson.svg', 40),
    'duck': ('Rubber Duck', OWN + 'rubber_duck.svg', 30),
    'cards': ('Playing Cards', R + 'toys/cartes_guillaume_boitel_.svg', 26),
    'bells': ('Christmas Bells', R + 'holiday/christmas/jingle_bells_01.svg', 30),
    'crown': ('Crown', R + 'party/couronne_01.svg', 24),
    'robot': ('Toy Robot', R + 'toys/robot_ganson.svg', 56),
    'train': ('Toy Train', R + 'toys/kiddy_train_orlando_kara_.svg', 34),
    'blocks': ('Letter Blocks', R + 'toys/abc_blocks_petri_lummema_01.svg', 34),
    'ball': ('Beach Ball', R + 'toys/beach_ball_01.svg', 40),
    'boomerang': ('Boomerang', R + 'toys/boomerang_01.svg', 30),
    'plane': ('Paper Plane', R + 'toys/toy_paper_plane_01.svg', 34),
    'wagon': ('Toy Wagon', R + 'toys/wagon_01.svg', 36),
    'suitcase': ('Suitcases', 'containers/valigie_bags_architetto__01.svg', 56),
    'box': ('Open Box', 'containers/open_box_juliane_krug_r.svg', 50),
    'giftbox': ('Gift', R + 'holiday/gift03.svg', 36),
    'lamp': ('Oil Lamp', T + 'lampada_di_aladino_alad_01.svg', 30),
    'hurricane': ('Storm Lantern', T + 'hurricane_lamp_ganson.svg', 56),
    'umbrella': ('Umbrella', T + 'umbrella.svg', 60),
    'camera': ('Camera', 'electronics/macchina_fotografica_di_01.svg', 34),
    'filmcamera': ('Film Camera', 'electronics/cinepresa_architetto_fra_01.svg', 48),
    'typewriter': ('Cash Register', O + 'cassa_d_39_epoca_archite_01.svg', 52),
    'frame': ('Picture Frame', O + 'picture_frame_jakob_chao_.svg', 46),
    'balloon': ('Balloon', OWN + 'balloon.svg', 80),
    'pumpkin': ('Pumpkin', R + 'holiday/pumpkin2_yemu_01.svg', 40),
    'mitten': ('Mitten', 'people/clothing/mitten_nathan_eady_01.svg', 30),
    'winterhat': ('Woolly Hat', 'people/clothing/winter_hat_nathan_eady_01.svg', 30),
    'tie': ('Bow Tie', 'people/clothing/tie_-_clothing_nicu_bucu_01.svg', 28),
    'target': ('Dartboard', R + 'sports/target_with_arrow_virgin_01.svg', 50),
    'bus': ('Toy Bus', 'transportation/bus1_jarno_vasamaa_01.svg', 30),
    'handbag': ('Handbag', 'unsorted/borsetta.svg', 40),
    'ambulance': ('Toy Ambulance', 'transportation/ambulans_romus_01.svg', 30),
    'owl': ('Owl', 'animals/birds/gufo_civetta_architetto__01.svg', 40),
    'basket2': ('Shopping Basket', 'containers/cesto_architetto_frances_01.svg', 36),
    'redphone': ('Telephone', O + 'telephone/red_telephone_mimooh_01.svg', 24),
    'dress': ('Dress', 'unsorted/vestito_rosa.svg', 50),
    'purplehat': ('Purple Hat', 'people/clothing/hats/purple_hat_nicu_buculei_01.svg', 24),
    'rockinghorse': ('Rocking Horse', OWN + 'rocking_horse.svg', 50),
    'jackbox': ('Jack-in-the-Box', OWN + 'jack_in_the_box.svg', 44),
    'toykite': ('Kite', OWN + 'toy_kite.svg', 60),
    'toysoldier': ('Toy Soldier', OWN + 'toy_soldier.svg', 50),
    # ---- workshop
    'hammer': ('Mallet', T + 'hammer_nicu_buculei_01.svg', 46),
    'mallet': ('Mallet', T + 'wooden_mallot_benji_park_.svg', 46),
    'saw': ('Saw', T + 'saw_peterm_.svg', 44),
    'handsaw': ('Hand Saw', T + 'utensile_sega_architetto_01.svg', 40),
    'screwdriver': ('Screwdriver', T + 'screwdriver_peterm_.svg', 40),
    'wrench': ('Spanner and Screwdriver', T + 'utensili_chiave_e_cacci_01.svg', 40),
    'level': ('Spirit Level', OWN + 'spirit_level.svg', 24),
    'screws': ('Screws', T + 'viti_architetto_francesc_01.svg', 36),
    'magnet': ('Magnet', T + 'calamita_architetto_fran_01.svg', 32),
    'gear': ('Gear Wheel', T + 'ruota_dentata_architetto_01.svg', 40),
    'cog': ('Small Cog', T + 'cog_01.svg', 30),
    'roller': ('Paint Roller', OWN + 'paint_roller.svg', 44),
    'axe': ('Axe', T + 'axe_peterm_.svg', 56),
    'anvil': ('Anvil', T + 'blacksmith_anvil_ganson.svg', 50),
    'smithhammer': ('Smith\'s Hammer', T + 'blacksmith_hammer_ganson.svg', 44),
    'nailpuller': ('Pliers', T + 'nail_puller_peterm_.svg', 44),
    'broom': ('Broom', OWN + 'broom.svg', 90),
    'brush': ('Scrub Brush', T + 'scrub_brush_michael_moor_.svg', 26),
    'lighter': ('Lighter', T + 'electric_lighter_joel_mo_01.svg', 34),
    'bulb': ('Light Bulb', 'electronics/bulb/light_bulb_karl_bartel_01.svg', 34),
    'battery': ('Battery', 'electronics/battery/battery_01.svg', 26),
    'binoculars': ('Binoculars', T + 'binocolo_bn_architetto_f_01.svg', 32),
    'tape': ('Sticky Tape', O + 'scotch_rollandin_france_01.svg', 28),
    'brick': ('Brick', T + 'mattone_poroton_architet_01.svg', 28),
    'flask': ('Flask', OWN + 'flask.svg', 44),
    'scale': ('Scales', 'science/scale_01.svg', 48),
    'cage': ('Bird Cage', T + 'metal_cage_kurt_nordstro_.svg', 60),
    # the workshop's own drawings (drawings/), where the clip art has none that reads at game size
    'extinguisher': ('Fire Extinguisher', OWN + 'fire_extinguisher.svg', 60),
    'spanner': ('Spanner', OWN + 'spanner.svg', 18),
    'hardhat': ('Hard Hat', OWN + 'hard_hat.svg', 32),
    'measure': ('Tape Measure', OWN + 'tape_measure.svg', 24),
    'torch': ('Torch', OWN + 'torch.svg', 18),
    'cone': ('Traffic Cone', OWN + 'traffic_cone.svg', 70),
    'wellies': ('Wellington Boots', OWN + 'wellies.svg', 60),
    'radio': ('Radio', OWN + 'radio.svg', 36),
    'jerrycan': ('Jerrycan', OWN + 'jerrycan.svg', 48),
    'workgloves': ('Work Gloves', OWN + 'work_gloves.svg', 44),
    'tinrobot': ('Toy Robot', OWN + 'tin_robot.svg', 44),
    'toolbox': ('Toolbox', OWN + 'toolbox.svg', 40),
    'plunger': ('Plunger', OWN + 'plunger.svg', 52),
    'safetyvest': ('Safety Vest', OWN + 'safety_vest.svg', 60),
    'lantern': ('Lantern', OWN + 'hurricane_lantern.svg', 52),
    # ---- harbour
    'anchor': ('Anchor', 'transportation/anchor.svg', 50),
    'lifebuoy': ('Life Ring', 'computer/icons/salvagente_architetto_fr_01.svg', 44),
    'boat': ('Tall Ship', 'transportation/boating/boat_jarno_vasamaa1.svg', 44),
    'sailboat': ('Sailing Boat', 'transportation/boating/sailboat_illustration.svg', 60),
    'fish': ('Fish', 'animals/fish/brown_fish_01.svg', 26),
    'goldfish': ('Orange Fish', 'animals/fish/pescetto_arancione_archi_01.svg', 30),
    'crab': ('Lobster', 'animals/crawfish1_ganson.svg', 34),
    'seahorse': ('Seahorse', 'animals/fish/seahorse.svg', 40),
    'seagull': ('Seagull', 'animals/birds/gabbiano_architetto_fran_01.svg', 40),
    'penguin': ('Penguin', 'animals/emperor_penguin_ralf_ste_01.svg', 50),
    'turtle': ('Turtle', 'animals/turtle_jurgen_gaeremyn_01.svg', 30),
    'knot': ('Rope Knots', 'transportation/boating/knot_figure_eight.svg', 40),
    'barrel': ('Barrel', 'buildings/furniture/wooden_barrel_petri_lumm_01.svg', 56),
    'ammocan': ('Metal Box', 'containers/ammo_can_ganson.svg', 34),
    'cardboard': ('Cardboard Box', 'containers/cardboard_box_jarno_vasa_.svg', 44),
    'bottle': ('Bottle', T + 'bottle_jean_victor_balin_.svg', 44),
    'surfboard': ('Surfboard', R + 'toys/surfboard_davek_01.svg', 110),
    'soccer': ('Football', R + 'toys/soccer_ball_ganson.svg', 30),
    'bag': ('Beach Bag', 'containers/borsa_estiva_architetto__01.svg', 44),
    'shirt': ('T-shirt', 'people/clothing/t-shirt_01.svg', 40),
    'sandals': ('Flip-flops', 'people/clothing/thongs_01.svg', 30),
    'chair': ('Folding Chair', 'buildings/furniture/sedia_in_legno_architett_01.svg', 100),
    'mailbox': ('Mailbox', O + 'mailbox1.svg', 50),
    'megaphone': ('Megaphone', O + 'megaphone_nicu_buculei_01.svg', 34),
    'lighthouse': ('Lighthouse', 'buildings/lighthouse_matthew_gates_.svg', 70),
    'clock': ('Wall Clock', 'signs_and_symbols/clocks/orologio_da_parete_archi_01.svg', 40),
    'accordion': ('Harp', M + 'harp1_ganson.svg', 60),
    'orca': ('Killer Whale', 'animals/mammals/orca_matthew_gates_r.svg', 30),
    'acoustic': ('Guitar', M + 'guitar_jarno_vasamaa1.svg', 90),
    'beachball': ('Beach Ball', R + 'toys/beachball_v0.1.svg', 36),
    'case': ('Suitcase', 'transportation/little_tan_suitcase_jona_.svg', 40),
    # the harbour's own drawings (drawings/): things of the sea of strong colour and shape
    'lifejacket': ('Life Jacket', OWN + 'life_jacket.svg', 60),
    'shipswheel': ("Ship's Wheel", OWN + 'ships_wheel.svg', 70),
    'kite': ('Kite', OWN + 'kite.svg', 90),
    'shipsbell': ("Ship's Bell", OWN + 'ships_bell.svg', 36),
    # ---- more for the twelve visits
    'orange': ('Orange', F + 'fruit/orange_dave_pena_01.svg', 28),
    'peach': ('Peach', F + 'fruit/pesca_architetto_frances_01.svg', 28),
    'plum': ('Plum', F + 'fruit/la_prugna_architetto_fra_01.svg', 26),
    'lime': ('Lime', F + 'fruit/lime_whole_ganson.svg', 24),
    'melon': ('Melon', F + 'fruit/melon_goneri_le_bouder_01.svg', 36),
    'tomato': ('Tomatoes', F + 'pomodori_architetto_fran_01.svg', 30),
    'chilli': ('Chilli Pepper', F + 'vegetables/peperoncino_pepper_fra_.svg', 30),
    'potato': ('Potato', F + 'breads_and_carbs/potato_nicu_buculei_01.svg', 26),
    'cake': ('Birthday Cake', F + 'desserts/birthday_cake.svg', 44),
    'icecream': ('Ice Cream Cone', F + 'desserts/cone3_ganson.svg', 44),
    'candy': ('Sweet', F + 'desserts/candy_01.svg', 22),
    'pancakes': ('Pancakes', F + 'breads_and_carbs/pancakes_ganson.svg', 30),
    'sandwich': ('Sandwich', F + 'sandwich_one_jean-victor_01.svg', 30),
    'pizza': ('Pizza Slice', F + 'pizza_slice_01.svg', 30),
    'burger': ('Hamburger', F + 'meats_and_eggs/hamburger_ganson.svg', 32),
    'hotdog': ('Hot Dog', F + 'meats_and_eggs/hot_dog.svg', 26),
    'fries': ('Chips', F + 'fries_ganson.svg', 36),
    'juicebox': ('Juice Carton', F + 'beverages/orange_juice_box.svg', 36),
    'popcan': ('Fizzy Drink', F + 'beverages/pop_can.svg', 32),
    'babybottle': ('Baby Bottle', OWN + 'baby_bottle.svg', 40),
    'blender': ('Stand Mixer', OWN + 'stand_mixer.svg', 50),
    'toque': ('Chef\'s Hat', F + 'toque_01.svg', 34),
    'pencil': ('Pencil', O + 'pencil_benji_park_01.svg', 40),
    'eraser': ('Eraser', O + 'eraser.svg', 22),
    'folder': ('Folder', O + 'folder_01.svg', 34),
    'clipboard': ('Clipboard', O + 'clipboard_01.svg', 44),
    'thumbtack': ('Drawing Pin', O + 'thumbtack_linda_kim_01.svg', 24),
    'newspaper': ('Newspaper', O + 'newspaper_aubanel_monnie_01.svg', 36),
    'mobile': ('Mobile Phone', O + 'telephone/mobile_phone_01.svg', 34),
    'crayon': ('Crayon', O + 'crayon.svg', 30),
    'bin': ('Waste Basket', O + 'cestino_vuoto_architetto_01.svg', 40),
    'openbook': ('Open Book', E + 'books/open_book_01.svg', 30),
    'diary': ('Diary', E + 'books/diary_costea_bogdan_01.svg', 34),
    'palette': ('Paint Palette', E + 'palette_juliane_krug_01.svg', 34),
    'floppy': ('Floppy Disk', O + 'floppy_frederic_moser_01.svg', 28),
    'dartboard': ('Dartboard', R + 'dartboard_ruud_steltenpo_01.svg', 44),
    'headphones': ('Headphones', M + 'headphones_davide_pesent_.svg', 36),
    'cello': ('Cello', M + 'cello_ganson.svg', 90),
    'boombox': ('Radio', M + 'boombox_linda_kim_01.svg', 36),
    'tv': ('Television', OWN + 'television.svg', 60),
    'pills': ('Pill Bottle', 'science/medicine/barattolo_di_pillole_arc_01.svg', 30),
    'skull': ('Skull', 'people/skull_charles_mccolm_01.svg', 34),
    'baubles': ('Christmas Baubles', 'plants/trees/christmas_balls_mo_01.svg', 34),
    'sledge': ('Sledge', R + 'sledge_01.svg', 50),
    'skates': ('Inline Skate', R + 'rollerblades.svg', 40),
    'mitt': ('Baseball Glove', R + 'sports/baseball_glove_ganson.svg', 34),
    'helmet': ('Football Helmet', R + 'sports/football_helmet_gerald_g_01.svg', 36),
    'stopwatch': ('Stopwatch', R + 'sports/cronometro_mauro_olivo_01.svg', 30),
    'bats': ('Table Tennis Paddles', R + 'sports/table_tennis_racquets_o_01r.svg', 34),
    'scuba': ('Diving Tank', R + 'scuba_tank_01.svg', 76),
    'snail': ('Snail', 'animals/bugs/lumaca_architetto_france_01.svg', 26),
    'spider': ('Spider', 'animals/bugs/spider.svg', 26),
    'caterpillar': ('Caterpillar', 'animals/bugs/caterpillar_david_wislon_01.svg', 22),
    'grasshopper': ('Grasshopper', 'animals/bugs/cavalletta_architetto_fr_01.svg', 26),
    'wasp': ('Wasp', 'animals/bugs/flying_wasp_gerald_g._01.svg', 30),
    'bat': ('Bat', 'animals/bat_orlando_karam_.svg', 30),
    'mouse': ('Mouse', 'animals/mammals/topo_architetto_francesc_01.svg', 32),
    'rabbit': ('Rabbit', 'animals/mammals/coniglio_architetto_fran_01.svg', 36),
    'cat': ('Cat', 'animals/mammals/cartoon_cat_gerald_g._01.svg', 40),
    'squirrel': ('Squirrel', 'animals/mammals/cartoon_squirrel_mike_sm1.svg', 36),
    'seal': ('Seal', 'animals/mammals/seal.svg', 36),
    'dino': ('Toy Dinosaur', 'animals/dinosaurs/dino_architetto_francesc_01.svg', 36),
    'hen': ('Hen', 'animals/birds/hen_01.svg', 36),
    'puffin': ('Puffin', 'animals/birds/puffin-md.svg', 40),
    'flamingo': ('Flamingo', 'animals/birds/flamand_jean-victor_bali_01.svg', 50),
    'angelfish': ('Angelfish', OWN + 'angelfish_lying.svg', 30),
    'drill': ('Drill', OWN + 'drill.svg', 40),
    'paintbrush': ('Paintbrush', T + 'paint_brush_costea_bogda_01.svg', 40),
    'vacuum': ('Vacuum Cleaner', T + 'blue_vacuum_cleaner_jaim_01.svg', 60),
    'toothbrush': ('Toothbrush', T + 'toothbrush_and_paste_ganson.svg', 30),
    'keyring': ('Bunch of Keys', T + 'keyring_as_.svg', 36),
    'plaster': ('Sticking Plaster', T + 'pansement_jean_victor_ba_.svg', 22),
    'bowsaw': ('Bow Saw', 'plants/trees/bowsaw_benji_park_01.svg', 40),
    'pruner': ('Secateurs', 'plants/trees/bypasspruner_benji_park_01.svg', 40),
    'ironingboard': ('Ironing Board', T + 'ironing_board_gerald_g._01.svg', 96),
    'flatiron': ('Iron', T + 'ferro_da_stiro_architett_01.svg', 30),
    'tapemeasure': ('Tape Measure', 'unsorted/metro_avvolgibile.svg', 28),
    'stepladder': ('Stepladder', 'unsorted/scala_doppia.svg', 130),
    'chainsaw': ('Chainsaw', 'unsorted/motosega.svg', 40),
    'wheelbarrow': ('Wheelbarrow', 'unsorted/carretta_da_cantiere.svg', 56),
    'socks': ('Socks', 'unsorted/calzettoni.svg', 34),
    'rucksack': ('Rucksack', 'unsorted/zaino_per_montagna.svg', 46),
    'dummy': ('Baby\'s Dummy', 'unsorted/ciuccio.svg', 22),
    'ribbon': ('Ribbon Bow', 'unsorted/fiocco.svg', 32),
    'notepad': ('Notepad', 'unsorted/blocco_notes.svg', 34),
    'soap': ('Liquid Soap', 'unsorted/sapone_liquido_architett_01.svg', 34),
    'catbowl': ('Cat Bowl', 'unsorted/scodella_gatto_architett_01.svg', 24),
    'projector': ('Projector', 'unsorted/proiettore_architetto_fr_01.svg', 40),
    'sleepingbag': ('Sleeping Bag', 'unsorted/sacco_a_pelo_per_campeg_01.svg', 52),
    'camcorder': ('Video Camera', 'electronics/camcorder_jaime_sanchez1.svg', 34),
    'cassette': ('Video Cassette', 'electronics/video_cassette_vhs_mo_.svg', 26),
    'cd': ('Compact Disc', 'electronics/compact_disc.svg', 28),
    'filmreel': ('Film Reel', 'electronics/bobine_czara1_christophe_01.svg', 36),
    'bicycle': ('Bicycle', 'transportation/bicycle_philippe_colin_01.svg', 96),
    'motorbike': ('Toy Motorbike', 'transportation/motorcycle_jarno_vasama_.svg', 36),
    'car': ('Toy Car', 'transportation/old_car_lumen_design_st_r.svg', 30),
    'truck': ('Toy Lorry', 'transportation/truck_jarno_vasamaa_.svg', 34),
    'firetruck': ('Fire Engine', 'transportation/fire_engine_romus_01.svg', 32),
    'hotair': ('Hot-air Balloon', 'transportation/pallone_aerestatico_arch_01.svg', 50),
    'tennisshoe': ('Trainer', 'people/clothing/tennis_shoe_jarno_vasama_.svg', 28),
    'shorts': ('Shorts', 'people/clothing/wild_summer_shorts_natha_01.svg', 36),
    'rings': ('Wedding Rings', 'people/clothing/jewelry/wedding_rings_jarno_vas_.svg', 26),
    'sombrero': ('Straw Hat', 'people/clothing/hats/sombrero_dave_pena_01.svg', 32),
    'cap': ('Baseball Cap', 'people/clothing/hats/baseball_cap_ganson.svg', 26),
    'tulips': ('Tulips', 'plants/flowers/tulips_ganson.svg', 50),
    'daffodil': ('Daffodil', 'plants/flowers/daffodil_jonathan_dietri_01.svg', 50),
    'shamrock': ('Shamrock', 'plants/shamrock_for_march_natha_01.svg', 28),
    'pinetree': ('Christmas Tree', 'plants/trees/evergreen/christmas_tree_01.svg', 60),
    'wreath': ('Wreath', 'decorations/evergreen_wreath_with_large_holly_01.svg', 40),
    'snowman': ('Snowman', R + 'holiday/snowman_01.svg', 50),
    'magichat': ('Magician\'s Hat', R + 'party/magic_hat_and_wand_nath_r.svg', 36),
    'partyhat': ('Party Hat', R + 'party/hat_01.svg', 30),
    'testtubes': ('Test Tubes', 'unsorted/provette_architetto_fran_01.svg', 40),
    'whale': ('Whale', 'animals/fish/bluewhale-md.svg', 30),
    'rooster': ('Rooster', 'animals/birds/rooster_01.svg', 44),
    'eagle': ('Eagle', 'animals/birds/aquila_frontale_architet_01.svg', 40),
    'crow': ('Crow', 'animals/birds/crow_01.svg', 32),
    'racket': ('Tennis Racket', R + 'sports/tennis_racket_01.svg', 50),
    'volleyball': ('Volleyball', R + 'sports/volley_ball_angelo_gelmi_01.svg', 30),
    'ticket': ('Ticket', R + 'sports/ticket_benji_park_.svg', 28),
    'gameboy': ('Games Console', R + 'toys/gameboy_pocket_durex_r.svg', 34),
    'tractor': ('Toy Tractor', 'transportation/vehicles/trattore_architetto_fran_01.svg', 34),
    'rocket': ('Toy Rocket', 'transportation/vehicles/rocket.svg', 44),
    'dragonfly': ('Dragonfly', 'animals/bugs/damselfly_leigh_purdie_r.svg', 30),
    'pail': ('Bucket and Sponge', T + 'secchio_e_spugna_archite_01.svg', 40),
    'cactus': ('Cactus', 'plants/flowers/cactus_linda_kim_01.svg', 40),
    'fedora': ('Fedora', 'people/clothing/adventurer_hat_nicu_bucu_01.svg', 26),
    'joystick': ('Joystick', 'computer/joystick_black_red_petri_01.svg', 34),
    'computermouse': ('Computer Mouse', 'computer/mouse_the_structorr_.svg', 22),
    'printer': ('Printer', 'computer/hardware/stampante_architetto_fra_01.svg', 36),
    'lemonade': ('Glass of Lemonade', F + 'beverages/lemonade.svg', 40),
    'wool': ('Ball of Wool', R + 'knitting_01.svg', 28),
    'bowlingball': ('Bowling Ball', R + 'sports/blowling_ball_01.svg', 30),
    'baseballbat': ('Baseball Bat', R + 'sports/baseball_bat_ganson.svg', 50),
    'clawhammer': ('Claw Hammer', T + 'construction_hammer_jon__01.svg', 40),
    'eightball': ('Pool Ball', R + 'sports/8ball_nicu_buculei_01.svg', 26),
    'trombone': ('Trombone', M + 'tenor_trombone_ganson.svg', 40),
    'bassguitar': ('Electric Guitar', M + 'bass_guitar_a.j._ashton_.svg', 60),
    'handdrum': ('Drum', M + 'africandrum_benji_park1.svg', 44),
    'paperbag': ('Paper Bag', 'containers/paperbag1_juliane_krug.svg', 36),
    'pennyfarthing': ('Old Bicycle', 'transportation/bike_tobias_jakobs_.svg', 90),
    'candiedapples': ('Toffee Apples', R + 'party/candied_apples_ganson.svg', 30),
    'coffeemug': ('Coffee Mug', F + 'beverages/coffee_ganson.svg', 30),
    'dolphin': ('Dolphin', 'animals/fish/dolphin.svg', 30),
    'jukebox': ('Jukebox', M + 'fifties_jukebox_gerald_g_01.svg', 80),
    'drumkit': ('Drum Kit', M + 'drums_jarno_vasamaa_.svg', 60),
    'headset': ('Headphones', M + 'headphones_davide_pesent_.svg', 26),
    'toycamera': ('Toy Camera', 'electronics/camera_michael_tunniclif_01.svg', 30),
    'xmastree': ('Christmas Tree', R + 'holiday/christmas/xmas.svg', 50),
    'gourd': ('Pumpkin', F + 'zucca_architetto_frances_01.svg', 34),
    'cricketbat': ('Cricket Bat', R + 'sports/cricket_bat_01.svg', 50),
    'iceskate': ('Ice Skate', 'people/clothing/pattino_architetto_franc_01.svg', 30),
    # story only
    'wren': ('Aunt Wren', 'people/woman_01.svg', 80),
}

# Things a player could take one for another: in a room, a candidate's kind is its own, and no
# scenery is of a candidate's kind (a click on the wrong copy would be a penalised miss). An id
# not listed is a kind of its own.
KINDS = {
    'hat': ('tophat', 'winterhat', 'hat', 'toque', 'sombrero', 'cap', 'magichat', 'partyhat', 'fedora'),
    'boat': ('boat', 'sailboat'),
    'fish': ('fish', 'goldfish', 'angelfish'),
    'saw': ('saw', 'handsaw', 'bowsaw', 'chainsaw'),
    'hammer': ('hammer', 'mallet', 'smithhammer', 'clawhammer'),
    'screwdriver': ('screwdriver', 'wrench'),
    'mushroom': ('mushroom', 'toadstool'),
    'gear': ('gear', 'cog'),
    'lamp': ('lamp', 'hurricane', 'candle', 'lampshade'),
    'camera': ('camera', 'filmcamera', 'camcorder', 'toycamera'),
    'ball': ('ball', 'soccer', 'balloon', 'volleyball', 'baubles'),
    'pen': ('pen', 'quill', 'pencil', 'crayon'),
    'box': ('box', 'cardboard', 'giftbox', 'ammocan', 'suitcase', 'crate', 'chest', 'hatbox', 'eggs'),
    'shears': ('shears', 'lopper', 'scissors', 'pruner'),
    'cup': ('teacup', 'mug', 'glass', 'coffeemug', 'softdrink'),
    'bucket': ('pail', 'bucket'),
    'mouse': ('mouse', 'computermouse'),
    'pot': ('teapot', 'coffeemaker', 'colander', 'jug', 'wateringcan'),
    'glove': ('mitten', 'gloves', 'mitt'),
    'letter': ('envelope', 'letters'),
    'bread': ('bread', 'croissant', 'pretzel'),
    'cake': ('pie', 'muffin', 'cake'),
    'fork': ('cultivator', 'rake'),
    'bag': ('bag', 'basket', 'sack', 'rucksack', 'paperbag'),
    'bottle': ('bottle', 'pbottle', 'milk', 'babybottle'),
    'book': ('oldbook', 'books', 'bookrow', 'openbook', 'diary'),
    'ring': ('lifebuoy', 'buoy'),
    'frame': ('frame', 'painting', 'certificate'),
    'cloth': ('shirt', 'rag', 'towel'),
    'rope': ('knot', 'rope'),
    'slab': ('brush', 'rag'),     # at their size, a scrub brush and a folded cloth are one small coloured block
    'plant': ('geranium', 'flowerpot', 'fern'),
    'dish': ('plate', 'bowl', 'catbowl'),
    'bird': ('bird', 'seagull', 'penguin', 'crow', 'eagle'),
    'fowl': ('hen', 'rooster'),
    'citrus': ('lemon', 'lime', 'orange'),
    'melon': ('melon', 'watermelon', 'melonslice'),
    'disc': ('record', 'cd', 'filmreel'),
    'truck': ('truck', 'firetruck', 'tractor'),
    'shoe': ('boot', 'tennisshoe', 'sandals'),
    'phone': ('phone', 'mobile'),
    'iron': ('flatiron', 'iron'),
}
# Drawings a player cannot name at the size they are shown (a stick of a candle, a bare line
# telescope, a light bulb drawn in white): never placed.
# So are drawings that read as something else at game size (review.py's sheets): the cello is
# drawn no bigger than a violin, the rooster reads as a mallard, the fountain pen is a blue sliver
# like a quill, the pancakes a brown lump, the bow saw a dark triangle, the flamingo a purple
# scrawl, the toy car and the open book dark blocks, the telephone a keypad box with no handset,
# the pill bottle a jar of pickles.
# A player who was never told the lists, shown every find cut out of its room at three times its
# size, could not name these (tools/content/reviewed.py holds what the reviewer wrote): the
# stapler is a red blob, the cheese, the mouse and the plaster blobs, the projector a tangle of
# lines, the wheelbarrow a green swirl, the mitten a red lump; the cash register reads as a
# typewriter, the crayon as the pencil, the smith's hammer as a stick, the mallet's head floats
# off its handle, the bicycle carries a rider, the floppy disk is a grey square; the dummy reads
# as a rattle, the toy robot as an owl, the woolly hat as a spinning top, the cat's bowl as a
# honey pot, the sleeping bag as a broom, the film camera as a projector, the snail as twine,
# the pretzel as a rope knot, the book as a cowbell, the pizza slice as flour in a bowl, the
# certificate and the picture frame as a frame and a bag, the stopwatch as a compass; the coffee
# maker, the mobile phone, the ticket and the test tubes no one could name at all; the video
# cassette stays a black strip on whatever dark shelf it lies.
UNNAMEABLE = {'candle', 'telescope', 'bulb', 'lighter', 'scale', 'thermometer', 'shovel', 'drum', 'cello', 'rooster',
              'pen', 'pancakes', 'bowsaw', 'flamingo', 'car', 'openbook', 'phone', 'pills',
              'stapler', 'cheese', 'mouse', 'plaster', 'projector', 'wheelbarrow', 'mitten', 'typewriter', 'crayon',
              'smithhammer', 'mallet', 'bicycle', 'floppy',
              'dummy', 'robot', 'winterhat', 'catbowl', 'sleepingbag', 'coffeemaker', 'filmcamera', 'snail', 'pretzel',
              'mobile', 'oldbook', 'ticket', 'pizza', 'certificate', 'frame', 'stopwatch', 'testtubes', 'cassette'}
# Drawn as cartoons (faces, grins, a squirrel reading a book) among drawings that are not: never
# placed, so a room's things share one manner.
CARTOONS = {'squirrel', 'frog', 'caterpillar', 'dino', 'goldfish'}
# Things a player knows as big (a wheelbarrow, a bicycle, a stepladder): they stand on the floor,
# never on a shelf, a sill or a table, where beside a jar they would read as toys. Their heights
# keep to the rooms' furniture (a table or a bench is 120 to 150 pixels tall where it stands): a
# folding chair's seat comes to about the middle of a table's legs, a stepladder stands over the
# bench, a bicycle reaches above a chair's seat.
BIG = {'wheelbarrow', 'bicycle', 'chair', 'stepladder', 'vacuum', 'ironingboard', 'sledge', 'surfboard', 'scuba',
       'sleepingbag', 'guitar', 'broom', 'rake', 'anvil', 'mailbox', 'suitcase', 'anchor', 'tv', 'pennyfarthing',
       'bassguitar', 'trombone', 'handdrum', 'jukebox', 'drumkit'}
# How the drawings not standing anywhere rest: 'hang' on a row of hooks or a wall's nail (a wall
# clock, a dartboard, a wreath, a framed certificate; the bat, drawn with its wings spread, clings
# to the attic's wall rather than lying on its floor), 'raised' on a shelf, a sill, a table or a
# mantel but never on the floor (a picture frame), 'floor' within the floor only (BIG). Where a
# room has no hooks, a hanging thing stands raised.
RESTS = {'clock': 'hang', 'dartboard': 'hang', 'wreath': 'hang', 'certificate': 'hang', 'bat': 'hang',
         'frame': 'raised'}
# the study's table-top things: a trophy, a table telescope, a typewriter, a trumpet, a laptop, a
# telephone, a birdcage, a piggy bank
RESTS.update((key, 'raised') for key in ('trophy', 'tabletelescope', 'oldtypewriter', 'pockettrumpet', 'laptop',
                                          'rotaryphone', 'birdcage', 'piggybank'))
RESTS['skateboard'] = 'floor'     # the study's skateboard lies on its wheels on the floor
# the study revisit's desk fan, abacus and alarm clock stand on a table or a shelf
RESTS.update((key, 'raised') for key in ('deskfan', 'abacus', 'alarmclock'))
RESTS.update((key, 'floor') for key in BIG)
RESTS['roller'] = 'hang'     # the paint roller hangs from a hook by its handle, drawn cover down
RESTS['truck'] = 'raised'    # the toy lorry stands on a shelf, not on the workshop's dark floor
# the workshop's jerrycan, tin robot, toolbox, plunger and lantern stand on shelves, away from the dark
# floor; its work gloves hang by their cuffs and its safety vest by its shoulders from the pegboard
RESTS.update(jerrycan='raised', workgloves='hang', tinrobot='raised', toolbox='raised', plunger='raised',
             lantern='raised', safetyvest='hang')
RESTS['target'] = 'hang'     # the attic's dartboard (a dart stuck in it) hangs from a nail
RESTS['teddy'] = 'raised'    # the attic's teddy sits on a shelf, a table or the trunk: on the floor's back it seemed to float
RESTS['redphone'] = 'raised'   # the attic's telephone stands on a shelf or a table, as on a desk
RESTS['kite'] = 'hang'     # the harbour's kite hangs from a hook
RESTS['seal'] = 'floor'    # the harbour's seal, as big as in life, lies on the pier's boards, not perched on a shelf
RESTS['dress'] = 'hang'       # the attic's child's dress hangs from a nail, as on a hanger
RESTS['owl'] = 'raised'      # the attic's stuffed owl stands on its perch on a shelf
# Food, drinks and dishes, and things smaller in life than SMALL_THING cm, rest raised: on a
# table, shelf, counter or sill, never on the floor, where a lemon or a teapot on the tiles reads
# as dropped (the cat's bowl is the floor's).
SMALL_THING = 12
DISHES = {'teapot', 'teacup', 'glass', 'lemonade', 'mug', 'milk', 'juicebox', 'popcan', 'bottle', 'babybottle',
          'colander', 'pan', 'blender', 'grinder', 'coffeemaker', 'candiedapples', 'coffeemug', 'softdrink'}
RESTS.update((key, 'raised') for key, (_, path, _) in POOL.items()
             if key not in RESTS and key != 'catbowl'
             and (path.startswith('food/') or key in DISHES or REAL.get(key, 99) <= SMALL_THING))
RESTS['carrot'] = 'raised'   # food all the same, though drawn in drawings/ (laid on its side)
# the kitchen's kettle, toaster and oven glove stand or lie on a counter or a shelf, as dishes do
RESTS.update(kettle='raised', toaster='raised', ovenglove='raised')
# and so do its kitchen scales, lobster and aubergine (food rests raised, but these are drawn in drawings/)
RESTS.update(kitchenscales='raised', lobster='raised', aubergine='raised')
# a thing drawn in flight (sizes.FLYING: the eagle with its wings spread, the hot-air balloon)
# 'fly': it hangs from a row of hooks, and where a room has none it is not placed at all
RESTS.update((key, 'fly') for key in FLYING)
# the greenhouse's ribbon bow rests raised (on the floor it reads as dropped), its shovel (a big
# thing) and its dog stand on the floor
RESTS.update(ribbon='raised', spade='floor', dog='floor')
# its turkey and piglet walk the floor, never a shelf
RESTS.update(wildturkey='floor', piglet='floor')
# its pink flamingo and hose reel stand on the floor of the sunny first visit; the raincoat, the
# kite and the pinwheel stand raised on the shelves, up in the light (the glazing bar's hooks have
# no room left for them), away from the stormy revisit's dark floor
RESTS.update(lawnflamingo='floor', raincoat='raised', gardenkite='raised', pinwheel='raised')
# What hangs from a room's hooks is drawn on its string, a nail at its top (scenes.on_string),
# but for what clings by itself (the bat by its feet).
CLINGS = {'bat'}

# The part a find is told by (a head, a blade, a wheel, a face): (x0, y0, x1, y1), shares of the
# drawing's clickable box as drawn upright. What is drawn after a find leaves at least
# scenes.TELLING_SHARE of this part's clickable pixels uncovered: an axe that shows only its
# handle, a turtle with its head covered, a top hat with its middle covered are not found by
# their names.
TELLING = {
    'kite': (0.0, 0.0, 1.0, 0.65), 'shipsbell': (0.1, 0.15, 0.9, 0.75), 'shipswheel': (0.0, 0.0, 1.0, 1.0),
    'axe': (0.0, 0.0, 0.45, 0.6), 'hammer': (0.0, 0.0, 0.6, 0.65), 'clawhammer': (0.0, 0.0, 1.0, 0.35),
    'turtle': (0.0, 0.0, 0.4, 1.0), 'tophat': (0.1, 0.0, 0.9, 1.0), 'hat': (0.1, 0.0, 0.9, 1.0),
    'cat': (0.65, 0.0, 1.0, 0.45), 'rabbit': (0.6, 0.0, 1.0, 0.55), 'crow': (0.0, 0.0, 0.55, 0.35),
    'bird': (0.45, 0.0, 0.85, 0.45), 'puffin': (0.0, 0.0, 1.0, 0.45), 'penguin': (0.0, 0.0, 1.0, 0.35),
    'seal': (0.0, 0.0, 0.5, 0.55), 'hen': (0.0, 0.0, 0.5, 0.5), 'teddy': (0.0, 0.0, 1.0, 0.45),
    'duck': (0.45, 0.0, 1.0, 0.55), 'seahorse': (0.0, 0.0, 1.0, 0.35), 'crab': (0.0, 0.0, 1.0, 0.45),
    'snail': (0.0, 0.0, 0.65, 1.0), 'snowman': (0.0, 0.0, 1.0, 0.4), 'scissors': (0.0, 0.0, 1.0, 0.5),
    'magnifier': (0.0, 0.0, 0.7, 0.7), 'umbrella': (0.0, 0.0, 1.0, 0.7), 'guitar': (0.0, 0.0, 0.55, 1.0),
    'violin': (0.0, 0.0, 0.65, 1.0), 'trumpet': (0.7, 0.0, 1.0, 1.0), 'horn': (0.0, 0.0, 0.5, 1.0),
    'rake': (0.55, 0.55, 1.0, 1.0), 'broom': (0.0, 0.5, 0.6, 1.0), 'paintbrush': (0.0, 0.55, 0.7, 1.0),
    'shears': (0.45, 0.0, 1.0, 1.0), 'lopper': (0.7, 0.0, 1.0, 1.0), 'cultivator': (0.0, 0.0, 0.4, 1.0),
    'trowel': (0.0, 0.0, 0.6, 1.0), 'padlock': (0.0, 0.0, 1.0, 0.45), 'pan': (0.0, 0.0, 0.75, 1.0),
    'megaphone': (0.5, 0.0, 1.0, 1.0), 'lollipop': (0.0, 0.0, 1.0, 0.45), 'mushroom': (0.0, 0.0, 1.0, 0.6),
    'toadstool': (0.0, 0.0, 1.0, 0.65), 'tulips': (0.0, 0.0, 1.0, 0.45), 'daisy': (0.0, 0.0, 1.0, 0.3),
    'microscope': (0.0, 0.0, 1.0, 0.6), 'saw': (0.0, 0.0, 0.8, 1.0), 'handsaw': (0.0, 0.0, 0.8, 1.0),
    'screwdriver': (0.0, 0.0, 0.55, 1.0), 'baseballbat': (0.5, 0.0, 1.0, 0.5), 'cricketbat': (0.5, 0.0, 1.0, 0.7), 'dragonfly': (0.0, 0.0, 1.0, 1.0),
    'joystick': (0.0, 0.0, 1.0, 0.6), 'hotair': (0.0, 0.0, 1.0, 0.8), 'balloon': (0.0, 0.4, 1.0, 1.0),
    'boat': (0.0, 0.0, 1.0, 0.7), 'sailboat': (0.0, 0.0, 1.0, 0.75), 'lighthouse': (0.0, 0.0, 1.0, 0.4),
    'angelfish': (0.45, 0.0, 1.0, 1.0),
    'rocket': (0.0, 0.0, 0.7, 0.7), 'bats': (0.0, 0.0, 1.0, 1.0), 'racket': (0.3, 0.0, 1.0, 0.7),
    'teapot': (0.0, 0.0, 0.45, 1.0), 'teacup': (0.0, 0.0, 1.0, 1.0), 'headphones': (0.0, 0.0, 1.0, 1.0),
    'colander': (0.0, 0.0, 1.0, 1.0), 'steak': (0.0, 0.0, 1.0, 1.0), 'spaghetti': (0.0, 0.0, 1.0, 1.0),
    'icecream': (0.0, 0.4, 1.0, 1.0), 'garlic': (0.0, 0.0, 1.0, 1.0), 'pie': (0.0, 0.0, 1.0, 1.0), 'grinder': (0.0, 0.0, 1.0, 0.55),
    'bread': (0.0, 0.0, 1.0, 1.0), 'melonslice': (0.0, 0.0, 1.0, 1.0), 'softdrink': (0.0, 0.0, 1.0, 1.0),
    'grapes': (0.0, 0.0, 1.0, 0.75), 'turkey': (0.0, 0.0, 1.0, 1.0), 'toque': (0.0, 0.0, 1.0, 0.6),
    'truck': (0.0, 0.0, 1.0, 1.0), 'soap': (0.0, 0.0, 1.0, 1.0), 'roller': (0.0, 0.4, 1.0, 1.0),
    'onion': (0.0, 0.0, 1.0, 1.0), 'volleyball': (0.0, 0.0, 1.0, 1.0), 'camcorder': (0.0, 0.0, 1.0, 1.0),
    'cassette': (0.0, 0.0, 1.0, 1.0), 'pennyfarthing': (0.0, 0.0, 1.0, 1.0), 'trombone': (0.0, 0.0, 1.0, 1.0),
    'fedora': (0.1, 0.0, 0.9, 1.0), 'pineapple': (0.0, 0.3, 1.0, 1.0), 'cactus': (0.0, 0.0, 1.0, 1.0),
    'measure': (0.35, 0.7, 1.0, 1.0), 'torch': (0.6, 0.0, 1.0, 1.0),
    'drill': (0.0, 0.0, 1.0, 0.45), 'radio': (0.0, 0.3, 1.0, 1.0), 'nailpuller': (0.0, 0.0, 0.45, 1.0),
    'gear': (0.0, 0.0, 1.0, 0.6), 'ammocan': (0.0, 0.0, 1.0, 0.5),
    # the balloon stands tied to its weight: its string and weight are what show it is held, not floating
    'spade': (0.55, 0.55, 1.0, 1.0), 'lizard': (0.0, 0.0, 0.6, 0.45), 'sunflower': (0.0, 0.0, 1.0, 0.55),
    'roses': (0.0, 0.0, 1.0, 0.6), 'dog': (0.0, 0.0, 0.5, 0.6), 'greycat': (0.45, 0.0, 1.0, 0.6),
    'wildturkey': (0.0, 0.0, 1.0, 1.0), 'piglet': (0.6, 0.0, 1.0, 0.8), 'flyagaric': (0.0, 0.0, 1.0, 0.6),
    'raccoon': (0.2, 0.0, 0.8, 0.55),
    # the gnome is told by his red cap and face, the birdhouse by its roof and hole, the beehive
    # by its dome of straw
    'gnome': (0.0, 0.0, 1.0, 0.5), 'birdhouse': (0.0, 0.0, 1.0, 0.65), 'beehive': (0.0, 0.0, 1.0, 0.7),
    # the pink flamingo, the kite, the hose reel, the raincoat and the pinwheel are told by the whole
    # of their shape: nothing stands in front of them (a watering can before them took half the marks)
    'lawnflamingo': (0.0, 0.0, 1.0, 1.0), 'gardenkite': (0.0, 0.0, 1.0, 1.0), 'hosereel': (0.0, 0.0, 1.0, 1.0),
    'raincoat': (0.0, 0.0, 1.0, 1.0), 'pinwheel': (0.0, 0.0, 1.0, 1.0),
    'trophy': (0.0, 0.0, 1.0, 0.6), 'tabletelescope': (0.0, 0.0, 1.0, 0.6), 'pockettrumpet': (0.55, 0.0, 1.0, 1.0),
}
# the attic's: the inline skate is told by its row of wheels, the handbag by its handles and body
TELLING['skates'] = (0.0, 0.6, 1.0, 1.0)
TELLING['handbag'] = (0.0, 0.0, 1.0, 1.0)
# the kitchen's: the toaster is told by its body's side with the lever and dial, the oven glove
# by its thumb and cuff; clutter set in front of them leaves those in view
TELLING.update(toaster=(0.45, 0.3, 1.0, 1.0), ovenglove=(0.0, 0.2, 0.6, 1.0))
# the kitchen scales are told by their bowl and dial, the lobster by its ribbed tail and fan (its
# claws stick out beyond anything standing by), the aubergine by its round purple end: a bowl over
# the lobster's tail or a jar over the aubergine's end left a stranger guessing which is meant
TELLING.update(kitchenscales=(0.0, 0.0, 1.0, 0.7), lobster=(0.55, 0.35, 1.0, 0.65), aubergine=(0.45, 0.0, 1.0, 1.0))

# the attic's dartboard is one with the workshop's: both boards with darts
KINDS['dartboard'] = ('dartboard', 'target')
# the workshop's work gloves are gloves, as the greenhouse's pair and the mitten are
KINDS['glove'] += ('workgloves',)
# the workshop revisit's tin robot is told by its head and antenna
TELLING['tinrobot'] = (0.0, 0.0, 1.0, 0.4)
# the workshop's toolbox is told by its handle and lid, the plunger by its cup, the lantern by its
# globe and handle; the workshop's lantern is a lamp, as the harbour's storm lantern is
TELLING.update(toolbox=(0.0, 0.0, 1.0, 0.55), plunger=(0.0, 0.6, 1.0, 1.0), lantern=(0.0, 0.0, 1.0, 0.75))
KINDS['lamp'] += ('lantern',)
KINDS['hat'] += ('purplehat',)
# the attic's rocking horse and jack-in-the-box stand on the crates and shelves in the light, away
# from the dark floor and corners; the kite hangs on the wall by its top; the jack-in-the-box is
# told by the clown's head on its spring
RESTS.update(rockinghorse='raised', jackbox='raised', toykite='hang')
TELLING['jackbox'] = (0.0, 0.0, 1.0, 0.6)
# the attic revisit's toy soldier stands on a shelf, told by his tall black hat and red coat
RESTS['toysoldier'] = 'raised'
TELLING['toysoldier'] = (0.0, 0.0, 1.0, 0.65)


def telling_part(key, mask, body):
    """The clickable pixels (mask) of a drawing's telling part (TELLING), the box taken within the
    drawing's opaque body (body: its shadow, lighter, left out, so a picture as drawn and as shaded
    in its room agree), or None for a drawing told by its whole."""
    box = TELLING.get(key)
    if box is None or not body.any():
        return None
    ys, xs = np.nonzero(body)
    if not len(xs):
        return None
    x0, y0 = xs.min(), ys.min()
    w, h = xs.max() + 1 - x0, ys.max() + 1 - y0
    part = np.zeros_like(mask)
    part[int(y0 + box[1] * h):int(np.ceil(y0 + box[3] * h)), int(x0 + box[0] * w):int(np.ceil(x0 + box[2] * w))] = True
    return part & mask
# Drawings whose openings are real (a cage's bars): their inside stays see-through.
OPEN = {'cage'}
# Drawings left white that a player knows in another colour (a frying pan is dark iron, not
# white enamel): their greys are laid over this colour, the outlines stay dark. A pair
# (colour, lift) also lightens the greys: the mouse is drawn in dark greys that, small and
# heavily outlined, read as a dark blob; lifted, it is a light brown-grey mouse.
RECOLOUR = {'pan': '#4c4c54', 'binoculars': '#505058', 'mouse': ('#d4c2aa', 1.5)}
# the chef's hat, shaded grey as drawn, goes grey and shadowy in the kitchen's dusk: starched white
RECOLOUR['toque'] = ('#fbf8f2', 1.25)
# the attic's inline skate, drawn in greys, was a grey lump on its dark shelves at night: a blue boot
RECOLOUR['skates'] = ('#4a90e0', 1.25)
# the greenhouse's dragonfly, drawn in pale greys, is lost against the sky: a teal one shows on
# glass and shelf alike; its lizard, grey, is lost among the pots: a sandy brown one is not
RECOLOUR.update(dragonfly='#20a0a0', lizard=('#c08a3a', 1.3))


def kinds(key):
    """The kinds a drawing belongs to (a spanner crossed with a screwdriver is both)."""
    got = {k for k, members in KINDS.items() if key in members}
    return got or {key}


def drawing(key):
    """A drawing's SVG file."""
    return os.path.join(OC, POOL[key][1])
