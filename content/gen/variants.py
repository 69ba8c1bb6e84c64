"""How many entries each tool list offers, by catalogue index (skin 1, pen 2,
spray 3, bangs 4, eyebrow 5, eye shadow 6, eyelash 7, pupil 8, rouge 9,
lip gloss 10, hat 11, headdress 12, earring 13, dress 14, necklace 15).
Index 0 is the eraser (pen, spray), "none" (optional layers) or the natural
look (eyebrow, pupil, lip gloss); dresses and headdresses count from 0."""
COUNTS = {1: 3, 2: 12, 3: 10, 4: 7, 5: 7, 6: 7, 7: 7, 8: 7, 9: 7, 10: 7, 11: 7, 12: 12, 13: 7,
          14: 10, 15: 7}
