"""Sounds: voice lines (espeak-ng, a friendly high female voice), interface and
tool effects and three background loops (sox), all encoded as mp3 (lame).
sox runs with -R so that its dither and noise are repeatable."""
import os
import shutil
import subprocess
import tempfile

from common import out_path

RATE = 44100

VOICES = {
    "HomePage_title.mp3": "Tiara Salon!",
    "Main_011.mp3": "What a lovely picture!",
    "Main_012.mp3": "Come on, let's play!",
    "Mainscene_2.mp3": "Welcome to the salon, princess!",
    "Mainscene_3.mp3": "Tap free play, and style her any way you like!",
    "Mainscene_4.mp3": "Tap levels, and try a fun challenge!",
    "Mainscene_5.mp3": "Tap a frame to hang up your photos!",
    "Photowall_11.mp3": "Take some photos while you play, then hang them up here!",
    "Photowall_12.mp3": "Drag a photo into the frame!",
    "Setphoto_003.mp3": "Ooh, this one!",
    "Setphoto_004.mp3": "Put it in the frame!",
    "Setphoto_005.mp3": "Beautiful! It's on the wall!",
    "Freemode_6.mp3": "Let's make her look beautiful!",
    "Freemode_7.mp3": "Let's make a pretty hairstyle!",
    "Freemode_004.mp3": "All done! You are a super stylist!",
    "Rating_23.mp3": "She looks wonderful!",
    "Rating_24.mp3": "So pretty!",
    "Rating_25.mp3": "I love it!",
    "Rating_26.mp3": "Good try! Let's play again!",
    "Finish_13.mp3": "Perfect! Three stars!",
    "Finish_14.mp3": "Great job! Two stars!",
    "Finish_15.mp3": "Good work! One star!",
    "Finish_16.mp3": "Oh no! Let's try once more!",
    "Camera_10.mp3": "Say cheese!",
    "Random_17.mp3": "Great styling!",
    "Random_18.mp3": "What a pretty colour!",
    "Random_19_1.mp3": "Wonderful!",
    "Random_19_2.mp3": "Super!",
    "Random_20_1.mp3": "You're great!",
    "Random_20_2.mp3": "Lovely!",
    "Random_21_1.mp3": "Fantastic!",
    "Random_21_2.mp3": "Well done!",
    "Random_22.mp3": "Beautiful!",
    "Copymode_8.mp3": "Look at the picture, and make her look the same!",
    "Copymode_9.mp3": "Can you copy this look?",
    "Copymode02_001.mp3": "Let's look again!",
    "Copymode02_002.mp3": "Now it's your turn!",
    "Copymode02_022.mp3": "Let's see how you did!",
    # The host's, when something would leave the game.
    "Host_grownup.mp3": "This part is for grown-ups. Please ask a grown-up to help you!",
}


def tips():
    from data import TIPS
    return {"Model_%d.mp3" % (n + 19): TIPS[n - 8][0] for n in range(8, 26)}


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def encode(wav, name, kbps=64):
    run(["lame", "--quiet", "-b", str(kbps), "-m", "m", "--noreplaygain", wav,
         out_path("sound", name)])


def voice(name, text):
    tmp = tempfile.mkdtemp()
    try:
        raw = os.path.join(tmp, "raw.wav")
        wav = os.path.join(tmp, "v.wav")
        run(["espeak-ng", "-v", "en-us+f4", "-p", "72", "-s", "140", "-a", "160", "-w", raw, text])
        run(["sox", "-R", raw, "-r", str(RATE), "-c", "1", wav, "highpass", "90",
             "treble", "+2", "reverb", "18", "50", "40", "norm", "-2", "pad", "0.05", "0.15"])
        encode(wav, name)
    finally:
        shutil.rmtree(tmp)


# ------------------------------------------------------------ effects
# Each effect is a list of sox argument lists whose outputs are concatenated,
# then the listed post effects.

def seq(*segs):
    out = []
    for i, s in enumerate(segs):
        if i:
            out.append(":")
        out += s.split()
    return out


EFFECTS = {
    "button.mp3": (seq("synth 0.07 sine 1400-900 fade q 0 0.07 0.05"), "vol 0.8"),
    "Common_button02.mp3": (seq("synth 0.12 pluck E5", "synth 0.3 pluck B5 fade q 0 0.3 0.25"), ""),
    "Common_button4.mp3": (seq("synth 0.07 pluck C6", "synth 0.07 pluck E6", "synth 0.07 pluck G6",
                               "synth 0.3 pluck C7 fade q 0 0.3 0.25"), ""),
    "camera.mp3": (seq("synth 0.035 whitenoise fade q 0 0.035 0.02", "synth 0.05 sine 20 vol 0",
                       "synth 0.08 whitenoise fade q 0 0.08 0.06"), "highpass 1500 vol 0.7"),
    "close.mp3": (seq("synth 0.25 sine 900-250 fade q 0.01 0.25 0.12"), "vol 0.7"),
    "popup.mp3": (seq("synth 0.18 sine 280-950 fade q 0.01 0.18 0.06"), "vol 0.7"),
    "Common_choose_01.mp3": (seq("synth 0.08 pluck G5", "synth 0.08 pluck C6",
                                 "synth 0.3 pluck E6 fade q 0 0.3 0.25"), ""),
    "Common_choose_02.mp3": (seq("synth 0.09 pluck A5", "synth 0.22 pluck E6 fade q 0 0.22 0.18"), ""),
    "Common_scissors.mp3": (seq("synth 0.045 whitenoise fade q 0 0.045 0.03", "synth 0.13 sine 20 vol 0",
                                "synth 0.045 whitenoise fade q 0 0.045 0.03", "synth 0.13 sine 20 vol 0"),
                            "sinc 2500-7000 vol 0.8"),
    "Common_scissors_1.mp3": (seq("synth 0.05 whitenoise fade q 0 0.05 0.035"), "sinc 2500-7000 vol 0.8"),
    "Common_pilatory.mp3": (seq("synth 1.0 sine 700-1500 sine 1400-2200 tremolo 9 60 fade q 0.05 1.0 0.05"),
                            "vol 0.35"),
    "Common_straightener02.mp3": (seq("synth 0.05 sine 600 fade q 0 0.05 0.04",
                                      "synth 0.55 pinknoise fade q 0.05 0.55 0.3"),
                                  "highpass 1200 vol 0.5"),
    "Common_lock.mp3": (seq("synth 0.03 square 900 fade q 0 0.03 0.02", "synth 0.05 sine 20 vol 0",
                            "synth 0.04 square 1300 fade q 0 0.04 0.03"), "vol 0.4"),
    "Common_glide.mp3": (seq("synth 0.3 pinknoise fade q 0.1 0.3 0.15"), "sinc 600-4000 vol 0.6"),
    "Common_touch.mp3": (seq("synth 0.08 sine 880-1320 fade q 0 0.08 0.06"), "vol 0.7"),
    "Common_sfx01.mp3": (seq("synth 0.07 pluck C7", "synth 0.07 pluck G6", "synth 0.07 pluck E6",
                             "synth 0.07 pluck C6", "synth 0.4 pluck G6 fade q 0 0.4 0.35"), ""),
    "Common_sfx02.mp3": (seq("synth 0.12 pinknoise fade q 0 0.12 0.1", "synth 0.07 pluck E6",
                             "synth 0.07 pluck G#6", "synth 0.35 pluck B6 fade q 0 0.35 0.3"), ""),
    "Common_unlock.mp3": (seq("synth 0.1 pluck C5", "synth 0.1 pluck E5", "synth 0.1 pluck G5",
                              "synth 0.5 pluck C6 fade q 0 0.5 0.45"), ""),
    "Common_spray.mp3": (seq("synth 1.0 whitenoise fade q 0.02 1.0 0.02"), "highpass 3000 vol 0.35"),
    "Common_wipe.mp3": (seq("synth 0.22 sine 1500-1900 tremolo 24 40 fade q 0.02 0.22 0.08"),
                        "vol 0.35"),
    "Common_bottle_1.mp3": (seq("synth 0.06 sine 250-700 fade q 0 0.06 0.02",
                                "synth 0.12 sine 500-350 fade q 0 0.12 0.08"), "vol 0.7"),
    "Common_hairdye.mp3": (seq("synth 0.8 pinknoise tremolo 5 80 fade q 0.1 0.8 0.3"),
                           "sinc 500-3000 vol 0.5"),
    "Copymode02_024.mp3": (seq("synth 0.06 pluck E6", "synth 0.45 pluck B6 fade q 0 0.45 0.4"), ""),
    "launch.mp3": (seq("synth 0.16 pluck C5", "synth 0.16 pluck E5", "synth 0.16 pluck G5",
                       "synth 0.16 pluck C6", "synth 0.16 pluck G5", "synth 0.16 pluck C6",
                       "synth 0.7 pluck E6 fade q 0 0.7 0.6"), ""),
}


def effect(name):
    segs, post = EFFECTS[name]
    tmp = tempfile.mkdtemp()
    try:
        wav = os.path.join(tmp, "e.wav")
        run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", wav] + segs)
        out = os.path.join(tmp, "o.wav")
        run(["sox", "-R", wav, out] + post.split() + ["reverb", "15", "norm", "-3"])
        encode(out, name)
    finally:
        shutil.rmtree(tmp)


# ------------------------------------------------------------ music

NOTES = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9,
         "A#": 10, "B": 11}


def note(n, octave):
    return "%s%d" % (n, octave)


# Chord progressions (root, third, fifth) and a melody per bar (four beats).
TRACKS = {
    "BGM_homePage.mp3": dict(bpm=96, bars=[("C", "E", "G"), ("A", "C", "E"), ("F", "A", "C"),
                                           ("G", "B", "D")] * 2,
                             melody=["E G A G", "C E D C", "A C D E", "D - B G",
                                     "E G C6 B", "A G E C", "F A G E", "D C C -"], wave="pluck"),
    "BGM_mainPage.mp3": dict(bpm=88, bars=[("F", "A", "C"), ("C", "E", "G"), ("D", "F", "A"),
                                           ("A#", "D", "F")] * 2,
                             melody=["A C6 A F", "G E C -", "F A D6 C6", "A# A G -",
                                     "C6 A F A", "G C6 E G", "A F D F", "G - F -"], wave="pluck"),
    "BGM_hair.mp3": dict(bpm=104, bars=[("G", "B", "D"), ("E", "G", "B"), ("C", "E", "G"),
                                        ("D", "F#", "A")] * 3,
                         melody=["B D6 B G", "G B E6 D6", "E G C6 B", "A F# D -",
                                 "G B D6 G6", "E6 D6 B G", "C6 B A G", "F# A D6 -",
                                 "B G B D6", "E6 B G E", "C6 E6 D6 C6", "B A G -"], wave="pluck"),
}


def voice_line(notes, beat, octave, wave, vol, fade):
    segs = []
    for n in notes:
        if n == "-":
            segs.append("synth %.3f sine 20 vol 0" % beat)
            continue
        name, octv = (n[:-1], int(n[-1])) if n[-1].isdigit() else (n, octave)
        segs.append("synth %.3f %s %s fade q 0.005 %.3f %.3f vol %.2f" %
                    (beat, wave, note(name, octv), beat, beat * fade, vol))
    return seq(*segs)


def music(name):
    t = TRACKS[name]
    beat = 60.0 / t["bpm"]
    # keep every loop at 20 s or more
    reps = 1
    while len(t["bars"]) * 4 * beat * reps < 20.5:
        reps += 1
    bars = t["bars"] * reps
    melody = (t["melody"] * reps)[:len(bars)]
    tmp = tempfile.mkdtemp()
    try:
        parts = []
        lead = []
        for m in melody:
            lead += m.split()
        arp = []
        bass = []
        for r, th, f in bars:
            arp += [r, th, f, th]
            bass += [r]
        files = {
            "lead.wav": voice_line(lead, beat, 5, t["wave"], 0.55, 0.9),
            "arp.wav": voice_line(arp, beat, 4, "pluck", 0.35, 0.9),
            "bass.wav": voice_line(bass, beat * 4, 3, "sine", 0.45, 0.6),
        }
        for fn, segs in files.items():
            p = os.path.join(tmp, fn)
            run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", p] + segs)
            parts.append(p)
        mix = os.path.join(tmp, "mix.wav")
        run(["sox", "-R", "-m"] + parts + [mix, "reverb", "35", "norm", "-6"])
        encode(mix, name, 96)
    finally:
        shutil.rmtree(tmp)


def jobs():
    out = [(music, n) for n in sorted(TRACKS)]
    out += [(voice, n, t) for n, t in sorted(VOICES.items())]
    out += [(voice, n, t) for n, t in sorted(tips().items())]
    out += [(effect, n) for n in sorted(EFFECTS)]
    return out
